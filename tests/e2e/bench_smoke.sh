#!/usr/bin/env bash
# A short run of every benchmark program, so that the benchmark command keeps working: each
# prints its rows with figures in them. The figures themselves come from tools/bench.sh.
#   bench_smoke.sh BUILD-DIR [WINDOWS-BUILD-DIR]   (the Windows programs run under "$WINE")
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
build=$(realpath "$1")
windows=${2:+$(realpath "$2")}
wine=${WINE:-wine}
work=$(mktemp -d)
trap '[ -n "$windows" ] && wineserver -k 2> /dev/null; stop_all; rm -rf "$work"' EXIT
start_xvfb

"$build/bench/quorex_bench" --benchmark_filter='lines:1000' --benchmark_min_time=0.01 \
  --benchmark_format=csv > "$work/engine.csv" 2> /dev/null
check "the engine benchmark measures all six modes" \
  test "$(grep -c '^"DoGraphicsPerLine/mode:[1-6]/lines:1000"' "$work/engine.csv")" -eq 6

"$build/bench/fltk_draw_bench" 0.1 0 2 > "$work/draw.txt"
rows=$(grep -cE '^\| Drawing, X11 1024x768 \| .* \| [0-9]+ frames/s \| [0-9]+ frames/s \|' \
  "$work/draw.txt")
check "the drawing benchmark prints five rows with both frame rates" test "$rows" -eq 5
check "its direct-draw baseline draws frames (no row at 0 frames/s)" \
  bash -c "! grep -q ' 0 frames/s' '$work/draw.txt'"

echo "The show's pixels, covered and uncovered"
"$build/show_pixels_check" > "$work/pixels.txt"
status=$?
while IFS= read -r line; do
  case $line in
    "  ok: "*) ok "${line#  ok: }" ;;
    *) fail "${line#  FAILED: }" ;;
  esac
done < "$work/pixels.txt"
check "the pixel check ran to its end without a failure" test "$status" -eq 0

export XDG_CONFIG_HOME="$work/config"
"$build/bench/show_probe" "$build/quorex" /S > "$work/probe.txt"
check "the whole-process probe sees a frame and an exit" \
  grep -qE '^[0-9.]+ [0-9.]+ [0-9]+$' "$work/probe.txt"

# The display mode's frame pacing: frames counted by the X server over two seconds at the
# default --delay, within generous bounds around 100 (bench/pacing.sh gives the figures).
"$build/bench/frame_counter" 1 2 > "$work/count" &
counter=$!
deadline=$((SECONDS + 10))
until grep -q ready "$work/count" 2> /dev/null || [ $SECONDS -ge $deadline ]; do sleep 0.05; done
"$build/quorex" --root &
paced=$!
wait_exit "$counter" 10
kill "$paced"
check "the paced display mode ends on SIGTERM" wait_exit "$paced" 2
rate=$(tail -n 1 "$work/count" | cut -d' ' -f1)
check "the frame counter counts the display mode at about 100 frames/s ($rate)" \
  awk -v r="${rate:-0}" 'BEGIN { exit !(r >= 60 && r <= 140) }'

if [ -n "$windows" ]; then
  echo "The Windows programs under wine"
  prepare_wine "$work/prefix" > /dev/null || exit 1
  "$wine" "$windows/gdi_draw_bench.exe" 0.1 0 2 2> /dev/null | tr -d '\r' > "$work/gdi.txt"
  rows=$(grep -cE \
    '^\| Drawing, GDI \(wine\) 1024x768 \| .* \| [0-9]+ frames/s \| [1-9][0-9]* frames/s \|' \
    "$work/gdi.txt")
  check "the GDI drawing benchmark prints five rows with both frame rates" test "$rows" -eq 5
  for program in quorex.scr bare_window.exe; do
    "$build/bench/show_probe" "$wine" "$windows/$program" /S > "$work/probe.txt" 2> /dev/null
    check "the whole-process probe sees a frame and an exit of ${program##*/}" \
      grep -qE '^[0-9.]+ [0-9.]+ [0-9]+$' "$work/probe.txt"
  done
fi

summary "Benchmark smoke run"
