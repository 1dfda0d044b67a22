#!/usr/bin/env bash
# End-to-end tests on desks of several monitors (Xephyr heads inside an Xvfb): the show on the
# primary monitor, black covers over the others, input over any monitor ending the show, closes
# from outside; other X clients (Linux) or other programs (Windows) destroying or hiding the
# show's windows.
#   monitors_e2e.sh PATH/TO/quorex PATH/TO/x_window_tool
#   monitors_e2e.sh PATH/TO/quorex.scr PATH/TO/x_window_tool PATH/TO/spi_query.exe \
#     PATH/TO/window_probe.exe  (under $WINE)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
windows=""
if [[ $1 == *.scr ]]; then
  windows=1
  . "$here/platform_wine.sh"
else
  . "$here/platform_linux.sh"
fi
tool=$(realpath "$2")
work=$(mktemp -d)
trap 'end_platform; stop_all; rm -rf "$work"' EXIT
start_xvfb 1900x700
outer=$DISPLAY

if [ -n "$windows" ]; then
  use_windows_program "$1" "$3" "$work" || exit 1
  window_probe=$(realpath "$4")
  # Wine's RandR view of an Xephyr display is its first head only; its Xinerama view has them all.
  "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v UseXRandR /t REG_SZ /d N /f > /dev/null 2>&1
  opening=15  # seconds a first show on a new display may take under wine
else
  # Activation: X's own screen saver, which the tool reads.
  use_linux_program "$1" "$work" "$tool"
fi

# open_desk HEAD...: a fresh display of these heads (WxH, left to right, tops aligned) with a
# white window over all of it standing for the desktop. AREAS holds each head's WxH+X+Y.
desk=""
open_desk() {
  local head x=0 size
  [ -n "$desk" ] && { kill "$desk"; wait "$desk" 2> /dev/null; }
  [ -n "$windows" ] && { wineserver -k 2> /dev/null; sleep 0.5; }
  export DISPLAY=$outer
  areas=()
  for head in "$@"; do areas+=("$head+$x+0"); x=$((x + ${head%x*})); done
  start_xephyr "${areas[@]}" || return 1
  desk=${pids[-1]}
  size=$(xdpyinfo | awk '/dimensions:/ { print $2 }')
  "$tool" white 0 0 "${size%x*}" "${size#*x}" & pids+=($!)
  sleep 0.3
}

# centre AREA [DX DY]: the point at the centre of an area, moved by DX, DY.
centre() {
  local w=${1%%x*} rest=${1#*x} h x y
  h=${rest%%+*}; rest=${rest#*+}; x=${rest%%+*}; y=${rest#*+}
  echo $((x + w / 2 + ${2:-0})) $((y + h / 2 + ${3:-0}))
}
crop() { convert "$1" -crop "$2" +repage "$3"; }
# shows_animation IMAGE: lines drawn over black, not the white desktop.
shows_animation() {
  local lit white
  lit=$(lit_fraction "$1")
  white=$(convert "$1" -fill black +opaque white -threshold 50% -format '%[fx:mean]' info:)
  echo "    lit $lit, white $white"
  fraction_is "$lit" '>' 0.001 && fraction_is "$white" '<' 0.5
}
fraction_is() {  # fraction_is VALUE OP LIMIT
  awk -v v="$1" -v l="$3" "BEGIN { exit !(v $2 l) }"
}
no_window_left() {
  [ -z "$(xdotool search --name '^(Form1|Cover)$' 2> /dev/null)" ]
}

# check_desk NAME PRIMARY: the show over a desk whose primary is head number PRIMARY.
check_desk() {
  local name=$1 primary=$2 i other lit input
  local main=${areas[$primary]}
  echo "$name: the show on head $primary, covers over the others"
  shot "$work/desktop.png"
  for i in "${!areas[@]}"; do
    [ "$i" = "$primary" ] && continue
    other=${areas[$i]}
    crop "$work/desktop.png" "$other" "$work/head.png"
    lit=$(lit_fraction "$work/head.png")
    check "head $i shows the desktop before the show (lit $lit)" fraction_is "$lit" '>' 0.99
  done
  [ "$primary" = 0 ] && other=${areas[1]} || other=${areas[0]}

  store 1 6 1
  xdotool mousemove $(centre "$other" -40 30)
  start_show /S
  prime_show "$settle" || fail "$name: the show opens its window"
  check "the pointer is hidden over another head" [ "$("$tool" pointer)" = hidden ]
  shot "$work/show.png"
  [ -n "${QUOREX_SCREENSHOTS:-}" ] && cp "$work/show.png" "$QUOREX_SCREENSHOTS/$shotname"
  for i in "${!areas[@]}"; do
    crop "$work/show.png" "${areas[$i]}" "$work/head.png"
    lit=$(lit_fraction "$work/head.png")
    if [ "$i" = "$primary" ]; then
      check "head $i shows the animation" shows_animation "$work/head.png"
      check "the mirrored mode is symmetric on head $i" \
        symmetric "$work/head.png" mirror-within-a-pixel
    else
      check "head $i is black (lit $lit)" fraction_is "$lit" '==' 0
    fi
  done
  xdotool mousemove $(centre "$other" 50 -20)
  check "a second pointer position over another head ends the show within a second" \
    wait_exit "$show" 1
  check "activation is on afterwards" activation_on
  check "no window of the show is left" no_window_left
  check "the pointer shows again" [ "$("$tool" pointer)" = shown ]

  for input in "click 1" "key a"; do
    store 2 5 1
    xdotool mousemove $(centre "$other" -60 -10)
    start_show /S
    prime_show 1
    xdotool $input
    check "'$input' over another head ends the show within a second" wait_exit "$show" 1
  done
  check "activation is on after the clicks and keys" activation_on
  check "no window of the show is left after the clicks and keys" no_window_left
}

# check_one_head SIZE: one monitor gives today's window alone, over the whole display.
check_one_head() {
  local id geometry
  echo "One head: today's window"
  open_desk "$1"
  store 1 5 1
  xdotool mousemove 100 100
  start_show /S
  if id=$(wait_window Form1 "$opening"); then
    sleep 0.5
    geometry=$(xwininfo -id "$id" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
      /Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h "+" x "+" y }')
    check "the window covers the display exactly ($geometry)" [ "$geometry" = "$1+0+0" ]
    check "no cover" [ -z "$(xdotool search --name '^Cover$' 2> /dev/null)" ]
  else
    fail "one head: the show opens its window"
  fi
  xdotool key a
  check "a key ends the show within a second" wait_exit "$show" 1
}

# wait_status PID SECONDS: once PID has ended within SECONDS, its exit status is in $status
# (128 + N after signal N); otherwise it is killed and $status is "running".
wait_status() {
  local deadline=$((SECONDS + $2))
  status=running
  while kill -0 "$1" 2> /dev/null; do
    [ $SECONDS -ge $deadline ] && { kill -9 "$1"; wait "$1" 2> /dev/null; return 1; }
    sleep 0.05
  done
  wait "$1"
  status=$?
}
viewable() { xwininfo -id "$1" 2> /dev/null | grep -q 'Map State: IsViewable'; }
wait_viewable() {  # wait_viewable WINDOW SECONDS
  local deadline=$((SECONDS + $2))
  until viewable "$1"; do [ $SECONDS -ge $deadline ] && return 1; sleep 0.05; done
}

# check_other_clients ACTION...: another X client closes (as a window manager's close button
# asks), destroys or unmaps the show's window or a cover. A window asked to close or destroyed is
# a close from outside, which ends the show with every cover; an unmapped one comes back and the
# show goes on until input ends it.
check_other_clients() {
  local target action id status lines
  echo "Other X clients: $*"
  for target in Form1 Cover; do
    for action in "$@"; do
      # A thousand lines a frame: a destroyed window's requests then fail by the hundred.
      if [ "$action" = destroy ]; then store 1 1000 1; else store 1 5 1; fi
      xdotool mousemove $(centre "${areas[1]}" -30 30)
      start_show /S
      prime_show 0.5
      id=$(xdotool search --name "^$target\$" | head -n 1)
      [ -z "$id" ] && { fail "the show has a window named $target"; kill "$show"; continue; }
      "$tool" "$action" "$id"
      if [ "$action" != unmap ]; then
        wait_status "$show" 2
        check "'$action' of the $target window ends the show with status 0 ($status)" \
          [ "$status" = 0 ]
        if [ -z "$windows" ]; then  # the requests already on their way fail: no flood of errors
          lines=$(wc -l < "$work/out.txt")
          check "and the show prints at most one line ($lines)" [ "$lines" -le 1 ]
        fi
      else
        check "the $target window is mapped again after '$action'" wait_viewable "$id" 1
        sleep 0.3
        check "the show goes on after '$action' of the $target window" kill -0 "$show"
        shot "$work/after.png"; crop "$work/after.png" "${areas[1]}" "$work/head.png"
        check "head 1 is still black" fraction_is "$(lit_fraction "$work/head.png")" '==' 0
        crop "$work/after.png" "${areas[0]}" "$work/head.png"
        check "head 0 still shows the animation" shows_animation "$work/head.png"
        xdotool key a
        check "a key still ends the show within a second" wait_exit "$show" 1
      fi
      check "activation is on after '$action' of the $target window" activation_on
      check "no window of the show is left after '$action' of the $target window" no_window_left
    done
  done
}

# check_other_programs: another Windows program hides the show's window or a cover, by
# ShowWindow or by SetWindowPos; it comes back at once, and the show goes on until input ends it.
check_other_programs() {
  local class how hidden
  echo "Other programs hiding the show's windows"
  for class in QuorexSaver QuorexCover; do
    for how in show pos; do
      store 1 5 1
      xdotool mousemove $(centre "${areas[1]}" -30 30)
      start_show /S
      prime_show 0.5
      timeout 30 "$wine" "$window_probe" hide "$class" "$how" 2> /dev/null | tr -d '\r' \
        > "$work/hide.txt"
      hidden=${PIPESTATUS[0]}
      check "the $class window hidden by '$how' is visible again within a second ($(tail -n 1 "$work/hide.txt"))" \
        [ "$hidden" = 0 ]
      check "within a second head 0 shows the animation again and head 1 is black" \
        shot_until 1 "$work/after.png" shown_as_before "$work/after.png"
      check "the show goes on after '$how' of the $class window" kill -0 "$show"
      xdotool key a
      check "a key still ends the show within a second" wait_exit "$show" 1
      check "activation is on after '$how' of the $class window" activation_on
      check "no window of the show is left after '$how' of the $class window" no_window_left
    done
  done
}
# shown_as_before IMAGE: the show on head 0, its cover on head 1.
shown_as_before() {
  crop "$1" "${areas[0]}" "$work/head.png"
  shows_animation "$work/head.png" > /dev/null || return 1
  crop "$1" "${areas[1]}" "$work/head.png"
  fraction_is "$(lit_fraction "$work/head.png")" '==' 0
}

check_sigterm() {
  local status
  start_show /S
  prime_show 0.5
  kill -TERM "$show"
  wait_status "$show" 1
  check "SIGTERM with covers open ends the show with status 0 ($status)" [ "$status" = 0 ]
  check "no window of the show is left after SIGTERM" no_window_left
}

check_one_head 1024x768

open_desk 800x600 640x480
shotname=monitors-two.png check_desk "Two heads" 0
if [ -n "$windows" ]; then
  # Wine turns a close request into WM_CLOSE. Its X windows are its own, below the Windows
  # program: another X client destroying or unmapping them is wine's matter, and so is SIGTERM.
  check_other_clients close
  check_other_programs
else
  check_other_clients close destroy unmap
  check_sigterm
fi

open_desk 640x480 800x600 400x300
if [ -n "$windows" ]; then
  # Wine takes its monitors from Xinerama here, whose first head is its primary.
  shotname=monitors-three.png check_desk "Three heads of different sizes" 0
else
  # RandR names the primary: the middle head, not the leftmost.
  xrandr --setmonitor '*middle' 800/200x600/150+640+0 none 2> /dev/null
  shotname=monitors-three.png check_desk "Three heads, the middle one primary by RandR" 1
fi

summary "Monitors end-to-end"
