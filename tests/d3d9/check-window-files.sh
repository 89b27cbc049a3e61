#!/bin/sh
# flareview's window at rest, the pointer still: a table saved with a mistake is named in the
# title within a second or two, and the next good save takes the title back, with nothing
# but the file changing. While the window draws its DLL, flarebake cannot write over it, and
# says the file is in use. Runs inside with-xvfb.sh, with WINEPREFIX set.
# Usage: check-window-files.sh FLAREVIEW_EXE FLAREBAKE_EXE DLL TABLE
set -u
flareview=$1
flarebake=$2
table=$4
here=$(cd "$(dirname "$0")" && pwd)
. "$here/flareview-window.sh"
wine_run=$here/../../tools/scripts/wine-run.sh
work=$(mktemp -d)
cp "$table" "$work/my-flare.txt"
cp "$3" "$work/lensflare.dll"
dll=$work/lensflare.dll

open_viewer --dll "$dll" "$work/my-flare.txt"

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
cp "$dll" "$work/before.dll"
"$wine_run" "$flarebake" "$table" --dll "$work/before.dll" --out "$dll" --force > /dev/null 2> "$work/err"
status=$?
said=$(tr -d '\r' < "$work/err")
shown=$(printf '%s' "$dll" | tr '/' '\\')
if [ "$status" -eq 2 ] && [ "$said" = "flarebake: $shown: cannot write it: it is in use by another program, which must close it first" ] &&
    cmp -s "$dll" "$work/before.dll"; then
    printf 'baking over the DLL drawn: %s\n' "$said"
else
    printf 'baking over the DLL drawn: status %s: %s\n' "$status" "$said"
    failed=1
fi
xdotool key Escape
exit $failed
