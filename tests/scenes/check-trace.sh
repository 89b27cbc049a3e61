#!/bin/sh
# Runs a command and passes when it exits with 0 and writes exactly the expected trace.
# Usage: check-trace.sh EXPECTED_TRACE COMMAND [ARGUMENTS...]
set -u
expected=$1
shift
actual=$(mktemp)
trap 'rm -f "$actual"' EXIT
"$@" > "$actual"
status=$?
if [ "$status" -ne 0 ]; then
    echo "exit status $status"
    tail -n 20 "$actual"
    exit 1
fi
if ! cmp -s "$expected" "$actual"; then
    echo "the trace differs from $expected:"
    diff -u "$expected" "$actual" | head -n 40
    exit 1
fi
echo "trace matches $(basename "$expected")"
