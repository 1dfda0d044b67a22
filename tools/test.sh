#!/usr/bin/env bash
# Builds everything and runs every test: the unit tests (also under AddressSanitizer and
# UndefinedBehaviorSanitizer), the Windows build's checks, the end-to-end tests of the Linux
# program on Xvfb and on displays of several monitors, of its display mode under the xscreensaver
# daemon and of the Windows program under wine (also on several monitors), the Debian package and
# the Windows archive (built, installed, run by the xscreensaver daemon, removed), the installed
# display mode under xscreensaver, MATE's screensaver and xsecurelock as a new user sets them up,
# and the fuzzers for a bounded time.
set -uo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh test || exit 1
jobs=$(nproc)
stages_passed=0
stages_failed=0
stage() {  # stage NAME COMMAND...: runs one stage and counts it
  local name=$1; shift
  echo; echo "=== $name"
  if "$@"; then stages_passed=$((stages_passed + 1)); else
    stages_failed=$((stages_failed + 1)); echo "=== $name FAILED"; fi
}
configure_and_build() {  # configure_and_build DIR CMAKE-ARGS...
  local dir=$1; shift
  cmake -S . -B "$dir" -Wdev -Werror=dev "$@" > "$dir.configure.log" 2>&1 ||
    { cat "$dir.configure.log"; return 1; }
  cmake --build "$dir" -j"$jobs" 2>&1 | tee "$dir.build.log" | grep -E '(warning|error):' && return 1
  [ "${PIPESTATUS[0]}" -eq 0 ]
}
mkdir -p build

native() {
  configure_and_build build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUOREX_BENCH=ON &&
    ctest --test-dir build/test --output-on-failure -j"$jobs"
}
sanitized() {
  configure_and_build build/sanitize -DCMAKE_BUILD_TYPE=Debug -DQUOREX_FLTK=ON \
    -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer" &&
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
      ctest --test-dir build/sanitize --output-on-failure -j"$jobs"
}
# Everything that needs no toolkit builds and is tested without it.
without_toolkit() {
  configure_and_build build/no-toolkit -DCMAKE_BUILD_TYPE=Debug -DQUOREX_FLTK=OFF &&
    ctest --test-dir build/no-toolkit --output-on-failure -j"$jobs"
}
windows_build() {
  configure_and_build build/win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake \
    -DCMAKE_BUILD_TYPE=Release -DQUOREX_BENCH=ON && tests/e2e/check_scr.sh build/win32/quorex.scr
}
# The Windows build the end-to-end tests run: the 32-bit one where this machine can run 32-bit
# programs, else the 64-bit build of the same sources under wine64. Sets wine and wine_dir.
choose_windows_build() {
  wine=/usr/lib/wine/wine wine_dir=build/win32
  "$wine" --version > /dev/null 2>&1 && return 0
  echo "This kernel runs no 32-bit programs: testing the 64-bit build under wine64."
  wine=/usr/lib/wine/wine64 wine_dir=build/win64
  configure_and_build build/win64 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake \
    -DCMAKE_BUILD_TYPE=Release
}
windows_e2e() {
  choose_windows_build && WINE=$wine tests/e2e/show_e2e.sh "$wine_dir/quorex.scr" \
    "$wine_dir/spi_query.exe" "$wine_dir/dialog_probe.exe" "$wine_dir/window_probe.exe"
}
store_windows_e2e() {
  choose_windows_build && WINE=$wine tests/e2e/store_wine_e2e.sh "$wine_dir/quorex.scr" \
    "$wine_dir/registry_check.exe"
}
linux_e2e() {
  local rc=0
  tests/e2e/show_e2e.sh build/test/quorex build/test/quorex_dialog_probe || rc=1
  tests/e2e/palette_e2e.sh build/test/quorex build/test/x_window_tool || rc=1
  return $rc
}
store_e2e() { tests/e2e/store_e2e.sh build/test/quorex; }
xscreensaver_e2e() { timeout 600 tests/e2e/xscreensaver_e2e.sh build/test/quorex; }
# Both builds on displays of several monitors.
monitors_e2e() {
  local rc=0 tool=build/test/x_window_tool
  tests/e2e/monitors_e2e.sh build/test/quorex "$tool" || rc=1
  choose_windows_build && WINE=$wine tests/e2e/monitors_e2e.sh "$wine_dir/quorex.scr" "$tool" \
    "$wine_dir/spi_query.exe" "$wine_dir/window_probe.exe" || rc=1
  return $rc
}
# The Windows benchmark programs run where this machine runs the 32-bit build.
bench_smoke() {
  if /usr/lib/wine/wine --version > /dev/null 2>&1; then
    WINE=/usr/lib/wine/wine tests/e2e/bench_smoke.sh build/test build/win32
  else
    tests/e2e/bench_smoke.sh build/test
  fi
}
fuzz() { tests/fuzz/run_fuzzers.sh build/fuzz "${QUOREX_FUZZ_SECONDS:-20}"; }
packages() {
  tools/package.sh build/package && tests/e2e/package_e2e.sh build/package/quorex_1.0.0_amd64.deb \
    build/package/quorex-1.0.0-win32.zip
}
# The hosts look for the program where the package puts it: the package is built (again, if the
# packages stage has not) and installed for the test.
hosts_e2e() {
  tools/package.sh build/package > /dev/null &&
    timeout 400 tests/e2e/hosts_e2e.sh build/package/quorex_1.0.0_amd64.deb
}

stage "Unit tests" native
stage "Unit tests under ASan and UBSan" sanitized
stage "Unit tests without the toolkit" without_toolkit
stage "Windows build" windows_build
stage "Linux end-to-end" linux_e2e
stage "Display mode under xscreensaver" xscreensaver_e2e
stage "Benchmark smoke run" bench_smoke
stage "Windows end-to-end" windows_e2e
stage "Packages" packages
stage "Screen-saver hosts: xscreensaver, MATE, xsecurelock" hosts_e2e
stage "Multi-monitor end-to-end" monitors_e2e
stage "Settings store end-to-end, Linux" store_e2e
stage "Settings store end-to-end, Windows" store_windows_e2e
[ -x tests/fuzz/run_fuzzers.sh ] && stage "Fuzzing" fuzz

echo
echo "stages: $stages_passed passed, $stages_failed failed"
[ "$stages_failed" -eq 0 ]
