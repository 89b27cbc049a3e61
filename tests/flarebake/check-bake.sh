#!/bin/sh
# flarebake against a PE reader of the test's own: each DLL's .flare section holds exactly the
# rows of the table it was built with; baking the built-in DLL with a table gives the DLL built
# with it, byte for byte, and baking the built-in table back gives the built-in DLL; a checksum
# is made right; and every bad input is refused with its one line, leaving no output file.
# Usage: check-bake.sh FLAREBAKE DLL CUSTOM_DLL CUSTOM_TABLE BUILT_IN_TABLE CHECKSUMMED_DLL
set -u
bake=$1 dll=$2 custom=$3 custom_table=$4 built_in_table=$5 checksummed=$6
pe=$(dirname "$0")/pe_file.py
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "$*"; failed=1; }

[ "$("$pe" section "$dll" .flare)" = "$("$pe" table "$built_in_table")" ] ||
    fail "$dll: its .flare section is not the rows of $built_in_table"
[ "$("$pe" section "$custom" .flare)" = "$("$pe" table "$custom_table")" ] ||
    fail "$custom: its .flare section is not the rows of $custom_table"

"$bake" "$custom_table" --dll "$dll" --out "$work/baked.dll" > /dev/null || fail "cannot bake $custom_table"
cmp -s "$work/baked.dll" "$custom" || fail "baked with $custom_table, $dll is not the DLL built with it"
"$bake" "$built_in_table" --dll "$work/baked.dll" --out "$work/back.dll" > /dev/null || fail "cannot bake back"
cmp -s "$work/back.dll" "$dll" || fail "baked back with $built_in_table, the DLL is not the built-in one"

# The test's checksum is the linker's; a DLL that has one gets it made right.
set -- $("$pe" checksum "$checksummed")
[ "$1" = "$2" ] && [ "$1" != 00000000 ] || fail "the test's checksum of $checksummed is $2, the linker's $1"
"$pe" set-checksum "$dll" "$work/checksummed.dll"
"$bake" "$custom_table" --dll "$work/checksummed.dll" --out "$work/checksummed-baked.dll" > /dev/null
set -- $("$pe" checksum "$work/checksummed-baked.dll")
[ "$1" = "$2" ] && [ "$1" != "$("$pe" checksum "$work/checksummed.dll" | cut -d' ' -f1)" ] ||
    fail "the baked DLL's checksum is $1, not $2"

# A file over 64 KiB has a checksum whose high word is not 0: the new one owes nothing to it.
cp "$dll" "$work/padded.dll"
head -c 60000 /dev/zero | tr '\0' '\125' >> "$work/padded.dll"
"$pe" set-checksum "$work/padded.dll" "$work/padded-checksummed.dll"
"$bake" "$custom_table" --dll "$work/padded-checksummed.dll" --out "$work/padded-baked.dll" > /dev/null
set -- $("$pe" checksum "$work/padded-baked.dll")
[ "$1" = "$2" ] && [ "${1%????}" != 0000 ] || fail "the baked checksum of a DLL over 64 KiB is $1, not $2"

# refused CASE STATUS STDERR ARGUMENTS...: that status, exactly that line, and no output or
# temporary file written.
refused() {
    name=$1 status=$2 message=$3
    shift 3
    "$bake" "$@" > "$work/stdout" 2> "$work/stderr"
    got=$?
    if [ "$got" -ne "$status" ] || [ "$(cat "$work/stderr")" != "$message" ] || [ -e "$work/out.dll" ] ||
        [ -n "$(find "$work" -name '.tmp*')" ]; then
        echo "$name: status $got, stderr:"
        cat "$work/stderr"
        echo "  expected: $message"
        ls "$work"
        failed=1
    fi
}
printf '2 1.5 0.35 60 40\n' > "$work/faulty.txt"
refused "a table with faults" 1 "flarebake: $work/faulty.txt:1: 5 columns where a row has 6: texture axis-position relative-size red green blue
flarebake: $work/faulty.txt:1: 1 row, but the table has exactly 17 rows" "$work/faulty.txt" --dll "$dll" --out "$work/out.dll"
refused "no table" 2 "flarebake: $work/none.txt: no such file" "$work/none.txt" --dll "$dll" --out "$work/out.dll"
echo "not a DLL" > "$work/text.dll"
refused "not a DLL" 1 "flarebake: $work/text.dll: is not a Windows DLL: it has no PE header" \
    "$custom_table" --dll "$work/text.dll" --out "$work/out.dll"
"$pe" set-machine "$dll" "$work/wide.dll" 0x8664
refused "a 64-bit DLL" 1 \
    "flarebake: $work/wide.dll: is a 64-bit DLL; the host and these programs are 32-bit and load only 32-bit DLLs" \
    "$custom_table" --dll "$work/wide.dll" --out "$work/out.dll"
refused "a DLL of another kind" 1 \
    "flarebake: $checksummed: it has no .flare section, so its table cannot be replaced" \
    "$custom_table" --dll "$checksummed" --out "$work/out.dll"
sed 's/?CreateEntity@@/?CreateEntitX@@/' "$dll" > "$work/no-factory.dll"
refused "a DLL without the factory" 1 \
    "flarebake: $work/no-factory.dll: is not a lens flare DLL: it does not export the factory ?CreateEntity@@YAPAVEntity@@PAD@Z" \
    "$custom_table" --dll "$work/no-factory.dll" --out "$work/out.dll"
"$pe" set-section-size "$dll" "$work/short.dll" .flare 448
refused "a section of another size" 1 \
    "flarebake: $work/short.dll: its .flare section holds 448 bytes, not the 476 of an element table, so its table cannot be replaced" \
    "$custom_table" --dll "$work/short.dll" --out "$work/out.dll"
sed 's/\.flare/.other/' "$dll" > "$work/unnamed.dll"
refused "a DLL without the section" 1 \
    "flarebake: $work/unnamed.dll: it has no .flare section, so its table cannot be replaced" \
    "$custom_table" --dll "$work/unnamed.dll" --out "$work/out.dll"
refused "an output in no folder" 2 "flarebake: $work/no/out.dll: cannot write it: no such folder" \
    "$custom_table" --dll "$dll" --out "$work/no/out.dll"
cp "$dll" "$work/input.dll"
refused "the input as the output" 2 "flarebake: $work/input.dll: is the input DLL, which is never written over" \
    "$custom_table" --dll "$work/input.dll" --out "$work/input.dll"
cmp -s "$work/input.dll" "$dll" || fail "the input was written over"
echo "kept" > "$work/existing.dll"
refused "an existing output" 2 "flarebake: $work/existing.dll: exists; --force writes over it" \
    "$custom_table" --dll "$dll" --out "$work/existing.dll"
[ "$(cat "$work/existing.dll")" = kept ] || fail "an existing output was written over without --force"
"$bake" "$custom_table" --dll "$dll" --out "$work/existing.dll" --force > /dev/null &&
    cmp -s "$work/existing.dll" "$custom" || fail "--force did not write the baked DLL"

# Sections and rows that are no table to replace: each named, nothing written.
# malformed NAME MESSAGE PE_FILE_ARGUMENTS...
malformed() {
    name=$1 message=$2
    shift 2
    "$pe" "$@"
    refused "$name" 1 "flarebake: $work/malformed.dll: $message, so its table cannot be replaced" \
        "$custom_table" --dll "$work/malformed.dll" \
        --out "$work/out.dll"
}
malformed "a section at offset 0" "its .flare section lies over the file's headers" \
    set-section-raw "$dll" "$work/malformed.dll" .flare 0 512
malformed "a section over the code" "its .flare section overlaps the section .text" \
    set-section-raw "$dll" "$work/malformed.dll" .flare text 512
malformed "a section of no bytes in the file" \
    "its .flare section holds 0 bytes in the file, not the 476 of an element table" \
    set-section-raw "$dll" "$work/malformed.dll" .flare text 0
"$pe" set-section-raw "$dll" "$work/long-flare.dll" .flare same 1024
# What must lie apart from the other sections is the rows, not all the section holds in the file.
"$bake" "$custom_table" --dll "$work/long-flare.dll" --out "$work/long-flare-baked.dll" > "$work/said" 2>&1 &&
    [ "$("$pe" section "$work/long-flare-baked.dll" .flare)" = "$("$pe" table "$custom_table")" ] ||
    fail "a .flare section running past its rows over the next section in the file: $(cat "$work/said")"
for row in "4 0 4 texture 4 is not 0 to 3" "1 0 -1 texture -1 is not 0 to 3" \
    "17 1 nan its axis position is not a finite number" \
    "2 2 inf its relative size is not a finite number of 0 or more" \
    "3 2 -0.5 its relative size is not a finite number of 0 or more" \
    "5 3 nan a colour channel is not 0 to 255" "6 5 -1 a colour channel is not 0 to 255"; do
    set -- $row
    number=$1 column=$2 value=$3
    shift 3
    malformed "row $number field $column $value" "its .flare section's row $number: $*" \
        set-row "$dll" "$work/malformed.dll" "$number" "$column" "$value"
done
# The factory's name in the file, but not in its export table.
sed 's/?CreateEntity@@/?CreateEntitX@@/' "$dll" > "$work/no-export.dll"
printf '?CreateEntity@@YAPAVEntity@@PAD@Z\000' >> "$work/no-export.dll"
refused "the factory's name outside the export table" 1 \
    "flarebake: $work/no-export.dll: is not a lens flare DLL: it does not export the factory ?CreateEntity@@YAPAVEntity@@PAD@Z" \
    "$custom_table" --dll "$work/no-export.dll" --out "$work/out.dll"

mkdir "$work/folder"
refused "a folder as the output" 2 "flarebake: $work/folder: is a folder" \
    "$custom_table" --dll "$dll" --out "$work/folder" --force
[ -d "$work/folder" ] || fail "--force removed the folder named as the output"
refused "a DLL for the table" 2 \
    "flarebake: $work/input.dll is a DLL; flarebake takes an element table, such as lensflare-elements.txt (see --help)" \
    "$work/input.dll"
refused "--out without its value" 2 \
    "flarebake: --out takes OUT: the DLL to write (default: TABLE's name with .dll, beside it, never written over); never IN itself (see --help)" \
    "$custom_table" --dll "$dll" --out
# The names Windows keeps for its devices, which no file can have there, on every system.
for device in CON NUL.dll aux.dll; do
    upper=$(printf '%s' "${device%.dll}" | tr '[:lower:]' '[:upper:]')
    refused "a device's name, $device, as the output" 2 \
        "flarebake: $work/$device: Windows reserves the name $upper for a device, so no file can have it; give another name" \
        "$custom_table" --dll "$dll" --out "$work/$device" --force
    [ -e "$work/$device" ] && fail "a device's name, $device, as the output: $work/$device was written"
done
refused "a stray word" 2 "flarebake: unexpected argument extra (see --help)" \
    "$custom_table" --dll "$dll" --out "$work/out.dll" extra

# The options in any order.
for order in "TABLE --dll IN --out OUT" "--out OUT TABLE --dll IN" "--dll IN --out OUT --force TABLE"; do
    rm -f "$work/ordered.dll"
    # shellcheck disable=SC2046
    "$bake" $(echo "$order" | sed "s|TABLE|$custom_table|; s|IN|$dll|; s|OUT|$work/ordered.dll|") > /dev/null &&
        cmp -s "$work/ordered.dll" "$custom" || fail "flarebake $order did not bake the table"
done

# A table alone, as a drop gives it, is baked beside it under its own name, never over a file,
# from the lensflare.dll beside the program.
mkdir "$work/kit"
cp "$bake" "$work/kit/flarebake"
cp "$dll" "$work/kit/lensflare.dll"
cp "$custom_table" "$work/my flare.txt"
"$work/kit/flarebake" "$work/my flare.txt" > "$work/stdout" 2>&1 && cmp -s "$work/my flare.dll" "$custom" &&
    grep -qF "flarebake: wrote $work/my flare.dll:" "$work/stdout" || fail "a table alone: $(cat "$work/stdout")"
echo kept > "$work/my flare.dll"
"$work/kit/flarebake" "$work/my flare.txt" > /dev/null 2> "$work/stderr"
[ $? -eq 2 ] && [ "$(cat "$work/my flare.dll")" = kept ] ||
    fail "a table alone wrote over the DLL of its name: $(cat "$work/stderr")"
"$work/kit/flarebake" "$work/my flare.txt" --force > /dev/null && cmp -s "$work/my flare.dll" "$custom" ||
    fail "a table alone with --force did not write over the DLL of its name"

# No name of its own for the temporary file: files that look like one stay as they are.
cp "$dll" "$work/x.dll.part"
cp "$custom_table" "$work/o.dll.part"
"$bake" "$work/o.dll.part" --dll "$work/x.dll.part" --out "$work/x.dll" > /dev/null &&
    cmp -s "$work/x.dll.part" "$dll" && cmp -s "$work/o.dll.part" "$custom_table" ||
    fail "baking next to files named OUT.part changed them"

# The temporary file's first names taken: another is tried, and the files of those names stay
# as they are. The shell that makes them becomes flarebake, under the same process number.
mkdir "$work/taken"
sh -c 'for i in 0 1 2; do echo mine > "$1/.tmp$i-$(($$ % 100000))"; done; exec "$2" "$3" --dll "$4" --out "$1/out.dll"' \
    taken "$work/taken" "$bake" "$custom_table" "$dll" > /dev/null 2> "$work/stderr" &&
    cmp -s "$work/taken/out.dll" "$custom" && [ "$(cat "$work/taken"/.tmp0-* "$work/taken"/.tmp2-*)" = "mine
mine" ] || fail "baking beside taken temporary names: $(cat "$work/stderr")"

# The input under another name is still the input: a hard link to it, and a spelling through
# another folder.
cp "$dll" "$work/input.dll"
ln "$work/input.dll" "$work/linked.dll"
mkdir "$work/elsewhere"
for out in "$work/linked.dll" "$work/elsewhere/../input.dll"; do
    "$bake" "$custom_table" --dll "$work/input.dll" --out "$out" --force > /dev/null 2> "$work/stderr"
    [ $? -eq 2 ] && cmp -s "$work/input.dll" "$dll" && grep -q "is the input DLL, which is never written over" "$work/stderr" ||
        fail "baking into $out, the input under another name: $(cat "$work/stderr")"
done

for word in -h /? --help; do
    "$bake" "$word" > "$work/stdout" 2>&1 && grep -q '^usage: flarebake TABLE' "$work/stdout" ||
        fail "flarebake $word: $(head -n 2 "$work/stdout")"
done

[ "$failed" -eq 0 ] && echo "baking is building, checksums are right, and every bad input is refused"
exit "$failed"
