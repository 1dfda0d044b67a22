#!/usr/bin/env bash
# Takes the README's pictures on Xvfb: each mode and the dialog from the Linux build, the show
# and the dialog from the Windows build under wine, and a show on two monitors from the Linux
# build; then the moving picture of each mode (tools/animations.sh). Needs what tools/test.sh
# installs and builds.
set -euo pipefail
cd "$(dirname "$0")/.."
out=docs/images
mkdir -p "$out"
export QUOREX_SCREENSHOTS
QUOREX_SCREENSHOTS=$(mktemp -d)
tests/e2e/show_e2e.sh build/test/quorex build/test/quorex_dialog_probe > /dev/null || true
tests/e2e/monitors_e2e.sh build/test/quorex build/test/x_window_tool > /dev/null || true
windows=build/win32 wine=/usr/lib/wine/wine
"$wine" --version > /dev/null 2>&1 || windows=build/win64 wine=/usr/lib/wine/wine64
WINE=$wine tests/e2e/show_e2e.sh "$windows/quorex.scr" "$windows/spi_query.exe" \
  "$windows/dialog_probe.exe" "$windows/window_probe.exe" > /dev/null || true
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
tools/animations.sh
ls -l "$out"
