#!/bin/sh
# The example scene that docs/scenes.md shows is, line for line, the committed one.
# Usage: check-example.sh DOCUMENT SCENE
set -u
document=$1 scene=$2
shown=$(awk '/^```$/ { if (inside) exit; inside = 1; next } inside' "$document")
if [ "$shown" != "$(cat "$scene")" ]; then
    echo "the example in $document is not $scene"
    exit 1
fi
echo "the example in $(basename "$document") is $(basename "$scene")"
