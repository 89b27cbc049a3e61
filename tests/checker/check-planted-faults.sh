#!/bin/sh
# hostsim.exe --check against DLLs built from the module's sources with one fault planted in
# each, in what they draw or in the host contract (the x87 control word and stack, the
# direction flag, the MXCSR, the records and objects the host lends, the operations it has):
# every one fails, naming the scene and the first line that differs (the line the traces give
# when the DLL plays the scene alone), or the breach in a line of its own, with status 1 even
# when only the committed scenes show it; the shipped DLL passes. A DLL whose rows change after init fails with --elements
# naming the table it was built with too. Runs with WINEPREFIX set. With DLL "-" only the
# planted ones are checked, so that each can be a test of its own, side by side.
# Usage: check-planted-faults.sh HOSTSIM_EXE DLL|- TABLE PLANTED_DLL...
set -u
hostsim=$1 dll=$2 table=$3
shift 3
here=$(cd "$(dirname "$0")/../.." && pwd)
scenes=$here/tools/hostsim/scenes
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
# What hostsim.exe writes ends its lines with CRLF; the report is read here with LF.
lf() { tr -d '\r' < "$1" > "$1.lf" && mv "$1.lf" "$1"; }

if [ "$dll" != - ]; then
    "$here/tools/scripts/wine-run.sh" "$hostsim" --check "$dll" > "$work/out" 2>&1
    got=$?
    lf "$work/out"
    if [ "$got" -ne 0 ] || ! tail -n 1 "$work/out" | grep -Eq '^([0-9]+) of \1 scenes and ([0-9]+) of \2 random scenes match'; then
        echo "the shipped DLL: status $got:"
        tail -n 5 "$work/out"
        failed=1
    fi
fi
for planted in "$@"; do
    name=$(basename "$(dirname "$planted")")
    # From a folder of its own, where a DLL's files land and are seen.
    rm -rf "$work/host"
    mkdir "$work/host"
    (cd "$work/host" && "$here/tools/scripts/wine-run.sh" "$hostsim" --check "$planted") > "$work/out" 2>&1
    got=$?
    lf "$work/out"
    # A breach of the contract is named by its own line; any other fault by the first call that
    # differs. A breach at load is a failure of every scene, not a line of a trace.
    failure=''
    case "$name" in
        x87-left-changed) named='x87 control word 0x[0-9a-f]+ on return' ;;
        x87-exceptions-unmasked) named='x87 control word 0x00000272 on return' ;;
        x87-stack-left) named='x87 register stack holds 1 value on return' ;;
        direction-flag-left-set) named='direction flag set on return' ;;
        camera-written) named='camera record written by the entity on return' ;;
        camera-changed-and-back) named='camera record written by the entity before host.LookupId' ;;
        renderer-written) named='renderer object written by the entity on return' ;;
        message-written) named='message record written by the entity on return' ;;
        host-operation-20) named='host operation 20 called, which a lens flare never calls' ;;
        mxcsr-rounding-later) named='mxcsr 0x0000[0-9a-f]+ on return' ;;
        registers-clobbered) named='the calling convention broken on return: ' ;;
        slow-frames) named='stopped after frame [0-9]+: a frame took [0-9]+ ns, more than the [0-9]+ ns it may$' ;;
        row-3-in-init) failure="^FAILS    attaching an entity to a probing host: its entity's element table after init is not the one its .flare section holds: row 3 differs$" ;;
        meteo-inverted-after-many-scenes) failure='^DIFFERS  random scene [0-9]+, first at line [0-9]+ of its trace, but only when random scenes 1 to [0-9]+ are played before it in the same process' ;;
        mxcsr-at-load) failure="^FAILS    [a-z0-9 -]+: mxcsr 0x00009f[0-9a-f]{2} after loading the DLL, the host's was 0x00001f[0-9a-f]{2}$" ;;
        mxcsr-at-unload) failure="^FAILS    [a-z0-9 -]+: mxcsr 0x00009f[0-9a-f]{2} after unloading the DLL, the host's was 0x00001f[0-9a-f]{2}$" ;;
        direction-flag-at-load) failure="^FAILS    [a-z0-9 -]+: direction flag set after loading the DLL$" ;;
        x87-at-load) failure="^FAILS    [a-z0-9 -]+: x87 control word 0x0000007f after loading the DLL, the host's was 0x0000[0-9a-f]{4}$" ;;
        x87-flags-raised) named='x87 status flags 0x00000020 raised on return' ;;
        alignment-check-left) named='alignment-check flag set on return' ;;
        tls-slot-kept) failure=": the free TLS slots: [0-9]+ after unloading the DLL, [0-9]+ before the DLL was loaded$" ;;
        mapping-kept) failure=": the mapped memory: [0-9]+ KiB after unloading the DLL, [0-9]+ KiB before the DLL was loaded$" ;;
        memory-grows-while-alive) failure="^FAILS    a-level-that-runs-for-hours: the process's memory grew by [0-9]+ KiB during the long play, while its entity lived$" ;;
        directory-changed) failure=': the current directory: C:\\ after unloading the DLL, .* before the DLL was loaded$' ;;
        path-changed) failure=': the environment variable PATH: C:\\lensflare after unloading the DLL, ' ;;
        priority-class-raised) failure=": the process's priority class: 0x80 after unloading the DLL, 0x20 before the DLL was loaded$" ;;
        thread-priority-raised) failure=": the thread's priority: 15 after unloading the DLL, 0 before the DLL was loaded$" ;;
        thread-affinity-set) failure=": the thread's affinity: 0x1 after unloading the DLL, 0x[0-9a-f]+ before the DLL was loaded$" ;;
        com-apartment-set) failure=": the thread's COM apartment: multithreaded after unloading the DLL, none before the DLL was loaded$" ;;
        exception-filter-replaced) failure=": the unhandled-exception filter: 0x[0-9a-f]+ after unloading the DLL, 0x[0-9a-f]+ before the DLL was loaded$" ;;
        file-made-beside-the-host) failure=": a file made in .* after unloading the DLL: lensflare.log$" ;;
        imports-a-later-function) failure="^FAILS    the DLL's imports: kernel32.dll's GetSystemTimePreciseAsFileTime is not in Windows 7$" ;;
        imports-a-c-runtime) failure="^FAILS    the DLL's imports: msvcr120.dll is a C runtime that Windows does not ship$" ;;
        write-past-a-block) failure=": the process heap is broken after [A-Za-z' ]+: a block of it was written past its end$" ;;
        second-load-refused) failure=': the DLL cannot be loaded again in the same process: refused to load: its start-up code failed \(error 1114\)$' ;;
        *) named='' ;;
    esac
    if [ -n "$failure" ]; then
        grep -Eq "$failure" "$work/out"
    else
        grep -A2 -E '^DIFFERS  ' "$work/out" | grep -Eq "^  this DLL: +$named"
    fi
    found=$?
    # One verdict: random scenes that failed as a run are not counted as matching.
    if grep -q '^FAILS    random scenes ' "$work/out" && ! tail -n 1 "$work/out" | grep -q ' and 0 of [0-9]* random scenes match'; then
        found=1
    fi
    # Faults only the committed scenes show: the status must come from them alone.
    case "$name" in
        frames-wrap-at-2-16 | frames-wrap-at-2-24 | slow-frames)
            tail -n 1 "$work/out" | grep -Eq ' and ([0-9]+) of \1 random scenes match' || found=1
            ;;
    esac
    # The first line a scene's DIFFERS names is the first at which the traces differ, as the
    # DLL plays the scene alone (a long play would take minutes; a fault of the check's own
    # conditions shows only there).
    first=$(grep -m 1 -E '^DIFFERS  ' "$work/out")
    scene=$(echo "$first" | sed -n 's/^DIFFERS  \([a-z0-9-]*\), first at line [0-9]* of its trace$/\1/p')
    case "$name" in wrong-*) scene='' ;; esac
    if [ -n "$scene" ] && [ -f "$scenes/$scene.scene" ]; then
        named_line=$(echo "$first" | sed -n 's/.*, first at line \([0-9]*\) of its trace$/\1/p')
        "$here/tools/scripts/wine-run.sh" "$hostsim" --dll "$planted" "$scenes/$scene.scene" > "$work/played" 2> /dev/null
        lf "$work/played"
        line=$(cmp "$scenes/$scene.trace" "$work/played" 2> /dev/null | sed -n 's/.* line \([0-9]*\)$/\1/p')
        if [ "$line" != "$named_line" ]; then
            echo "$name: the check names line $named_line of $scene, but the traces first differ at line ${line:-none}"
            found=1
        fi
    fi
    if [ "$got" -ne 1 ] || [ "$found" -ne 0 ]; then
        echo "$name: status $got:"
        tail -n 5 "$work/out"
        failed=1
    else
        echo "$name: $(grep -m 1 -E '^(DIFFERS|FAILS)  ' "$work/out"); $(tail -n 1 "$work/out")"
    fi
    # What the entity draws is its own, whatever table --elements names: no row is written into it.
    if [ "$name" = row-3-after-init ]; then
        "$here/tools/scripts/wine-run.sh" "$hostsim" --check "$planted" --elements "$table" > "$work/out" 2>&1
        got=$?
        lf "$work/out"
        if [ "$got" -ne 1 ] || ! grep -Eq '^DIFFERS  ' "$work/out"; then
            echo "$name with --elements: status $got:"
            tail -n 5 "$work/out"
            failed=1
        fi
    fi
done
if [ "$failed" -eq 0 ]; then
    [ $# -eq 0 ] || echo "every planted fault fails the check"
    [ "$dll" = - ] || echo "the shipped DLL passes"
fi
exit "$failed"
