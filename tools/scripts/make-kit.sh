#!/bin/sh
# Packs the kit a plug-in author unzips on Windows: the DLL, the four flare textures as PNG
# files, flareview.exe, hostsim.exe, flarebake.exe and flaretextures.exe beside it, the
# built-in element table and texture recipe as starter files, the designer page, README.txt, the authors' CHANGELOG.txt and LICENSE.txt, in
# one folder lensflare-VERSION/ inside ZIP. The texts a Windows user opens have Windows line ends.
# Usage: make-kit.sh ZIP VERSION DLL HOSTSIM_EXE FLAREVIEW_EXE FLAREBAKE_EXE FLARETEXTURES_EXE PREVIEW
#        DESIGNER_PAGE
set -eu
zip=$1 version=$2 dll=$3 hostsim=$4 flareview=$5 flarebake=$6 flaretextures=$7 preview=$8 designer=$9
here=$(cd "$(dirname "$0")/../.." && pwd)
for file in "$dll" "$hostsim" "$flareview" "$flarebake" "$flaretextures" "$preview" "$designer"; do
    [ -f "$file" ] || { echo "make-kit.sh: $file is not built" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
kit=$work/lensflare-$version
mkdir -p "$kit"
cp "$dll" "$kit/lensflare.dll"
cp "$designer" "$kit/lensflare-designer.html"
# The programs without their debug sections and symbols; the build keeps them whole.
i686-w64-mingw32-strip --strip-all -o "$kit/hostsim.exe" "$hostsim"
i686-w64-mingw32-strip --strip-all -o "$kit/flareview.exe" "$flareview"
i686-w64-mingw32-strip --strip-all -o "$kit/flarebake.exe" "$flarebake"
i686-w64-mingw32-strip --strip-all -o "$kit/flaretextures.exe" "$flaretextures"
sed 's/$/\r/' "$here/flare/flare_elements.txt" > "$kit/lensflare-elements.txt"
sed 's/$/\r/' "$here/tools/lib/texture_recipe/flare_textures.txt" > "$kit/flare_textures.txt"
"$preview" --write-textures "$kit" > /dev/null
# README.txt with the exit statuses' table that every program's help ends with.
awk -v version="$version" -v statuses="$here/docs/kit/exit-statuses.txt" '
    /^@EXIT_STATUSES@$/ { while ((getline line < statuses) > 0) print line; next }
    { gsub(/@VERSION@/, version); print }' "$here/docs/kit/dropping-it-in.txt" | sed 's/$/\r/' > "$kit/README.txt"
sed 's/$/\r/' "$here/docs/kit/changes.txt" > "$kit/CHANGELOG.txt"
sed 's/$/\r/' "$here/LICENSE" > "$kit/LICENSE.txt"
zip_path=$(cd "$(dirname "$zip")" && pwd)/$(basename "$zip")
rm -f "$zip_path"
(cd "$work" && cmake -E tar cf "$zip_path" --format=zip "lensflare-$version")
echo "$zip"
