#!/usr/bin/env bash
# End-to-end tests of the Linux settings store on a hostile desk, on a private Xvfb:
#   store_e2e.sh PATH/TO/quorex
# Runs as root: cases that need file permissions run as an unprivileged user created here
# (root ignores permissions), and full file systems are small tmpfs mounts.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
[ "$(id -u)" -eq 0 ] || { echo "store_e2e.sh runs as root"; exit 1; }
user=quorex-store-test
work=$(mktemp -d)
chmod 755 "$work"
program="$work/quorex"
cp "$1" "$program" && chmod 755 "$program"
mounts=()
made_shared=""
cleanup() {
  stop_all
  local m
  for m in "${mounts[@]}"; do umount "$m" 2> /dev/null; done
  [ -n "$made_shared" ] && rm -rf "$made_shared"
  userdel "$user" 2> /dev/null
  rm -rf "$work"
}
trap cleanup EXIT
start_xvfb
use_dialog_probe "$(dirname "$1")/quorex_dialog_probe" || exit 1
xset s off

# The user, with a home of its own that the password database names.
home="$work/home"
userdel "$user" 2> /dev/null
useradd --no-create-home --home-dir "$home" --shell /bin/sh "$user" || { echo "useradd failed"; exit 1; }
mkdir -p "$home" && chown "$user:" "$home" && chmod 700 "$home"
xhost "+SI:localuser:$user" > /dev/null

# start_as WHO CONFIG ARGS...: the program in the background, as root or as the user, with
# XDG_CONFIG_HOME=CONFIG (none when CONFIG is "-", HOME then unset too); its PID in $show.
start_as() {
  local who=$1 config=$2 env=(env -i "DISPLAY=$DISPLAY" PATH=/usr/bin:/bin)
  shift 2
  [ "$config" != - ] && env+=("HOME=$home" "XDG_CONFIG_HOME=$config")
  if [ "$who" = user ]; then
    setpriv --reuid="$user" --regid="$user" --init-groups "${env[@]}" "$program" "$@" \
      > "$work/out.txt" 2>&1 &
  else
    "${env[@]}" "$program" "$@" > "$work/out.txt" 2>&1 &
  fi
  show=$!
  pids+=("$show")
}
# started PID: waits until PID runs the program.
started() {
  local deadline=$((SECONDS + 3))
  until [ "$(readlink "/proc/$1/exe" 2> /dev/null)" = "$program" ] || [ $SECONDS -gt $deadline ]; do
    sleep 0.005
  done
}
as_user() { runuser -u "$user" -- "$@"; }

# snapshot PATH: the kind, mode, size and bytes of what is at PATH.
snapshot() {
  stat -c '%F %a %s' "$1" 2> /dev/null
  [ -f "$1" ] && sha1sum < "$1"
}
# x_saver_state: on, off or disabled, the X server's screen saver now.
x_saver_state() {
  python3 - <<'PY'
import ctypes
x11 = ctypes.CDLL("libX11.so.6")
xss = ctypes.CDLL("libXss.so.1")
class Info(ctypes.Structure):
    _fields_ = [("window", ctypes.c_ulong), ("state", ctypes.c_int), ("kind", ctypes.c_int),
                ("til_or_since", ctypes.c_ulong), ("idle", ctypes.c_ulong),
                ("event_mask", ctypes.c_ulong)]
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
xss.XScreenSaverQueryInfo.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(Info)]
display = x11.XOpenDisplay(None)
info = Info()
xss.XScreenSaverQueryInfo(display, x11.XDefaultRootWindow(display), ctypes.byref(info))
print({0: "off", 1: "on", 3: "disabled"}.get(info.state, info.state))
PY
}
dismiss() { xdotool windowfocus "$1" 2> /dev/null; sleep 0.2; xdotool key space; }
dialog_open() { kill -0 "$show" 2> /dev/null && wait_window "Quorex - Setup" 1 > /dev/null; }

# failed_save WHAT WHO CONFIG: OK in the dialog shows the box captioned Quorex, the dialog stays
# open and what was at the settings path is as it was.
failed_save() {
  local what=$1 path="$3/Quorex/settings.ini" before dialog box
  before=$(snapshot "$path")
  start_as "$2" "$3" /C
  if dialog=$(wait_window "Quorex - Setup" 5); then
    type_box "$dialog" count 9
    ok_button "$dialog"
    if box=$(wait_window Quorex 3); then
      ok "$what: OK shows the message box captioned Quorex"
      dismiss "$box"
    else
      fail "$what: OK shows the message box captioned Quorex"
    fi
    sleep 0.3
    check "$what: the dialog stays open" dialog_open
    check "$what: the old settings are intact" [ "$(snapshot "$path")" = "$before" ]
    kill -TERM "$show"
    check "$what: SIGTERM ends the dialog within a second" wait_exit "$show" 1
  else
    fail "$what: the dialog opens"; kill "$show"
  fi
}

# saved_by_ok WHO CONFIG COUNT: opens the dialog, types COUNT and presses OK; true when the
# program ended.
saved_by_ok() {
  local dialog
  start_as "$1" "$2" /C
  dialog=$(wait_window "Quorex - Setup" 5) || { kill "$show"; return 1; }
  type_box "$dialog" count "$3"
  ok_button "$dialog"
  wait_exit "$show" 3
}

echo "Not a regular file in place of settings.ini"
config="$work/odd"
mkdir -p "$config/Quorex"
for kind in fifo device directory; do
  path="$config/Quorex/settings.ini"
  rm -rf "$path"
  case $kind in
    fifo) mkfifo "$path" ;;
    device) mknod "$path" c 1 5 2> /dev/null || ln -s /dev/zero "$path" ;;  # endless bytes
    directory) mkdir "$path" ;;
  esac
  start_as root "$config" /S
  if prime_show 0.5; then
    ok "$kind: '/S' shows"
    xdotool key a
    check "$kind: a key ends the show within a second" wait_exit "$show" 1
  else
    fail "$kind: '/S' shows"; kill "$show"
  fi
  start_as root "$config" /S
  prime_show 0.3 > /dev/null
  kill -TERM "$show"
  check "$kind: SIGTERM ends the show within a second" wait_exit "$show" 1
  start_as root "$config" /S
  started "$show"  # a signal before that would reach this script's own fork
  kill -TERM "$show"
  check "$kind: SIGTERM at once ends the program within a second" wait_exit "$show" 1
  failed_save "$kind" root "$config"
done

echo "The X idle timer fires after a show that had a FIFO as settings"
rm -rf "$config/Quorex/settings.ini" && mkfifo "$config/Quorex/settings.ini"
xset s 1 0
start_as root "$config" /S
prime_show 0.3 > /dev/null
sleep 1.5
check "the show holds the screen saver off" [ "$(x_saver_state)" = off ]
xdotool key a
wait_exit "$show" 1
sleep 1.5
check "the screen saver starts once the show has ended" [ "$(x_saver_state)" = on ]
xset s reset; xset s off

echo "Failed saves, as user $user"
config="$home/config"
as_user mkdir -p "$config/Quorex"
printf '; mine\n[Options]\nAction=2\nLineCount=40\nLineWidth=3\n' | as_user tee "$config/Quorex/settings.ini" > /dev/null
chmod 500 "$config/Quorex"
failed_save "read-only config folder" user "$config"
chmod 700 "$config/Quorex"

rm -f "$config/Quorex/settings.ini" && as_user mkdir "$config/Quorex/settings.ini"
failed_save "a directory in place of settings.ini" user "$config"
rmdir "$config/Quorex/settings.ini"

# tmpfs_config DIR OPTIONS: a small tmpfs owned by the user, holding old settings.
tmpfs_config() {
  mkdir -p "$1"
  mount -t tmpfs -o "$2,uid=$(id -u "$user"),gid=$(id -g "$user"),mode=0700" tmpfs "$1" \
    2> /dev/null || return 1
  mounts+=("$1")
  as_user mkdir -p "$1/Quorex"
  printf '[Options]\nAction=2\nLineCount=40\nLineWidth=3\n' | as_user tee "$1/Quorex/settings.ini" > /dev/null
  as_user touch "$1/Quorex/settings.ini.lock"  # as a save before this one left it
}
if tmpfs_config "$work/full" size=64k; then
  as_user dd if=/dev/zero of="$work/full/filler" bs=4k > /dev/null 2>&1
  failed_save "a full file system" user "$work/full"
else
  echo "  skipped: a full file system (this machine lets no tmpfs be mounted)"
fi
if tmpfs_config "$work/inodes" size=1m,nr_inodes=8; then
  for n in 1 2 3 4 5 6 7 8; do as_user touch "$work/inodes/f$n" 2> /dev/null || break; done
  failed_save "no free inodes" user "$work/inodes"
else
  echo "  skipped: no free inodes (this machine lets no tmpfs be mounted)"
fi

echo "Without HOME the settings go to the user's home from the password database"
shared=/tmp/.config/Quorex
if [ ! -e "$shared" ]; then made_shared=$shared; mkdir -p "$shared"; fi
precious="$home/precious.txt"
echo precious | as_user tee "$precious" > /dev/null
# Another user's trap: links named like temporary files, where the settings once went.
last=$(cat /proc/sys/kernel/ns_last_pid)
for pid in $(seq "$last" $((last + 200))); do
  ln -sf "$precious" "$shared/settings.ini.new.$pid" 2> /dev/null
done
before_shared=$(ls -la "$shared" | sha1sum)
if saved_by_ok user - 77; then
  ok "OK with HOME unset ends the program"
else
  fail "OK with HOME unset ends the program"
fi
own="$home/.config/Quorex/settings.ini"
check "the settings are in the home the password database names" grep -qx 'LineCount=77' "$own"
check "its config folders are private" [ "$(stat -c %a "$home/.config") $(stat -c %a "$home/.config/Quorex")" = "700 700" ]
check "nothing was written to the shared folder" [ "$(ls -la "$shared" | sha1sum)" = "$before_shared" ]
check "the linked file is untouched" [ "$(cat "$precious")" = precious ]

echo "Links named like the temporary file in the user's own folder redirect nothing"
last=$(cat /proc/sys/kernel/ns_last_pid)
for pid in $(seq "$last" $((last + 200))); do
  as_user ln -sf "$precious" "$home/.config/Quorex/settings.ini.new.$pid"
  as_user ln -sf "$precious" "$home/.config/Quorex/.settings.ini.new.$pid"
done
saved_by_ok user - 78 > /dev/null
check "the settings were saved" grep -qx 'LineCount=78' "$own"
check "the linked file is untouched" [ "$(cat "$precious")" = precious ]

echo "A rewrite keeps comments, the mode and a symlink's target"
config="$work/kept"
mkdir -p "$config/Quorex" "$config/real"
printf '; my comment\r\n\r\n[Options]\r\nAction=2\r\n# about the count\r\nLineCount=40\r\n\r\n[Other]\r\nKey=value\r\n' > "$config/real/settings.ini"
chmod 644 "$config/real/settings.ini"
ln -s ../real/settings.ini "$config/Quorex/settings.ini"
if saved_by_ok root "$config" 12abc; then ok "OK ends the program"; else fail "OK ends the program"; fi
expected=$(printf '; my comment\r\n\r\n[Options]\r\nAction=2\r\n# about the count\r\nLineCount=12abc\r\nLineWidth=1\r\n\r\n[Other]\r\nKey=value\r\n' | sha1sum)
check "every other line is kept byte for byte" [ "$(sha1sum < "$config/real/settings.ini")" = "$expected" ]
check "the mode is kept" [ "$(stat -c %a "$config/real/settings.ini")" = 644 ]
check "settings.ini is still the link" [ -L "$config/Quorex/settings.ini" ]
check "no temporary file is left" [ "$(ls -A "$config/real" "$config/Quorex" | grep -c new)" = 0 ]

echo "Two dialogs pressing OK at the same time store one whole set"
config="$work/race"
mkdir -p "$config/Quorex"
mixed=0 rounds=20
for round in $(seq $rounds); do
  start_as root "$config" /C; first=$show
  start_as root "$config" /C; second=$show
  deadline=$((SECONDS + 10))
  while [ $SECONDS -lt $deadline ]; do
    mapfile -t dialogs < <(xdotool search --onlyvisible --name '^Quorex - Setup$' 2> /dev/null)
    [ ${#dialogs[@]} -ge 2 ] && break
    sleep 0.1
  done
  if [ ${#dialogs[@]} -lt 2 ]; then fail "round $round: two dialogs open"; kill "$first" "$second"; continue; fi
  xdotool windowmove "${dialogs[1]}" 0 0; sleep 0.2
  type_box "${dialogs[0]}" count 111; type_box "${dialogs[0]}" width 11
  type_box "${dialogs[1]}" count 222; type_box "${dialogs[1]}" width 22
  # Both OK buttons in one command, a few milliseconds apart.
  eval "$(xdotool getwindowgeometry --shell "${dialogs[0]}" | sed 's/^/A_/')"
  eval "$(xdotool getwindowgeometry --shell "${dialogs[1]}" | sed 's/^/B_/')"
  read -r okx oky <<< "${control_centre[cmdOK]}"
  xdotool mousemove $((A_X + okx)) $((A_Y + oky)) click 1 mousemove $((B_X + okx)) $((B_Y + oky)) click 1
  wait_exit "$first" 3; wait_exit "$second" 3
  set=$(grep -E '^Line(Count|Width)=' "$config/Quorex/settings.ini" | sort | tr '\n' ' ')
  [ "$set" = "LineCount=111 LineWidth=11 " ] || [ "$set" = "LineCount=222 LineWidth=22 " ] ||
    { mixed=$((mixed + 1)); echo "    round $round stored: $set"; }
done
check "every one of $rounds rounds stored one whole set" [ "$mixed" = 0 ]

summary "Settings store end-to-end"
