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
other=quorex-store-other  # another user of the desk, who plants links and folders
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
  userdel "$other" 2> /dev/null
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
userdel "$other" 2> /dev/null
useradd --no-create-home --home-dir /nonexistent --shell /bin/sh "$other" || { echo "useradd failed"; exit 1; }
xhost "+SI:localuser:$other" > /dev/null

# start_as WHO CONFIG ARGS...: the program in the background, as root, the user or the other
# user, with XDG_CONFIG_HOME=CONFIG (none when CONFIG is "-", HOME then unset too; with CONFIG
# "home=DIR", HOME=DIR alone); under an address-space cap of $cap bytes when set; its PID in $show.
start_as() {
  local who=$1 config=$2 env=(env -i "DISPLAY=$DISPLAY" PATH=/usr/bin:/bin) run=("$program")
  shift 2
  case $config in
    -) ;;
    home=*) env+=("HOME=${config#home=}") ;;
    *) env+=("HOME=$home" "XDG_CONFIG_HOME=$config") ;;
  esac
  [ -n "${cap:-}" ] && run=(prlimit --as="$cap" -- "$program")
  if [ "$who" = user ] || [ "$who" = other ]; then
    local name=$user
    [ "$who" = other ] && name=$other
    setpriv --reuid="$name" --regid="$name" --init-groups "${env[@]}" "${run[@]}" "$@" \
      > "$work/out.txt" 2>&1 &
  else
    "${env[@]}" "${run[@]}" "$@" > "$work/out.txt" 2>&1 &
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
  case $3 in home=*) path="${3#home=}/.config/Quorex/settings.ini" ;; esac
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

# all_below LIMIT N...: every N is below LIMIT.
all_below() { local limit=$1 n; shift; for n; do [ "$n" -lt "$limit" ] || return 1; done; }
# one_of VALUE A B: VALUE is A or B.
one_of() { [ "$1" = "$2" ] || [ "$1" = "$3" ]; }
# now_ms: the time in milliseconds.
now_ms() { echo $(($(date +%s%N) / 1000000)); }
# peak_kib PID: the most memory PID has held so far (KiB), 0 once it has gone.
peak_kib() { awk '/^VmHWM:/ { print $2; f = 1 } END { if (!f) print 0 }' "/proc/$1/status" 2> /dev/null || echo 0; }
# watch_peak PID: samples PID's peak until it ends; prints the last sample.
watch_peak() {
  local last=0 now deadline=$((SECONDS + 20))
  while kill -0 "$1" 2> /dev/null && [ $SECONDS -lt $deadline ]; do
    now=$(peak_kib "$1"); [ "$now" -gt 0 ] && last=$now
    sleep 0.01
  done
  echo "$last"
}
# reaction_ms: from the show's window appearing, a key every 20 ms until the show ends; prints
# the milliseconds to the end (or 99999 when it did not end within 5 seconds).
reaction_ms() {
  wait_window Form1 10 > /dev/null || { echo 99999; return; }
  local start
  start=$(now_ms)
  while kill -0 "$show" 2> /dev/null; do
    [ $(($(now_ms) - start)) -gt 5000 ] && { kill -9 "$show"; echo 99999; return; }
    xdotool key a 2> /dev/null
    sleep 0.02
  done
  echo $(($(now_ms) - start))
}
# open_dialog_ms: milliseconds from the start to the dialog on the screen; its window in $dialog.
open_dialog_ms() {
  local start
  start=$(now_ms)
  dialog=$(wait_window "Quorex - Setup" 10) || { echo 99999; return; }
  echo $(($(now_ms) - start))
}

echo "Large settings files, under a ${large_cap_mib:=512} MiB address-space cap"
config="$work/large"
mkdir -p "$config/Quorex"
large="$config/Quorex/settings.ini"
size=$((15 << 20))  # just under the largest file that is read (16 MiB)
filler() { head -c "$1" /dev/zero | tr '\0' "$2"; }
# make_large KIND: a large settings.ini of one kind; all hold Action=5.
make_large() {
  case $1 in
    small) printf '[Options]\nAction=5\n' ;;
    newlines) printf '[Options]\nAction=5\n'; filler "$size" '\n'; printf 'LineCount=20\n' ;;
    keys) printf '[Options]\n'; yes 'Action=5' | head -c "$size" ;;
    junk) printf '[Options]\nAction=5\n'; head -c "$size" /dev/urandom | tr -d '[]\r' ;;
    one-line) printf '[Options]\nAction=5\nLineCount='; filler "$size" 7 ;;
    beyond) printf '[Options]\n'; yes 'Action=5' | head -c $((200 << 20)) ;;  # never read
  esac > "$large"
}
cap=$((large_cap_mib << 20))
base_show=0 base_dialog=0 base_root=0
for kind in small newlines keys junk one-line beyond; do
  make_large $kind
  start_as root "$config" /S
  ms=$(reaction_ms)
  [ "$kind" = small ] || check "$kind: '/S' acts on a key within 500 ms of showing (took $ms ms)" [ "$ms" -lt 500 ]
  start_as root "$config" /S
  prime_show 0.5 > /dev/null
  peak=$(peak_kib "$show")
  xdotool key a
  check "$kind: '/S' ends on a key under the cap" wait_exit "$show" 2
  start_as root "$config" /C
  ms=$(open_dialog_ms)
  dpeak=$(peak_kib "$show")
  kill -TERM "$show"; wait_exit "$show" 2
  start_as root "$config" --root
  sleep 1
  rpeak=$(peak_kib "$show")
  kill -TERM "$show"
  check "$kind: '--root' runs under the cap and ends on SIGTERM" wait_exit "$show" 2
  if [ "$kind" = small ]; then
    base_show=$peak base_dialog=$dpeak base_root=$rpeak
    echo "  peak memory with a small file: /S $peak KiB, /C $dpeak KiB, --root $rpeak KiB"
    continue
  fi
  check "$kind: '/C' opens within 1.5 s (took $ms ms)" [ "$ms" -lt 1500 ]
  check "$kind: peak memory at most 16 MiB above a small file's (/S +$((peak - base_show)), /C +$((dpeak - base_dialog)), --root +$((rpeak - base_root)) KiB)" \
    all_below 16384 $((peak - base_show)) $((dpeak - base_dialog)) $((rpeak - base_root))
done

# A save through the dialog streams the large file into the new one.
make_large newlines
start_as root "$config" /C
if dialog=$(wait_window "Quorex - Setup" 10); then
  type_box "$dialog" count 9
  watch_peak "$show" > "$work/peak.txt" &
  watcher=$!
  ok_button "$dialog"
  wait_exit "$show" 10
  wait "$watcher"
  speak=$(cat "$work/peak.txt")
  expected=$({ printf '[Options]\nAction=5\n'; filler "$size" '\n'; printf 'LineCount=9\nLineWidth=1\n'; } | sha1sum)
  check "a save of $((size >> 20)) MiB of newlines rewrites only its keys" [ "$(sha1sum < "$large")" = "$expected" ]
  check "the save's peak memory is at most 16 MiB above a small file's dialog (+$((speak - base_dialog)) KiB)" \
    [ $((speak - base_dialog)) -lt 16384 ]
else
  fail "the dialog opens on a large file"; kill "$show"
fi
make_large beyond
failed_save "a file beyond the largest that is read" root "$config"
unset cap
rm -f "$large"

echo "A byte-order mark and lone CR line endings: the user's values are read and kept"
config="$work/endings"
mkdir -p "$config/Quorex"
for kind in bom cr-only; do
  case $kind in
    bom) printf '\xef\xbb\xbf[Options]\nAction=4\nLineCount=44\nLineWidth=4\n' ;;
    cr-only) printf '; mine\r[Options]\rAction=4\rLineCount=44\rLineWidth=4\r[Other]\rX=1\r' ;;
  esac > "$config/Quorex/settings.ini"
  before=$(sha1sum < "$config/Quorex/settings.ini")
  start_as root "$config" /C
  if dialog=$(wait_window "Quorex - Setup" 5); then
    ok_button "$dialog"
    check "$kind: OK without a change ends the dialog" wait_exit "$show" 3
    # Had the values not been read, the dialog's defaults 1, 5 and 1 would have been written.
    check "$kind: OK wrote back the values read, byte for byte, in one [Options] block" \
      [ "$(sha1sum < "$config/Quorex/settings.ini")" = "$before" ]
  else
    fail "$kind: the dialog opens"; kill "$show"
  fi
done

echo "A stray SIGALRM has its usual meaning"
config="$work/alarm"
mkdir -p "$config"
for args in /S /C --root; do
  start_as root "$config" $args
  case $args in
    /S) prime_show 0.3 > /dev/null ;;
    /C) wait_window "Quorex - Setup" 5 > /dev/null ;;
    *) sleep 0.5 ;;
  esac
  kill -ALRM "$show"
  deadline=$((SECONDS + 3))
  while kill -0 "$show" 2> /dev/null && [ $SECONDS -lt $deadline ]; do sleep 0.02; done
  if kill -0 "$show" 2> /dev/null; then
    fail "'$args' ends on SIGALRM"; kill -9 "$show"; wait "$show" 2> /dev/null
  else
    wait "$show"; status=$?
    check "'$args' ends by SIGALRM, status 142 (got $status)" [ "$status" = 142 ]
  fi
done

echo "Another user's folders and links in a shared HOME make the store unusable, as user $user"
shared="$work/shared"
mkdir -m 1777 "$shared"
precious="$home/precious.txt"
printf 'precious\n' | as_user tee "$precious" > /dev/null
as_user chmod 600 "$precious"
runuser -u "$other" -- sh -c "mkdir -p '$shared/.config/Quorex' && chmod 777 '$shared/.config' '$shared/.config/Quorex' && ln -s '$precious' '$shared/.config/Quorex/settings.ini'"
touch "$work/planted"
sleep 0.01
before=$(stat -c '%i %a %U %s' "$precious"; sha1sum < "$precious")
start_as user "home=$shared" /S
if prime_show 0.5; then
  xdotool key a
  check "the show runs with the defaults and ends on a key" wait_exit "$show" 1
else
  fail "the show runs"; kill "$show"
fi
failed_save "a folder of another user that others may write" user "home=$shared"
check "the linked file of the user is untouched (inode, mode, owner, bytes)" \
  [ "$(stat -c '%i %a %U %s' "$precious"; sha1sum < "$precious")" = "$before" ]
# (The toolkit's font cache may go to $HOME/.cache: not the settings' business.)
written=$(find "$shared/.config" -newer "$work/planted")
check "nothing was written in the planted folders${written:+: $written}" [ -z "$written" ]

echo "A save never replaces a file the user could not write in place, as user $user"
# settings.ini, the user's own link, leads to another user's file in a folder anyone may write.
theirs="$work/theirs"
mkdir -m 777 "$theirs"
runuser -u "$other" -- sh -c "printf '[Options]\nAction=3\n' > '$theirs/other.ini' && chmod 644 '$theirs/other.ini'"
config="$home/linked"
as_user mkdir -p "$config/Quorex"
as_user ln -s "$theirs/other.ini" "$config/Quorex/settings.ini"
before=$(stat -c '%i %a %U %s' "$theirs/other.ini"; sha1sum < "$theirs/other.ini")
failed_save "a link to another user's file" user "$config"
check "the other user's file keeps its inode, mode, owner and bytes" \
  [ "$(stat -c '%i %a %U %s' "$theirs/other.ini"; sha1sum < "$theirs/other.ini")" = "$before" ]
check "no file was added beside it" [ "$(ls -A "$theirs")" = other.ini ]
config="$home/readonly"
as_user mkdir -p "$config/Quorex"
printf '[Options]\nAction=2\n' | as_user tee "$config/Quorex/settings.ini" > /dev/null
as_user chmod 444 "$config/Quorex/settings.ini"
before=$(stat -c '%i %a %U' "$config/Quorex/settings.ini")
failed_save "a read-only settings.ini" user "$config"
check "the read-only file keeps its inode, mode and owner" \
  [ "$(stat -c '%i %a %U' "$config/Quorex/settings.ini")" = "$before" ]

echo "A signal during a save leaves no new file, and the old or the whole new file"
config="$home/long"
as_user mkdir -p "$config/Quorex"
long="$config/Quorex/settings.ini"
lsize=$((15 << 20))
old_sum=$({ printf '[Options]\nAction=2\nLineCount=40\nLineWidth=3\n'; filler "$lsize" ';'; } | sha1sum)
new_sum=$({ printf '[Options]\nAction=2\nLineCount=9\nLineWidth=3\n'; filler "$lsize" ';'; } | sha1sum)
# SIGTERM is the close request (the backstop ends a save that takes longer); SIGKILL ends the
# program wherever it is.
for signal in TERM KILL; do
  for delay in 0 0.02 0.05 0.1 0.2; do
    { printf '[Options]\nAction=2\nLineCount=40\nLineWidth=3\n'; filler "$lsize" ';'; } | as_user tee "$long" > /dev/null
    sync
    start_as user "$config" /C
    if dialog=$(wait_window "Quorex - Setup" 5); then
      type_box "$dialog" count 9
      ok_button "$dialog"
      sleep "$delay"
      kill -$signal "$show"
      check "SIG$signal $delay s into the save ends the program within 2 s" wait_exit "$show" 2
      check "after SIG$signal $delay s into the save: nothing but settings.ini and its lock" \
        [ "$(ls -A "$config/Quorex" | tr '\n' ' ')" = "settings.ini settings.ini.lock " ]
      sum=$(sha1sum < "$long")
      check "after SIG$signal $delay s into the save: settings.ini is the old or the whole new file" \
        one_of "$sum" "$old_sum" "$new_sum"
    else
      fail "the dialog opens"; kill "$show"
    fi
  done
done
rm -f "$long"

summary "Settings store end-to-end"
