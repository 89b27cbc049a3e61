#!/bin/sh
# What flarebake bakes passes hostsim.exe --check, as the shipped DLL does: the starter table,
# and one whose rows hold a subnormal float, which the check's own reading of the file must not
# take for the DLL's doing. Runs with WINEPREFIX set.
# Usage: check-baked-pass.sh FLAREBAKE HOSTSIM_EXE DLL STARTER_TABLE
set -u
flarebake=$1 hostsim=$2 dll=$3 starter=$4
here=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
cp "$starter" "$work/starter.txt"
# Row 9's axis position, 0.2, made 1e-40.
sed 's/^0   0\.2    0\.02 /0   1e-40  0.02 /' "$starter" > "$work/subnormal.txt"
if cmp -s "$starter" "$work/subnormal.txt"; then
    echo "the starter table no longer holds the row this test makes subnormal"
    exit 1
fi
for table in starter subnormal; do
    if ! "$flarebake" "$work/$table.txt" --dll "$dll" --out "$work/$table.dll" > "$work/bake" 2>&1; then
        echo "$table: flarebake failed:"
        cat "$work/bake"
        failed=1
        continue
    fi
    start=$(date +%s)
    "$here/tools/scripts/wine-run.sh" "$hostsim" --check "$work/$table.dll" > "$work/out" 2>&1
    got=$? took=$(($(date +%s) - start))
    if [ "$got" -ne 0 ] || ! tail -n 1 "$work/out" | grep -Eq '^([0-9]+) of \1 scenes and ([0-9]+) of \2 random scenes match'; then
        echo "$table: status $got:"
        grep -E '^(FAILS|DIFFERS)' "$work/out" | head -n 5
        tail -n 1 "$work/out"
        failed=1
    else
        echo "$table: $(tail -n 1 "$work/out") ($took s)"
    fi
done
exit "$failed"
