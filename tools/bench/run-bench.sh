#!/bin/sh
# Nanoseconds per frame of the module and of the floor program by Google Benchmark, then
# instructions per frame of both, counted by callgrind in the measured loop only, and the
# module's reads (stmxcsr) and writes (ldmxcsr) of the MXCSR per frame, counted per
# instruction the same way, for the build of one compiler; then the wall-time ratio of module
# to floor measured in one process. With RATIO_BAR "-" the drawn frame's instruction ratio is
# shown but not held to a bar; READ_BARS "D,H" holds a drawn frame to at most D reads of the
# MXCSR and a hidden one to H, "-" to none. Reads are counted apart because each costs far more
# than one instruction: it waits for the SSE arithmetic before it.
# Usage: run-bench.sh BUILD_DIR COMPILER RATIO_BAR READ_BARS [FRAMES]
set -eu
build=$1
compiler=$2
drawn_ratio_bar=$3
read_bars=$4
frames=${5:-2000}
here=$(cd "$(dirname "$0")" && pwd)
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

# Executions per frame of stmxcsr and ldmxcsr in the module's frames of one kind: "READS WRITES".
mxcsr_switches() {
    valgrind --tool=callgrind --callgrind-out-file="$work/instr" --toggle-collect='*RunFrames*' --dump-instr=yes \
        --dump-line=no --compress-pos=no "$cost" module "$1" "$frames" > /dev/null 2>&1
    python3 "$here/count-instructions.py" "$cost" "$work/instr" "$frames" stmxcsr ldmxcsr |
        awk '{ n[$1] = $2 } END { print n["stmxcsr"] + 0, n["ldmxcsr"] + 0 }'
}

# The bar of a hidden frame, in instructions, for every compiler.
hidden_instructions_bar=350

# Three runs of each, on one core where taskset can pin them.
if [ -x "$build/tools/bench/frame_time" ]; then
    pin=""
    if command -v taskset > /dev/null 2>&1; then
        pin="taskset -c 0"
    fi
    $pin "$build/tools/bench/frame_time" --benchmark_min_time=0.2 --benchmark_repetitions=3
    echo
fi

echo "== $compiler ($build)"

printf '%-9s %14s %14s %7s %22s  %s\n' frame "module Ir/frame" "floor Ir/frame" ratio "heap allocations/frame" bar
allocating=""
above=""
for kind in drawn hidden disabled; do
    module=$(instructions '*RunFrames*' module "$kind")
    module_allocations=$(allocations)
    [ "$module_allocations" -eq 0 ] || allocating="$allocating $kind"
    floor=$(instructions '*RunFrames*' floor "$kind")
    verdict=$(awk -v k="$kind" -v m="$module" -v f="$floor" -v n="$frames" -v a="$module_allocations" \
        -v rb="$drawn_ratio_bar" -v ib="$hidden_instructions_bar" 'BEGIN {
        mf = m / n; ff = f / n;
        ratio = ff > 0 ? sprintf("%.2f", mf / ff) : "-";
        bar = "-"; over = 0;
        if (k == "drawn" && rb != "-") { bar = "ratio <= " rb; over = mf > rb * ff }
        if (k == "hidden") { bar = "Ir <= " ib; over = mf > ib }
        printf "%-9s %14.1f %14.1f %7s %22.3f  %s%s\n", k, mf, ff, ratio, a / n, bar, over ? "  ABOVE" : ""
    }')
    printf '%s\n' "$verdict"
    case "$verdict" in *ABOVE*) above="$above $kind" ;; esac
done

echo
printf '%-9s %16s %16s  %s\n' frame "stmxcsr/frame" "ldmxcsr/frame" "bar"
for kind in drawn hidden disabled; do
    set -- $(mxcsr_switches "$kind")
    verdict=$(awk -v k="$kind" -v r="$1" -v w="$2" -v bars="$read_bars" 'BEGIN {
        split(bars, b, ",");
        bar = "-"; over = 0;
        if (bars != "-" && k == "drawn") { bar = "stmxcsr <= " b[1]; over = r > b[1] }
        if (bars != "-" && k == "hidden") { bar = "stmxcsr <= " b[2]; over = r > b[2] }
        printf "%-9s %16g %16g  %s%s\n", k, r, w, bar, over ? "  ABOVE" : ""
    }')
    printf '%s\n' "$verdict"
    case "$verdict" in *ABOVE*) above="$above $kind-mxcsr" ;; esac
done

echo
if command -v taskset > /dev/null 2>&1; then
    taskset -c 0 "$build/tools/bench/frame_ratio"
else
    "$build/tools/bench/frame_ratio"
fi

status=0
if [ -n "$allocating" ]; then
    echo "$compiler: frames that allocate from the heap:$allocating"
    status=1
fi
if [ -n "$above" ]; then
    echo "$compiler: frames above their bar:$above"
    status=1
fi
exit "$status"
