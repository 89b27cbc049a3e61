#!/bin/sh
# Packs the kit a plug-in author unzips on Windows: the DLL, the four flare textures as PNG
# files, flareview.exe and hostsim.exe beside it, README.txt and CHANGELOG.txt, in one folder
# lensflare-VERSION/ inside ZIP.
# Usage: make-kit.sh ZIP VERSION DLL HOSTSIM_EXE FLAREVIEW_EXE PREVIEW
set -eu
zip=$1 version=$2 dll=$3 hostsim=$4 flareview=$5 preview=$6
here=$(cd "$(dirname "$0")/.." && pwd)
for file in "$dll" "$hostsim" "$flareview" "$preview"; do
    [ -f "$file" ] || { echo "make-kit.sh: $file is not built" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
kit=$work/lensflare-$version
mkdir -p "$kit"
cp "$dll" "$kit/lensflare.dll"
cp "$hostsim" "$kit/hostsim.exe"
cp "$flareview" "$kit/flareview.exe"
"$preview" --write-textures "$kit" > /dev/null
sed "s/@VERSION@/$version/" "$here/docs/dropping-it-in.txt" > "$kit/README.txt"
cp "$here/CHANGELOG.md" "$kit/CHANGELOG.txt"
zip_path=$(cd "$(dirname "$zip")" && pwd)/$(basename "$zip")
rm -f "$zip_path"
(cd "$work" && cmake -E tar cf "$zip_path" --format=zip "lensflare-$version")
echo "$zip"
