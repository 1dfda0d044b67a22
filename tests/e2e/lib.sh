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

# turned_difference IMAGE TURN [SHIFT...]: the fraction of pixels that differ from the image
# turned by TURN (-flop, -flip or "-rotate 180"), after an erosion that forgives one-pixel
# rasterising offsets at the centre; with SHIFTs (+X+Y), the least over the turned image moved
# by each.
turned_difference() {
  local image=$1 turn=$2 shift best=1
  shift 2
  for shift in "${@:-+0+0}"; do
    # shellcheck disable=SC2086  # TURN is an operation and its argument
    best=$(awk -v a="$best" 'BEGIN { getline b; print (b < a ? b : a) }' < <(
      convert "$image" \( +clone $turn -roll "$shift" \) -compose difference -composite \
        -threshold 10% -morphology Erode Square:1 -format '%[fx:mean]\n' info:))
  done
  echo "$best"
}

# symmetric IMAGE mirror|point|mirror-within-a-pixel: mirror images about both centre lines, or
# a half turn, differing in under 1% of the pixels. Within a pixel: each mirror image may be
# moved by a pixel, and 2% may differ: where a logical unit is a whole number of pixels the
# mirror of pixel p is pixel N - p, not N - 1 - p; where it is not, the offset varies from line
# to line. A picture that is not mirrored differs in a large part.
symmetric() {
  local a b limit=0.01
  case $2 in
    point) a=$(turned_difference "$1" "-rotate 180"); b=$a ;;
    mirror) a=$(turned_difference "$1" -flop); b=$(turned_difference "$1" -flip) ;;
    mirror-within-a-pixel)
      a=$(turned_difference "$1" -flop +0+0 +1+0 -1+0)
      b=$(turned_difference "$1" -flip +0+0 +0+1 +0-1)
      limit=0.02 ;;
  esac
  echo "    differences after turning: $a, $b"
  awk -v a="$a" -v b="$b" -v l="$limit" 'BEGIN { exit !(a < l && b < l) }'
}

# The show's window reports where the pointer rests as it opens; the show runs until the
# pointer moves. prime_show [SECONDS]: waits for the window, then SECONDS (1 unless given).
prime_show() {
  wait_window Form1 10 > /dev/null || return 1
  sleep "${1:-1}"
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

# The Linux setup dialog, driven by the pointer at its controls' places as the program lays
# them out. use_dialog_probe PROBE: reads those places from the dialog probe (the
# quorex_dialog_probe program) on the current display, once, before the other functions here.
declare -A control_centre=()
use_dialog_probe() {
  local name x y
  while read -r name x y; do control_centre[$name]="$x $y"; done < <(timeout 20 "$1" positions)
  [ -n "${control_centre[cmdOK]:-}" ] || { echo "the dialog probe gave no positions"; return 1; }
}
# click_in WINDOW X Y: a click at (X, Y) pixels of the window's client area.
click_in() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove $((X + $2)) $((Y + $3)) click 1
}
# click_control WINDOW NAME: a click at the centre of the control NAME ("optAction(3)" for the
# fourth option button).
click_control() {
  [ -n "${control_centre[$2]:-}" ] || { echo "no position for $2: use_dialog_probe first"; return 1; }
  # shellcheck disable=SC2086  # the centre is two numbers
  click_in "$1" ${control_centre[$2]}
}
# type_box WINDOW count|width TEXT: replaces the text of a box.
type_box() {
  [ "$2" = count ] && click_control "$1" txtLineCount || click_control "$1" txtLineWidth
  xdotool key End shift+Home BackSpace
  [ -n "$3" ] && xdotool type --delay 5 "$3"
}
ok_button() { click_control "$1" cmdOK; }

# The Windows program runs under wine: use_wine WINE DIR makes DIR a fresh prefix for WINE, the
# wine program that the functions below run, quiet and without a window manager.
settings_key='HKCU\Software\Quorex\Options'
use_wine() {
  wine=$1
  export WINEPREFIX="$2" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  echo "Preparing a wine prefix"
  timeout 180 "$wine" wineboot -i > /dev/null 2>&1 || { echo "wineboot failed"; return 1; }
  # The faces a Windows installation has, in wine's own versions: wine looks for them in the
  # prefix's font folder.
  [ -d /usr/share/wine/fonts ] && cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
  # No window manager runs on the test display: wine manages its windows itself.
  "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f > /dev/null 2>&1
}

# The settings the show reads, as the setup dialog stores them: ACTION COUNT WIDTH, as texts.
# store_in_registry writes the Windows program's values (after use_wine) and
# stored_in_registry NAME prints one value's text; store_in_file FILE writes the Linux
# program's settings file.
store_in_registry() {
  local name value
  for name in Action LineCount LineWidth; do
    value=$1; shift
    "$wine" reg add "$settings_key" /v "$name" /t REG_SZ /d "$value" /f > /dev/null 2>&1
  done
}
stored_in_registry() {
  "$wine" reg query "$settings_key" /v "$1" 2> /dev/null | tr -d '\r' |
    sed -n "s/^ *$1 *REG_SZ    //p"
}
store_in_file() {
  mkdir -p "$(dirname "$1")"
  printf '[Options]\nAction=%s\nLineCount=%s\nLineWidth=%s\n' "$2" "$3" "$4" > "$1"
}

summary() {
  echo "$1: $passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}
