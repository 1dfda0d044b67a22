#!/usr/bin/env bash
# End-to-end tests of the Windows program's settings store under wine, on a private Xvfb and
# WINEPREFIX: store_wine_e2e.sh PATH/TO/quorex.scr PATH/TO/registry_check.exe
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
program=$(realpath "$1")
registry_check=$(realpath "$2")
work=$(mktemp -d)
trap 'wineserver -k 2> /dev/null; stop_all; rm -rf "$work"' EXIT
start_xvfb
use_wine "${WINE:-wine}" "$work/prefix" || exit 1

stored() { stored_in_registry "$1"; }  # stored NAME: the registry value's text
start_show() { "$wine" "$program" "$@" > /dev/null 2>&1 & show=$!; pids+=("$show"); }
# import NAME TEXT...: stores texts too long for a command line, through a .reg file.
import() {
  {
    printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Quorex\\Options]\r\n'
    while [ $# -gt 0 ]; do printf '"%s"="%s"\r\n' "$1" "$2"; shift 2; done
  } > "$work/import.reg"
  "$wine" regedit /s "Z:${work//\//\\}\\import.reg" > /dev/null 2>&1
}
press() { xdotool windowfocus "$1" 2> /dev/null; sleep 0.2; shift; xdotool "$@"; }

echo "A value that cannot be written puts back the ones written before it"
check "a failing third write leaves the first two as they were" "$wine" "$registry_check" rollback

echo "A key the program cannot write: the save fails, is reported and the dialog stays open"
"$wine" "$registry_check" volatile
start_show /C
if dialog=$(wait_window "Quorex - Setup" 10); then
  press "$dialog" key space  # the focus starts on OK
  if box=$(wait_window Quorex 5); then
    ok "OK shows the message box captioned Quorex"
    press "$box" key Return
  else
    fail "OK shows the message box captioned Quorex"
  fi
  sleep 0.5
  check "the dialog stays open" bash -c "kill -0 $show && xdotool search --onlyvisible --name '^Quorex - Setup\$' > /dev/null"
  check "nothing was written" [ -z "$(stored Action)" ]
  press "$dialog" key alt+F4
  check "the close command then ends the program" wait_exit "$show" 5
else
  fail "'/C' opens the dialog"; kill "$show"
fi
"$wine" reg delete 'HKCU\Software\Quorex' /f > /dev/null 2>&1

echo "Two writers at the same time store one whole set"
mixed=0 rounds=20
for round in $(seq $rounds); do
  "$wine" "$registry_check" write "a$round" > /dev/null 2>&1 & first=$!
  "$wine" "$registry_check" write "b$round" > /dev/null 2>&1 & second=$!
  wait_exit "$first" 20; wait_exit "$second" 20
  set="$(stored Action) $(stored LineCount) $(stored LineWidth)"
  [ "$set" = "a$round a$round a$round" ] || [ "$set" = "b$round b$round b$round" ] ||
    { mixed=$((mixed + 1)); echo "    round $round stored: $set"; }
done
check "every one of $rounds rounds stored one whole set" [ "$mixed" = 0 ]

echo "A stored text of a megabyte"
digits=$(head -c 1048576 /dev/zero | tr '\0' 7)
import LineCount "5$(head -c 1048575 /dev/zero | tr '\0' x)" LineWidth "$digits"
check "the store holds the megabyte" [ "$(stored LineWidth | wc -c)" -gt 1048576 ]
started=$(date +%s%N)
start_show /C
if dialog=$(wait_window "Quorex - Setup" 10); then
  took=$(( ($(date +%s%N) - started) / 1000000 ))
  check "'/C' shows the dialog within a second (${took} ms)" [ "$took" -lt 1000 ]
  press "$dialog" key Tab Tab Tab
  xdotool type 7
  xdotool key Tab space
  check "OK closes the dialog" wait_exit "$show" 5
  check "OK stores the thickness as typed" [ "$(stored LineWidth)" = 7 ]
  count=$(stored LineCount)
  check "OK stores the count the box held, its first 1024 characters (${#count})" \
    [ "$count" = "5$(head -c 1023 /dev/zero | tr '\0' x)" ]
else
  fail "'/C' shows the dialog"; kill "$show"
fi

summary "Wine settings store end-to-end"
