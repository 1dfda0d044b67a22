#!/usr/bin/env bash
# End-to-end tests of the Linux program on a private Xvfb: linux_e2e.sh PATH/TO/quorex
# The dialog's pictures at each DPI go to $QUOREX_TEST_OUTPUT (build/test-output by default).
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
program=$(realpath "$1")
dialog_probe=$(dirname "$program")/quorex_dialog_probe
output=${QUOREX_TEST_OUTPUT:-build/test-output}
mkdir -p "$output"
work=$(mktemp -d)
export XDG_CONFIG_HOME="$work/config"
settings="$XDG_CONFIG_HOME/Quorex/settings.ini"
trap 'stop_all; rm -rf "$work"' EXIT
start_xvfb

store() { store_in_file "$@"; }  # store ACTION COUNT WIDTH

# start_show ARGS...: runs the program in the background; its PID is in $show.
start_show() { "$program" "$@" > "$work/out.txt" 2>&1 & show=$!; pids+=("$show"); }

rest_pointer_off_centre
check_switches_that_end 3
# Every way a Windows message box with one OK button is dismissed; Space proves the focus on OK.
for key in Return KP_Enter space Escape close; do check_password_request 3 "$key"; done

echo "The show, every mode"
for mode in 1 2 3 4 5 6; do
  store "$mode" 20 1
  start_show /S
  prime_show 1.5 || fail "mode $mode opens its window"
  shot "$work/mode$mode.png"
  lit=$(lit_fraction "$work/mode$mode.png")
  corner=$(convert "$work/mode$mode.png" -crop 4x4+0+0 -format '%[fx:mean]' info:)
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
done
[ -n "${QUOREX_SCREENSHOTS:-}" ] && cp "$work"/mode*.png "$QUOREX_SCREENSHOTS/" 2> /dev/null

echo "A trail of one"
store 5 1 3
start_show /S
prime_show 0.5
shot "$work/trail1.png"; sleep 0.3; shot "$work/trail2.png"
lit1=$(lit_fraction "$work/trail1.png")
check "one figure only (lit $lit1)" awk -v f="$lit1" 'BEGIN { exit !(f > 0 && f < 0.01) }'
check "the figure moves" bash -c "! cmp -s '$work/trail1.png' '$work/trail2.png'"
xdotool key a
check "a key ends the show within a second" wait_exit "$show" 1

echo "Click and key"
for input in "click 1" "click 3" "key Escape" "key shift"; do
  store 1 5 1
  start_show /S
  prime_show 0.3
  xdotool $input
  check "'$input' ends the show within a second" wait_exit "$show" 1
done

echo "A pointer that rests does not end the show"
start_show /S
prime_show 0.3
xdotool mousemove_relative -- 0 0; sleep 0.5
check "still running" kill -0 "$show"
kill -TERM "$show"
check "SIGTERM ends the show within a second" wait_exit "$show" 1

echo "Stored values out of range, a damaged file"
for values in "0 0 0" "7 99999 40000" "-3 abc 1e400" "6 99999999999999999999 2.5" "9x 12abc ' 7'"; do
  eval store $values
  start_show /S
  prime_show 0.3
  nudge_pointer
  check "settings ($values) run and end on input" wait_exit "$show" 2
done
head -c 4096 /dev/urandom > "$settings"
start_show /S
prime_show 0.3
xdotool key a
check "random bytes as settings file run and end on input" wait_exit "$show" 2
mkdir -p "$work/unreadable" && : > "$settings" && chmod 000 "$settings"
start_show /S
prime_show 0.3
xdotool key a
check "an unreadable settings file runs and ends on input" wait_exit "$show" 2
chmod 600 "$settings"

echo "The setup dialog"
rm -f "$settings"
start_show /C
if dialog=$(wait_window "Quorex - Setup" 5); then
  ok "'/C' opens the dialog"
  type_box "$dialog" count "12abc"
  type_box "$dialog" width " 7"
  click_in "$dialog" $(((300 + 420 + 200) / 15)) $(((360 + 1300 + 90) / 15))  # mode 4
  ok_button "$dialog"
  check "OK closes the dialog and ends the program" wait_exit "$show" 3
  check "OK writes the texts as typed" grep -qx 'LineCount=12abc' "$settings"
  check "OK writes the thickness with its blank" grep -qx 'LineWidth= 7' "$settings"
  check "OK writes the selected mode" grep -qx 'Action=4' "$settings"
else
  fail "'/C' opens the dialog"; kill "$show"
fi

cp "$settings" "$work/before.ini"
start_show /C
if dialog=$(wait_window "Quorex - Setup" 5); then
  [ -n "${QUOREX_SCREENSHOTS:-}" ] && sleep 0.3 && shot "$QUOREX_SCREENSHOTS/dialog-full.png"
  type_box "$dialog" count "0"
  for key in Return KP_Enter space Escape close; do
    ok_button "$dialog"
    if box=$(wait_window Quorex 3); then
      ok "a count of 0 shows the message box captioned Quorex"
      dismiss "$box" "$key"; sleep 0.3
      check "$key dismisses the range message" \
        bash -c "! xdotool search --onlyvisible --name '^Quorex\$'"
    else
      fail "a count of 0 shows the message box captioned Quorex"
    fi
    check "the dialog stays open after $key" kill -0 "$show"
  done
  check "nothing was written" cmp -s "$settings" "$work/before.ini"
  xdotool windowfocus "$dialog" 2> /dev/null; xdotool key Escape; sleep 0.3
  check "Esc does not close the dialog" kill -0 "$show"
  kill -TERM "$show"
  check "SIGTERM closes the dialog and the program" wait_exit "$show" 2
  check "closing writes nothing" cmp -s "$settings" "$work/before.ini"
else
  fail "'/C' opens the dialog again"; kill "$show"
fi

echo "Huge pastes into the dialog's boxes"
# box_text WINDOW BOX: what the box holds, copied out through the clipboard as a user would.
box_text() {
  click_in "$1" $(((4380 + 1500 + 300) / 15)) $(((360 + ${2} + 140) / 15))
  xdotool key ctrl+a ctrl+c; sleep 0.3
  timeout 5 xclip -o -selection clipboard
}
# paste_case NAME SELECTION KEYS FILE EXPECTED: puts FILE on the selection, pastes it into the
# emptied count box with KEYS ("click 2" for the middle button), then OK. The dialog must go on
# working and OK store exactly what the box holds: EXPECTED when given, else what it shows.
paste_case() {
  local name=$1 selection=$2 keys=$3 file=$4 expected=${5:-} owner
  rm -f "$settings"
  timeout 30 xclip -selection "$selection" -i "$file" & owner=$!; pids+=("$owner")
  start_show /C
  if ! dialog=$(wait_window "Quorex - Setup" 5); then fail "$name: the dialog opens"; return; fi
  type_box "$dialog" count ""
  xdotool $keys; sleep 1.5
  check "$name: the dialog survives the paste" kill -0 "$show"
  box_text "$dialog" 420 > "$work/box.txt"
  [ -n "$expected" ] &&
    check "$name: the box keeps what it should" cmp -s "$work/box.txt" "$expected"
  kill "$owner" 2> /dev/null
  ok_button "$dialog"
  check "$name: OK closes the dialog" wait_exit "$show" 3
  check "$name: OK stores exactly the box's text" python3 - "$settings" "$work/box.txt" << 'END'
import sys
text = open(sys.argv[1], "rb").read()
line = next(l for l in text.split(b"\n") if l.startswith(b"LineCount="))[len(b"LineCount="):]
stored, i = bytearray(), 0
while i < len(line):  # the file's escapes: a backslash before n, r or itself
    if line[i] == ord("\\") and i + 1 < len(line):
        stored += {ord("n"): b"\n", ord("r"): b"\r"}.get(line[i + 1], line[i + 1:i + 2])
        i += 2
    else:
        stored.append(line[i])
        i += 1
sys.exit(bytes(stored) != open(sys.argv[2], "rb").read())
END
}
# Each selection above the X server's request size moves in pieces, as large ones do.
python3 - "$work" << 'END'
import os, sys
w = sys.argv[1]
def write(name, data): open(os.path.join(w, name), "wb").write(data)
write("ascii.txt", b"5" + b"x" * 1100000)
write("ascii.want", b"5" + b"x" * 32766)
write("utf8.txt", b"5" + "\u00e9".encode() * 600000 + b"\nsecond line")
write("utf8.want", b"5" + "\u00e9".encode() * 32766)
write("lines.txt", b"12abc\r\nmore")
write("lines.want", b"12abc")
write("bytes.txt", b"5 " + os.urandom(1100000))
END
paste_case "1.1 MB by the middle button" primary "click 2" "$work/ascii.txt" "$work/ascii.want"
paste_case "1.2 MB of UTF-8 by ctrl+v" clipboard "key ctrl+v" "$work/utf8.txt" "$work/utf8.want"
paste_case "two lines by shift+Insert" clipboard "key shift+Insert" "$work/lines.txt" \
  "$work/lines.want"
paste_case "1.1 MB of random bytes" clipboard "key ctrl+v" "$work/bytes.txt"

echo "The dialog's captions fit at each DPI"
for dpi in 96 120 144; do
  start_xvfb 1280x1024 "$dpi"
  timeout 20 "$dialog_probe" > "$work/fit.txt" 2>&1; status=$?
  sed 's/^/    /' "$work/fit.txt"
  check "every caption fits at $dpi DPI" [ "$status" -eq 0 ]
  check "the probe measured at $dpi DPI" grep -qx "screen: $dpi DPI" "$work/fit.txt"
  start_show /C
  if dialog=$(wait_window "Quorex - Setup" 5); then
    sleep 0.3; shot "$work/dialog.png"
    convert "$work/dialog.png" -trim +repage "$output/linux-dialog-${dpi}dpi.png"
    echo "    picture: $output/linux-dialog-${dpi}dpi.png"
    kill -TERM "$show"
    check "the dialog closes at $dpi DPI" wait_exit "$show" 2
  else
    fail "'/C' opens the dialog at $dpi DPI"; kill "$show"
  fi
done

summary "Linux end-to-end"
