#!/bin/sh
# The Direct3D host conditions scene with every x87 control word it sets replaced by 0x0040,
# which unmasks every x87 exception: the trace must be the committed one with the same words
# replaced, so neither the module nor the simulator's own arithmetic may trap.
# Usage: check-trace-under-x87.sh [--windows-text] SCENE TRACE COMMAND [ARGUMENTS...]
set -u
text=""
if [ "$1" = --windows-text ]; then
    text=$1
    shift
fi
scene=$1 trace=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sed 's/^host x87 0x0[0-9a-f]*7f$/host x87 0x0040/' "$scene" > "$work/every-exception.scene"
sed 's/^host x87 0x0[0-9a-f]*7f$/host x87 0x0040/' "$trace" > "$work/every-exception.trace"
grep -q '^host x87 0x0040$' "$work/every-exception.scene" || { echo "$scene sets no x87 control word"; exit 1; }
"$(dirname "$0")/check-trace.sh" $text "$work/every-exception.trace" "$@" "$work/every-exception.scene"
