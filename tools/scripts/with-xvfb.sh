#!/bin/sh
# Runs a command with DISPLAY set to a virtual X server of its own, on a free display, with a
# 24-bit screen (Direct3D 9 under Wine needs one); stops that server by its process id after.
# With WINEPREFIX set, it first waits for that prefix's Wine processes to end, so that none is
# left holding the display.
# Usage: with-xvfb.sh [--screen WxH] COMMAND [ARGUMENTS...]   (the screen: 1024x768 unless given)
set -u
screen=1024x768
if [ "${1:-}" = "--screen" ]; then
    screen=$2
    shift 2
fi
work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$work/display" 2>"$work/log" &
server=$!
cleanup() {
    if [ -n "${WINEPREFIX:-}" ]; then
        wineserver -w 2>/dev/null
    fi
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
tries=0
while [ ! -s "$work/display" ]; do
    tries=$((tries + 1))
    if [ "$tries" -gt 100 ] || ! kill -0 "$server" 2>/dev/null; then
        echo "with-xvfb: Xvfb did not start:" >&2
        cat "$work/log" >&2
        exit 1
    fi
    sleep 0.1
done
DISPLAY=:$(cat "$work/display")
export DISPLAY
"$@"
