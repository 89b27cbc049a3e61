#!/bin/sh
# hostsim.exe --check against DLLs that hang, crash, end the process, make no entity or make a
# foreign one: each scene gets its one line, every scene is still played, the status is not 0,
# and the whole check ends within its time limits. --elements is refused for a foreign entity.
# Runs with WINEPREFIX set.
# The host's side of loading and unloading is held as well: its thread's state after the load,
# a hang, an exit or a crash in either, threads, processes, memory, output and stack.
# Usage: check-misbehaving.sh HOSTSIM_EXE TABLE LOOP_IN_RENDER LOOP_IN_FACTORY CRASH_IN_RENDER
#        EXIT_IN_RENDER NULL_FACTORY FOREIGN_ENTITY EXIT_IN_FACTORY GRANDCHILD_HOLDS_PIPE
#        THREAD_LEFT_RUNNING LEAK_IN_RENDER X87_IN_TLS_CALLBACK HANG_AT_LOAD EXIT_AT_UNLOAD
#        CRASH_AT_UNLOAD THREAD_AT_LOAD WRITES_OUTPUT RESERVES_A_GIGABYTE LEAK_64K_IN_RENDER
#        DEEP_STACK_IN_RENDER NOT_MOVABLE
set -u
hostsim=$1 table=$2 loop_render=$3 loop_factory=$4 crash=$5 exit_render=$6 null_factory=$7 foreign=$8
exit_factory=$9 grandchild=${10} thread=${11} leak=${12} x87_tls=${13} hang_load=${14} exit_unload=${15}
crash_unload=${16} thread_load=${17} writes=${18} gigabyte=${19} leak_64k=${20} deep_stack=${21} not_movable=${22}
here=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
# A hang is waited for 2 s; a DLL that does not hang gets ample time, so that a loaded machine
# cannot make it look like one.
hang_limit=2
limit=60
# What hostsim.exe writes ends its lines with CRLF; a report is read here with LF.
lf() { tr -d '\r' < "$1" > "$1.lf" && mv "$1.lf" "$1"; }

# The scenes --check carries: those of tools/hostsim/scenes and its long plays.
scenes=$(ls "$here"/tools/hostsim/scenes/*.scene "$here"/tools/hostsim/scenes/long/*.scene | wc -l)

# check NAME DLL TIME_LIMIT EXPECTED_STATUS LINE_REGEX [LINES]: --check of the DLL, which must end
# with that status within a bound, print the DLL's full path first, and a line for every scene
# (or LINES lines) matching LINE_REGEX.
check() {
    name=$1 dll=$2 seconds=$3 status=$4 line=$5 lines=${6:-$scenes}
    timeout 600 "$here/tools/scripts/wine-run.sh" "$hostsim" --time-limit "$seconds" --check "$dll" > "$work/$name" 2>&1
    got=$?
    lf "$work/$name"
    matching=$(grep -Ec "$line" "$work/$name")
    if [ "$got" -ne "$status" ] || [ "$matching" -ne "$lines" ] ||
        ! head -n 1 "$work/$name" | grep -q "^checking Z:.*$(basename "$dll")" ||
        ! grep -Eq "^0 of $scenes scenes and [0-9]+ of [0-9]+ random scenes match; element table: the DLL has no .flare section, so it is held to the built-in one$" "$work/$name"; then
        echo "$name: status $got (expected $status), $matching lines like '$line' (expected $lines):"
        cat "$work/$name"
        failed=1
    else
        echo "$name: $(sed -n 2p "$work/$name")"
    fi
}

# check_line NAME DLL out|err LINE_REGEX: --check of the DLL ends with status 1 and a line like
# LINE_REGEX on standard output or standard error.
check_line() {
    name=$1 dll=$2 stream=$3 line=$4
    "$here/tools/scripts/wine-run.sh" "$hostsim" --check "$dll" > "$work/out" 2> "$work/err"
    got=$?
    if [ "$got" -ne 1 ] || ! tr -d '\r' < "$work/$stream" | grep -Eq "$line"; then
        echo "$name: status $got (expected 1), no line like '$line':"
        cat "$work/out" "$work/err"
        failed=1
    else
        echo "$name: $(tr -d '\r' < "$work/$stream" | grep -Em 1 "$line")"
    fi
}

# The first hang ends the check: every other scene would wait as long.
check loop-in-render "$loop_render" "$hang_limit" 1 \
    "^FAILS    [a-z0-9-]+: the DLL did not return within $hang_limit s \(in the step [a-z]+[^,]*, after line [0-9]+ of its trace\); the check went no further$" 1
check loop-in-factory "$loop_factory" "$hang_limit" 1 \
    "^FAILS    attaching an entity to a probing host: the DLL did not return within $hang_limit s; no scene was played$" 1
# A process the DLL starts, which inherits the child's output, cannot hold the check.
# It is named in the probe, in every scene and in the random ones.
check grandchild-holds-pipe "$grandchild" "$limit" 1 "^FAILS    [a-z0-9 -]+: the DLL started 1 process$" $((scenes + 2))
# A crash names the step it happened in.
where=' \(in the step [a-z]+[^,]*, after line [0-9]+ of its trace\)'
check crash-in-render "$crash" "$limit" 1 "^FAILS    [a-z0-9-]+: the DLL crashed \(exception C0000005 at 0x[0-9A-F]{8} in crash-in-render.dll\)$where$"
check exit-in-render "$exit_render" "$limit" 1 "^FAILS    [a-z0-9-]+: the DLL ended the process \(status 0\)$where$"
# A factory that ends the process with the status of a mistake is a failed check, said so.
check exit-in-factory "$exit_factory" "$limit" 1 "^FAILS    [a-z0-9 -]+: the DLL ended the process \(status 2\)" $((scenes + 2))
# Each child loads and unloads the DLL: what goes wrong there fails the probe, every scene and
# the random ones.
everywhere=$((scenes + 2))
check x87-in-tls-callback "$x87_tls" "$limit" 1 \
    "^FAILS    [a-z0-9 -]+: x87 control word 0x0000007f after loading the DLL, the host's was 0x0000[0-9a-f]{4}$" \
    "$everywhere"
check hang-at-load "$hang_load" "$hang_limit" 1 \
    "^FAILS    loading the DLL: the DLL did not return within $hang_limit s while it was being loaded; no scene was played$" 1
check exit-at-unload "$exit_unload" "$limit" 1 \
    "^FAILS    [a-z0-9 -]+: the DLL ended the process while it was being unloaded \(status 0\)$" "$everywhere"
check crash-at-unload "$crash_unload" "$limit" 1 \
    "^FAILS    [a-z0-9 -]+: the DLL crashed while it was being unloaded \(exception C0000005 at 0x[0-9A-F]{8} in crash-at-unload.dll\)$" \
    "$everywhere"
check thread-at-load "$thread_load" "$limit" 1 \
    "^FAILS    [a-z0-9 -]+: 1 thread the DLL started still running after its last entity was destroyed$" "$everywhere"
check reserves-a-gigabyte "$gigabyte" "$limit" 1 \
    "^FAILS    [a-z0-9 -]+: the process's private memory grew by [0-9]{7} KiB from before the DLL was loaded to after it was unloaded$" \
    "$everywhere"
# 64 KiB kept in every frame: a scene of few frames keeps less than the allowance, the long
# play far more.
check_line leak-64k-in-render "$leak_64k" out \
    "^FAILS    long-play: the process heap in use grew by [0-9]+ KiB from before the DLL was loaded to after it was unloaded$"
for stream in output error; do
    check writes-output-$stream "$writes" "$limit" 1 \
        "^FAILS    [a-z0-9 -]+: the DLL wrote to standard $stream: \"a word from the DLL\"$" $((scenes + 1))
done
check deep-stack-in-render "$deep_stack" "$limit" 1 \
    "^FAILS    [a-z0-9-]+: the DLL overflowed the 1 MiB stack a host thread has \(exception C00000FD at 0x[0-9A-F]{8} in deep-stack-in-render.dll\)$where$"
check null-factory "$null_factory" "$limit" 1 "^DIFFERS  [a-z0-9-]+, first at line [0-9]+ of its trace$"
# What the scene player says when the scene cannot go on is its own, not the DLL's.
if grep -q "wrote to standard error" "$work/null-factory"; then
    echo "the scene player's own words were taken for the null factory's:"
    grep -m 1 "wrote to standard error" "$work/null-factory"
    failed=1
fi
check foreign-entity "$foreign" "$limit" 1 "^DIFFERS  [a-z0-9-]+, first at line [0-9]+ of its trace$"
if grep -q "element table of its own" "$work/foreign-entity"; then
    echo "the foreign entity was read as a lens flare with a table of its own"
    failed=1
fi

# A thread the entity starts and leaves running is a line after the scene's trace.
"$here/tools/scripts/wine-run.sh" "$hostsim" --dll "$thread" --play-committed 0 > "$work/thread" 2>&1
lf "$work/thread"
grep -q '^  1 thread the DLL started still running after its last entity was destroyed$' "$work/thread" ||
    { echo "a thread left running is not named:"; tail -n 3 "$work/thread"; failed=1; }

# So is a megabyte kept in every frame.
"$here/tools/scripts/wine-run.sh" "$hostsim" --dll "$leak" --play-committed 0 > "$work/leak" 2>&1
lf "$work/leak"
grep -Eq '^  the process heap in use grew by [0-9]+ KiB from before the DLL was loaded to after it was unloaded$' "$work/leak" ||
    { echo "a leak in every frame is not named:"; tail -n 3 "$work/leak"; failed=1; }

# A DLL that cannot be moved is refused where a host has its address taken, in one line.
check_line not-movable "$not_movable" err \
    "^hostsim: .*not-movable.dll: cannot be moved from 0x[0-9a-f]{8}, the address it prefers, as it has no relocations, so a host with another module there cannot load it \(error [0-9]+\)"

# --elements writes only into a lens flare: refused, with the reason, for the foreign entity.
for form in check play; do
    if [ "$form" = check ]; then
        "$here/tools/scripts/wine-run.sh" "$hostsim" --elements "$table" --check "$foreign" > "$work/out" 2> "$work/err"
    else
        "$here/tools/scripts/wine-run.sh" "$hostsim" --dll "$foreign" --elements "$table" \
            "$here/tools/hostsim/scenes/seventeen-rows.scene" > "$work/out" 2> "$work/err"
    fi
    got=$?
    if [ "$got" -ne 1 ] || ! grep -q "foreign-entity.dll: not a lens flare: its Init loaded 0 textures" "$work/err"; then
        echo "--elements into the foreign entity ($form): status $got, stderr:"
        cat "$work/err"
        failed=1
    fi
done
[ "$failed" -eq 0 ] && echo "every misbehaving DLL is named scene by scene and fails the check"
exit "$failed"
