#!/bin/sh
# flareview's window at new sizes under a virtual X server: keys 1 and 3 give it 16:9 and 4:3
# at its width, and a still saved with S at 1280x720 and at 800x600 agrees with the preview's
# at that size; maximised, it draws at the screen's size; S names the file by its full path.
# Runs inside with-xvfb.sh (a screen larger than 1280x800), with WINEPREFIX set.
# Usage: check-window-size.sh FLAREVIEW_EXE DLL PREVIEW STILLS_AGREE
set -u
flareview=$1
dll=$2
preview=$3
stills_agree=$4
here=$(cd "$(dirname "$0")" && pwd)
. "$here/flareview-window.sh"
top=$(mktemp -d)
work="$top/José Ёжик 日本"
mkdir "$work"
viewer=""
cleanup() {
    stop_viewer
    rm -rf "$top"
}
trap cleanup EXIT
failed=0

# start SIZE: flareview's window at SIZE, focused; sets $window.
start() {
    (cd "$work" && exec "$here/../../tools/scripts/wine-run.sh" "$flareview" --dll "$dll" --size "$1") > "$work/log" 2>&1 &
    viewer=$!
    find_window "$viewer" "$work/log"
    sleep 0.5
}

# save: presses S and waits for its line; sets $still to the file it names, in this folder.
save() {
    before=$(grep -c '^flareview: wrote ' "$work/log")
    xdotool key s
    for i in $(seq 100); do
        [ "$(grep -c '^flareview: wrote ' "$work/log")" -gt "$before" ] && break
        sleep 0.1
    done
    line=$(grep '^flareview: wrote ' "$work/log" | tail -n 1 | tr -d '\r')
    name=$(printf '%s\n' "$line" | sed -n 's/^flareview: wrote [A-Z]:\\.*\\\(flareview-[0-9]*\.png\)$/\1/p')
    case "$line" in
        *"José Ёжик 日本\\$name") ;;
        *) echo "S does not say the full path of the file it wrote: $line"; failed=1 ;;
    esac
    still="$work/$name"
    [ -n "$name" ] && [ -f "$still" ] || { echo "no still from: $line"; exit 1; }
}

# quit: Escape, and flareview ends with status 0.
quit() {
    xdotool key Escape
    wait "$viewer"
    status=$?
    viewer=""
    [ "$status" -eq 0 ] || { echo "flareview exited with $status:"; cat "$work/log"; exit 1; }
}

# sized WIDTH HEIGHT: waits, with a bound, until the window's client area is WIDTHxHEIGHT.
sized() {
    for i in $(seq 100); do
        xdotool getwindowgeometry "$window" 2>/dev/null | grep -q "Geometry: $1x$2\$" && return 0
        sleep 0.1
    done
    echo "the window did not become $1x$2: $(xdotool getwindowgeometry "$window" 2>&1 | tr '\n' ' ')"
    failed=1
}

# shaped START_SIZE KEY WIDTH HEIGHT: the window made WIDTHxHEIGHT by KEY; its still with the
# sun where the preview's sun-half-off-screen still has it, against the preview's. The pointer
# comes to the point from beside it once the window has its size, so that the window sees it
# move there; a still that differs is taken once more, since a loaded machine may draw the
# frame of the key before the pointer's.
shaped() {
    start "$1"
    xdotool key "$2"
    sized "$3" "$4"
    sun_x=$(($3 - 2))
    sun_y=$(($4 * 3 / 10))
    xdotool mousemove --window "$window" $((sun_x - 20)) "$sun_y"
    sleep 0.3
    xdotool mousemove --window "$window" "$sun_x" "$sun_y"
    sleep 1
    "$preview" --size "$3x$4" --out "$work/preview-$3x$4" > /dev/null || { echo "the preview failed"; exit 1; }
    software="$work/preview-$3x$4/sun-half-off-screen.png"
    save
    if ! "$stills_agree" "$still" "$software" > "$work/agreement" 2>&1; then
        echo "key $2 from $1, first still: $(cat "$work/agreement")"
        sleep 2
        save
    fi
    verdict=$("$stills_agree" "$still" "$software" 2>&1)
    status=$?
    echo "key $2 from $1: $verdict"
    [ "$status" -eq 0 ] || failed=1
    quit
}

shaped 1280x800 1 1280 720
shaped 800x450 3 800 600

# Maximised from the window's menu (Alt+Space, X), it draws at the screen's size.
start 640x360
xdotool key alt+space
sleep 0.7
xdotool key x
sleep 1.5
save
size=$(python3 -c "import struct,sys; print('%dx%d' % struct.unpack('>II', open(sys.argv[1], 'rb').read()[16:24]))" "$still")
echo "maximised: $size"
case "$size" in
    640x360|"") echo "the maximised window still draws at 640x360"; failed=1 ;;
esac
quit

[ "$failed" -eq 0 ] && echo "the window draws at every size it is given"
exit "$failed"
