#!/usr/bin/env bash
# End-to-end test of the packages: package_e2e.sh DEB ZIP. Checks the Debian package with lintian,
# installs it, has the real xscreensaver daemon run its display mode as an unprivileged user on
# Xvfb, removes it again; then checks the Windows archive's contents. Needs root (dpkg, a user).
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
. "$here/hosts_lib.sh"
deb=$(realpath "$1")
zip=$(realpath "$2")
hack=/usr/libexec/xscreensaver/quorex
entry=/usr/share/applications/screensavers/quorex.desktop
installed_files=(/usr/bin/quorex "$hack" /usr/share/xscreensaver/config/quorex.xml "$entry"
  /usr/share/man/man6/quorex.6.gz /usr/share/doc/quorex/copyright /usr/share/doc/quorex/changelog.gz)
work=$(mktemp -d)

cleanup() {
  stop_all
  remove_test_user
  dpkg-query -W quorex > /dev/null 2>&1 && dpkg_retry -r quorex > /dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# desktop_entry_valid: desktop-file-validate finds nothing but hints in the installed entry.
desktop_entry_valid() {
  desktop-file-validate "$entry" > "$work/desktop.log" 2>&1
  sed 's/^/    desktop-file-validate: /' "$work/desktop.log"
  ! grep -v ': hint: ' "$work/desktop.log" | grep -q .
}

installed() { [ "$(dpkg-query -W -f='${db:Status-Status}' quorex 2> /dev/null)" = installed ]; }

check_control() {
  local field
  echo "Debian package"
  for field in "Package: quorex" "Version: 1.0.0" "Architecture: amd64" "Section: x11" \
      "Suggests: xscreensaver"; do
    check "control field '$field'" grep -qx " $field" <<< "$(dpkg-deb -I "$deb")"
  done
  check "dependencies found by shlibdeps (libfltk1.3, libx11-6, libxss1)" bash -c \
    "dpkg-deb -f '$deb' Depends | grep 'libfltk1.3 ' | grep 'libx11-6' | grep -q 'libxss1'"
  dpkg-deb -x "$deb" "$work/unpacked"
  check "the program is stripped" bash -c \
    "file '$work/unpacked/usr/bin/quorex' | grep -q 'ELF 64-bit.*, stripped'"
  lintian "$deb" > "$work/lintian.log" 2>&1
  sed 's/^/    lintian: /' "$work/lintian.log"
  check "lintian reports no errors" bash -c "! grep -q '^E:' '$work/lintian.log'"
}

check_installed_files() {
  local file page
  echo "Installation"
  check "dpkg -i installs the package" dpkg_retry -i "$deb"
  check "dpkg reports it installed" installed
  for file in "${installed_files[@]}"; do check "$file is installed" test -e "$file"; done
  check "the display mode is a relative link" [ "$(readlink "$hack")" = ../../bin/quorex ]
  check "desktop-file-validate accepts the desktop entry" desktop_entry_valid
  check "the desktop entry starts the display mode from the daemon's folder, on the root window" \
    grep -qx "Exec=$hack --root" "$entry"
  check "the link resolves to the program" [ "$(readlink -f "$hack")" = /usr/bin/quorex ]
  check "man finds the page in section 6" [ "$(man -w quorex)" = /usr/share/man/man6/quorex.6.gz ]
  # Blanks squeezed: a justified line spaces its words out.
  page=$(MANWIDTH=100 man --warnings -l /usr/share/man/man6/quorex.6.gz 2> "$work/man.err" |
    tr -s ' ')
  for text in "/S" "/C" "--root" "--window-id" "--mode" "--lines" "--thickness" "--delay" \
      "settings.ini" "settings.ini.lock" \
      "exit status" "XSCREENSAVER_WINDOW" "mode: one" "programs: quorex --root \\n" \
      "XSECURELOCK_SAVER=saver_xscreensaver" "screensavers-quorex" "xautolock" \
      "apt remove quorex" "/usr/share/applications/screensavers/quorex.desktop"; do
    check "the manual page names '$text'" grep -qiF -- "$text" <<< "$page"
  done
  for section in HOSTS FILES NOTES; do
    check "the manual page has its $section section" grep -q "^$section\$" <<< "$page"
  done
  check "the manual page renders without warnings" [ ! -s "$work/man.err" ]
}

add_user() {
  create_test_user pkg || return 1
  # The daemon's settings: only Quorex as it is written in a user's list, no lock, no fading.
  printf '%s\n' 'mode: one' 'selected: 0' 'lock: False' 'splash: False' 'fade: False' \
    'unfade: False' 'timeout: 0:30:00' 'cycle: 0:30:00' 'dpmsEnabled: False' \
    'grabDesktopImages: False' 'programs: quorex --root' > "$home/.xscreensaver"
  chown "$user:" "$home/.xscreensaver"
}

# found_through_hack_dir PID: the process runs the installed program, and its PATH (which holds
# no folder with quorex in it but the daemon's own) could only have led to the link.
found_through_hack_dir() {
  local path
  [ "$(readlink "/proc/$1/exe")" = /usr/bin/quorex ] || return 1
  path=$(tr '\0' '\n' < "/proc/$1/environ" | sed -n 's/^PATH=//p')
  echo "    PATH of the display mode: $path"
  [ "$(PATH=$path command -v quorex)" = "$hack" ]
}

changed() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" != 0 ]; }

activate() { command_as_user /usr/bin/xscreensaver-command -activate > /dev/null; }

# start_daemon: the daemon as the test user, activated. Its PATH leaves out /usr/bin, so that it
# can only find quorex in its folder of display modes, which it puts first.
start_daemon() {
  user_path=/usr/local/sbin
  start_xscreensaver || return 1
  check "the daemon answers xscreensaver-command -activate" activate
}

# check_display_mode: after the activation, one quorex from the daemon's folder draws, changing
# pixels, until the daemon ends.
check_display_mode() {
  local pid lit
  if ! pid=$(wait_shows 1 10); then
    fail "the daemon starts quorex"; grep -E '"quorex|\(quorex\)' "$user_dir/daemon.log" | sed 's/^/    daemon: /'
    return
  fi
  ok "the daemon starts quorex"
  check "it runs /usr/bin/quorex found through $hack" found_through_hack_dir "$pid"
  sleep 2
  check "it is still running 2 s later, not relaunched" [ "$(pgrep -u "$user" -x quorex)" = "$pid" ]
  shot "$work/a.png"; sleep 1; shot "$work/b.png"
  lit=$(lit_fraction "$work/b.png")
  echo "    lit fraction of the screen: $lit"
  check "it draws on the daemon's window" awk -v f="$lit" 'BEGIN { exit !(f > 0.0005) }'
  check "the picture changes within a second" changed "$work/a.png" "$work/b.png"
  kill "$daemon"
  check "the daemon ends" all_ended_within 5 "$daemon"
  check "quorex ends with the daemon" all_ended_within 2 "$pid"
}

check_daemon_runs_display_mode() {
  echo "The daemon runs the display mode"
  add_user || { fail "a user for the daemon"; return; }
  start_xvfb 800x600
  xhost "+SI:localuser:$user" > /dev/null
  start_daemon && check_display_mode
  stop_all; pids=()
  remove_test_user
}

check_removal() {
  local file
  echo "Removal"
  check "dpkg -r removes the package" dpkg_retry -r quorex
  check "dpkg keeps no record of it" bash -c "! dpkg-query -W quorex > /dev/null 2>&1 ||
    [ \"\$(dpkg-query -W -f='\${db:Status-Status}' quorex)\" = not-installed ]"
  for file in "${installed_files[@]}"; do check "$file is gone" test ! -e "$file" -a ! -L "$file"; done
  check "/usr/share/doc/quorex is gone" test ! -e /usr/share/doc/quorex
}

check_archive() {
  echo "Windows archive"
  unzip -l "$zip" | sed 's/^/    /'
  check "it holds quorex.scr, INSTALL.txt and LICENSE.txt, nothing else" \
    [ "$(unzip -Z1 "$zip" | sort | tr '\n' ' ')" = "INSTALL.txt LICENSE.txt quorex.scr " ]
  unzip -q "$zip" -d "$work/zip"
  check "quorex.scr is a PE32 GUI program for Intel 80386" bash -c \
    "file '$work/zip/quorex.scr' | grep -q 'PE32 executable (GUI) Intel 80386'"
  check "quorex.scr passes the executable's checks" bash -c \
    "'$here/check_scr.sh' '$work/zip/quorex.scr' > '$work/scr.log'" || cat "$work/scr.log"
  check "LICENSE.txt is the MIT licence" grep -q "^MIT License" "$work/zip/LICENSE.txt"
  check "INSTALL.txt says how to install" grep -q 'right-click quorex.scr' "$work/zip/INSTALL.txt"
}

check_control
check_installed_files
installed && check_daemon_runs_display_mode
check_removal
check_archive
summary "Packages"
