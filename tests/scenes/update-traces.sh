#!/bin/sh
# Writes each scene's trace as the native host simulator makes it, and says for each scene
# whether its trace changed and by how many lines. Read the differences (git diff) before
# committing them: these files are what every build is held to, and the kit's hostsim.exe
# carries the scenes and traces compiled in.
# Usage: update-traces.sh [NATIVE_HOSTSIM]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
scenes=$here/../../tools/hostsim/scenes
hostsim=${1:-$here/../../build/native/tools/hostsim/hostsim}
[ -x "$hostsim" ] || { echo "update-traces.sh: $hostsim is not built (make native)" >&2; exit 2; }
changed=0
for scene in "$scenes"/*.scene "$scenes"/long/*.scene; do
    name=$(basename "$scene" .scene)
    trace=${scene%.scene}.trace
    new=$(mktemp)
    "$hostsim" "$scene" > "$new" || { rm -f "$new"; echo "update-traces.sh: $name: the simulator failed" >&2; exit 1; }
    if [ -f "$trace" ] && cmp -s "$new" "$trace"; then
        echo "unchanged  $name"
        rm -f "$new"
        continue
    fi
    if [ -f "$trace" ]; then
        counts=$(diff "$trace" "$new" | awk '/^</ { gone++ } /^>/ { added++ } END { printf "%d lines gone, %d new", gone, added }')
        echo "CHANGED    $name: $counts, of $(wc -l < "$new") now"
    else
        echo "NEW        $name: $(wc -l < "$new") lines"
    fi
    cat "$new" > "$trace"
    rm -f "$new"
    changed=$((changed + 1))
done
echo "$changed traces written"
