# show_e2e.sh's part for the Linux program: its hooks into the shared checks, and the checks
# only it has (a trail of one, a resting pointer, damaged settings files, the dialog driven by
# the pointer, huge pastes).
suite_name="Linux end-to-end"
pictures=linux
# Every way a Windows message box with one OK button is dismissed; Space proves the focus on OK.
dismiss_keys=(Return KP_Enter space Escape close)

# use_platform PROGRAM [DIALOG_PROBE]: the dialog probe lies next to the program unless given.
use_platform() {
  use_linux_program "$1" "$work"
  dialog_probe=$(realpath "${2:-$(dirname "$1")/quorex_dialog_probe}")
  use_dialog_probe "$dialog_probe"
}
during_show() { :; }
after_show() { :; }
keep_show_pictures() { cp "$1"/mode*.png "$2/" 2> /dev/null; }

platform_show_checks() {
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

  echo "A pointer that rests does not end the show"
  store 1 5 1
  start_show /S
  prime_show 0.3
  xdotool mousemove_relative -- 0 0; sleep 0.5
  check "still running" kill -0 "$show"
  kill -TERM "$show"
  check "SIGTERM ends the show within a second" wait_exit "$show" 1

  echo "A damaged settings file"
  head -c 4096 /dev/urandom > "$settings"
  start_show /S
  prime_show 0.3
  xdotool key a
  check "random bytes as settings file run and end on input" wait_exit "$show" 2
  : > "$settings" && chmod 000 "$settings"
  start_show /S
  prime_show 0.3
  xdotool key a
  check "an unreadable settings file runs and ends on input" wait_exit "$show" 2
  chmod 600 "$settings"
}

# The dialog, driven by the pointer at its controls.
fill_dialog() {
  type_box "$1" count "$2"
  type_box "$1" width "$3"
  click_control "$1" "optAction($(($4 - 1)))"
}
set_count() { type_box "$1" count "$2"; }
press_ok() { ok_button "$1"; }
close_dialog() { kill -TERM "$show"; }
close_command=SIGTERM
dialog_picture=dialog-full.png
settings_snapshot() { sha1sum < "$settings"; }

platform_dialog_checks() { check_pastes; }

# box_text WINDOW count|width: what the box holds, copied out through the clipboard as a user
# would.
box_text() {
  [ "$2" = count ] && click_control "$1" txtLineCount || click_control "$1" txtLineWidth
  xdotool key ctrl+a ctrl+c; sleep 0.3
  timeout 5 xclip -o -selection clipboard
}
# paste_case NAME SELECTION KEYS FILE EXPECTED: puts FILE on the selection, pastes it into the
# emptied count box with KEYS ("click 2" for the middle button), then OK. The dialog must go on
# working and OK store exactly what the box holds: EXPECTED when given, else what it shows.
paste_case() {
  local name=$1 selection=$2 keys=$3 file=$4 expected=${5:-} owner
  clear_settings
  timeout 30 xclip -selection "$selection" -i "$file" & owner=$!; pids+=("$owner")
  start_show /C
  if ! dialog=$(wait_window "Quorex - Setup" "$opening"); then fail "$name: the dialog opens"; return; fi
  type_box "$dialog" count ""
  xdotool $keys; sleep 1.5
  check "$name: the dialog survives the paste" kill -0 "$show"
  box_text "$dialog" count > "$work/box.txt"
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
check_pastes() {
  echo "Huge pastes into the dialog's boxes"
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
}

# The dialog at each DPI: a display of that DPI.
use_dpi() { start_xvfb 1280x1024 "$1"; }
# fit_probe: measures the dialog's captions; true when every one fits.
fit_probe() {
  local status
  timeout 20 "$dialog_probe" fit > "$work/fit.txt" 2>&1; status=$?
  sed 's/^/    /' "$work/fit.txt"
  return "$status"
}
check_fonts_at() { :; }
platform_font_checks() { :; }
