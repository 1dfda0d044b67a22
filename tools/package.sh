#!/usr/bin/env bash
# Builds the packages on Debian 12: tools/package.sh [FOLDER] leaves quorex_1.0.0_amd64.deb
# (Release build, FLTK) and quorex-1.0.0-win32.zip (mingw-w64 i686 build) in FOLDER
# (build/package by default) and prints their paths.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/package}
jobs=$(nproc)
tools/install-deps.sh package >&2

# build DIR NAME CMAKE-ARGS...: a Release build in DIR whose package NAME lands in $out.
build() {
  local dir=$1 name=$2; shift 2
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DQUOREX_TESTS=OFF "$@" > "$dir.configure.log" 2>&1 ||
    { cat "$dir.configure.log" >&2; return 1; }
  cmake --build "$dir" -j"$jobs" > "$dir.build.log" 2>&1 || { cat "$dir.build.log" >&2; return 1; }
  if grep -i warning "$dir.build.log" >&2; then echo "warnings in $dir.build.log" >&2; return 1; fi
  rm -f "$dir/cpack/$name"
  cpack --config "$dir/CPackConfig.cmake" -B "$dir/cpack" > "$dir.cpack.log" 2>&1 ||
    { cat "$dir.cpack.log" >&2; return 1; }
  cp "$dir/cpack/$name" "$out/"
}

mkdir -p build "$out"
# Debian's hardening flags, as a package built by Debian's own tools gets them.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  LDFLAGS=$(dpkg-buildflags --get LDFLAGS) \
  build build/package-linux quorex_1.0.0_amd64.deb
build build/package-win32 quorex-1.0.0-win32.zip -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake
realpath "$out/quorex_1.0.0_amd64.deb" "$out/quorex-1.0.0-win32.zip"
