#!/bin/sh
# Fails when an include runs against the layers: the module (entity/, host/, flare/,
# platform/) includes nothing of tools/ or tests/; a library of tools/lib/ includes only
# libraries below it, in the order cmake/ToolLibraries.cmake adds them, and never a program's
# file.
# Usage: check-layers.sh   (from anywhere in the repository)
set -u
cd "$(dirname "$0")/../.." || exit 2
order=$(sed -n '/^set(LENSFLARE_TOOL_LIBRARIES/,/)/p' cmake/ToolLibraries.cmake |
    sed 's/set(LENSFLARE_TOOL_LIBRARIES//; s/)//' | tr -s ' \n' ' ')
if [ -z "$order" ]; then
    echo "check-layers.sh: cmake/ToolLibraries.cmake: no LENSFLARE_TOOL_LIBRARIES list to read the layers from"
    exit 2
fi
found=$(
    git ls-files 'entity/*' 'host/*' 'flare/*' 'platform/*' | xargs grep -Hn '#include "\(tools\|tests\)/'
    git ls-files 'tools/lib/*.cpp' 'tools/lib/*.h' | xargs grep -Hn '#include "tools/' |
        awk -v order="$order" '
            BEGIN { n = split(order, names, " "); for (i = 1; i <= n; i++) layer[names[i]] = i }
            {
                split($0, path, "/"); own = path[3]
                match($0, /#include "tools\/[^"]*"/); included = substr($0, RSTART + 16, RLENGTH - 17)
                split(included, parts, "/")
                if (parts[1] != "lib") { print $0 "   (a program'"'"'s file)"; next }
                if (!(own in layer) || !(parts[2] in layer)) { print $0 "   (a library not in the layers)"; next }
                if (layer[parts[2]] > layer[own]) print $0 "   (" parts[2] " stands above " own ")"
            }'
)
if [ -n "$found" ]; then
    echo "check-layers.sh: an include runs against the layers:"
    echo "$found"
    exit 1
fi
echo "check-layers.sh: every include stands on a layer below its own"
