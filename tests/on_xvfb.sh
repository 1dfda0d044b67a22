#!/usr/bin/env bash
# Runs a command on a private Xvfb and passes on its exit status: on_xvfb.sh [--depth N] COMMAND...
set -uo pipefail
. "$(dirname "$0")/e2e/lib.sh"
trap stop_all EXIT
if [ "${1:-}" = --depth ]; then
  XVFB_DEPTH=$2
  shift 2
fi
start_xvfb 640x480
"$@"
