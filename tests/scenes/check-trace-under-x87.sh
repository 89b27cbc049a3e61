#!/bin/sh
# The Direct3D host conditions scene with every x87 control word it sets replaced by 0x0040,
# which unmasks every x87 exception: the trace must be the committed one with the same words
# replaced, so neither the module nor the simulator's own arithmetic may trap.
# Usage: check-trace-under-x87.sh SCENE TRACE COMMAND [ARGUMENTS...]
set -u
scene=$1 trace=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sed 's/^host x87 0x0[0-9a-f]*7f$/host x87 0x0040/' "$scene" > "$work/every-exception.scene"
sed 's/^host x87 0x0[0-9a-f]*7f$/host x87 0x0040/' "$trace" > "$work/expected"
grep -q '^host x87 0x0040$' "$work/every-exception.scene" || { echo "$scene sets no x87 control word"; exit 1; }
"$@" "$work/every-exception.scene" > "$work/actual"
status=$?
if [ "$status" -ne 0 ]; then
    echo "exit status $status under x87 control word 0x0040"
    tail -n 5 "$work/actual"
    exit 1
fi
if ! cmp -s "$work/expected" "$work/actual"; then
    echo "the trace under x87 control word 0x0040 differs:"
    diff -u "$work/expected" "$work/actual" | head -n 40
    exit 1
fi
echo "the trace under x87 control word 0x0040 is the committed one"
