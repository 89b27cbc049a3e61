#!/bin/sh
# Configures and builds the win32-cl preset, the steps of the Visual Studio build, in an empty
# folder, and checks that the DLL it makes exports the factory and imports from the system only.
# Usage: check-clean-build.sh SOURCE_DIR LLVM_READOBJ
set -u
source=$1 readobj=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$source" || exit 1
if ! cmake --preset win32-cl -B "$work" > "$work.log" 2>&1 || ! cmake --build "$work" --target lensflare >> "$work.log" 2>&1; then
    tail -n 30 "$work.log"
    rm -f "$work.log"
    echo "the win32-cl preset does not build from an empty folder"
    exit 1
fi
rm -f "$work.log"
exports=$("$readobj" --coff-exports "$work/lensflare.dll" | sed -n 's/^ *Name: //p')
imports=$("$readobj" --coff-imports "$work/lensflare.dll" | sed -n 's/^  Name: //p' | sort | tr '\n' ' ')
if [ "$exports" != '?CreateEntity@@YAPAVEntity@@PAD@Z' ] || [ "$imports" != "kernel32.dll user32.dll " ]; then
    echo "the DLL from an empty folder exports: $exports; imports from: $imports"
    exit 1
fi
echo "the win32-cl preset builds from an empty folder: one export, imports from kernel32 and user32"
