#!/bin/sh
# The kit as a plug-in author gets it: packed, unzipped into an empty folder whose name holds
# letters of several scripts and a space, as a user's Downloads folder may, and run from that
# folder alone under Wine's own code page. hostsim.exe --check passes for its DLL; flarebake.exe bakes the
# starter table with two rows changed into a DLL that passes the check naming those rows, and
# the test table into the DLL built with it, byte for byte; a DLL whose code differs fails;
# flaretextures.exe makes the kit's PNG files from its recipe; flareview.exe writes the stills. Runs inside with-xvfb.sh, with WINEPREFIX set.
# Usage: check-kit.sh DLL OTHER_TABLE_DLL OTHER_TABLE HOSTSIM_EXE FLAREVIEW_EXE FLAREBAKE_EXE
#        FLARETEXTURES_EXE PREVIEW DESIGNER_PAGE
set -u
dll=$1 other=$2 other_table=$3 hostsim=$4 flareview=$5 flarebake=$6 flaretextures=$7 preview=$8 designer=$9
here=$(cd "$(dirname "$0")/../.." && pwd)
wine_run=$here/tools/scripts/wine-run.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$here/tools/scripts/make-kit.sh" "$work/kit.zip" test "$dll" "$hostsim" "$flareview" "$flarebake" "$flaretextures" \
    "$preview" "$designer" > /dev/null ||
    { echo "cannot pack the kit"; exit 1; }
unzipped="$work/Users/José Ёжик 日本"
mkdir -p "$unzipped"
(cd "$unzipped" && cmake -E tar xf "$work/kit.zip") || { echo "cannot unzip the kit"; exit 1; }
folder=$unzipped/lensflare-test
cd "$folder" || exit 1
echo "the kit: $(ls | tr '\n' ' ')"
failed=0

# The programs as Windows programs ship: the DLL's version in their properties, no debug
# sections, and flareview a window program.
pe=$here/tests/flarebake/pe_file.py
for program in hostsim flareview flarebake flaretextures; do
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

# windows_text FILE WHAT: what a program wrote into FILE is Windows text, every line ended with
# CRLF, as Notepad before Windows 10 needs; then FILE is made LF for the checks that read it.
windows_text() {
    if awk '!/\r$/ { bare = 1 } END { exit !bare }' "$1"; then
        echo "$2: a line ends without CRLF:"
        grep -nv "$(printf '\r')$" "$1" | head -n 3
        failed=1
    fi
    tr -d '\r' < "$1" > "$1.lf" && mv "$1.lf" "$1"
}

# check NAME STATUS LAST_LINE_REGEX ARGUMENTS...: hostsim.exe ARGUMENTS ends with STATUS and a
# last line like LAST_LINE_REGEX.
check() {
    name=$1 status=$2 last=$3
    shift 3
    "$wine_run" ./hostsim.exe "$@" > "$work/$name" 2>&1
    got=$?
    windows_text "$work/$name" "hostsim.exe $*"
    if [ "$got" -ne "$status" ] || ! tail -n 1 "$work/$name" | grep -Eq "$last"; then
        echo "hostsim.exe $* (status $got, expected $status):"
        tail -n 8 "$work/$name"
        failed=1
    else
        echo "hostsim.exe $*: $(tail -n 1 "$work/$name")"
    fi
}
check shipped 0 '^([0-9]+) of \1 scenes and ([0-9]+) of \2 random scenes match; element table: the built-in one$' --check lensflare.dll
check dropped 0 '^([0-9]+) of \1 scenes and ([0-9]+) of \2 random scenes match; element table: the built-in one$' lensflare.dll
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
windows_text "$work/bake" "flarebake.exe my-flare.txt"
printf "%s\n" "$(cat "$work/bake")"
check baked 0 '^([0-9]+) of \1 scenes and ([0-9]+) of \2 random scenes match; element table: its own, rows 3 and 17 differ from the built-in$' \
    --check my-lensflare.dll
check baked-with-its-table 0 '^([0-9]+) of \1 scenes and ([0-9]+) of \2 random scenes match; element table: its own, rows 3 and 17 differ' \
    --elements my-flare.txt --check my-lensflare.dll

# The kit's recipe, dropped as an author drops it: a folder of the four PNG files beside it, the
# kit's own, byte for byte.
"$wine_run" ./flaretextures.exe flare_textures.txt > "$work/textures" 2>&1 ||
    { echo "flaretextures.exe flare_textures.txt failed:"; cat "$work/textures"; failed=1; }
windows_text "$work/textures" "flaretextures.exe flare_textures.txt"
for i in 0 1 2 3; do
    cmp -s flare_textures/lensflare$i.png lensflare$i.png ||
        { echo "flaretextures.exe made flare_textures/lensflare$i.png unlike the kit's"; failed=1; }
done
printf "%s\n" "$(cat "$work/textures")"

cp "$other_table" other-table.txt
"$wine_run" ./flarebake.exe other-table.txt --out other-table.dll > /dev/null 2>&1
if ! cmp other-table.dll "$other"; then
    echo "lensflare.dll baked with $other_table is not the DLL built with it"
    failed=1
fi

# The built-in table, but code that asks for other texture names.
sed 's/lensflare%d\.tf/lensflarX%d.tf/' lensflare.dll > other-code.dll
check other-code 1 '^0 of [0-9]+ scenes and [0-9]+ of [0-9]+ random scenes match; element table: the built-in one$' --check other-code.dll

# Started from another folder, both find the DLL beside them.
(cd "$work" && "$wine_run" "$folder/hostsim.exe" --check > "$work/elsewhere" 2>&1)
got=$?
if [ "$got" -ne 0 ] || ! head -n 1 "$work/elsewhere" | grep -qF 'José Ёжик 日本\lensflare-test\lensflare.dll, version'; then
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
windows_text "$work/view" "flareview.exe --out stills"
stills=0
for name in sun-high sun-near-corner sun-half-off-screen sun-behind-tower-fading contact-sheet; do
    [ -s "stills/$name.png" ] && stills=$((stills + 1))
done
if [ "$status" -ne 0 ] || [ "$stills" -ne 5 ]; then
    echo "flareview.exe --out stills wrote $stills pictures (status $status):"
    cat "$work/view"
    failed=1
fi
# The kit's recipe draws what its PNG files draw.
"$wine_run" ./flareview.exe --textures flare_textures.txt --out stills-recipe > "$work/view" 2>&1 &&
    cmp -s stills/sun-high.png stills-recipe/sun-high.png ||
    { echo "flareview.exe --textures flare_textures.txt does not draw the kit's textures:"; cat "$work/view"; failed=1; }
# Files named with letters of several scripts: a table, the DLL baked from it, pictures.
table="мой флер é.txt" baked="フレア é.dll"
cp my-flare.txt "$table"
"$wine_run" ./flarebake.exe "$table" --out "$baked" > "$work/bake" 2>&1 && cmp -s "$baked" my-lensflare.dll ||
    { echo "flarebake.exe $table --out $baked:"; cat "$work/bake"; failed=1; }
printf "%s\n" "$(cat "$work/bake")"
check named-baked 0 '^([0-9]+) of \1 scenes and ([0-9]+) of \2 random scenes match; element table: its own, rows 3 and 17 differ' \
    --check "$baked" --elements "$table" --time-limit 30
echo kept > "keep é.dll"
"$wine_run" ./flarebake.exe "$table" --out "keep é.dll" > "$work/bake" 2>&1
got=$?
[ "$got" -eq 2 ] && [ "$(cat "keep é.dll")" = kept ] ||
    { echo "flarebake.exe wrote over keep é.dll without --force (status $got)"; failed=1; }
"$wine_run" ./flareview.exe --out "картинки é" "$table" > "$work/view" 2>&1 && [ -s "картинки é/sun-high.png" ] ||
    { echo "flareview.exe --out картинки é $table:"; cat "$work/view"; failed=1; }

# A path far past 260 characters, ending in a name of 251 characters: baked and checked.
deep=$(printf 'd%.0s' $(seq 1 120))/$(printf 'd%.0s' $(seq 1 120))
mkdir -p "$deep"
long_name=$deep/$(printf 'n%.0s' $(seq 1 247)).dll
"$wine_run" ./flarebake.exe "$table" --out "$long_name" > "$work/bake" 2>&1 && cmp -s "$long_name" my-lensflare.dll ||
    { echo "flarebake.exe to a path of ${#long_name} characters:"; cat "$work/bake"; failed=1; }
[ "$(ls -A "$deep" | wc -l)" -eq 1 ] || { echo "a bake to a long path left: $(ls -A "$deep")"; failed=1; }
check long-path 0 '^([0-9]+) of \1 scenes and ([0-9]+) of \2 random scenes match; element table: its own' \
    --check "$long_name" --time-limit 30
# Inputs named as the output's temporary file once was stay as they are.
cp lensflare.dll "x.dll.part"
cp "$table" "o.dll.part"
"$wine_run" ./flarebake.exe "o.dll.part" --dll "x.dll.part" --out x.dll > /dev/null 2>&1
cmp -s x.dll.part lensflare.dll && cmp -s o.dll.part "$table" && cmp -s x.dll my-lensflare.dll ||
    { echo "baking beside files named OUT.part changed them"; failed=1; }

# Drops: each program given only a DLL or only a table, as Explorer gives them.
"$wine_run" ./flarebake.exe "$table" > "$work/drop" 2>&1
got=$?
if [ "$got" -ne 0 ] || ! cmp -s "мой флер é.dll" my-lensflare.dll || ! grep -qF "wrote мой флер é.dll" "$work/drop"
then
    echo "a table dropped on flarebake.exe (status $got):"
    cat "$work/drop"
    failed=1
fi
"$wine_run" ./hostsim.exe "$table" > "$work/drop" 2>&1
got=$?
[ "$got" -eq 2 ] && grep -qF "$table is an element table, not a DLL: drop it on flarebake.exe" "$work/drop" ||
    { echo "a table dropped on hostsim.exe (status $got):"; cat "$work/drop"; failed=1; }
"$wine_run" ./flarebake.exe "$baked" > "$work/drop" 2>&1
got=$?
[ "$got" -eq 2 ] && grep -qF "$baked is a DLL; flarebake takes an element table" "$work/drop" ||
    { echo "a DLL dropped on flarebake.exe (status $got):"; cat "$work/drop"; failed=1; }
"$wine_run" ./flareview.exe "$baked" --out dropped > "$work/drop" 2>&1 && grep -qF "drawing" "$work/drop" &&
    grep -qF "$baked, version" "$work/drop" ||
    { echo "a DLL given to flareview.exe alone:"; cat "$work/drop"; failed=1; }
for program in hostsim flareview flarebake flaretextures; do
    for word in -h /? --help; do
        "$wine_run" ./$program.exe "$word" > "$work/help" 2>&1
        got=$?
        windows_text "$work/help" "$program.exe $word"
        widest=$(tr -d '\r' < "$work/help" | awk '{ if (length($0) > w) w = length($0) } END { print w }')
        if [ "$got" -ne 0 ] || ! grep -q '^Exit status, the same in every program:' "$work/help" ||
            [ "$widest" -gt 79 ]; then
            echo "$program.exe $word: status $got, $widest columns:"
            head -n 3 "$work/help"
            failed=1
        fi
        # What only the project's own tests use is not offered to a kit's user; what the
        # check's own lines ask the user to run is.
        if grep -nE -- '--(fault|parity|mxcsr|host-mxcsrs|scene|check-states|probe|trace-to)\b' \
            "$work/help"; then
            echo "$program.exe $word lists an option of the project's tests"
            failed=1
        fi
    done
done

# The options a check's lines ask the user to run, to see a random scene or play it again.
"$wine_run" ./hostsim.exe --help 2>&1 | tr -d '\r' > "$work/help"
for option in '--random-scene N' '--replay-random FIRST LAST'; do
    grep -qF -- "  $option" "$work/help" || { echo "hostsim.exe --help does not list $option"; failed=1; }
done

# One meaning per exit status, in every program that takes the input.
mkdir "a folder"
printf '2 1.5 0.35 60 40\r\n' > "faulty é.txt"
cp hostsim.exe "program.dll"
cp "$WINEPREFIX/drive_c/windows/system32/version.dll" "foreign.dll"
cp "$here/tests/elements/custom-flare.txt" other.txt
# status STATUS PROGRAM ARGUMENTS...: the program ends with STATUS and says why on one line at
# least, naming no option that was right.
status() {
    expected=$1 program=$2
    shift 2
    "$wine_run" ./$program.exe "$@" > "$work/out" 2> "$work/err"
    got=$?
    if [ "$got" -ne "$expected" ] || [ ! -s "$work/err" ]; then
        echo "$program.exe $* (status $got, expected $expected):"
        cat "$work/err"
        failed=1
    fi
}
for dll in "no such é.dll" "a folder"; do
    status 2 hostsim --check "$dll"
    status 2 flareview --dll "$dll" --out unwritten
    status 2 flarebake my-flare.txt --dll "$dll" --out unwritten.dll
done
for dll in program.dll foreign.dll; do
    status 1 hostsim --check "$dll"
    status 1 flareview --dll "$dll" --out unwritten
    status 1 flarebake my-flare.txt --dll "$dll" --out unwritten.dll
done
for table in "no such é.txt" "a folder"; do
    status 2 hostsim --check lensflare.dll --elements "$table"
    status 2 flareview --elements "$table" --out unwritten
    status 2 flarebake "$table" --out unwritten.dll
done
status 1 hostsim --check lensflare.dll --elements "faulty é.txt"
status 1 flareview "faulty é.txt" --out unwritten
status 1 flarebake "faulty é.txt" --out unwritten.dll
status 1 hostsim --check lensflare.dll --elements other.txt
status 2 flareview --textures "no such é" --out unwritten
status 1 flareview --textures "faulty é.txt" --out unwritten
status 1 flaretextures "faulty é.txt" --out unwritten
status 2 flaretextures "no such é.txt" --out unwritten
status 2 flarebake my-flare.txt --out "a folder" --force
[ -d "a folder" ] || { echo "flarebake.exe --force removed a folder"; failed=1; }
status 2 hostsim --check lensflare.dll extra
status 2 flarebake my-flare.txt --out unwritten.dll extra
[ ! -e unwritten ] && [ ! -e unwritten.dll ] || { echo "a refused run wrote its output"; failed=1; }

# A program started inside the zip, as Windows extracts it alone into a temporary folder, says
# to extract the zip first, whatever the case of the zip's name.
for zip in lensflare-test.zip LENSFLARE-TEST.ZIP; do
    zipped="$work/Temp1_$zip/lensflare-test"
    mkdir -p "$zipped"
    cp hostsim.exe "$zipped/"
    "$wine_run" "$zipped/hostsim.exe" --check > "$work/out" 2> "$work/err"
    got=$?
    [ "$got" -eq 2 ] && grep -q "no such file: this program was started inside the zip; extract the zip first" "$work/err" ||
        { echo "hostsim.exe started inside $zip: status $got:"; cat "$work/err"; failed=1; }
done

[ "$failed" -eq 0 ] && echo "the kit works from its own folder: baked DLLs pass the check, other code fails it; $stills pictures"
exit "$failed"
