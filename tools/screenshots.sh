#!/usr/bin/env bash
# Takes the README's pictures on Xvfb: each mode and the dialog from the Linux build, the show
# and the dialog from the Windows build under wine, a show on two monitors from the Linux build,
# and a short looping animation of each mode from the display mode at its default frame rate.
# Needs what tools/test.sh installs and builds.
#   tools/screenshots.sh [stills|animations]     both by default
set -euo pipefail
cd "$(dirname "$0")/.."
out=docs/images
mkdir -p "$out"
stills() {
  export QUOREX_SCREENSHOTS
  QUOREX_SCREENSHOTS=$(mktemp -d)
  tests/e2e/linux_e2e.sh build/test/quorex > /dev/null || true
  tests/e2e/monitors_e2e.sh build/test/quorex build/test/x_window_tool > /dev/null || true
  if /usr/lib/wine/wine --version > /dev/null 2>&1; then
    WINE=/usr/lib/wine/wine tests/e2e/wine_e2e.sh build/win32/quorex.scr \
      build/win32/spi_query.exe build/win32/dialog_probe.exe \
      > /dev/null || true
  else
    WINE=/usr/lib/wine/wine64 tests/e2e/wine_e2e.sh build/win64/quorex.scr \
      build/win64/spi_query.exe build/win64/dialog_probe.exe \
      > /dev/null || true
  fi
  for mode in 1 2 3 4 5 6; do
    convert "$QUOREX_SCREENSHOTS/mode$mode.png" -resize 50% "$out/mode$mode.png"
  done
  convert "$QUOREX_SCREENSHOTS/dialog-full.png" -trim +repage "$out/dialog-linux.png"
  convert "$QUOREX_SCREENSHOTS/wine-show.png" -resize 50% "$out/wine-show.png"
  convert "$QUOREX_SCREENSHOTS/wine-dialog-full.png" -trim +repage "$out/wine-dialog.png"
  # The two monitors side by side as they stand, without the display's area that no monitor shows.
  two="$QUOREX_SCREENSHOTS/monitors-two.png"
  convert \( "$two" -crop 800x600+0+0 +repage \) \( "$two" -crop 640x480+800+0 +repage \) \
    -bordercolor '#d0d0d0' -border 6 -background '#d0d0d0' +append -resize 50% "$out/monitors-two.png"
  rm -rf "$QUOREX_SCREENSHOTS"
}

# animate MODE: docs/images/modeMODE.gif, 3 seconds of `quorex --root --mode MODE` (the settings
# page's other defaults and its default delay) on a small screen of its own, a frame every 70 ms
# of its running time. It runs for 70 ms between two grabs and is stopped while one is taken, so
# that the animation moves at the show's own speed however long a grab takes on a busy machine.
animate() {
  local frames=$work/frames pid i
  rm -rf "$frames"; mkdir "$frames"
  build/test/quorex --root --mode "$1" & pid=$! pids+=($!)
  sleep 0.1
  for ((i = 1; i <= 43; i++)); do
    kill -STOP "$pid"
    import -window root "$frames/$(printf %03d "$i").png"
    kill -CONT "$pid"
    sleep 0.07
  done
  kill "$pid"; wait "$pid" 2> /dev/null || true
  convert -delay 7 -loop 0 "$frames"/*.png -layers Optimize "$out/mode$1.gif"
  echo "mode $1: $(du -k "$out/mode$1.gif" | cut -f1) kB"
}

animations() {
  . tests/e2e/lib.sh
  work=$(mktemp -d)
  trap 'stop_all; rm -rf "$work"' EXIT
  export HOME=$work XDG_CONFIG_HOME=$work/config
  start_xvfb 400x300
  for mode in 1 2 3 4 5 6; do animate "$mode"; done
  stop_all; rm -rf "$work"; trap - EXIT
}

case "${1:-all}" in
  stills) stills ;;
  animations) animations ;;
  all) stills; animations ;;
  *) echo "usage: tools/screenshots.sh [stills|animations]" >&2; exit 2 ;;
esac
ls -l "$out"
