#!/bin/sh
# A build of the module for x86 without SSE2 stops at once, naming the flag that is missing,
# rather than fall back to C runtime calls the freestanding DLL cannot link.
# Usage: check-no-sse2.sh SOURCE_DIR COMPILER [FLAGS...]
set -u
source=$1
shift
# "--" ends the options: clang-cl would read a path beginning /w as one.
output=$("$@" -I"$source" -fsyntax-only -- "$source/platform/maths.cpp" 2>&1)
status=$?
if [ "$status" -eq 0 ] || ! printf '%s\n' "$output" | grep -q 'the module needs SSE2 on x86: build it with /arch:SSE2'; then
    echo "the module built without SSE2 did not stop naming /arch:SSE2 (status $status):"
    printf '%s\n' "$output" | head -n 5
    exit 1
fi
echo "without SSE2 the build stops: $(printf '%s\n' "$output" | grep -o 'the module needs SSE2.*' | head -n 1)"
