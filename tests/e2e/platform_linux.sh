# The suites' adapter for the Linux program: where its settings live, how it starts and, given
# the x_window_tool, how the X server's screen saver shows whether activation is on. The
# functions every adapter defines: store, stored, clear_settings, start_show, activation_on,
# end_platform, and the seconds "opening" (a first show's window, the dialog), "settle" (show
# or dialog before its picture is judged), "quick" (a switch that ends at once, a message box
# that opens), "closing" (the dialog's close) and "storing" (OK's save and close).

# use_linux_program PROGRAM WORK [X_WINDOW_TOOL]: the program, its settings under WORK.
use_linux_program() {
  program=$(realpath "$1")
  platform_work=$2
  x_window_tool=${3:+$(realpath "$3")}
  export XDG_CONFIG_HOME="$platform_work/config"
  settings="$XDG_CONFIG_HOME/Quorex/settings.ini"
  opening=5 settle=0.3 quick=3 closing=2 storing=3
}

store() { store_in_file "$settings" "$@"; }  # store ACTION COUNT WIDTH
stored() { sed -n "s/^$1=//p" "$settings" 2> /dev/null; }  # stored NAME: the value's text
clear_settings() { rm -f "$settings"; }

# start_show ARGS...: runs the program in the background; its PID is in $show.
start_show() { "$program" "$@" > "$platform_work/out.txt" 2>&1 & show=$!; pids+=("$show"); }

# X's own screen saver comes on within seconds of idling: nothing suspends it any longer.
activation_on() {
  local deadline=$((SECONDS + 4)) state
  xset s 1 0
  until state=$("$x_window_tool" saver-state) && [ "${state%% *}" = on ]; do
    [ $SECONDS -ge $deadline ] && break
    sleep 0.1
  done
  xset s off; xset s reset
  [ "${state%% *}" = on ]
}

end_platform() { :; }
