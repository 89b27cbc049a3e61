#!/bin/sh
# Plays the same seeded random scenes through the native build and through the DLL under Wine
# and passes when every trace is the same. On a difference it prints the seed, the scene and
# the first line where the two traces part.
# Usage: check-parity.sh NATIVE_HOSTSIM WINDOWS_HOSTSIM DLL FIRST_SEED COUNT
set -u
native=$1 windows=$2 dll=$3 first=$4 count=$5
wine_run="$(dirname "$0")/../../tools/scripts/wine-run.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$native" --parity "$first" "$count" > "$work/native" || { echo "native hostsim failed"; exit 1; }
# The Windows build ends its lines with CRLF.
"$wine_run" "$windows" --dll "$dll" --parity "$first" "$count" > "$work/windows.crlf" ||
    { echo "Windows hostsim failed"; exit 1; }
tr -d '\r' < "$work/windows.crlf" > "$work/windows"
lines=$(wc -l < "$work/native")
if [ "$lines" -ne "$count" ]; then
    echo "the native build played $lines of $count scenes"
    exit 1
fi
if cmp -s "$work/native" "$work/windows"; then
    echo "$count random scenes from seed $first: the traces of both builds are identical"
    exit 0
fi

seed=$(diff "$work/native" "$work/windows" | sed -n 's/^< \([0-9]*\) .*/\1/p' | head -n 1)
echo "the builds differ first on seed $seed; its scene:"
"$native" --random-scene "$seed"
"$native" --random-trace "$seed" > "$work/native.trace"
"$wine_run" "$windows" --dll "$dll" --random-trace "$seed" | tr -d '\r' > "$work/windows.trace"
line=$(cmp "$work/native.trace" "$work/windows.trace" | sed -n 's/.* line \([0-9]*\).*/\1/p')
echo "first differing line, $line of its trace:"
echo "native:  $(sed -n "${line}p" "$work/native.trace")"
echo "Windows: $(sed -n "${line}p" "$work/windows.trace")"
exit 1
