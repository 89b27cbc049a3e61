#!/bin/sh
# Runs a Windows program under Wine, without a desktop, in the prefix named by WINEPREFIX
# (the build directory's own). The first run creates the prefix, once, under a lock.
set -eu
: "${WINEPREFIX:?set WINEPREFIX to the prefix to use}"
export WINEPREFIX
export WINEARCH=win32
# A test may ask for a channel of Wine's own trace, as +msgbox.
export WINEDEBUG="${LENSFLARE_WINEDEBUG:--all}"
export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
# What making the prefix prints is kept apart, so that the program's own output is all its test
# reads; it is shown when the prefix cannot be made.
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$(dirname "$WINEPREFIX")"
    if ! flock "$WINEPREFIX.lock" sh -c '[ -f "$WINEPREFIX/system.reg" ] ||
        { wineboot -i && wineserver -w; } > "$WINEPREFIX.made.log" 2>&1'; then
        echo "wine-run.sh: cannot make the Wine prefix $WINEPREFIX:" >&2
        cat "$WINEPREFIX.made.log" >&2
        exit 1
    fi
fi
exec wine "$@"
