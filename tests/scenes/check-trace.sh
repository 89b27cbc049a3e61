#!/bin/sh
# Runs a command and passes when it exits with 0 and writes exactly the expected trace; with
# --windows-text, a Windows program's, every line of it ended with CRLF.
# Usage: check-trace.sh [--windows-text] EXPECTED_TRACE COMMAND [ARGUMENTS...]
set -u
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ "$1" = --windows-text ]; then
    sed 's/$/\r/' "$2" > "$work/expected"
    shift
else
    cp "$1" "$work/expected"
fi
name=$(basename "$1")
shift
expected=$work/expected
actual=$work/actual
"$@" > "$actual"
status=$?
if [ "$status" -ne 0 ]; then
    echo "exit status $status"
    tail -n 20 "$actual"
    exit 1
fi
if ! cmp -s "$expected" "$actual"; then
    echo "the trace differs from $name:"
    diff -u "$expected" "$actual" | head -n 40
    exit 1
fi
echo "trace matches $name"
