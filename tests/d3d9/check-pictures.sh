#!/bin/sh
# The stills flareview reads back from a Direct3D 9 device must agree with the software
# preview's, and must not agree when flareview draws through a deliberately broken renderer.
# The tolerance, and the measurements it rests on, are next to the comparison in
# tools/lib/pictures/picture_agreement.cpp: Direct3D 9 samples texels by its half-pixel convention and
# blends in 8-bit fixed point, so 1 or 2 levels apart are expected, and a few pixels where an
# edge runs through a pixel centre. Runs inside with-xvfb.sh, with WINEPREFIX set.
# Usage: check-pictures.sh PREVIEW FLAREVIEW_EXE DLL
set -u
preview=$1
flareview=$2
dll=$3
here=$(cd "$(dirname "$0")" && pwd)
wine_run=$here/../../tools/scripts/wine-run.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$preview" --out "$work/software" > /dev/null || { echo "the preview failed"; exit 1; }
failed=0
# Every broken renderer flareview has, by the names its message for an unknown one lists.
faults=$("$wine_run" "$flareview" --fault '?' 2>&1 | tr -d '\r' |
    sed -n 's/^flareview: --fault takes \(.*\), not ?.*/\1/p' | sed 's/ or /, /; s/,//g')
[ -n "$faults" ] || { echo "flareview named no broken renderers"; exit 1; }
for fault in none $faults; do
    if ! "$wine_run" "$flareview" --dll "$dll" --fault "$fault" --frames 60 --out "$work/$fault" > "$work/log" 2>&1; then
        echo "flareview --fault $fault failed:"
        cat "$work/log"
        exit 1
    fi
    echo "== $fault"
    "$preview" --out "$work/software" --compare "$work/$fault" > "$work/comparison"
    status=$?
    grep -v '\.png$' "$work/comparison"
    if [ "$fault" = none ] && [ "$status" -ne 0 ]; then
        echo "the Direct3D 9 stills do not agree with the software ones"
        failed=1
    elif [ "$fault" != none ] && [ "$status" -eq 0 ]; then
        echo "the comparison did not catch the fault $fault"
        failed=1
    fi
done
[ "$failed" -eq 0 ] && echo "pictures agree, and every fault is caught"
exit "$failed"
