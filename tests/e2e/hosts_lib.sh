# Helpers of the end-to-end tests of screen-saver hosts (daemons), sourced after lib.sh: a test
# user of its own, commands run as that user, the xscreensaver daemon started and answering.
# Hosts run display modes only for unprivileged users, so the suites that use this run as root.

user=""           # the test user's name, its home and a folder of its own for PID files and logs
home=""
user_dir=""
user_path=/usr/bin:/bin   # PATH of the commands the user runs
daemon=""         # PID of the xscreensaver daemon
xorg_dir=""       # the folder of start_xorg_dummy's server

# create_test_user PURPOSE: a new unprivileged user with an empty home, named after PURPOSE and
# this process, so that suites running at once never share one.
create_test_user() {
  user="qx-$1-$$"
  useradd --create-home --shell /bin/sh "$user" || { user=""; return 1; }
  home=$(getent passwd "$user" | cut -d: -f6)
  user_dir=$(mktemp -d)
  chmod 755 "$user_dir"
  mkdir "$user_dir/run" && chown "$user" "$user_dir/run"
}

# remove_test_user: ends the user's processes, each by its PID, and removes the user, its home,
# its folder and what its programs left in the temporary folders (a session bus's socket, say).
remove_test_user() {
  local pid deadline=$((SECONDS + 5))
  [ -n "$user" ] || return 0
  for pid in $(pgrep -u "$user"); do kill -9 "$pid" 2> /dev/null; done
  # userdel refuses a user whose processes still run.
  while pgrep -u "$user" > /dev/null && [ $SECONDS -lt $deadline ]; do sleep 0.05; done
  find /tmp /var/tmp /dev/shm -mindepth 1 -maxdepth 1 -user "$user" -exec rm -rf {} + 2> /dev/null
  userdel -r "$user" > /dev/null 2>&1
  rm -rf "$user_dir"
  user="" home="" user_dir="" daemon=""
}

# as_user NAME COMMAND...: runs COMMAND as the test user in the background, with only the
# environment a login would give, its output in "$user_dir/NAME.log"; its own PID (not runuser's)
# is in $started. Both PIDs go to pids, to be ended by stop_all.
as_user() {
  local name=$1 pidfile="$user_dir/run/$1.pid" deadline=$((SECONDS + 10)); shift
  rm -f "$pidfile"
  runuser -u "$user" -- env -i PATH="$user_path" DISPLAY="$DISPLAY" HOME="$home" USER="$user" \
    LOGNAME="$user" /bin/sh -c 'echo $$ > "$0"; exec "$@"' "$pidfile" "$@" > "$user_dir/$name.log" 2>&1 &
  pids+=($!)
  while [ ! -s "$pidfile" ] && [ $SECONDS -lt $deadline ]; do sleep 0.05; done
  started=$(cat "$pidfile" 2> /dev/null) && [ -n "$started" ] || return 1
  pids+=("$started")
}

# command_as_user COMMAND...: runs COMMAND as the test user and waits for it, for at most 10 s.
command_as_user() {
  timeout 10 runuser -u "$user" -- env -i PATH="$user_path" DISPLAY="$DISPLAY" HOME="$home" \
    USER="$user" LOGNAME="$user" "$@"
}

# dpkg_retry ARGS...: dpkg, retried for up to two minutes while another installation holds its
# lock; its output is shown only when it fails.
dpkg_retry() {
  local deadline=$((SECONDS + 120)) status log
  log=$(mktemp)
  while :; do
    dpkg "$@" > "$log" 2>&1; status=$?
    grep -q 'lock' "$log" && [ $SECONDS -lt $deadline ] || break
    sleep 2
  done
  [ $status -eq 0 ] || cat "$log"
  rm -f "$log"
  return $status
}

# start_xscreensaver: the xscreensaver daemon as the test user, once it answers
# xscreensaver-command; its PID in $daemon. Called by absolute paths, so that the user's PATH
# may leave /usr/bin out.
start_xscreensaver() {
  local deadline=$((SECONDS + 15))
  as_user daemon /usr/bin/xscreensaver -no-splash -verbose || { fail "the daemon starts"; return 1; }
  daemon=$started
  until command_as_user /usr/bin/xscreensaver-command -time > /dev/null 2>&1; do
    [ $SECONDS -lt $deadline ] || { fail "the daemon answers xscreensaver-command"; return 1; }
    sleep 0.2
  done
}

# A zombie whose parent has gone counts as ended.
alive() { local s; s=$(ps -o stat= -p "$1" 2> /dev/null) && [ "${s:0:1}" != Z ]; }

# all_ended_within SECONDS PID...: true when every PID has ended within SECONDS.
all_ended_within() {
  local deadline pid
  deadline=$(awk -v s="$1" -v n="$(date +%s%N)" 'BEGIN { printf "%.0f", n + s * 1e9 }'); shift
  for pid in "$@"; do
    while alive "$pid"; do [ "$(date +%s%N)" -gt "$deadline" ] && return 1; sleep 0.02; done
  done
}

# shows: the PIDs of the test user's running quorex processes, sorted.
shows() {
  local pid
  for pid in $(pgrep -u "$user" -x quorex); do alive "$pid" && echo "$pid"; done | sort
}

# wait_shows COUNT SECONDS: the PIDs once COUNT shows run (half a second later, so that a show
# about to be replaced is not counted); false if they do not within SECONDS.
wait_shows() {
  local deadline=$((SECONDS + $2)) list
  while [ $SECONDS -le $deadline ]; do
    list=$(shows)
    [ "$(echo "$list" | grep -c .)" -ge "$1" ] && { sleep 0.5; shows; return 0; }
    sleep 0.1
  done
  shows; return 1
}

# modeline WIDTH HEIGHT: the timings of a mode of that size at about 60 Hz.
modeline() {
  echo $((($1 + 24) * ($2 + 3) * 60 / 1000000 + 1)) "$1" $(($1 + 8)) $(($1 + 16)) $(($1 + 24)) \
    "$2" $(($2 + 1)) $(($2 + 2)) $(($2 + 3))
}

# start_xorg_dummy WxH+X+Y...: an Xorg server on the dummy video driver whose RandR outputs are
# the given monitors, one output each, as toolkits that ask RandR for monitors see a desk of
# several (a nested Xephyr shows them one output). The server starts with one output as wide as
# the desk, so that the screen has the desk's size. DISPLAY becomes the new display. Its
# configuration and log stay in a folder of its own, removed by stop_xorg_dummy.
start_xorg_dummy() {
  local file head n width=0 height=0 size w h x y outputs
  for head in "$@"; do
    size=${head%%+*}; x=${head#*+}; x=${x%%+*}; y=${head##*+}
    width=$((width > x + ${size%x*} ? width : x + ${size%x*}))
    height=$((height > y + ${size#*x} ? height : y + ${size#*x}))
  done
  xorg_dir=$(mktemp -d)
  cat > "$xorg_dir/xorg.conf" << EOT
Section "ServerFlags"
  Option "AutoAddDevices" "false"
  Option "AutoAddGPU" "false"
EndSection
Section "Device"
  Identifier "card"
  Driver "dummy"
  VideoRam 65536
EndSection
Section "Monitor"
  Identifier "monitor"
  HorizSync 5.0-1000.0
  VertRefresh 5.0-200.0
  Modeline "desk" $(modeline "$width" "$height")
EndSection
Section "Screen"
  Identifier "screen"
  Device "card"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Modes "desk"
    Virtual $width $height
  EndSubSection
EndSection
EOT
  file="$xorg_dir/display"
  Xorg -config "$xorg_dir/xorg.conf" -configdir "$xorg_dir" -logfile "$xorg_dir/Xorg.log" \
    -displayfd 3 -noreset -nolisten tcp -novtswitch -sharevts 3> "$file" > /dev/null 2>&1 &
  pids+=($!)
  n=$(wait_display_number "$file" $!) || { echo "Xorg did not start"; return 1; }
  export DISPLAY=":$n"
  n=0 outputs=()
  for head in "$@"; do
    size=${head%%+*}; w=${size%x*}; h=${size#*x}; x=${head#*+}; y=${x#*+}; x=${x%+*}
    xrandr --newmode "quorex$n" $(modeline "$w" "$h") &&
      xrandr --addmode "DUMMY$n" "quorex$n" || return 1
    outputs+=(--output "DUMMY$n" --mode "quorex$n" --pos "${x}x$y")
    n=$((n + 1))
  done
  xrandr "${outputs[@]}"
}

stop_xorg_dummy() { [ -z "$xorg_dir" ] || rm -rf "$xorg_dir"; xorg_dir=""; }

# The window a host gave a show, and a window's place.
window_of() { tr '\0' '\n' < "/proc/$1/environ" | sed -n 's/^XSCREENSAVER_WINDOW=//p'; }
geometry_of() {  # WxH+X+Y of a window, in root coordinates
  xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /Width:/ { w = $NF } /Height:/ { h = $NF } END { printf "%dx%d+%d+%d", w, h, x, y }'
}
# Pixels of a region (WxH+X+Y) of screenshots.
lit_in() { convert "$1" -crop "$2" +repage -threshold 1% -format '%[fx:mean]' info:; }
same_in() { [ "$(convert "$1" "$2" -crop "$3" +repage -compose difference -composite \
  -format '%[fx:maxima]' info:)" = 0 ]; }
differ_in() { ! same_in "$@"; }
at_least() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a >= b) }'; }
between() { awk -v a="$1" -v low="$2" -v high="$3" 'BEGIN { exit !(a >= low && a <= high) }'; }

# check_shows_on_monitors HEAD...: once the host is active, one show per monitor (WxH+X+Y), each
# drawing on the host's window that covers its monitor, lighting and changing that monitor and
# no other: stopped, its monitor stands still while the others go on. The PIDs are left in
# $shown, the last screenshot in "$user_dir/b.png".
check_shows_on_monitors() {
  local pid window geometry places=() mine other a="$user_dir/a.png" b="$user_dir/b.png"
  shown=$(wait_shows $# 15)
  check "$# monitors, $# shows (${shown//$'\n'/ })" [ "$(echo "$shown" | grep -c .)" -eq $# ]
  for pid in $shown; do
    window=$(window_of "$pid")
    geometry=$(geometry_of "$window")
    places+=("$geometry")
    check "show $pid draws on the host's window $window ($geometry), one monitor's" \
      bash -c "printf '%s\n' $* | grep -qx '$geometry'"
  done
  check "the shows draw on different monitors" \
    [ "$(printf '%s\n' "${places[@]}" | sort -u | grep -c .)" -eq $# ]
  for pid in $shown; do
    mine=$(geometry_of "$(window_of "$pid")")
    shot "$a"; sleep 0.7; shot "$b"
    check "show $pid lights its monitor (lit $(lit_in "$b" "$mine"))" \
      at_least "$(lit_in "$b" "$mine")" 0.002
    check "show $pid changes its monitor within a second" differ_in "$a" "$b" "$mine"
    kill -STOP "$pid"; sleep 0.3
    shot "$a"; sleep 0.7; shot "$b"
    kill -CONT "$pid"
    check "with $pid stopped its monitor stands still" same_in "$a" "$b" "$mine"
    for other in "${places[@]}"; do
      [ "$other" = "$mine" ] ||
        check "with $pid stopped monitor $other still changes" differ_in "$a" "$b" "$other"
    done
  done
}

# cpu_seconds PID...: the processor time the processes have used so far, in seconds.
cpu_seconds() {
  local pid ticks=0
  for pid in "$@"; do ticks=$((ticks + $(awk '{ print $14 + $15 }' "/proc/$pid/stat"))); done
  awk -v t="$ticks" -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "%.3f", t / hz }'
}

# check_paced XSERVER PID...: each show's window changes about 100 times a second, counted from
# outside, and the shows and the X server together use well under one core.
check_paced() {
  local server=$1 pid rate before after load; shift
  for pid in "$@"; do
    rate=$(python3 "$(dirname "${BASH_SOURCE[0]}")/../helpers/x11/update_rate.py" \
      "$(window_of "$pid")" 2)
    check "show $pid: about 100 frames/s on its window ($rate)" between "$rate" 60 150
  done
  before=$(cpu_seconds "$server" "$@"); sleep 3; after=$(cpu_seconds "$server" "$@")
  load=$(awk -v a="$before" -v b="$after" 'BEGIN { printf "%.2f", (b - a) / 3 }')
  check "the shows and the X server use $load of a core, below 0.3" between "$load" 0 0.3
}
