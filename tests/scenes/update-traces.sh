#!/bin/sh
# Writes each scene's trace as the native host simulator makes it. Read the differences before
# committing them: these files are what both builds are held to.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
hostsim=${1:-$here/../../build/native/tools/hostsim/hostsim}
for scene in "$here"/*.scene; do
    "$hostsim" "$scene" > "${scene%.scene}.trace"
done
