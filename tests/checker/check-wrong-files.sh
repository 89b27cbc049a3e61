#!/bin/sh
# The DLL that is named is the DLL that is loaded. From a folder holding another lensflare.dll,
# hostsim.exe and flareview.exe use that folder's file, not the one beside them; with no name,
# from any folder, the one beside them. --check names the full path first, and each file that
# is no loadable lens flare DLL is refused saying what it is. Runs inside with-xvfb.sh, with
# WINEPREFIX set.
# A DLL that hangs or crashes in flareview, in its start-up code too, ends it with a line and
# status 1. Textures that flareview cannot draw are named, with what it draws instead.
# Usage: check-wrong-files.sh HOSTSIM_EXE FLAREVIEW_EXE DLL OTHER_TABLE_DLL NULL_FACTORY_DLL
#        LOOP_IN_RENDER_DLL CRASH_IN_RENDER_DLL HANG_AT_LOAD_DLL PREVIEW
set -u
hostsim=$1 flareview=$2 dll=$3 other=$4 null_factory=$5 loop_render=$6 crash_render=$7 hang_load=$8
preview=$9
here=$(cd "$(dirname "$0")/../.." && pwd)
wine_run=$here/tools/scripts/wine-run.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

mkdir "$work/kit" "$work/other-table"
cp "$hostsim" "$flareview" "$work/kit/"
cp "$dll" "$work/kit/lensflare.dll"
cp "$other" "$work/other-table/lensflare.dll"
kit_hostsim=$work/kit/$(basename "$hostsim")
kit_flareview=$work/kit/$(basename "$flareview")

# What the programs write ends its lines with CRLF; it is read here with LF.
lf() { tr -d '\r' < "$1" > "$1.lf" && mv "$1.lf" "$1"; }

# The Windows path of a folder here, as Wine shows it: Z: and backslashes.
windows_path() { printf 'Z:%s' "$1" | tr '/' '\\'; }

# Files that are no lens flare DLL, each in a folder of its own, and what is said of each.
# place NAME MAKE...: a folder NAME whose lensflare.dll MAKE writes.
place() {
    name=$1
    shift
    mkdir "$work/$name"
    "$@" > "$work/$name/lensflare.dll"
}
patched() { sed "s/$2/$3/" "$1"; }
place text-file echo "not a DLL"
place program cat "$hostsim"
# The machine field of the file header, 0x014c, made AMD64's, 0x8664.
place sixty-four-bit python3 -c "
import struct, sys
data = bytearray(open(sys.argv[1], 'rb').read())
pe = struct.unpack_from('<I', data, 0x3c)[0]
struct.pack_into('<H', data, pe + 4, 0x8664)
sys.stdout.buffer.write(data)" "$dll"
# SizeOfImage, in the optional header, made 4 GiB less a page: more than a 32-bit process has.
place huge-image python3 -c "
import struct, sys
data = bytearray(open(sys.argv[1], 'rb').read())
pe = struct.unpack_from('<I', data, 0x3c)[0]
struct.pack_into('<I', data, pe + 24 + 56, 0xfffff000)
sys.stdout.buffer.write(data)" "$dll"
place missing-dependency patched "$null_factory" msvcrt.dll msvcrX.dll
place no-factory patched "$dll" '?CreateEntity@@' '?CreateEntitX@@'
mkdir -p "$work/folder/lensflare.dll"
pe=$here/tests/flarebake/pe_file.py
# The export directory at an address far past the image, where the loader's own reading of it
# would fault.
place export-outside-image "$pe" set-directory "$dll" /dev/stdout 0 0x7fff0000
place row-texture "$pe" set-row "$dll" /dev/stdout 4 0 4
place row-nan "$pe" set-row "$dll" /dev/stdout 9 2 nan
place section-over-headers "$pe" set-section-raw "$dll" /dev/stdout .flare 0 512

# refused NAME STATUS MESSAGE: from that folder, --check of its lensflare.dll, named two ways,
# and flareview's --dll of it are refused with that status and message about its full path:
# 1 for a file that is no lens flare DLL, 2 for one that cannot be read.
refused() {
    name=$1 status=$2 message=$3
    full="$(windows_path "$work/$name")\\lensflare.dll"
    for program in hostsim flareview; do
        for named in lensflare.dll '.\lensflare.dll'; do
            if [ "$program" = hostsim ]; then
                (cd "$work/$name" && "$wine_run" "$kit_hostsim" --check "$named") > "$work/out" 2> "$work/err"
            else
                (cd "$work/$name" && "$wine_run" "$kit_flareview" --dll "$named" --out pictures) > "$work/out" 2> "$work/err"
            fi
            got=$?
            # Standard error keeps Windows line ends.
            if [ "$got" -ne "$status" ] || [ "$(tr -d '\r' < "$work/err")" != "$program: $full: $message" ]; then
                echo "$program with $named in $name: status $got, stderr:"
                cat "$work/err"
                printf '  expected: %s\n' "$program: $full: $message"
                failed=1
            fi
        done
    done
    echo "$name: $message"
}
refused text-file 1 "is not a Windows DLL: it has no PE header"
refused program 1 "is a Windows program, not a DLL"
refused sixty-four-bit 1 "is a 64-bit DLL; the host and these programs are 32-bit and load only 32-bit DLLs"
refused huge-image 1 "asks for 4095 MiB of memory to be mapped in (its headers' SizeOfImage), more than the 2 GiB a 32-bit process has: Windows cannot map it"
refused missing-dependency 1 "needs a DLL that cannot be found (error 126)"
refused no-factory 1 "is not a lens flare DLL: it does not export the factory ?CreateEntity@@YAPAVEntity@@PAD@Z"
refused export-outside-image 1 "is not a lens flare DLL: it does not export the factory ?CreateEntity@@YAPAVEntity@@PAD@Z"
refused folder 2 "is a folder, not a DLL"
# Rows the module cannot draw, and a section over the headers: no code of the DLL runs.
refused row-texture 1 "its .flare section's row 4: texture 4 is not 0 to 3"
refused row-nan 1 "its .flare section's row 9: its relative size is not a finite number of 0 or more"
refused section-over-headers 1 "its .flare section lies over the file's headers"

# A DLL with another table in the current folder is the one checked and drawn, by either name.
other_full="$(windows_path "$work/other-table")\\lensflare.dll"
for named in lensflare.dll '.\lensflare.dll'; do
    (cd "$work/other-table" && "$wine_run" "$kit_hostsim" --check "$named") > "$work/out" 2>&1
    got=$?
    lf "$work/out"
    if [ "$got" -ne 0 ] || ! head -n 1 "$work/out" | grep -qF "checking $other_full, version" ||
        ! grep -q "scenes match; element table: its own" "$work/out"; then
        echo "--check $named beside another table: status $got:"
        cat "$work/out"
        failed=1
    fi
done
(cd "$work/other-table" && "$wine_run" "$kit_flareview" --dll lensflare.dll --out pictures) > "$work/out" 2>&1
got=$?
lf "$work/out"
if [ "$got" -ne 0 ] || [ "$(head -n 1 "$work/out")" != "flareview: drawing $other_full, version $(
    cd "$work/kit" && "$wine_run" "$kit_hostsim" --check | head -n 1 | tr -d '\r' | sed 's/.*, version //')" ]; then
    echo "flareview --dll lensflare.dll beside another table: status $got:"
    head -n 3 "$work/out"
    failed=1
fi
echo "beside another table: $(head -n 1 "$work/out")"

# Without a name, from any folder: the DLL beside the program.
kit_full="$(windows_path "$work/kit")\\lensflare.dll"
(cd "$work/text-file" && "$wine_run" "$kit_hostsim" --check) > "$work/out" 2>&1
got=$?
lf "$work/out"
if [ "$got" -ne 0 ] || ! head -n 1 "$work/out" | grep -qF "checking $kit_full, version"; then
    echo "--check with no name from another folder: status $got:"
    cat "$work/out"
    failed=1
fi
echo "no name: $(head -n 1 "$work/out")"
(cd "$work/text-file" && "$wine_run" "$kit_flareview" --out pictures) > "$work/out" 2>&1
got=$?
lf "$work/out"
if [ "$got" -ne 0 ] || ! head -n 1 "$work/out" | grep -qF "flareview: drawing $kit_full, version"; then
    echo "flareview with no name from another folder: status $got:"
    head -n 3 "$work/out"
    failed=1
fi
# A .flare section of another size than a table's is named with its size, and the DLL is held
# to the built-in table.
mkdir "$work/odd-section"
"$pe" set-section-size "$dll" "$work/odd-section/lensflare.dll" .flare 480
(cd "$work/odd-section" && "$wine_run" "$kit_hostsim" --check lensflare.dll) > "$work/out" 2>&1
got=$?
lf "$work/out"
if [ "$got" -ne 1 ] ||
    ! grep -qx "FAILS    the DLL's element table: its .flare section holds 480 bytes, not the 476 of an element table" "$work/out" ||
    ! tail -n 1 "$work/out" | grep -q "element table: the DLL's .flare section holds 480 bytes, not the 476 of an element table, so it is held to the built-in one$"; then
    echo "--check of a 480-byte .flare section: status $got:"
    cat "$work/out"
    failed=1
fi
echo "odd section: $(grep -m 1 '^FAILS' "$work/out")"

# A file where the pictures' folder is wanted: one line, status 2, the file as it was.
echo "not a folder" > "$work/README.txt"
(cd "$work" && "$wine_run" "$flareview" --dll "$dll" --out README.txt) > "$work/out" 2> "$work/err"
got=$?
if [ "$got" -ne 2 ] || [ "$(tr -d '\r' < "$work/err")" != "flareview: README.txt: is a file, not a folder" ] ||
    [ "$(cat "$work/README.txt")" != "not a folder" ]; then
    echo "flareview --out README.txt: status $got, stderr:"
    cat "$work/err"
    failed=1
fi

# flareview with a DLL that hangs in its start-up code or in Render, crashes there, or whose
# factory gives no entity: a line naming the DLL and the call, status 1.
for misbehaving in "$hang_load" "$loop_render" "$crash_render" "$null_factory"; do
    name=$(basename "$misbehaving")
    full="$(windows_path "$(dirname "$misbehaving")")\\$name"
    timeout 120 "$wine_run" "$flareview" --dll "$misbehaving" --out "$work/pictures" > "$work/out" 2> "$work/err"
    got=$?
    case "$name" in
        hang-*) said="flareview: $full: its DllMain did not return within 10 s" ;;
        loop-*) said="flareview: $full: its Render did not return within 10 s" ;;
        null-*) said="flareview: $full: the factory returned null" ;;
        *) said="flareview: $full: its Render crashed (exception C0000005 at 0x" ;;
    esac
    if [ "$got" -ne 1 ] || ! tr -d '\r' < "$work/err" | grep -qF "$said"; then
        echo "flareview with $name: status $got, stderr:"
        cat "$work/err"
        printf '  expected: %s\n' "$said"
        failed=1
    fi
    printf 'flareview with %s: %s\n' "$name" "$(tr -d '\r' < "$work/err" | head -n 1)"
done
# Textures beside flareview.exe: one of the artist's, one that holds no picture, two missing.
# Each not drawn is named with the built-in one drawn in its place; the pictures are written.
# --textures names each missing file and stops with status 2.
mkdir "$work/textures" "$work/some-textures"
"$preview" --write-textures "$work/textures" > /dev/null
cp "$flareview" "$dll" "$work/some-textures/"
cp "$work/textures/lensflare0.png" "$work/some-textures/"
echo "not a picture" > "$work/some-textures/lensflare1.png"
shown="$(windows_path "$work/some-textures")"
(cd "$work/some-textures" && "$wine_run" "./$(basename "$flareview")" --out pictures) > "$work/out" 2> "$work/err"
got=$?
printf 'flareview: %s\\lensflare1.png: not a picture that can be read (unknown image type); drawing the built-in ring in its place\nflareview: %s\\lensflare2.png: no such file; drawing the built-in disc in its place\nflareview: %s\\lensflare3.png: no such file; drawing the built-in star burst in its place\n' \
    "$shown" "$shown" "$shown" > "$work/expected"
if [ "$got" -ne 0 ] || ! tr -d '\r' < "$work/err" | cmp -s - "$work/expected" ||
    [ ! -s "$work/some-textures/pictures/sun-high.png" ]; then
    echo "flareview beside some textures: status $got, stderr:"
    cat "$work/err"
    echo "  expected:"
    cat "$work/expected"
    failed=1
fi
echo "beside some textures: $(tr -d '\r' < "$work/err" | head -n 1)"
rm "$work/some-textures/lensflare1.png"
cp "$work/textures/lensflare1.png" "$work/textures/lensflare3.png" "$work/some-textures/"
(cd "$work/some-textures" && "$wine_run" "./$(basename "$flareview")" --textures . --out pictures) > "$work/out" 2> "$work/err"
got=$?
if [ "$got" -ne 2 ] || [ "$(tr -d '\r' < "$work/err")" != "flareview: .\\lensflare2.png: no such file" ]; then
    echo "flareview --textures with three of the four: status $got, stderr:"
    cat "$work/err"
    failed=1
fi
echo "--textures with three of the four: $(tr -d '\r' < "$work/err")"

[ "$failed" -eq 0 ] && echo "every tool loads the file it is given, or the one beside it"
exit "$failed"
