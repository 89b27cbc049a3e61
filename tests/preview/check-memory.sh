#!/bin/sh
# The preview writes each frame as it is drawn: 40 frames of 2048 by 2048 pixels, 500 MB if it
# kept them, run within 400 MB of address space.
# Usage: check-memory.sh PREVIEW
set -u
preview=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
limit_kib=400000
(ulimit -v "$limit_kib" && "$preview" --size 2048x2048 --frames 40 --out "$work") > "$work/log" 2>&1
status=$?
if [ "$status" -ne 0 ]; then
    echo "the preview of 40 frames at 2048x2048 did not finish within $limit_kib KiB (status $status):"
    tail -n 5 "$work/log"
    exit 1
fi
echo "40 frames at 2048x2048 within $limit_kib KiB of address space"
