#!/usr/bin/env bash
# End-to-end tests on an 8-bit colour-mapped screen, where every colour takes a cell of one
# shared map: the show and the display mode stay coloured however many colours they draw, leave
# other programs cells to allocate, and give theirs back at the end.
#   palette_e2e.sh PATH/TO/quorex PATH/TO/x_window_tool
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
program=$(realpath "$1") tool=$(realpath "$2")
work=$(mktemp -d)
trap 'stop_all; rm -rf "$work"' EXIT
XVFB_DEPTH=8 start_xvfb 800x600
export XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_CONFIG_HOME/Quorex"
printf '[Options]\nAction=1\nLineCount=1000\nLineWidth=1\n' > "$XDG_CONFIG_HOME/Quorex/settings.ini"

free_colors() { "$tool" free-colors; }
before=$(free_colors)
echo "Another program can allocate $before of 256 new colours with nothing running"
check "the screen is colour-mapped with cells to spare" [ "$before" -gt 100 ]

# check_way NAME ARGS...: runs the show one way for a few seconds of new colours, then ends it.
check_way() {
  local name=$1 show during lit picture="$work/shot.png"; shift
  "$program" "$@" > "$work/out.txt" 2>&1 & show=$!; pids+=("$show")
  sleep 4  # a thousand lines take a new colour at every change of the schedule
  shot "$picture"
  lit=$(lit_fraction "$picture")
  during=$(free_colors)
  echo "  $name: lit $lit, $during of 256 colours still free for others"
  check "$name: 1000 lines are drawn in colour, not black (lit $lit)" \
    awk -v f="$lit" 'BEGIN { exit !(f > 0.05) }'
  check "$name: other programs can still allocate colours ($during)" [ "$during" -ge 40 ]
  kill -TERM "$show"
  check "$name: ends on SIGTERM" wait_exit "$show" 3
  check "$name: gives its colours back ($(free_colors) free after)" [ "$(free_colors)" -ge "$before" ]
  check "$name: prints nothing" [ ! -s "$work/out.txt" ]
}

check_way "the show (/S)" /S
check_way "the display mode (--root)" --root --lines 1000

summary "8-bit colour-mapped screen"
