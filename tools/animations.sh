#!/usr/bin/env bash
# Makes the README's moving pictures: docs/images/modeN.gif, a short looping animation of each
# mode from the display mode at its default frame rate, on a private Xvfb. Needs the Linux build
# of tools/test.sh (build/test/quorex) and ImageMagick; tools/screenshots.sh runs it too.
set -euo pipefail
cd "$(dirname "$0")/.."
. tests/e2e/lib.sh
out=docs/images
frames_per_gif=43
slice=0.07        # seconds the show runs between two pictures
centiseconds=7    # the same slice as a GIF frame's delay
mkdir -p "$out"
work=$(mktemp -d)
trap 'stop_all; rm -rf "$work"' EXIT
# Nothing stored: the display mode takes the settings page's defaults for what --mode leaves out.
export HOME=$work XDG_CONFIG_HOME=$work/config

# animate MODE: 3 seconds of `quorex --root --mode MODE` (5 lines, thickness 1, the default
# delay), a picture every 70 ms of its running time. It runs for one slice between two pictures
# and is stopped while one is taken, so that the animation moves at the show's own speed however
# long a picture takes on a busy machine.
animate() {
  local frames=$work/frames pid i
  rm -rf "$frames"; mkdir "$frames"
  build/test/quorex --root --mode "$1" & pid=$! pids+=($!)
  sleep 0.1
  for ((i = 1; i <= frames_per_gif; i++)); do
    kill -STOP "$pid"
    import -window root "$frames/$(printf %03d "$i").png"
    kill -CONT "$pid"
    sleep "$slice"
  done
  kill "$pid"; wait "$pid" 2> /dev/null || true
  convert -delay "$centiseconds" -loop 0 "$frames"/*.png -layers Optimize "$out/mode$1.gif"
  echo "mode $1: $(du -k "$out/mode$1.gif" | cut -f1) kB"
}

start_xvfb 400x300
for mode in 1 2 3 4 5 6; do animate "$mode"; done
