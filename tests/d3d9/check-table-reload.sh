#!/bin/sh
# flareview's window at rest, the pointer still: a table saved with a mistake is named in the
# title within a second or two, and the next good save takes the title back, with nothing
# but the file changing. Runs inside with-xvfb.sh, with WINEPREFIX set.
# Usage: check-table-reload.sh FLAREVIEW_EXE DLL TABLE
set -u
flareview=$1
dll=$2
table=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/flareview-window.sh"
work=$(mktemp -d)
cp "$table" "$work/my-flare.txt"

"$here/../../tools/scripts/wine-run.sh" "$flareview" --dll "$dll" "$work/my-flare.txt" > "$work/log" 2>&1 &
viewer=$!
cleanup() {
    if kill -0 "$viewer" 2>/dev/null; then
        kill "$viewer"
    fi
    wait "$viewer" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

find_window "$viewer" "$work/log"

# title_holds TEXT: whether the title holds TEXT within 5 s.
title_holds() {
    for _ in $(seq 50); do
        title=$(xdotool getwindowname "$window" 2>/dev/null)
        case "$title" in *"$1"*) return 0 ;; esac
        sleep 0.1
    done
    return 1
}

failed=0
title_holds "my-flare.txt - sun" || { printf "the title does not name the table: %s\n" "$title"; failed=1; }
# Past the second of frames after the window opened: the window rests.
sleep 2
printf '0 1.0 1.0 255 255\r\n' > "$work/my-flare.txt"
if title_holds "my-flare.txt:1: 5 columns where a row has 6"; then
    printf "a wrong save at rest: %s\n" "$title"
else
    printf "a wrong save at rest is not in the title: %s\n" "$title"
    failed=1
fi
sleep 2
cp "$table" "$work/my-flare.txt"
if title_holds "my-flare.txt - sun"; then
    printf "the next good save at rest: %s\n" "$title"
else
    printf "the next good save at rest does not take the title back: %s\n" "$title"
    failed=1
fi
xdotool key Escape
exit $failed
