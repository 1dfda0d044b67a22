# Helpers of the end-to-end tests: a private Xvfb, waits with deadlines, screenshots, checks.
# Every process a test starts is ended by its PID.

passed=0
failed=0
pids=()

ok() { passed=$((passed + 1)); echo "  ok: $*"; }
fail() { failed=$((failed + 1)); echo "  FAILED: $*"; }
check() { local what=$1; shift; if "$@"; then ok "$what"; else fail "$what"; fi; }

# wait_display_number FILE PID: the display number a server started with -displayfd wrote into
# FILE once it accepts clients.
wait_display_number() {
  local deadline=$((SECONDS + 15)) n
  while [ $SECONDS -lt $deadline ] && kill -0 "$2" 2> /dev/null; do
    n=$(head -n 1 "$1" 2> /dev/null)
    [ -n "$n" ] && { echo "$n"; return 0; }
    sleep 0.05
  done
  return 1
}

# start_xvfb [WxH [DPI]]: a private Xvfb on a display number the server picks itself (1024x768
# unless given). -noreset: a server that resets when its last client leaves would also put the
# pointer back.
# XVFB_DEPTH picks the depth (24 unless given; 8 is a PseudoColor screen).
start_xvfb() {
  local file n
  file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "${1:-1024x768}x${XVFB_DEPTH:-24}" ${2:+-dpi "$2"} \
    -nolisten tcp -noreset 3> "$file" \
    > /dev/null 2>&1 &
  pids+=($!)
  n=$(wait_display_number "$file" $!) || { echo "Xvfb did not start"; exit 1; }
  rm -f "$file"
  export DISPLAY=":$n"
}

# start_xephyr HEAD...: a multi-head display (Xinerama) inside the current display, one HEAD
# (WxH+X+Y) per monitor, as on a desk with several monitors. DISPLAY becomes the new display;
# the outer one stays in OUTER_DISPLAY. The outer display must be large enough for every head.
start_xephyr() {
  local file n head args=()
  for head in "$@"; do args+=(-screen "$head"); done
  file=$(mktemp)
  Xephyr -displayfd 3 +xinerama "${args[@]}" -nolisten tcp -noreset -ac -no-host-grab \
    3> "$file" > /dev/null 2>&1 &
  pids+=($!)
  n=$(wait_display_number "$file" $!) || { echo "Xephyr did not start"; return 1; }
  rm -f "$file"
  export OUTER_DISPLAY=$DISPLAY DISPLAY=":$n"
}

stop_all() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2> /dev/null || true; done
}

# wait_exit PID SECONDS: true when PID ends within SECONDS; otherwise kills it.
wait_exit() {
  local pid=$1 deadline
  deadline=$(awk -v s="$2" -v n="$(date +%s%N)" 'BEGIN { printf "%.0f", n + s * 1e9 }')
  while kill -0 "$pid" 2> /dev/null; do
    if [ "$(date +%s%N)" -gt "$deadline" ]; then
      kill -9 "$pid" 2> /dev/null; wait "$pid" 2> /dev/null
      return 1
    fi
    sleep 0.02
  done
  wait "$pid" 2> /dev/null
  return 0
}

# wait_window NAME SECONDS: prints the id of a visible window named NAME.
wait_window() {
  local deadline=$((SECONDS + $2)) id
  while [ $SECONDS -le $deadline ]; do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2> /dev/null | head -n 1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# Moves the pointer by a few pixels, back and forth, so that it never drifts off the screen.
nudge=1
nudge_pointer() {
  nudge=$((-nudge))
  xdotool mousemove_relative -- $((20 * nudge)) $((30 * nudge))
}

shot() { import -window root "$1" 2> /dev/null; }

# shot_until SECONDS FILE CHECK...: screenshots into FILE until CHECK, a command, holds; false
# when it still does not after SECONDS.
shot_until() {
  local deadline file=$2
  deadline=$(awk -v s="$1" -v n="$(date +%s%N)" 'BEGIN { printf "%.0f", n + s * 1e9 }')
  shift 2
  until shot "$file" && "$@"; do
    [ "$(date +%s%N)" -gt "$deadline" ] && return 1
    sleep 0.05
  done
}

# The fraction of pixels that are not black.
lit_fraction() { convert "$1" -threshold 1% -format '%[fx:mean]' info:; }

# difference_after IMAGE OPERATION: the fraction of pixels that differ from the image turned
# by OPERATION, after an erosion that forgives one-pixel rasterising offsets at the centre.
difference_after() {
  convert "$1" \( +clone "$2" \) -compose difference -composite -threshold 10% \
    -morphology Erode Square:1 -format '%[fx:mean]' info:
}

# symmetric IMAGE mirror|point: mirror images about both centre lines, or a half turn.
symmetric() {
  local a b
  if [ "$2" = point ]; then
    a=$(convert "$1" \( +clone -rotate 180 \) -compose difference \
      -composite -threshold 10% -morphology Erode Square:1 -format '%[fx:mean]' info:); b=$a
  else
    a=$(difference_after "$1" -flop); b=$(difference_after "$1" -flip)
  fi
  echo "    differences after turning: $a, $b"
  awk -v a="$a" -v b="$b" 'BEGIN { exit !(a < 0.01 && b < 0.01) }'
}

# The window reports where the pointer rests as it opens; the show runs until the pointer moves.
# The pointer must not rest at the centre, which counts as no position recorded.
prime_show() {
  wait_window Form1 10 > /dev/null || return 1
  sleep "${1:-1}"
}

# Moves the pointer off the centre during a first show (the caller's store and start_show), so
# that every later show records where it rests.
rest_pointer_off_centre() {
  store 1 1 1
  start_show /S
  wait_window Form1 10 > /dev/null
  xdotool mousemove_relative -- -112 16 click 1
  wait_exit "$show" 5
}

# check_switches_that_end SECONDS [CHECK]: the preview, an empty and unknown switches end at
# once; CHECK, a command, must hold after each.
check_switches_that_end() {
  local switch
  echo "Switches that end at once"
  for switch in /P /p "" /x "/ " x; do
    start_show $switch
    check "'$switch' ends at once" wait_exit "$show" "$1"
    [ -n "${2:-}" ] && check "$2 holds after '$switch'" "$2"
  done
}

# dismiss WINDOW KEY: presses KEY in the window, or with KEY "close" asks it to close as a window
# manager's close box does.
dismiss() {
  xdotool windowfocus "$1" 2> /dev/null; sleep 0.2
  if [ "$2" = close ]; then
    "$(dirname "${BASH_SOURCE[0]}")/../helpers/x11/wm_close.py" "$1"
  else
    xdotool key "$2"
  fi
}

# check_password_request SECONDS KEY: "/A" shows its message box, and KEY dismisses it.
check_password_request() {
  local id
  echo "Password request, dismissed by $2"
  start_show /A
  if id=$(wait_window SCRNSAVE:Quorex $((2 * $1))); then
    ok "'/A' shows a box captioned SCRNSAVE:Quorex"
    dismiss "$id" "$2"
    check "'/A' ends when the box is dismissed by $2" wait_exit "$show" "$1"
  else
    fail "'/A' shows its message box"; kill "$show"
  fi
}

# The Linux setup dialog, driven by the pointer at its controls' places (twips / 15 = pixels
# at 96 DPI).
# click_in WINDOW X Y: a click at (X, Y) pixels of the window's client area.
click_in() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove $((X + $2)) $((Y + $3)) click 1
}
# type_box WINDOW BOX TEXT: replaces the text of a box.
type_box() {
  local x=$(((4380 + 1500 + 300) / 15)) y
  [ "$2" = count ] && y=$(((360 + 420 + 140) / 15)) || y=$(((360 + 840 + 140) / 15))
  click_in "$1" "$x" "$y"
  xdotool key End shift+Home BackSpace
  [ -n "$3" ] && xdotool type --delay 5 "$3"
}
ok_button() { click_in "$1" $(((5220 + 600) / 15)) $(((2460 + 150) / 15)); }

# prepare_wine DIR: a fresh wine prefix in DIR for "$wine", quiet, without a window manager.
prepare_wine() {
  export WINEPREFIX="$1" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  echo "Preparing a wine prefix"
  timeout 180 "$wine" wineboot -i > /dev/null 2>&1 || { echo "wineboot failed"; return 1; }
  # The faces a Windows installation has, in wine's own versions: wine looks for them in the
  # prefix's font folder.
  [ -d /usr/share/wine/fonts ] && cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
  # No window manager runs on the test display: wine manages its windows itself.
  "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f > /dev/null 2>&1
}

# The settings the show reads, as the setup dialog stores them: ACTION COUNT WIDTH, as texts.
# store_in_registry writes the Windows program's values under wine ("$wine", key "$key") and
# stored_in_registry NAME prints one value's text; store_in_file writes the Linux program's file
# "$settings".
store_in_registry() {
  local name value
  for name in Action LineCount LineWidth; do
    value=$1; shift
    "$wine" reg add "$key" /v "$name" /t REG_SZ /d "$value" /f > /dev/null 2>&1
  done
}
stored_in_registry() {
  "$wine" reg query "$key" /v "$1" 2> /dev/null | tr -d '\r' |
    sed -n "s/^ *$1 *REG_SZ    //p"
}
store_in_file() {
  mkdir -p "$(dirname "$settings")"
  printf '[Options]\nAction=%s\nLineCount=%s\nLineWidth=%s\n' "$1" "$2" "$3" > "$settings"
}

summary() {
  echo "$1: $passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}
