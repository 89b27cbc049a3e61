#!/bin/sh
# Checks the shipping DLL as a file: an i386 DLL with one export under the factory's decorated
# name, importing exactly the system functions listed here, with dynamic base and NX, and no
# section both writable and executable; its element table in a read-only .flare section of
# 476 bytes; and no x87 arithmetic, whose results would follow the
# host thread's precision control; and a version resource carrying the project's version.
# Its properties name the licence's copyright, the first line of LICENSE.
# Usage: check-dll-file.sh LLVM_READOBJ LLVM_OBJDUMP DLL MAJOR MINOR PATCH LICENSE
set -u
readobj=$1 objdump=$2 dll=$3 major=$4 minor=$5 patch=$6 licence=$7
failures=0
fail() { echo "FAIL: $1"; failures=$((failures + 1)); }

headers=$("$readobj" --file-headers "$dll") || { echo "cannot read $dll"; exit 1; }
for flag in IMAGE_FILE_MACHINE_I386 IMAGE_FILE_DLL IMAGE_FILE_32BIT_MACHINE \
            IMAGE_DLL_CHARACTERISTICS_DYNAMIC_BASE IMAGE_DLL_CHARACTERISTICS_NX_COMPAT; do
    printf '%s\n' "$headers" | grep -q "$flag" || fail "missing $flag"
done

exports=$("$readobj" --coff-exports "$dll" | sed -n 's/^ *Name: //p')
[ "$exports" = '?CreateEntity@@YAPAVEntity@@PAD@Z' ] || fail "exports are: $exports"

imports=$("$readobj" --coff-imports "$dll" |
    awk '/^  Name: /{dll=$2} /Symbol: /{print dll, $2}' | sort)
expected=$(sort <<'LIST'
kernel32.dll GetProcessHeap
kernel32.dll HeapAlloc
kernel32.dll HeapFree
user32.dll wsprintfA
LIST
)
[ "$imports" = "$expected" ] || fail "imports are:
$imports"

wx=$("$readobj" --sections "$dll" | awk '
    /Name: /{name=$2; w=0; x=0}
    /IMAGE_SCN_MEM_WRITE/{w=1}
    /IMAGE_SCN_MEM_EXECUTE/{x=1}
    /^  }/{if (w && x) print name}')
[ -z "$wx" ] || fail "writable and executable sections: $wx"

# The element table in a read-only section of its own, exactly its 17 rows of 28 bytes.
flare=$("$readobj" --sections "$dll" | awk '
    /Name: /{name=$2; w=0}
    /VirtualSize: /{size=$2}
    /IMAGE_SCN_MEM_WRITE/{w=1}
    /^  }/{if (name == ".flare") print size, (w ? "writable" : "read-only")}')
[ "$flare" = "0x1DC read-only" ] || fail "the .flare section is: ${flare:-missing}"

x87=$("$objdump" -d "$dll" | grep -E '\sf(add|sub|subr|mul|div|divr|sqrt|cos|sin|sincos|ptan|patan|prem|prem1|rndint|scale|ild|ist|istp|isttp|ldcw|ld1|ldpi|ldl2e|ldlg2|ldln2)[a-z]*\s')
[ -z "$x87" ] || fail "x87 arithmetic:
$x87"

# The fixed part of the version resource follows its signature 0xFEEF04BD; the dump shows
# little-endian words. File and product version are each two words: major.minor, patch.0.
resources=$("$readobj" --coff-resources "$dll")
printf '%s\n' "$resources" | grep -q 'Type: VERSIONINFO' || fail "no version resource"
hex=$(printf '%s\n' "$resources" | sed -n 's/^ *[0-9A-F]\{4\}: \(\([0-9A-F]\{8\} *\)*\).*/\1/p' | tr -d ' \n')
fixed=${hex#*BD04EFFE}
le() { printf '%02X%02X%02X%02X' $(($1 & 255)) $(($1 >> 8)) $(($2 & 255)) $(($2 >> 8)); }
version="$(le "$minor" "$major")$(le 0 "$patch")"
[ "$(printf '%s' "$fixed" | cut -c9-24)" = "$version" ] || fail "file version is not $major.$minor.$patch"
[ "$(printf '%s' "$fixed" | cut -c25-40)" = "$version" ] || fail "product version is not $major.$minor.$patch"

if [ "$failures" -ne 0 ]; then
    exit 1
fi
# The version resource's strings are UTF-16: the copyright as LegalCopyright's value.
copyright=$(head -n 1 "$licence")
python3 -c '
import sys
data = open(sys.argv[1], "rb").read()
wanted = "LegalCopyright".encode("utf-16-le")
at = data.find(wanted)
value = data[at:at + 400].decode("utf-16-le", "replace").split("\0")
sys.exit(0 if at >= 0 and sys.argv[2] in value else 1)' "$dll" "$copyright" || fail "its properties do not hold \"$copyright\""

echo "$dll: i386 DLL, one export, $(printf '%s\n' "$imports" | wc -l) system imports, dynamic base, NX, no W+X section, a read-only .flare section of 476 bytes, no x87 arithmetic, version $major.$minor.$patch"
