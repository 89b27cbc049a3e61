#!/bin/sh
# Instructions per frame of the module against the floor program, counted by callgrind in the
# measured loop only, then nanoseconds per frame by Google Benchmark.
# Usage: run-bench.sh BUILD_DIR [FRAMES]
set -eu
build=$1
frames=${2:-2000}
cost="$build/tools/bench/frame_cost"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Instructions counted inside one function and what it calls.
instructions() {
    valgrind --tool=callgrind --callgrind-out-file="$work/out" --toggle-collect="$1" \
        "$cost" "$2" "$3" "$frames" > "$work/stdout" 2> /dev/null
    awk '/^summary:/ {print $2}' "$work/out"
}

allocations() { sed -n 's/.*, \([0-9]*\) heap allocations/\1/p' "$work/stdout"; }

printf '%-9s %14s %14s %7s %22s\n' frame "module Ir/frame" "floor Ir/frame" ratio "heap allocations/frame"
allocating=""
for kind in drawn hidden disabled; do
    module=$(instructions '*RunFrames*' module "$kind")
    module_allocations=$(allocations)
    [ "$module_allocations" -eq 0 ] || allocating="$allocating $kind"
    floor=$(instructions '*RunFrames*' floor "$kind")
    awk -v k="$kind" -v m="$module" -v f="$floor" -v n="$frames" -v a="$module_allocations" 'BEGIN {
        mf = m / n; ff = f / n;
        ratio = ff > 0 ? sprintf("%.2f", mf / ff) : "-";
        printf "%-9s %14.1f %14.1f %7s %22.3f\n", k, mf, ff, ratio, a / n
    }'
done

if [ -n "$allocating" ]; then
    echo "frames that allocate from the heap:$allocating"
    exit 1
fi

if [ -x "$build/tools/bench/frame_time" ]; then
    echo
    "$build/tools/bench/frame_time" --benchmark_min_time=0.2
fi
