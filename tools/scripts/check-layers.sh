#!/bin/sh
# Fails when a library of the tools (tools/lib/) includes a file of a program (any other folder
# of tools/): the programs stand on the libraries, never the other way round.
# Usage: check-layers.sh   (from anywhere in the repository)
set -u
cd "$(dirname "$0")/../.." || exit 2
found=$(git ls-files 'tools/lib/*.cpp' 'tools/lib/*.h' | xargs grep -n '#include "tools/' | grep -v '#include "tools/lib/')
if [ -n "$found" ]; then
    echo "check-layers.sh: a library includes a program's file:"
    echo "$found"
    exit 1
fi
echo "check-layers.sh: no library of tools/lib includes a program's file"
