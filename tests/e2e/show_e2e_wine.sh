# show_e2e.sh's part for the Windows program under wine: its hooks into the shared checks
# (activation off during a show and on after it), and the checks only it has (a value of
# another type, other programs' windows over the show and hiding it, the dialog driven by the
# keyboard, its owner window, the classic faces).
suite_name="Wine end-to-end"
pictures=wine
dismiss_keys=(Return)  # the keys that dismiss a message box, tried on each

# use_platform PROGRAM SPI_QUERY DIALOG_PROBE WINDOW_PROBE
use_platform() {
  use_windows_program "$1" "$2" "$work" || return 1
  dialog_probe=$(realpath "$3")
  window_probe=$(realpath "$4")
}
during_show() { check "activation is off during the show" [ "$(activation)" = 0 ]; }
after_show() { check "activation is on after $1" activation_on; }
keep_show_pictures() { cp "$1/mode1.png" "$2/wine-show.png"; }

platform_show_checks() {
  "$wine" reg add "$settings_key" /v LineCount /t REG_DWORD /d 7 /f > /dev/null 2>&1
  start_show /S
  prime_show 0.5
  xdotool key a
  check "a value of another type runs and ends on input" wait_exit "$show" 2
  check_other_windows
}

# Mode 1 fills the screen within seconds and is mirrored about both centre lines at every
# moment: an area of the window left unpainted shows in the screenshot as a difference from its
# mirror images. The probe's area lies in one quarter, near the middle.
probe_area="300x200+182+154"
# probe_colour_in IMAGE: the fraction of the probe's area in the probe's colour.
probe_colour_in() {
  convert "$1" -crop "$probe_area" +repage -fill black +opaque 'rgb(37,201,113)' \
    -threshold 1% -format '%[fx:mean]' info:
}
probe_shown() { awk -v f="$(probe_colour_in "$1")" 'BEGIN { exit !(f > 0.99) }'; }
# whole_picture IMAGE LIT: the picture is dense (LIT, the fraction lit before, at least) and
# mirrored everywhere.
whole_picture() {
  local lit
  lit=$(lit_fraction "$1")
  awk -v f="$lit" -v before="$2" 'BEGIN { exit !(before > 0.5 && f >= 0.9 * before) }' &&
    symmetric "$1" mirror > /dev/null
}
check_other_windows() {
  local probe how before hidden
  echo "Another program's window over the show, and another program hiding it"
  store 1 1 1
  start_show /S
  prime_show 2
  timeout 30 "$wine" "$window_probe" cover 182 154 300 200 1500 > /dev/null 2>&1 & probe=$!
  pids+=("$probe")
  check "the probe's window shows over the show" shot_until 10 "$work/covered.png" \
    probe_shown "$work/covered.png"
  check "the probe's window ends" wait_exit "$probe" 20
  shot "$work/uncovered.png"
  check "no trace of the probe's window is left ($(probe_colour_in "$work/uncovered.png"))" \
    [ "$(probe_colour_in "$work/uncovered.png")" = 0 ]
  check "the uncovered area holds the picture again, mirrored" symmetric "$work/uncovered.png" mirror
  xdotool key a
  check "a key ends the show within a second" wait_exit "$show" 1
  for how in show pos; do
    store 1 1 1
    start_show /S
    prime_show 2
    shot "$work/before.png"
    before=$(lit_fraction "$work/before.png")
    timeout 30 "$wine" "$window_probe" hide QuorexSaver "$how" 2> /dev/null | tr -d '\r' \
      > "$work/hide.txt"
    hidden=${PIPESTATUS[0]}
    check "hidden by '$how', the window is visible again within a second ($(tail -n 1 "$work/hide.txt"))" \
      [ "$hidden" = 0 ]
    check "hidden by '$how', the whole picture is back within a second (lit $before before)" \
      shot_until 1 "$work/after.png" whole_picture "$work/after.png" "$before"
    check "hidden by '$how', the show goes on" kill -0 "$show"
    xdotool key a
    check "hidden by '$how', a key still ends the show within a second" wait_exit "$show" 1
    check "activation is on after the show hidden by '$how'" activation_on
  done
}

# The dialog, driven by the keyboard as its tab order leads. The focus starts on OK; Tab visits
# the option group, the count and the thickness. fill_dialog and set_count leave the focus in
# the count box, where press_ok starts.
fill_dialog() {
  local mode
  xdotool windowfocus "$1" 2> /dev/null; sleep 0.2
  xdotool key Tab Tab; xdotool type "$2"
  xdotool key Tab; xdotool type "$3"
  xdotool key shift+Tab shift+Tab
  for ((mode = 1; mode < $4; mode++)); do xdotool key Down; done
  xdotool key Tab
}
set_count() {
  xdotool windowfocus "$1" 2> /dev/null; sleep 0.2
  xdotool key Tab Tab; xdotool type "$2"
}
press_ok() { xdotool key Tab Tab space; }
close_dialog() { xdotool windowfocus "$1" 2> /dev/null; sleep 0.2; xdotool key alt+F4; }
close_command="the close command"
dialog_picture=wine-dialog-full.png
settings_snapshot() { echo "$(stored Action)|$(stored LineCount)|$(stored LineWidth)"; }

platform_dialog_checks() {
  check_paste
  check_owner
}

check_paste() {
  echo "A huge paste into a box"
  python3 -c "import sys; sys.stdout.buffer.write(b'5' + b'x' * 1100000 + b'\r\nmore')" \
    > "$work/paste.txt"
  timeout 60 xclip -selection clipboard -i "$work/paste.txt" & pids+=($!)
  clear_settings
  start_show /C
  if dialog=$(wait_window "Quorex - Setup" "$opening"); then
    xdotool windowfocus "$dialog" 2> /dev/null; sleep 0.2
    xdotool key Tab Tab ctrl+v; sleep 2
    check "the dialog survives a paste of 1.1 MB" kill -0 "$show"
    xdotool key Tab Tab space
    check "OK closes the dialog and ends the program" wait_exit "$show" 5
    check "OK stores the box's 32767 characters of the first line" \
      [ "$(stored LineCount)" = "$(head -c 32767 "$work/paste.txt")" ]
  else
    fail "'/C' opens the dialog for the paste"; kill "$show"
  fi
}

# owner_probe ARGUMENTS: the probe's window stands for Screen Saver Settings; %u in ARGUMENTS
# becomes its handle. The probe closes the dialog and reports what it saw.
owner_probe() {
  timeout 60 "$wine" "$dialog_probe" owner "$program_path" "$1" 2> /dev/null | tr -d '\r' \
    > "$work/owner.txt"
  sed 's/^/    /' "$work/owner.txt"
}
reported() { grep -qx "$1" "$work/owner.txt"; }
check_owner() {
  local argument
  echo "The dialog owned by Screen Saver Settings"
  program_path=$("$wine" winepath -w "$program" 2> /dev/null | tr -d '\r')
  for argument in "/c:%u" "/C:%u"; do
    owner_probe "$argument"
    check "'$argument': the dialog is owned by the settings window" reported "owner: settings"
    check "'$argument': the settings window is disabled while the dialog is open" \
      reported "settings enabled while open: 0"
    check "'$argument': the dialog is centred on the screen" reported "centred: 1"
    check "'$argument': closing the dialog ends the program" reported "exit: 0"
    check "'$argument': the settings window is enabled again" reported "settings enabled after: 1"
  done
  for argument in "/c:12345678" "/c:%uabc" "/c %u" "/c:" "/c:99999999999999999999999"; do
    owner_probe "$argument"
    check "'$argument': the dialog opens unowned" reported "owner: none"
    check "'$argument': the settings window stays enabled" reported "settings enabled while open: 1"
    check "'$argument': the dialog is centred on the screen" reported "centred: 1"
    check "'$argument': closing the dialog ends the program" reported "exit: 0"
  done
}

# The dialog at each DPI: the prefix's DPI, read as wine starts again.
use_dpi() {
  "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f \
    > /dev/null 2>&1
  wineserver -k 2> /dev/null; timeout 30 wineserver -w 2> /dev/null
}
# fit_probe: measures the dialog's captions; true when every one fits.
fit_probe() {
  local status
  timeout 60 "$wine" "$dialog_probe" fit 2> /dev/null | tr -d '\r' > "$work/fit.txt"
  status=${PIPESTATUS[0]}
  sed 's/^/    /' "$work/fit.txt"
  return "$status"
}
check_fonts_at() {
  check "at $1 DPI all 13 controls have MS Sans Serif" \
    [ "$(grep -c 'font MS Sans Serif ' "$work/fit.txt")" -eq 13 ]
}
# Without the classic faces, the system's message face, made small enough.
platform_font_checks() {
  mv "$WINEPREFIX/drive_c/windows/Fonts" "$work/fonts" && mkdir "$WINEPREFIX/drive_c/windows/Fonts"
  use_dpi 96
  check "without the classic faces every caption still fits" fit_probe
  check "without the classic faces another face stands in" \
    bash -c "! grep -q 'font MS Sans Serif' '$work/fit.txt'"
  rm -rf "$WINEPREFIX/drive_c/windows/Fonts" && mv "$work/fonts" "$WINEPREFIX/drive_c/windows/Fonts"
}
