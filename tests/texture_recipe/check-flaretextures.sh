#!/bin/sh
# flaretextures: the shipped recipe gives the shipped PNG files byte for byte, a dropped recipe
# fills a folder named after it, a recipe with a fault or a folder already holding the files
# writes nothing, and each mistake is one line with its status.
# Usage: check-flaretextures.sh FLARETEXTURES RECIPE SHIPPED_PNG_FOLDER
set -u
program=$1 recipe=$2 shipped=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() {
    echo "FAIL $1"
    failed=1
}
. "$(dirname "$0")/../expect_status.sh"
same_as_shipped() {
    for i in 0 1 2 3; do
        cmp -s "$1/lensflare$i.png" "$shipped/lensflare$i.png" || return 1
    done
}

expect 0 "" "the shipped recipe" "$program" "$recipe" --out "$work/out-dir"
same_as_shipped "$work/out-dir" || fail "the shipped recipe's PNG files differ from the shipped ones"
grep -q "^flaretextures: wrote .*out-dir/lensflare0.png to lensflare3.png from " "$work/out" ||
    fail "the report of what was written: $(cat "$work/out")"

printf 'kept\n' > "$work/out-dir/lensflare2.png"
expect 2 "^flaretextures: .*lensflare0.png: exists; give --out another folder, or --force" \
    "files of the same names are not written over" "$program" "$recipe" --out "$work/out-dir"
[ "$(cat "$work/out-dir/lensflare2.png")" = kept ] || fail "a refused run wrote over a file"
expect 0 "" "--force writes over them" "$program" "$recipe" --out "$work/out-dir" --force
same_as_shipped "$work/out-dir" || fail "--force did not write the textures"

cp "$recipe" "$work/José's textures.txt"
expect 0 "" "a dropped recipe fills the folder named after it" "$program" "$work/José's textures.txt"
same_as_shipped "$work/José's textures" || fail "the folder beside the recipe does not hold its textures"

sed 's/^1 ring .*/1 ring width=0/' "$recipe" > "$work/bad.txt"
expect 1 "^flaretextures: .*bad.txt:[0-9]*: width=0: outside its range, 0.01 to 0.5$" \
    "a recipe with a fault, by file and line" "$program" "$work/bad.txt"
[ -e "$work/bad" ] && fail "a recipe with a fault made a folder"
expect 2 "^flaretextures: .*missing.txt: no such file$" "a recipe that is not there" "$program" "$work/missing.txt"
expect 2 "^flaretextures: .*bad.txt: is a file, not a folder$" "--out naming a file" \
    "$program" "$recipe" --out "$work/bad.txt"
expect 2 "no texture recipe given" "no recipe" "$program"
exit $failed
