#!/usr/bin/env bash
# Builds the benchmarks and runs them all, printing one table: the engine on a surface that
# draws nothing; the drawing cost on X11 (Xvfb) and on GDI (wine) beside each platform's
# direct-draw limit, on a 1024x768 and a 3840x2160 screen; the start-up, key-to-exit time and
# peak memory of the Linux program, and of the Windows program beside a bare Win32 window; the
# frame rate and CPU of the paced display mode.
#   tools/bench.sh [RUNS]     RUNS: whole-process runs per setting, 10 by default
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
tools/install-deps.sh test || exit 1
runs=${1:-10}
jobs=$(nproc)

build() {  # build DIR CMAKE-ARGS...
  local dir=$1; shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DQUOREX_BENCH=ON -DQUOREX_TESTS=OFF "$@" \
    > "$dir.configure.log" 2>&1 && cmake --build "$dir" -j"$jobs" > "$dir.build.log" 2>&1 ||
    { echo "building $dir failed: see $dir.log files" >&2; exit 1; }
}
mkdir -p build
# Where this machine runs no 32-bit programs, the 64-bit build of the same sources under wine64.
if /usr/lib/wine/wine --version > /dev/null 2>&1; then
  wine=/usr/lib/wine/wine toolchain=cmake/mingw-i686.cmake
else
  wine=/usr/lib/wine/wine64 toolchain=cmake/mingw-x86_64.cmake
fi
build build/bench
build build/bench-windows -DCMAKE_TOOLCHAIN_FILE="$toolchain"

. tests/e2e/lib.sh
work=$(mktemp -d)
trap 'wineserver -k 2> /dev/null; stop_all; rm -rf "$work"' EXIT
start_xvfb
small_display=$DISPLAY
start_xvfb 3840x2160
large_display=$DISPLAY
export DISPLAY=$small_display

echo "Machine: $(nproc) x $(sed -n 's/^model name\s*: //p' /proc/cpuinfo | head -n 1)," \
  "$(awk '/MemTotal/ { printf "%.0f GiB", $2 / 1048576 }' /proc/meminfo), Xvfb 1024x768x24" \
  "and 3840x2160x24, $("$wine" --version), $(date -u +%Y-%m-%d)"
echo
echo "| Benchmark | Case | Quorex | Baseline | Target | Met |"
echo "|---|---|---|---|---|---|"

# The engine: the best of twelve short repetitions of each case, the cases in random order, so
# that a slow spell of this machine spoils no case in full; other load only ever slows.
build/bench/bench/quorex_bench --benchmark_enable_random_interleaving=true \
  --benchmark_repetitions=12 --benchmark_min_time=0.05 --benchmark_format=csv 2> /dev/null |
  awk -F, '/^"DoGraphicsPerLine\/mode:[0-9]+\/lines:[0-9]+"/ {
      split($1, part, /[:\/"]/); key = part[4] " " part[6]
      ns = $NF * 1e9; if (!(key in best) || ns < best[key]) best[key] = ns }
    END { split("1 5 100 1000", counts, " ")
      for (c = 1; c <= 4; ++c) for (mode = 1; mode <= 6; ++mode) {
        key = mode " " counts[c]; if (!(key in best)) continue
        printf "| Engine, null surface | mode %d, %d line%s | %.1f ns per line-step | - |", mode,
          counts[c], counts[c] == 1 ? "" : "s", best[key]
        printf " < 20 ns | %s |\n", best[key] < 20 ? "yes" : "no" } }'

for display in "$small_display" "$large_display"; do
  DISPLAY=$display build/bench/bench/fltk_draw_bench
done

# Whole-process figures of the Linux program, read from outside with a key press from XTest.
export XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_CONFIG_HOME/Quorex"
stats() {  # stats TARGET: "median m ms, worst w ms | - | < TARGET ms | yes|no" of the numbers read
  sort -n | awk -v target="$1" '{ v[NR] = $1 } END {
    printf "median %.1f ms, worst %.1f ms | - | < %d ms | %s |", v[int((NR + 1) / 2)], v[NR],
      target, v[NR] < target ? "yes" : "no" }'
}
for count in 1 1000 99999999999; do
  printf '[Options]\nAction=1\nLineCount=%s\nLineWidth=1\n' "$count" \
    > "$XDG_CONFIG_HOME/Quorex/settings.ini"
  : > "$work/figures"
  for _ in $(seq "$runs"); do
    build/bench/bench/show_probe build/bench/quorex /S >> "$work/figures" || echo "a run failed" >&2
  done
  startup=$(cut -d' ' -f1 "$work/figures" | stats 100)
  response=$(cut -d' ' -f2 "$work/figures" | stats 50)
  echo "| Start-up to first frame, Linux | LineCount $count | $startup"
  echo "| Key press to exit, Linux | LineCount $count | $response"
  sort -n -k3 "$work/figures" | tail -n 1 | awk -v count="$count" '{
    printf "| Peak memory, Linux | LineCount %s | %.1f MB | - | < 32 MB | %s |\n", count,
      $3 / 1024, $3 < 32768 ? "yes" : "no" }'
done

# The display mode's frame pacing, on an Xvfb of its own.
bench/pacing.sh build/bench 10

prepare_wine "$work/prefix" > /dev/null || exit 1
# A wine server serves one X display: a new one for each screen size.
for display in "$small_display" "$large_display"; do
  wineserver -k 2> /dev/null; wineserver -w
  DISPLAY=$display "$wine" build/bench-windows/gdi_draw_bench.exe | tr -d '\r'
done

# Whole-process figures of the Windows program under wine, turn by turn with a bare Win32
# window, the wine server kept running so that neither pays for starting it.
wineserver -k 2> /dev/null; wineserver -w
wineserver -p
windows=build/bench-windows
: > "$work/scr"; : > "$work/bare"
# One untimed start of each first: wine's first start in a new prefix reads its libraries cold.
build/bench/bench/show_probe "$wine" "$windows/quorex.scr" /S > /dev/null
build/bench/bench/show_probe "$wine" "$windows/bare_window.exe" > /dev/null
for _ in $(seq "$runs"); do
  build/bench/bench/show_probe "$wine" "$windows/quorex.scr" /S >> "$work/scr" ||
    echo "a run failed" >&2
  build/bench/bench/show_probe "$wine" "$windows/bare_window.exe" >> "$work/bare" ||
    echo "a run failed" >&2
done
# compare COLUMN: "median q ms, worst w ms | median b ms (bare) | < 1.2 x bare | yes|no"
compare() {
  paste <(cut -d' ' -f"$1" "$work/scr" | sort -n) <(cut -d' ' -f"$1" "$work/bare" | sort -n) |
    awk '{ q[NR] = $1; b[NR] = $2 } END { m = int((NR + 1) / 2)
      printf "median %.1f ms, worst %.1f ms | bare window: median %.1f ms, worst %.1f ms |", q[m],
        q[NR], b[m], b[NR]
      printf " < 1.2 x bare | %s (%.2f x) |\n", q[m] < 1.2 * b[m] ? "yes" : "no", q[m] / b[m] }'
}
echo "| Start-up to first frame, Windows (wine) | default settings | $(compare 1)"
echo "| Key press to exit, Windows (wine) | default settings | $(compare 2)"
peak() { sort -n -k3 "$1" | tail -n 1 | awk '{ printf "%.1f MB", $3 / 1024 }'; }
echo "| Peak memory, Windows (wine) | default settings | $(peak "$work/scr") |" \
  "bare window: $(peak "$work/bare") | - | - |"
echo
echo "Made by: tools/bench.sh $runs (in $root)"
