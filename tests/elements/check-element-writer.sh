#!/bin/sh
# The table writer the build makes the module's table with: the statuses every program ends
# with, one line per fault naming the file, and an output that is written whole or left as it was.
# Usage: check-element-writer.sh WRITER TABLE
set -u
writer=$1 table=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
. "$(dirname "$0")/../expect_status.sh"
printf 'not a table\n' > "$work/bad.txt"
printf 'kept\n' > "$work/kept.cpp"
expect 2 "usage: write_element_source TABLE OUTPUT" "no operands is a mistake on the command line" "$writer"
expect 2 "^/.*missing.txt: no such file$" "a table that is not there" \
    "$writer" "$work/missing.txt" "$work/out.cpp"
expect 1 "^/.*bad.txt:1: " "a table with a fault, by file and line" \
    "$writer" "$work/bad.txt" "$work/kept.cpp"
expect 2 "^write_element_source: .*no-folder.*: no such folder$" "an output in no folder" \
    "$writer" "$table" "$work/no-folder/out.cpp"
if [ "$(cat "$work/kept.cpp")" != "kept" ]; then
    echo "FAIL a failed run wrote over the output"
    failed=1
fi
# A -0 keeps its sign: the first row's axis position is written as -0.
awk '!done && /^[0-9]/ { $2 = "-0"; done = 1 } { print }' "$table" > "$work/negative-zero.txt"
expect 0 "" "a good table" "$writer" "$work/negative-zero.txt" "$work/kept.cpp"
if ! grep -q "kFlareElements\[kFlareElementCount\]" "$work/kept.cpp" ||
    ! grep -Eq '^    \{[0-3], -0x0p\+0f, ' "$work/kept.cpp"; then
    echo "FAIL the good table's source holds no table, or its -0 lost its sign:"
    sed -n 4,6p "$work/kept.cpp"
    failed=1
fi
exit $failed
