#!/bin/sh
# Runs a Windows test program under Wine and passes only when it exits with 0 and printed its
# own success line: a crash under Wine can end with a misleading exit code.
# Usage: run-windows-test.sh SUCCESS_LINE_REGEX PROGRAM [ARGUMENTS...]
set -u
success=$1
shift
here=$(dirname "$0")
output=$("$here/wine-run.sh" "$@" 2>&1)
status=$?
printf '%s\n' "$output"
if [ "$status" -ne 0 ]; then
    echo "exit status $status"
    exit 1
fi
if ! printf '%s\n' "$output" | grep -Eq "$success"; then
    echo "no success line matching: $success"
    exit 1
fi
exit 0
