#!/usr/bin/env bash
# End-to-end tests of the display mode under three screen-saver hosts, each run by a new
# unprivileged user who follows the recipes of docs/hosts.md word for word: xscreensaver from an
# account with no ~/.xscreensaver, MATE's screensaver in a session bus, and xsecurelock.
# hosts_e2e.sh DEB: the package is installed for the tests, since the hosts look for the program
# where it puts it, and removed after. Needs root (dpkg, users, an Xorg server).
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
. "$here/hosts_lib.sh"
[ "$(id -u)" -eq 0 ] || { echo "needs root, to install the package and create test users"; exit 1; }
deb=$(realpath "$1")
docs="$here/../../docs/hosts.md"
# Xephyr's heads, for xscreensaver; the Xorg server's RandR monitors, for the hosts whose
# toolkits ask RandR (a nested Xephyr has one RandR output).
heads=(640x480+0+0 480x360+640+0)

cleanup() {
  stop_all
  remove_test_user
  stop_xorg_dummy
  dpkg-query -W quorex > /dev/null 2>&1 && dpkg_retry -r quorex > /dev/null
}
trap cleanup EXIT

# recipe NAME: the commands of docs/hosts.md's block marked "<!-- recipe: NAME -->".
recipe() {
  awk -v mark="<!-- recipe: $1 -->" '$0 == mark { found = 1; next }
    found && /^```/ { if (inside) exit; inside = 1; next } inside' "$docs"
}

# follow NAME [COMMAND...]: runs a recipe as the test user, in its home, inside COMMAND (a
# session bus, say) if given.
follow() {
  local name=$1; shift
  command_as_user "$@" sh -c "cd && $(recipe "$name")" >> "$user_dir/recipes.log" 2>&1
}

# new_user PURPOSE: a new test user allowed on the display (and the outer one if there is one).
new_user() {
  remove_test_user
  create_test_user "$1" || { fail "a test user"; return 1; }
  xhost "+SI:localuser:$user" > /dev/null
  [ -n "${OUTER_DISPLAY:-}" ] && DISPLAY=$OUTER_DISPLAY xhost "+SI:localuser:$user" > /dev/null
  return 0
}

# Ends the displays and processes of one host before the next.
next_host() { stop_all; pids=(); remove_test_user; stop_xorg_dummy; unset OUTER_DISPLAY; }

# The daemon runs Quorex and no other display mode.
check_only_quorex() {
  local others
  others=$(ps -u "$user" -o comm= | grep -v -e '^xscreensaver' -e '^quorex$')
  check "the daemon runs no other display mode${others:+ ($others)}" [ -z "$others" ]
}

check_xscreensaver() {
  local server
  echo "xscreensaver, from an account with no ~/.xscreensaver"
  start_xvfb 1200x560
  start_xephyr "${heads[@]}" || { fail "a two-head display"; return; }
  server=${pids[-1]}
  new_user xsf || return
  check "the new account has no ~/.xscreensaver" test ! -e "$home/.xscreensaver"
  check "the recipe runs" follow xscreensaver
  start_xscreensaver || return
  command_as_user xscreensaver-command -activate > /dev/null
  check_shows_on_monitors "${heads[@]}"
  check_only_quorex
  check_paced "$server" $shown
  xdotool key a
  check "every show ends within 2 s of a key" all_ended_within 2 $shown
}

# written_by_settings: a ~/.xscreensaver as xscreensaver-settings writes it, on "Random Screen
# Saver" over the daemon's own list of display modes.
written_by_settings() {
  printf '# XScreenSaver Preferences File\n\ntimeout:\t0:10:00\nlock:\t\tFalse\n'
  printf 'mode:\t\trandom\nselected:\t-1\n\n'
  sed -n '/^\*programs:/,/^$/ { s/^\*programs:/programs:/; p; }' /etc/X11/app-defaults/XScreenSaver
}

check_xscreensaver_over_settings() {
  echo "xscreensaver, the recipe added to a ~/.xscreensaver that xscreensaver-settings wrote"
  start_xvfb 800x600
  new_user xse || return
  written_by_settings > "$home/.xscreensaver"
  chown "$user:" "$home/.xscreensaver"
  check "the recipe runs" follow xscreensaver
  start_xscreensaver || return
  command_as_user xscreensaver-command -activate > /dev/null
  check_shows_on_monitors 800x600+0+0
  check_only_quorex
  xdotool key a
  check "the show ends within 2 s of a key" all_ended_within 2 $shown
}

check_mate() {
  local bus deadline
  echo "MATE's screensaver, in a session bus"
  start_xorg_dummy "${heads[@]}" || { fail "an Xorg server with two monitors"; return; }
  new_user mate || return
  check "the recipe runs" follow mate dbus-run-session --
  # The test's own choice: no lock, so that a deactivation ends the show without a password.
  command_as_user dbus-run-session -- gsettings set org.mate.screensaver lock-enabled false \
    >> "$user_dir/recipes.log" 2>&1
  bus="$user_dir/run/bus"
  as_user mate dbus-run-session -- sh -c 'echo "$DBUS_SESSION_BUS_ADDRESS" > "$0";
    exec mate-screensaver --no-daemon' "$bus" || { fail "the session bus starts"; return; }
  in_session() { command_as_user env DBUS_SESSION_BUS_ADDRESS="$(cat "$bus")" "$@"; }
  deadline=$((SECONDS + 15))
  until [ -s "$bus" ] && in_session mate-screensaver-command --query > /dev/null 2>&1; do
    [ $SECONDS -lt $deadline ] || { fail "mate-screensaver answers"; return; }
    sleep 0.2
  done
  check "the theme chosen is Quorex's ($(in_session gsettings get org.mate.screensaver themes))" \
    [ "$(in_session gsettings get org.mate.screensaver themes)" = "['screensavers-quorex']" ]
  in_session mate-screensaver-command --activate > /dev/null
  check_shows_on_monitors "${heads[@]}"
  in_session mate-screensaver-command --deactivate > /dev/null
  check "--deactivate leaves no show running within 2 s" all_ended_within 2 $shown
}

check_xsecurelock() {
  local locker deadline
  echo "xsecurelock"
  start_xorg_dummy "${heads[@]}" || { fail "an Xorg server with two monitors"; return; }
  new_user xsl || return
  check "the recipe's ~/.xscreensaver is written" follow xscreensaver
  as_user lock sh -c "cd && $(recipe xsecurelock)"
  deadline=$((SECONDS + 10))
  until locker=$(pgrep -u "$user" -x xsecurelock); do
    [ $SECONDS -lt $deadline ] || { fail "xsecurelock starts"; return; }
    sleep 0.1
  done
  check_shows_on_monitors "${heads[@]}"
  kill "$locker"
  check "ending xsecurelock (PID $locker) leaves no show running within 2 s" \
    all_ended_within 2 $shown
}

# in_readme NAME: the user's guide gives the recipe the suite follows, its lines together and
# word for word.
in_readme() {
  local block
  block=$(recipe "$1")
  [ -n "$block" ] && [[ $(< "$here/../../README.md") == *"$block"* ]]
}
echo "The recipes"
for name in xscreensaver mate xsecurelock; do
  check "the README gives the $name recipe as it is tested" in_readme "$name"
done

echo "The package"
check "dpkg -i installs it" dpkg_retry -i "$deb"
check_xscreensaver; next_host
check_xscreensaver_over_settings; next_host
check_mate; next_host
check_xsecurelock; next_host
summary "Screen-saver hosts"
