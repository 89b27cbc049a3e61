#!/bin/sh
# Writes into a full file system: every tool says which file it could not write and why, ends
# with a status that is not 0, and leaves no partial file; what it did write is whole. The file
# system is a small tmpfs mounted in a mount namespace of the test's own (the test runs itself
# again inside one); where no namespace can be made, only standard output into /dev/full is
# checked. Runs inside with-xvfb.sh, with WINEPREFIX set and no Wine process of that prefix
# running.
# Usage: check-full-disk.sh PREVIEW HOSTSIM HOSTSIM_EXE FLAREVIEW_EXE DLL FLARETEXTURES
#        FLARETEXTURES_EXE RECIPE
set -u
preview=$1 hostsim=$2 hostsim_exe=$3 flareview=$4 dll=$5 flaretextures=$6 flaretextures_exe=$7 recipe=$8
here=$(cd "$(dirname "$0")/../.." && pwd)
wine_run=$here/tools/scripts/wine-run.sh
scene=$here/tools/hostsim/scenes/seventeen-rows.scene
failed=0

# expect_failure WHAT STATUS STDERR_FILE PATTERN: the run failed, saying PATTERN.
expect_failure() {
    if [ "$2" -eq 0 ] || ! grep -q "$4" "$3"; then
        echo "$1: status $2, stderr:"
        cat "$3"
        echo "  expected a line like: $4"
        failed=1
    else
        echo "$1: $(grep "$4" "$3" | head -n 1)"
    fi
}

# Standard output into /dev/full, which needs no file system of its own.
for program in hostsim hostsim_exe; do
    for arguments in "$scene" --check "--random-scene 1"; do
        if [ "$program" = hostsim ]; then
            # shellcheck disable=SC2086
            "$hostsim" $arguments > /dev/full 2> "${TMPDIR:-/tmp}/full-disk-err.$$"
        else
            # shellcheck disable=SC2086
            "$wine_run" "$hostsim_exe" --dll "$dll" $arguments > /dev/full 2> "${TMPDIR:-/tmp}/full-disk-err.$$"
        fi
        expect_failure "$program $arguments > /dev/full" $? "${TMPDIR:-/tmp}/full-disk-err.$$" \
            "cannot write to standard output: No space left on device"
    done
done
rm -f "${TMPDIR:-/tmp}/full-disk-err.$$"

if [ "${FULL_DISK_INSIDE:-}" != yes ]; then
    # No Wine server of this prefix may run outside while one runs inside.
    wineserver -w 2> /dev/null
    for unshare in "unshare --user --map-root-user --mount" "unshare --mount"; do
        if $unshare true 2> /dev/null; then
            FULL_DISK_INSIDE=yes exec $unshare "$0" "$@"
        fi
    done
    echo "no mount namespace here: standard output into /dev/full was checked, the pictures were not"
    exit "$failed"
fi

work=$(mktemp -d)
full=$work/full
mkdir "$full" "$work/wine"
# Wine's server for this prefix starts inside the namespace, where it sees the small file system.
# A namespace that may not mount leaves the pictures unchecked, as a machine without one does.
unmounted() {
    echo "$1 in the mount namespace: standard output into /dev/full was checked, the pictures were not"
    rm -rf "$work"
    exit "$failed"
}
mount -t tmpfs -o size=1m tmpfs "$work/wine" 2> /dev/null || unmounted "cannot mount a tmpfs"
mount -t tmpfs -o size=160k tmpfs "$full" 2> /dev/null || { umount "$work/wine"; unmounted "cannot mount a tmpfs"; }
wine_sockets=/tmp/.wine-$(id -u)
mkdir -p "$wine_sockets"
mount --bind "$work/wine" "$wine_sockets" 2> /dev/null ||
    { umount "$full" "$work/wine"; unmounted "cannot hide the Wine server outside"; }
trap 'wineserver -w 2>/dev/null; umount "$wine_sockets" "$full" "$work/wine"; rm -rf "$work"' EXIT

# left_whole WHAT: no partial file in the full file system, and every picture there is whole.
left_whole() {
    partial=$(find "$full" -name '.tmp*' | head -n 1)
    if [ -n "$partial" ]; then
        echo "$1 left a partial file: $partial"
        failed=1
    fi
    for picture in $(find "$full" -name '*.png' -o -name '*.gif'); do
        case "$picture" in
            *.png) tail -c 8 "$picture" | grep -q IEND || { echo "$1 left a truncated $picture"; failed=1; } ;;
            *.gif) [ "$(tail -c 1 "$picture" | od -An -tx1 | tr -d ' ')" = 3b ] ||
                { echo "$1 left a truncated $picture"; failed=1; } ;;
        esac
    done
    find "$full" -mindepth 1 -delete
}

"$preview" --out "$full/preview" > /dev/null 2> "$work/err"
expect_failure "preview --out" $? "$work/err" "^preview: cannot write $full/preview/[a-z-]*\.\(png\|gif\): the disk is full$"
left_whole "preview --out"

# fill: the file system left with no room at all.
fill() { head -c 2000000 /dev/zero > "$full/filler" 2> /dev/null; }
fill
"$hostsim" "$scene" > "$full/trace" 2> "$work/err"
expect_failure "hostsim SCENE > a full disk" $? "$work/err" "^hostsim: cannot write to standard output: No space left on device$"
find "$full" -mindepth 1 -delete

"$wine_run" "$flareview" --dll "$dll" --out "$full/flareview" > "$work/out" 2> "$work/err"
status=$?
# A Windows program names a file with backslashes, whatever the separators it was given.
shown_full=$(printf '%s' "$full" | sed 's|/|\\\\|g')
expect_failure "flareview.exe --out" $status "$work/err" \
    "^flareview: cannot write $shown_full\\\\flareview\\\\[a-z0-9\\\\-]*\.png: the disk is full"
left_whole "flareview.exe --out"

# The four textures of a recipe, into a folder with no room left.
fill
"$flaretextures" "$recipe" --out "$full" > /dev/null 2> "$work/err"
expect_failure "flaretextures --out" $? "$work/err" "^flaretextures: $full/lensflare0.png: cannot write it: the disk is full$"
left_whole "flaretextures --out"
fill
"$wine_run" "$flaretextures_exe" "$recipe" --out "$full" > /dev/null 2> "$work/err"
expect_failure "flaretextures.exe --out" $? "$work/err" \
    "^flaretextures: $shown_full\\\\lensflare0.png: cannot write it: the disk is full"
left_whole "flaretextures.exe --out"

# S in the window saves into the current folder.
fill
(cd "$full" && "$wine_run" "$flareview" --dll "$dll") > "$work/view" 2>&1 &
viewer=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^flareview' | head -n 1)
if [ -z "$window" ]; then
    echo "no flareview window appeared:"
    cat "$work/view"
    failed=1
else
    xdotool windowfocus "$window"
    sleep 0.5
    xdotool key s
    sleep 1
    xdotool key Escape
fi
wait "$viewer"
rm -f "$full/filler"
expect_failure "flareview's S" 1 "$work/view" "^flareview: cannot write [A-Z]:\\\\.*\\\\flareview-0.png: "
left_whole "flareview's S"

[ "$failed" -eq 0 ] && echo "every write into a full file system is said and leaves nothing behind"
exit "$failed"
