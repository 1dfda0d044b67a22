#!/usr/bin/env bash
# Runs a command on a private Xvfb and passes on its exit status: on_xvfb.sh COMMAND...
set -uo pipefail
. "$(dirname "$0")/e2e/lib.sh"
trap stop_all EXIT
start_xvfb 640x480
"$@"
