#!/bin/sh
# The kit as a plug-in author gets it: packed, unzipped into an empty folder, and run from that
# folder alone under Wine. hostsim.exe --check passes for its DLL; flarebake.exe bakes the
# starter table with two rows changed into a DLL that passes the check naming those rows, and
# the test table into the DLL built with it, byte for byte; a DLL whose code differs fails;
# flareview.exe writes the stills. Runs inside with-xvfb.sh, with WINEPREFIX set.
# Usage: check-kit.sh DLL OTHER_TABLE_DLL OTHER_TABLE HOSTSIM_EXE FLAREVIEW_EXE FLAREBAKE_EXE PREVIEW
#        DESIGNER_PAGE
set -u
dll=$1 other=$2 other_table=$3 hostsim=$4 flareview=$5 flarebake=$6 preview=$7 designer=$8
here=$(cd "$(dirname "$0")/../.." && pwd)
wine_run=$here/tools/wine-run.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$here/tools/make-kit.sh" "$work/kit.zip" test "$dll" "$hostsim" "$flareview" "$flarebake" "$preview" "$designer" \
    > /dev/null ||
    { echo "cannot pack the kit"; exit 1; }
mkdir "$work/unzipped"
(cd "$work/unzipped" && cmake -E tar xf ../kit.zip) || { echo "cannot unzip the kit"; exit 1; }
folder=$work/unzipped/lensflare-test
cd "$folder" || exit 1
echo "the kit: $(ls | tr '\n' ' ')"
failed=0

# The programs as Windows programs ship: the DLL's version in their properties, no debug
# sections, and flareview a window program.
pe=$here/tests/flarebake/pe_file.py
for program in hostsim flareview flarebake; do
    version=$("$pe" version $program.exe)
    debug=$(i686-w64-mingw32-objdump -h $program.exe | grep -c ' \.debug')
    if [ "$version" != "$("$pe" version lensflare.dll)" ] || [ "$debug" -ne 0 ]; then
        echo "$program.exe: version $version, $debug debug sections"
        failed=1
    fi
done
cmp -s lensflare-designer.html "$designer" || { echo "the kit has no lensflare-designer.html"; failed=1; }
i686-w64-mingw32-objdump -p flareview.exe | grep -q '^Subsystem.*(Windows GUI)' ||
    { echo "flareview.exe is not a window program"; failed=1; }
echo "the kit's files: $(ls -l | awk 'NR > 1 { printf "%s %s, ", $9, $5 }')"

# check NAME STATUS LAST_LINE_REGEX ARGUMENTS...: hostsim.exe ARGUMENTS ends with STATUS and a
# last line like LAST_LINE_REGEX.
check() {
    name=$1 status=$2 last=$3
    shift 3
    "$wine_run" ./hostsim.exe "$@" > "$work/$name" 2>&1
    got=$?
    if [ "$got" -ne "$status" ] || ! tail -n 1 "$work/$name" | grep -Eq "$last"; then
        echo "hostsim.exe $* (status $got, expected $status):"
        tail -n 8 "$work/$name"
        failed=1
    else
        echo "hostsim.exe $*: $(tail -n 1 "$work/$name")"
    fi
}
check shipped 0 '^([0-9]+) of \1 scenes match; element table: the built-in one$' --check lensflare.dll
check dropped 0 '^([0-9]+) of \1 scenes match; element table: the built-in one$' lensflare.dll
for word in --help /?; do
    "$wine_run" ./hostsim.exe "$word" > "$work/help" 2>&1
    got=$?
    if [ "$got" -ne 0 ] || ! grep -q '^  hostsim --check \[DLL\]' "$work/help"; then
        echo "hostsim.exe $word: status $got:"
        head -n 5 "$work/help"
        failed=1
    fi
done

grep -q "$(printf '\r$')" lensflare-elements.txt || { echo "lensflare-elements.txt has no Windows line ends"; failed=1; }
# Rows 3 and 17 made brighter, as an author would in Notepad.
awk 'BEGIN { ORS = "\r\n" } { sub(/\r$/, "") }
     !/^#/ && NF == 6 { ++row; if (row == 3 || row == 17) $4 = $4 + 10 } { print }' lensflare-elements.txt > my-flare.txt
if ! "$wine_run" ./flarebake.exe my-flare.txt --out my-lensflare.dll > "$work/bake" 2>&1; then
    echo "flarebake.exe my-flare.txt --out my-lensflare.dll failed:"
    cat "$work/bake"
    failed=1
fi
echo "$(cat "$work/bake")"
check baked 0 '^([0-9]+) of \1 scenes match; element table: its own, rows 3 and 17 differ from the built-in$' \
    --check my-lensflare.dll
check baked-with-its-table 0 '^([0-9]+) of \1 scenes match; element table: its own, rows 3 and 17 differ' \
    --elements my-flare.txt --check my-lensflare.dll

cp "$other_table" other-table.txt
"$wine_run" ./flarebake.exe other-table.txt --out other-table.dll > /dev/null 2>&1
if ! cmp other-table.dll "$other"; then
    echo "lensflare.dll baked with $other_table is not the DLL built with it"
    failed=1
fi

# The built-in table, but code that asks for other texture names.
sed 's/lensflare%d\.tf/lensflarX%d.tf/' lensflare.dll > other-code.dll
check other-code 1 '^0 of [0-9]+ scenes match; element table: the built-in one$' --check other-code.dll

# Started from another folder, both find the DLL beside them.
(cd "$work" && "$wine_run" "$folder/hostsim.exe" --check > "$work/elsewhere" 2>&1)
got=$?
if [ "$got" -ne 0 ] || ! head -n 1 "$work/elsewhere" | grep -q 'lensflare-test\\lensflare.dll, version'; then
    echo "hostsim.exe --check from another folder (status $got):"
    head -n 2 "$work/elsewhere"
    failed=1
fi
(cd "$work" && "$wine_run" "$folder/flareview.exe" --out "$folder/stills-elsewhere") > "$work/view" 2>&1 ||
    { echo "flareview.exe --out from another folder failed:"; cat "$work/view"; failed=1; }
for word in -h /?; do
    "$wine_run" ./flareview.exe "$word" > "$work/help" 2>&1 && grep -q '^usage: flareview' "$work/help" ||
        { echo "flareview.exe $word:"; head -n 3 "$work/help"; failed=1; }
done

"$wine_run" ./flareview.exe --out stills > "$work/view" 2>&1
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
[ "$failed" -eq 0 ] && echo "the kit works from its own folder: baked DLLs pass the check, other code fails it; $stills pictures"
exit "$failed"
