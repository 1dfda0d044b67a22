# The suites' adapter for the Windows program under wine (WINE, "wine" unless set): its settings
# in the registry, started by wine, activation read by spi_query.exe. The functions are those
# platform_linux.sh lists.

# use_windows_program PROGRAM SPI_QUERY WORK: the program, a fresh wine prefix under WORK.
use_windows_program() {
  program=$(realpath "$1")
  spi_query=$(realpath "$2")
  use_wine "${WINE:-wine}" "$3/prefix" || return 1
  opening=10 settle=0.5 quick=5 closing=5 storing=5
}

store() { store_in_registry "$@"; }  # store ACTION COUNT WIDTH
stored() { stored_in_registry "$1"; }  # stored NAME: the registry value's text
clear_settings() { "$wine" reg delete 'HKCU\Software\Quorex' /f > /dev/null 2>&1; }

# start_show ARGS...: runs the program in the background; its PID is in $show.
start_show() { "$wine" "$program" "$@" > /dev/null 2>&1 & show=$!; pids+=("$show"); }

activation_on() { [ "$(activation)" = 1 ]; }
activation() { "$wine" "$spi_query" | tr -d '\r'; }

end_platform() { wineserver -k 2> /dev/null; }
