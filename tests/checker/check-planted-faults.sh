#!/bin/sh
# hostsim.exe --check against DLLs built from the module's sources with one fault planted in
# each, in what they draw or in the host contract (the x87 control word, the direction flag,
# the camera record): every one fails, naming the scene and the first line that differs; the
# shipped DLL passes. Runs with WINEPREFIX set.
# Usage: check-planted-faults.sh HOSTSIM_EXE DLL PLANTED_DLL...
set -u
hostsim=$1 dll=$2
shift 2
here=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

"$here/tools/wine-run.sh" "$hostsim" --check "$dll" > "$work/out" 2>&1
got=$?
if [ "$got" -ne 0 ] || ! tail -n 1 "$work/out" | grep -Eq '^([0-9]+) of \1 scenes and ([0-9]+) of \2 random scenes match'; then
    echo "the shipped DLL: status $got:"
    tail -n 5 "$work/out"
    failed=1
fi
for planted in "$@"; do
    name=$(basename "$(dirname "$planted")")
    "$here/tools/wine-run.sh" "$hostsim" --check "$planted" > "$work/out" 2>&1
    got=$?
    # A breach of the contract is named by its own line; any other fault by the first call that
    # differs.
    case "$name" in
        x87-left-changed) named='x87 control word 0x[0-9a-f]+ on return' ;;
        direction-flag-left-set) named='direction flag set on return' ;;
        camera-written) named='camera record written by the entity' ;;
        registers-clobbered) named='the calling convention broken on return: ' ;;
        *) named='' ;;
    esac
    # The first line that differs, and the two versions of it.
    if [ "$got" -ne 1 ] || ! grep -A2 -E '^DIFFERS  ' "$work/out" | grep -Eq "^  this DLL: +$named"; then
        echo "$name: status $got:"
        tail -n 5 "$work/out"
        failed=1
    else
        echo "$name: $(grep -m 1 -E '^DIFFERS  ' "$work/out"); $(tail -n 1 "$work/out")"
    fi
done
[ "$failed" -eq 0 ] && echo "every planted fault fails the check, and the shipped DLL passes"
exit "$failed"
