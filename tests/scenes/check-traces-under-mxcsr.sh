#!/bin/sh
# Plays every scene hostsim carries (tools/hostsim/scenes) with the host thread at each MXCSR the simulator lists
# and passes when each trace is exactly the committed one: the same calls, and no line saying
# that a call into the host, or a return to it, found another MXCSR than the host's.
# With --windows-text, a Windows program's traces, every line ended with CRLF.
# Usage: check-traces-under-mxcsr.sh [--windows-text] COMMAND [ARGUMENTS...]
#        (COMMAND runs the simulator)
set -u
scenes=$(cd "$(dirname "$0")/../../tools/hostsim/scenes" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
line_end=""
if [ "$1" = --windows-text ]; then
    line_end=$(printf '\r')
    shift
fi
if ! "$@" --host-mxcsrs | tr -d '\r' > "$work/values" || [ ! -s "$work/values" ]; then
    echo "the simulator lists no MXCSR values"
    exit 1
fi
failed=0
plays=0
for mxcsr in $(cat "$work/values"); do
    for scene in "$scenes"/*.scene; do
        name=$(basename "$scene" .scene)
        plays=$((plays + 1))
        "$@" --mxcsr "$mxcsr" "$scene" > "$work/actual"
        status=$?
        sed "s/\$/$line_end/" "$scenes/$name.trace" > "$work/expected"
        if [ "$status" -ne 0 ]; then
            echo "$name at MXCSR $mxcsr: exit status $status"
            failed=1
        elif ! cmp -s "$work/expected" "$work/actual"; then
            echo "$name: the trace at MXCSR $mxcsr differs from $name.trace:"
            diff -u "$work/expected" "$work/actual" | head -n 20
            failed=1
        fi
    done
done
[ "$failed" -eq 0 ] && echo "$plays plays, every scene at every MXCSR: each trace is the committed one"
exit "$failed"
