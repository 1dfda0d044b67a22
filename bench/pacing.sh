#!/usr/bin/env bash
# The display mode's frame pacing, measured from outside on a private Xvfb of 1280x800: frames
# per second counted by the X server (bench/frame_counter), and the CPU time of quorex and of
# the X server read from /proc over the same span in a run of its own (so that the counter's
# recording costs the server nothing there), at the default --delay beside --delay 0.
#   bench/pacing.sh BUILD-DIR [SECONDS]     prints rows of the benchmark table
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../tests/e2e/lib.sh"
build=$(realpath "$1")
seconds=${2:-10}
warmup=2
work=$(mktemp -d)
trap 'stop_all; rm -rf "$work"' EXIT
start_xvfb 1280x800
server=${pids[-1]}
export XDG_CONFIG_HOME="$work/config"  # nothing stored: the settings page's defaults
show=(--root --mode 1 --lines 5)
ticks_per_second=$(getconf CLK_TCK)

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# frames DELAY: frames per second and drawing requests per frame.
frames() {
  rm -f "$work/count"  # so that no "ready" of an earlier count is read before this one's
  "$build/bench/frame_counter" "$warmup" "$seconds" > "$work/count" &
  local counter=$! deadline=$((SECONDS + 10)) show_pid
  until grep -q ready "$work/count" 2> /dev/null; do
    [ $SECONDS -lt $deadline ] && kill -0 "$counter" 2> /dev/null ||
      { echo "the frame counter did not start" >&2; return 1; }
    sleep 0.05
  done
  "$build/quorex" "${show[@]}" --delay "$1" &
  show_pid=$!
  wait "$counter"
  kill "$show_pid"
  wait_exit "$show_pid" 2 || echo "quorex did not end on SIGTERM" >&2
  tail -n 1 "$work/count"
}

# cpu DELAY: per cent of one core taken by quorex and by the X server.
cpu() {
  "$build/quorex" "${show[@]}" --delay "$1" &
  local show_pid=$! show_before server_before
  sleep "$warmup"
  show_before=$(cpu_ticks "$show_pid") server_before=$(cpu_ticks "$server")
  sleep "$seconds"
  echo "$(($(cpu_ticks "$show_pid") - show_before)) $(($(cpu_ticks "$server") - server_before))" |
    awk -v t="$ticks_per_second" -v s="$seconds" '{ printf "%.1f %.1f\n", 100 * $1 / t / s,
      100 * $2 / t / s }'
  kill "$show_pid"
  wait_exit "$show_pid" 2 || echo "quorex did not end on SIGTERM" >&2
}

read -r paced_rate paced_drawn < <(frames 10000)
read -r free_rate free_drawn < <(frames 0)
read -r paced_show paced_server < <(cpu 10000)
read -r free_show free_server < <(cpu 0)

awk -v rate="$paced_rate" -v drawn="$paced_drawn" -v free="$free_rate" 'BEGIN {
  printf "| Frame pacing, display mode 1280x800 | mode 1, 5 lines, --delay 10000 (default) |"
  printf " %.1f frames/s (%.1f drawing requests a frame) | --delay 0: %.0f frames/s |", rate,
    drawn, free
  printf " 90 to 110 frames/s | %s |\n", (rate >= 90 && rate <= 110) ? "yes" : "no" }'
awk -v show="$paced_show" -v server="$paced_server" -v fshow="$free_show" \
  -v fserver="$free_server" 'BEGIN {
  printf "| CPU of quorex + Xvfb, display mode 1280x800 |"
  printf " mode 1, 5 lines, --delay 10000 (default) |"
  printf " %.1f%% + %.1f%% of a core | --delay 0: %.1f%% + %.1f%% |", show, server, fshow, fserver
  printf " < 10%% of a core | %s |\n", (show + server < 10) ? "yes" : "no" }'
