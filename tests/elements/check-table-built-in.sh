#!/bin/sh
# A DLL built with the element table TABLE draws TABLE's rows. Every committed scene played
# through it gives, byte for byte, the trace of the native build and of the built-in DLL with
# TABLE written into the entity after each init; and the seventeen rows' scene differs from
# its committed trace, which is the built-in table's.
# Usage: check-table-built-in.sh NATIVE_HOSTSIM TABLE BUILT_IN_DLL CUSTOM_DLL WINDOWS_HOSTSIM...
set -u
native=$1 table=$2 builtin=$3 custom=$4
shift 4
scenes="$(cd "$(dirname "$0")/../../tools/hostsim/scenes" && pwd)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
for scene in "$scenes"/*.scene; do
    name=$(basename "$scene" .scene)
    "$native" --elements "$table" "$scene" > "$work/native" || { echo "$name: native hostsim failed"; failed=1; }
    # The Windows programs end their lines with CRLF.
    "$@" --dll "$custom" "$scene" > "$work/built.crlf" || { echo "$name: the DLL built with the table failed"; failed=1; }
    "$@" --dll "$builtin" --elements "$table" "$scene" > "$work/written.crlf" ||
        { echo "$name: the built-in DLL with the table written in failed"; failed=1; }
    tr -d '\r' < "$work/built.crlf" > "$work/built"
    tr -d '\r' < "$work/written.crlf" > "$work/written"
    for other in built written; do
        if ! cmp -s "$work/native" "$work/$other"; then
            echo "$name: $other differs from the native build with $table written in:"
            diff "$work/native" "$work/$other" | head -n 6
            failed=1
        fi
    done
    if [ "$name" = seventeen-rows ] && cmp -s "$work/built" "$scenes/$name.trace"; then
        echo "$name: the DLL built with $table draws the built-in table"
        failed=1
    fi
done
[ "$failed" -eq 0 ] && echo "every scene: the DLL built with $(basename "$table") draws its rows"
exit "$failed"
