#!/usr/bin/env bash
# End-to-end tests of the display mode under the real xscreensaver daemon, on a two-monitor
# Xephyr display inside Xvfb: xscreensaver_e2e.sh PATH/TO/quorex
# Runs as root: it creates the unprivileged user the daemon needs (it runs no modes as root).
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
. "$here/hosts_lib.sh"
[ "$(id -u)" -eq 0 ] || { echo "needs root, to create the test user"; exit 1; }

create_test_user xss || { echo "cannot create a test user"; exit 1; }
work=$(mktemp -d)
chmod 755 "$work"
# The user may not reach the build folder: the program goes where it can.
program="$work/quorex"
cp "$1" "$program" && chmod 755 "$program"
cleanup() {
  stop_all
  remove_test_user
  rm -rf "$work"
}
trap cleanup EXIT

start_xvfb 1200x560
xhost "+SI:localuser:$user" > /dev/null
heads=(640x480+0+0 480x360+640+0)
start_xephyr "${heads[@]}" || exit 1
xhost "+SI:localuser:$user" > /dev/null

cat > "$home/.xscreensaver" << EOT
mode: one
selected: 0
lock: False
fade: False
unfade: False
splash: False
dpmsEnabled: False
timeout: 0:30:00
cycle: 0:30:00
programs: $program --root
EOT
chown "$user" "$home/.xscreensaver"
# A hand-written "quorex --root" reads the user's own settings, as "/S" does. A trail mode keeps
# changing: the mirrored modes soon fill a small screen with one colour.
mkdir -p "$home/.config/Quorex"
printf '[Options]\nAction=6\nLineCount=30\nLineWidth=2\n' > "$home/.config/Quorex/settings.ini"
chown -R "$user" "$home/.config"

echo "The daemon runs one show per monitor"
start_xscreensaver || { summary xscreensaver; exit 1; }
command_as_user xscreensaver-command -activate > /dev/null
check_shows_on_monitors "${heads[@]}"
first=$shown
sleep 1
check "no relaunch: the same processes after those checks" [ "$(shows)" = "$first" ]
for pid in $first; do
  window=$(window_of "$pid")
  labelled=$(xdotool search --pid "$pid" 2> /dev/null | while read -r id; do printf '0x%X\n' "$id"; done |
    grep -vix "$window")
  check "process $pid shows no window of its own${labelled:+ ($labelled)}" [ -z "$labelled" ]
done
# Windows belong to the client that made them: their ids carry its resource base.
bases=$(xwininfo -root -tree | grep -o '^ *0x[0-9a-f]*' |
  while read -r id; do printf '0x%x\n' $((id & ~0x1fffff)); done | sort -u)
daemon_bases=$(for pid in $first; do w=$(window_of "$pid"); printf '0x%x\n' $((w & ~0x1fffff)); done
  xwininfo -root -tree | awk '/"XScreenSaver Daemon"/ { print $1 }' |
    while read -r id; do printf '0x%x\n' $((id & ~0x1fffff)); done)
check "every window on the display is the daemon's" \
  bash -c "[ -z \"\$(comm -23 <(echo '$bases') <(echo '$daemon_bases' | sort -u))\" ]"
[ -n "${QUOREX_SCREENSHOTS:-}" ] && cp "$user_dir/b.png" "$QUOREX_SCREENSHOTS/xscreensaver-two-monitors.png"

echo "The X server's own screen saver stays free"
xset s 2
deadline=$((SECONDS + 6)); state=""
while [ $SECONDS -le $deadline ]; do
  state=$(python3 "$here/../helpers/x11/x_saver_state.py"); [ "$state" = on ] && break; sleep 0.2
done
check "it activates after 2 s while the shows run (state $state)" [ "$state" = on ]
check "the shows still run" [ "$(shows)" = "$first" ]

echo "A key ends the shows"
xdotool key a
check "every show ends within 2 s of a key" all_ended_within 2 $first
xset s 0
sleep 1
check "and none is started again" [ -z "$(shows)" ]

echo "The preview pane of the settings program"
as_user settings xscreensaver-settings
settings=$started
preview=""
deadline=$((SECONDS + 20))
while [ -z "$preview" ] && [ $SECONDS -le $deadline ]; do
  preview=$(shows | head -n 1); sleep 0.2
done
pane=""
[ -n "$preview" ] &&
  pane=$(tr '\0' ' ' < "/proc/$preview/cmdline" | sed -n 's/.*--window-id \(0x[0-9a-fA-F]*\).*/\1/p')
if [ -n "$pane" ]; then
  ok "the settings program runs a show in its pane ($(tr '\0' ' ' < "/proc/$preview/cmdline"))"
  sleep 1
  import -window "$pane" "$work/pane1.png" 2> /dev/null; sleep 0.7
  import -window "$pane" "$work/pane2.png" 2> /dev/null
  lit=$(lit_fraction "$work/pane2.png")
  check "the pane ($(geometry_of "$pane")) gets pixels (lit $lit)" at_least "$lit" 0.002
  check "the pane's picture changes" differ_in "$work/pane1.png" "$work/pane2.png" 100%x100%+0+0
  [ -n "${QUOREX_SCREENSHOTS:-}" ] && shot "$QUOREX_SCREENSHOTS/xscreensaver-settings.png"
  kill -KILL "$settings"
  check "the pane's show ends within 2 s when the settings program is killed" \
    all_ended_within 2 "$preview"
else
  fail "the settings program runs a show in its pane"
  kill "$settings"
fi

echo "By hand on the root window"
DISPLAY=$OUTER_DISPLAY "$program" --root --lines 50 > "$work/root.log" 2>&1 &
show=$!; pids+=("$show")
sleep 2
check "'quorex --root' does not end on its own" kill -0 "$show"
DISPLAY=$OUTER_DISPLAY shot "$work/root.png"
lit=$(lit_fraction "$work/root.png")
check "it draws on the root window (lit $lit)" at_least "$lit" 0.002
for signal in TERM INT; do
  [ "$signal" = INT ] && { DISPLAY=$OUTER_DISPLAY "$program" --root > /dev/null 2>&1 & show=$!;
    pids+=("$show"); sleep 1; }
  begin=$(date +%s%N)
  kill -"$signal" "$show"
  wait "$show"; status=$?
  took=$((($(date +%s%N) - begin) / 1000000))
  check "SIG$signal ends it with status 0 (status $status)" [ "$status" -eq 0 ]
  check "within 100 ms (took $took ms)" [ "$took" -le 100 ]
done
"$program" --bogus 2> "$work/err.txt"; status=$?
check "an unknown option: status 2 (status $status)" [ "$status" -eq 2 ]
check "and one line on stderr: $(cat "$work/err.txt")" [ "$(wc -l < "$work/err.txt")" -eq 1 ]
XSCREENSAVER_WINDOW=0x12x "$program" --root 2> "$work/err.txt"; status=$?
check "a bad window id: status 2 ($(cat "$work/err.txt"))" [ "$status" -eq 2 ]

summary "xscreensaver end-to-end"
