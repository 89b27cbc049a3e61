#!/bin/sh
# The kit as a plug-in author gets it: packed, unzipped into an empty folder, and run from that
# folder alone under Wine. hostsim.exe --check passes for its DLL and fails, naming the table,
# for a DLL built with another element table; flareview.exe writes the stills. Runs inside
# with-xvfb.sh, with WINEPREFIX set.
# Usage: check-kit.sh DLL OTHER_TABLE_DLL HOSTSIM_EXE FLAREVIEW_EXE PREVIEW
set -u
dll=$1 other=$2 hostsim=$3 flareview=$4 preview=$5
here=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$here/tools/make-kit.sh" "$work/kit.zip" test "$dll" "$hostsim" "$flareview" "$preview" > /dev/null ||
    { echo "cannot pack the kit"; exit 1; }
mkdir "$work/unzipped"
(cd "$work/unzipped" && cmake -E tar xf ../kit.zip) || { echo "cannot unzip the kit"; exit 1; }
folder=$work/unzipped/lensflare-test
cd "$folder" || exit 1
echo "the kit: $(ls | tr '\n' ' ')"
failed=0

"$here/tools/wine-run.sh" ./hostsim.exe --check lensflare.dll > "$work/check" 2>&1
status=$?
if [ "$status" -ne 0 ] || ! grep -Eq '^([0-9]+) of \1 scenes match' "$work/check"; then
    echo "hostsim.exe --check lensflare.dll did not pass (status $status):"
    cat "$work/check"
    failed=1
fi

cp "$other" other-table.dll
"$here/tools/wine-run.sh" ./hostsim.exe --check other-table.dll > "$work/other" 2>&1
status=$?
if [ "$status" -eq 0 ] || ! grep -q "has an element table of its own" "$work/other"; then
    echo "hostsim.exe --check of a DLL with another table did not fail naming the table (status $status):"
    tail -n 5 "$work/other"
    failed=1
fi
rm -f other-table.dll

"$here/tools/wine-run.sh" ./flareview.exe --out stills > "$work/view" 2>&1
status=$?
stills=0
for name in sun-high sun-near-corner sun-half-off-screen sun-behind-tower-fading contact-sheet; do
    [ -s "stills/$name.png" ] && stills=$((stills + 1))
done
if [ "$status" -ne 0 ] || [ "$stills" -ne 5 ]; then
    echo "flareview.exe --out stills wrote $stills pictures (status $status):"
    cat "$work/view"
    failed=1
fi
[ "$failed" -eq 0 ] && echo "the kit works from its own folder: $(tail -n 1 "$work/check"); the other table is named; $stills pictures"
exit "$failed"
