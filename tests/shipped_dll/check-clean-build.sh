#!/bin/sh
# Configures and builds a DLL preset in an empty folder, as a fresh checkout or the Visual
# Studio build does, and checks that the DLL it makes exports the factory, imports from the
# system only, and is byte for byte the preset's own DLL, built in another folder: the image
# holds no build time or path. The folder's name has a space in it, as Windows folders often do;
# the environment's compiler settings, meant for the target, are the caller's to give.
# Usage: check-clean-build.sh SOURCE_DIR LLVM_READOBJ PRESET REFERENCE_DLL
set -u
source=$1 readobj=$2 preset=$3 reference=$4
top=$(mktemp -d)
work="$top/a build folder"
trap 'rm -rf "$top"' EXIT
cd "$source" || exit 1
if ! cmake --preset "$preset" -B "$work" > "$top/log" 2>&1 ||
    ! cmake --build "$work" --target lensflare >> "$top/log" 2>&1; then
    tail -n 30 "$top/log"
    echo "the $preset preset does not build from an empty folder"
    exit 1
fi
exports=$("$readobj" --coff-exports "$work/dist/lensflare.dll" | sed -n 's/^ *Name: //p')
imports=$("$readobj" --coff-imports "$work/dist/lensflare.dll" | sed -n 's/^  Name: //p' | sort | tr '\n' ' ')
if [ "$exports" != '?CreateEntity@@YAPAVEntity@@PAD@Z' ] || [ "$imports" != "kernel32.dll user32.dll " ]; then
    echo "the DLL from an empty folder exports: $exports; imports from: $imports"
    exit 1
fi
if ! cmp "$work/dist/lensflare.dll" "$reference"; then
    echo "the DLL built in $work differs from $reference: the build is not reproducible"
    exit 1
fi
echo "the $preset preset builds from an empty folder the same bytes as $reference: one export, imports from kernel32 and user32"
