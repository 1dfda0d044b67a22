# Helpers of the end-to-end tests of screen-saver hosts (daemons), sourced after lib.sh: a test
# user of its own, commands run as that user, the xscreensaver daemon started and answering.
# Hosts run display modes only for unprivileged users, so the suites that use this run as root.

user=""           # the test user's name, its home and a folder of its own for PID files and logs
home=""
user_dir=""
user_path=/usr/bin:/bin   # PATH of the commands the user runs
daemon=""         # PID of the xscreensaver daemon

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

# remove_test_user: ends the user's processes, each by its PID, and removes the user, its home
# and its folder.
remove_test_user() {
  local pid
  [ -n "$user" ] || return 0
  for pid in $(pgrep -u "$user"); do kill -9 "$pid" 2> /dev/null; done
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
    LOGNAME="$user" sh -c 'echo $$ > "$0"; exec "$@"' "$pidfile" "$@" > "$user_dir/$name.log" 2>&1 &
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

# start_xorg_dummy WxH+X+Y...: an Xorg server on the dummy video driver whose RandR outputs are
# the given monitors, one output each, as toolkits that ask RandR for monitors see a desk of
# several (a nested Xephyr shows them one output). DISPLAY becomes the new display. Its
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
EndSection
Section "Screen"
  Identifier "screen"
  Device "card"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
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
  n=0 outputs=(--fb "${width}x$height")
  for head in "$@"; do
    size=${head%%+*}; w=${size%x*}; h=${size#*x}; x=${head#*+}; y=${x#*+}; x=${x%+*}
    xrandr --newmode "quorex$n" $(((w + 24) * (h + 3) * 60 / 1000000 + 1)) \
      "$w" $((w + 8)) $((w + 16)) $((w + 24)) "$h" $((h + 1)) $((h + 2)) $((h + 3)) &&
      xrandr --addmode "DUMMY$n" "quorex$n" || return 1
    outputs+=(--output "DUMMY$n" --mode "quorex$n" --pos "${x}x$y")
    n=$((n + 1))
  done
  xrandr "${outputs[@]}"
}

stop_xorg_dummy() { rm -rf "$xorg_dir"; }
