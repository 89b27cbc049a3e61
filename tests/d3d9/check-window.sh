#!/bin/sh
# flareview's window under a virtual X server: the pointer moves the sun, space switches the
# flare, and the flare's light in screenshots of the window follows the sun. Runs inside
# with-xvfb.sh, with WINEPREFIX set.
# Usage: check-window.sh FLAREVIEW_EXE DLL FLARE_MOVED
set -u
flareview=$1
dll=$2
flare_moved=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/flareview-window.sh"
work=$(mktemp -d)
left_x=150
right_x=400
sun_y=45

open_viewer --dll "$dll"

# shot NAME: waits for a few frames, then dumps the window.
shot() {
    sleep 0.7
    xwd -id "$window" -silent -out "$work/$1.xwd"
}

xdotool mousemove --window "$window" "$left_x" "$sun_y"
shot left-on
title=$(xdotool getwindowname "$window")
xdotool key space
shot left-off
xdotool key space
xdotool mousemove --window "$window" "$right_x" "$sun_y"
shot right-on
xdotool key space
shot right-off
xdotool key Escape

echo "title with the sun in the open sky: $title"
case "$title" in
    *"sun visible"*) ;;
    *) echo "the title does not say the sun is visible"; exit 1 ;;
esac
"$flare_moved" "$work/left-on.xwd" "$work/left-off.xwd" "$work/right-on.xwd" "$work/right-off.xwd" \
    $((right_x - left_x)) || exit 1
for i in $(seq 50); do
    kill -0 "$viewer" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$viewer" 2>/dev/null; then
    echo "flareview did not quit on Escape"
    exit 1
fi
wait "$viewer"
status=$?
viewer=
[ "$status" -eq 0 ] || { echo "flareview exited with $status"; exit 1; }
echo "the window follows the pointer and quits on Escape"
