#!/bin/sh
# Marks a DLL's file header as having no relocations, as a link with /FIXED does: the loader
# then loads it only at the address it prefers. (GNU ld links every DLL with relocations.)
# Usage: mark-relocations-stripped.sh DLL
set -eu
dll=$1
# The PE header's place, then its file header's characteristics, 22 bytes on.
pe=$(od -An -tu4 -j60 -N4 "$dll" | tr -d ' ')
at=$((pe + 22))
characteristics=$(od -An -tu2 -j"$at" -N2 "$dll" | tr -d ' ')
marked=$((characteristics | 1))
printf "$(printf '\\%03o\\%03o' $((marked & 255)) $((marked >> 8)))" | dd of="$dll" bs=1 seek="$at" conv=notrunc 2>/dev/null
[ "$(od -An -tu2 -j"$at" -N2 "$dll" | tr -d ' ')" -eq "$marked" ] || { echo "mark-relocations-stripped.sh: $dll: not marked" >&2; exit 1; }
