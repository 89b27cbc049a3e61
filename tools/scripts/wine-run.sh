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
# reads; it is shown when the prefix cannot be made. Direct3D runs on the program's own thread
# (csmt 0): with its command-stream thread, the two threads wait for each other by spinning, and
# two Direct3D programs on two cores took five minutes for what takes five seconds. A prefix
# made before without it gets it.
made='grep -qs "^\"csmt\"=dword:00000000" "$WINEPREFIX/user.reg"'
if ! sh -c "$made"; then
    mkdir -p "$(dirname "$WINEPREFIX")"
    if ! flock "$WINEPREFIX.lock" sh -c "$made"' ||
        { { [ -f "$WINEPREFIX/system.reg" ] || wineboot -i; } &&
            wine reg add "HKCU\\Software\\Wine\\Direct3D" /v csmt /t REG_DWORD /d 0 /f &&
            wineserver -w; } > "$WINEPREFIX.made.log" 2>&1'; then
        echo "wine-run.sh: cannot make the Wine prefix $WINEPREFIX:" >&2
        cat "$WINEPREFIX.made.log" >&2
        exit 1
    fi
fi
exec wine "$@"
