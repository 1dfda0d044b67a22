#!/usr/bin/env bash
# End-to-end tests of the show and the setup dialog on a private Xvfb, one set of checks run
# against either program through its adapter (platform_linux.sh, platform_wine.sh) and its own
# checks (show_e2e_linux.sh, show_e2e_wine.sh):
#   show_e2e.sh PATH/TO/quorex [PATH/TO/quorex_dialog_probe]
#   show_e2e.sh PATH/TO/quorex.scr PATH/TO/spi_query.exe PATH/TO/dialog_probe.exe \
#     PATH/TO/window_probe.exe  (under $WINE; where this machine cannot run 32-bit programs the
#     caller passes the 64-bit build of the same sources and wine64 runs it)
# The dialog's pictures at each DPI go to $QUOREX_TEST_OUTPUT (build/test-output by default).
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
if [[ $1 == *.scr ]]; then
  . "$here/platform_wine.sh"
  . "$here/show_e2e_wine.sh"
else
  . "$here/platform_linux.sh"
  . "$here/show_e2e_linux.sh"
fi
# A program's part defines use_platform ARGUMENTS..., checks around each show (during_show,
# after_show LABEL), keep_show_pictures WORK DIR, the dialog's driving (see "The setup dialog"),
# the DPI's (use_dpi DPI, fit_probe, check_fonts_at DPI, platform_font_checks), the checks only
# it has (platform_show_checks, platform_dialog_checks), dismiss_keys (the keys that dismiss a
# message box), suite_name and pictures (the prefix of the dialog's pictures).
output=${QUOREX_TEST_OUTPUT:-build/test-output}
mkdir -p "$output"
work=$(mktemp -d)
trap 'end_platform; stop_all; rm -rf "$work"' EXIT
start_xvfb
use_platform "$@" || exit 1

# Moves the pointer off the centre during a first show, so that every later show records where
# it rests.
rest_pointer_off_centre() {
  store 1 1 1
  start_show /S
  wait_window Form1 10 > /dev/null
  xdotool mousemove_relative -- -112 16 click 1
  wait_exit "$show" 5
}

# check_password_request KEY: "/A" shows its message box, and KEY dismisses it.
check_password_request() {
  local id
  echo "Password request, dismissed by $1"
  start_show /A
  if id=$(wait_window SCRNSAVE:Quorex $((2 * quick))); then
    ok "'/A' shows a box captioned SCRNSAVE:Quorex"
    dismiss "$id" "$1"
    check "'/A' ends when the box is dismissed by $1" wait_exit "$show" "$quick"
  else
    fail "'/A' shows its message box"; kill "$show"
  fi
}

rest_pointer_off_centre

echo "Switches that end at once"
for switch in /P /p "" /x "/ " x; do
  start_show $switch
  check "'$switch' ends at once" wait_exit "$show" "$quick"
  after_show "'$switch'"
done
for key in "${dismiss_keys[@]}"; do check_password_request "$key"; done
after_show "'/A'"

echo "The show, every mode"
for mode in 1 2 3 4 5 6; do
  store "$mode" 20 1
  start_show /S
  prime_show 1.5 || fail "mode $mode opens its window"
  during_show
  shot "$work/mode$mode.png"
  lit=$(lit_fraction "$work/mode$mode.png")
  check "mode $mode draws (lit $lit)" awk -v f="$lit" 'BEGIN { exit !(f > 0.001) }'
  if [ "$mode" -le 3 ]; then
    check "mode $mode is symmetric about both centre lines" symmetric "$work/mode$mode.png" mirror
  elif [ "$mode" -eq 4 ]; then
    check "mode $mode is symmetric about the centre" symmetric "$work/mode$mode.png" point
  else
    check "mode $mode keeps a black background (lit $lit)" awk -v f="$lit" 'BEGIN { exit !(f < 0.5) }'
  fi
  nudge_pointer
  check "mode $mode ends on a second pointer position within a second" wait_exit "$show" 1
  after_show "mode $mode"
done
[ -n "${QUOREX_SCREENSHOTS:-}" ] && keep_show_pictures "$work" "$QUOREX_SCREENSHOTS"

echo "Click and key"
for input in "click 1" "click 3" "key a" "key Escape" "key shift"; do
  store 2 5 3
  start_show /S
  prime_show "$settle"
  xdotool $input
  check "'$input' ends the show within a second" wait_exit "$show" 1
done

echo "Stored values out of range"
for values in "0 0 0" "7 99999 40000" "-3 abc 1e400" "6 99999999999999999999 2.5" "9x 12abc ' 7'"; do
  eval store $values
  start_show /S
  prime_show "$settle"
  nudge_pointer
  check "settings ($values) run and end on input" wait_exit "$show" 2
  after_show "($values)"
done

platform_show_checks

# The dialog through the adapter: fill_dialog DIALOG COUNT WIDTH MODE types both boxes and picks
# the mode, set_count DIALOG TEXT types the count, press_ok DIALOG presses OK, close_dialog
# DIALOG closes it as its platform does (named by $close_command).
echo "The setup dialog"
clear_settings
start_show /C
if dialog=$(wait_window "Quorex - Setup" "$opening"); then
  ok "'/C' opens the dialog"
  [ -n "${QUOREX_SCREENSHOTS:-}" ] && sleep "$settle" && shot "$QUOREX_SCREENSHOTS/$dialog_picture"
  fill_dialog "$dialog" 12abc " 7" 4
  press_ok "$dialog"
  check "OK closes the dialog and ends the program" wait_exit "$show" "$storing"
  check "OK writes the selected mode" [ "$(stored Action)" = 4 ]
  check "OK writes the count as typed" [ "$(stored LineCount)" = 12abc ]
  check "OK writes the thickness as typed, with its blank" [ "$(stored LineWidth)" = " 7" ]
else
  fail "'/C' opens the dialog"; kill "$show"
fi
after_show "'/C'"

before=$(settings_snapshot)
start_show /C
if dialog=$(wait_window "Quorex - Setup" "$opening"); then
  set_count "$dialog" 0
  for key in "${dismiss_keys[@]}"; do
    press_ok "$dialog"
    if box=$(wait_window Quorex "$quick"); then
      ok "a count of 0 shows the message box captioned Quorex"
      dismiss "$box" "$key"; sleep "$settle"
      check "$key dismisses the range message" \
        bash -c "! xdotool search --onlyvisible --name '^Quorex\$'"
    else
      fail "a count of 0 shows the message box captioned Quorex"
    fi
    check "the dialog stays open after $key" kill -0 "$show"
  done
  check "nothing was written" [ "$(settings_snapshot)" = "$before" ]
  xdotool windowfocus "$dialog" 2> /dev/null; xdotool key Escape; sleep "$settle"
  check "Esc does not close the dialog" kill -0 "$show"
  close_dialog "$dialog"
  check "$close_command closes the dialog and the program" wait_exit "$show" "$closing"
  check "closing writes nothing" [ "$(settings_snapshot)" = "$before" ]
else
  fail "'/C' opens the dialog again"; kill "$show"
fi

platform_dialog_checks

echo "The dialog's captions fit at each DPI"
for dpi in 96 120 144; do
  use_dpi "$dpi"
  check "every caption fits at $dpi DPI" fit_probe
  check "the probe measured at $dpi DPI" grep -qx "screen: $dpi DPI" "$work/fit.txt"
  check_fonts_at "$dpi"
  start_show /C
  if dialog=$(wait_window "Quorex - Setup" "$opening"); then
    sleep "$settle"; shot "$work/dialog.png"
    convert "$work/dialog.png" -trim +repage "$output/$pictures-dialog-${dpi}dpi.png"
    echo "    picture: $output/$pictures-dialog-${dpi}dpi.png"
    close_dialog "$dialog"
    check "the dialog closes at $dpi DPI" wait_exit "$show" "$closing"
  else
    fail "'/C' opens the dialog at $dpi DPI"; kill "$show"
  fi
done
platform_font_checks

summary "$suite_name"
