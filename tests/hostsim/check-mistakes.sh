#!/bin/sh
# Bad scenes and bad command lines: each must end with its status and print exactly its one
# line on standard error, and no input may crash the simulator.
# Usage: check-mistakes.sh HOSTSIM
set -u
hostsim=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# expect STATUS STDERR ARGUMENTS...: runs the simulator and compares.
expect() {
    status=$1 message=$2
    shift 2
    "$hostsim" "$@" > "$work/out" 2> "$work/err"
    got=$?
    if [ "$got" -ne "$status" ] || [ "$(cat "$work/err")" != "$message" ]; then
        echo "hostsim $*: status $got (expected $status), stderr:"
        cat "$work/err"
        echo "  expected: $message"
        failed=1
    fi
}

# scene NAME TEXT: writes a scene file.
scene() { printf '%s\n' "$2" > "$work/$1.scene"; }

scene misspelt 'rendr'
expect 1 "$work/misspelt.scene:1: unknown step (rendr; expected one of host, camera, ray, state, create, entity, destroy, init, light, sweep, enable, message, timestep, param, params, command, render, idle)" "$work/misspelt.scene"
scene missing 'create
light 1 2'
expect 1 "$work/missing.scene:2: light takes 3 arguments (2 given; expected light X Y Z)" "$work/missing.scene"
scene nonnumber 'create
render x'
expect 1 "$work/nonnumber.scene:2: not a whole number (x; expected render, or render FRAMES)" "$work/nonnumber.scene"
scene early '# nothing made yet
render'
expect 1 "$work/early.scene:2: no entity (render; expected create before it)" "$work/early.scene"
scene twice 'create
create'
expect 1 "$work/twice.scene:2: an entity already (create; expected destroy before another create)" "$work/twice.scene"
scene address 'create
message 14 70000'
expect 1 "$work/address.scene:2: message 14 carries the address of a light block (70000; expected DATA below 0x10000, an address no host can map; light X Y Z sends a light)" "$work/address.scene"
scene state 'state 283 7'
expect 1 "$work/state.scene:1: out of range (283; expected state S V, from 0 to 255)" "$work/state.scene"
scene wide 'create
timestep 99999999999'
expect 1 "$work/wide.scene:2: out of range (99999999999; expected timestep MS, from 0 to 4294967295)" "$work/wide.scene"
scene empty '# only a comment'
expect 1 "$work/empty.scene:1: the scene has no steps" "$work/empty.scene"
awk 'BEGIN { line = "create "; for (i = 0; i < 600; ++i) line = line "x"; print line }' > "$work/long.scene"
expect 1 "$work/long.scene:1: a line over 511 characters" "$work/long.scene"
# A scene as Notepad saves it, with a byte-order mark and CRLF line ends, is the same scene;
# UTF-16 and UTF-32 are named.
scene plain 'create
init
light 0 0 100
render 3'
{ printf '\357\273\277'; sed 's/$/\r/' "$work/plain.scene"; } > "$work/notepad.scene"
"$hostsim" "$work/plain.scene" > "$work/plain.out" 2>&1
"$hostsim" "$work/notepad.scene" > "$work/notepad.out" 2>&1 && cmp -s "$work/plain.out" "$work/notepad.out" ||
    { echo "a scene with a byte-order mark and CRLF line ends plays otherwise:"; cat "$work/notepad.out"; failed=1; }
printf '\377\376c\000' > "$work/utf16.scene"
expect 1 "hostsim: $work/utf16.scene: the file is UTF-16 text (little-endian); save it as UTF-8 or ANSI" "$work/utf16.scene"
printf '\377\376\000\000c\000\000\000' > "$work/utf32.scene"
expect 1 "hostsim: $work/utf32.scene: the file is UTF-32 text (little-endian); save it as UTF-8 or ANSI" "$work/utf32.scene"
expect 2 "hostsim: $work/nosuch.scene: no such file" "$work/nosuch.scene"
expect 2 "hostsim: $work: is a folder" "$work"
# A device or a FIFO could be read forever, or wait forever for a writer.
expect 2 "hostsim: /dev/zero: is not a regular file (a FIFO, a device or a socket)" /dev/zero
mkfifo "$work/fifo.scene"
expect 2 "hostsim: $work/fifo.scene: is not a regular file (a FIFO, a device or a socket)" "$work/fifo.scene"
expect 2 "hostsim: $work/fifo.scene: is not a regular file (a FIFO, a device or a socket)" --elements "$work/fifo.scene" "$work/state.scene"
printf 'create\000init\n' > "$work/binary.scene"
expect 1 "hostsim: $work/binary.scene: holds a NUL byte: it is no text" "$work/binary.scene"
head -c 2000000 /dev/zero | tr '\0' 'r' > "$work/huge.scene"
expect 1 "hostsim: $work/huge.scene: over 1 MiB, too large for a scene" "$work/huge.scene"
expect 2 "hostsim: --parity takes a count of scenes from 1 to 1000000, not -1 (see --help)" --parity 0 -1
expect 2 "hostsim: --parity takes a first seed from 0 to 4294967295, not x (see --help)" --parity x 1
expect 2 "hostsim: this build plays the module it is linked with; a DLL is for hostsim.exe" --dll /nonexistent.dll "$work/state.scene"
expect 2 "hostsim: this build checks the module it is linked with; a DLL is for hostsim.exe" --check /nonexistent.dll
expect 2 "hostsim: --time-limit takes whole seconds from 1 to 3600, not 0 (see --help)" --time-limit 0 --check
expect 2 "hostsim: --time-limit is for --check, which plays each scene with that limit" --time-limit 5 "$work/state.scene"
custom=$(cd "$(dirname "$0")/../elements" && pwd)/custom-flare.txt
expect 1 "hostsim: the linked module: its element table is not that of $custom: row 1 differs" --elements "$custom" --check
expect 1 "hostsim: the linked module: its element table is not that of $custom: row 1 differs" --check --elements "$custom"
expect 2 "hostsim: --mxcsr takes a word from 0 to 0xffff, not 0x10000 (see --help)" --mxcsr 0x10000 "$work/state.scene"
expect 2 "hostsim: unknown option --bogus (see --help)" --bogus
expect 2 "hostsim: --dll takes DLL: the lens flare DLL to play (default: the lensflare.dll beside hostsim) (see --help)" --dll
expect 2 "hostsim: --replay-random takes FIRST LAST: play random scenes FIRST to LAST through the DLL in one process, as the check does, and write every call the last one makes (see --help)" --replay-random 1
expect 2 "hostsim: --random-scene takes a seed, a whole number, not abc (see --help)" --random-scene abc
expect 2 "hostsim: unexpected argument $work/empty.scene (see --help)" "$work/state.scene" "$work/empty.scene"
expect 2 "hostsim: unexpected argument extra (see --help)" --check lensflare.dll extra
expect 2 "hostsim: unexpected argument $work/state.scene (see --help)" --random-scene 1 "$work/state.scene"
expect 2 "hostsim: --parity takes 2 values (see --help)" --parity 1
expect 2 "hostsim: unknown option --chek (see --help)" --chek --time-limit 5
# An element table where a DLL or a scene goes says what it is and what to do with it.
cp "$custom" "$work/my flare.txt"
for form in "" --check; do
    expect 2 "hostsim: $work/my flare.txt is an element table, not a DLL: drop it on flarebake.exe to bake it into a DLL, or on flareview.exe to see it; hostsim.exe --check DLL --elements $work/my flare.txt checks a DLL against it" $form "$work/my flare.txt"
done
for word in --help -h /?; do
    "$hostsim" "$word" > "$work/out" 2> "$work/err"
    got=$?
    [ "$got" -eq 0 ] && [ ! -s "$work/err" ] && grep -q '^Exit status, the same in every program:$' "$work/out" ||
        { echo "hostsim $word: status $got"; failed=1; }
done
printf '2 1.5 0.35 60 40\n' > "$work/table.txt"
expect 1 "hostsim: $work/table.txt:1: 5 columns where a row has 6: texture axis-position relative-size red green blue
hostsim: $work/table.txt:1: 1 row, but the table has exactly 17 rows" --elements "$work/table.txt" "$work/state.scene"

# Overflowing decimals are infinities of their sign: a light at +inf is off screen to the right.
scene infinite 'ray 1e400
camera scale -1e400
create
init
light 1e400 0 100
render'
"$hostsim" "$work/infinite.scene" > "$work/out" 2>&1 || { echo "the scene of infinities failed"; cat "$work/out"; failed=1; }
grep -q 'holding 0' "$work/out" || { echo "a light at 1e400 was not hidden"; failed=1; }

# The linked module passes the check, also under an MXCSR that unmasks every exception and with
# the built-in table given as the table to check, the options in any order.
built_in=$(dirname "$custom")/../../flare/flare_elements.txt
for options in "" "--mxcsr 0x0000" "--elements $built_in" "--check --elements $built_in --time-limit 5" \
    "--time-limit 5 --check --mxcsr 0x0000"; do
    # shellcheck disable=SC2086
    "$hostsim" $options --check > "$work/out" 2> "$work/err"
    got=$?
    if [ "$got" -ne 0 ] || ! grep -Eq '^([0-9]+) of \1 scenes and ([0-9]+) of \2 random scenes match$' "$work/out" || [ -s "$work/err" ]; then
        echo "hostsim $options --check: status $got:"
        cat "$work/out" "$work/err"
        failed=1
    fi
done

# A trace that cannot be written is no success, whatever writes it.
scene good 'create
init
render'
for arguments in "$work/good.scene" --check "--random-scene 1" "--random-trace 1" "--parity 1 2" --host-mxcsrs; do
    # shellcheck disable=SC2086
    "$hostsim" $arguments > /dev/full 2> "$work/err"
    got=$?
    if [ "$got" -eq 0 ] || ! grep -q "^hostsim: cannot write to standard output: No space left on device$" "$work/err"; then
        echo "hostsim $arguments > /dev/full: status $got, stderr: $(cat "$work/err")"
        failed=1
    fi
done

# The parity hash is one 64-bit number.
"$hostsim" --parity 1 1 > "$work/out"
grep -Eq '^1 0x[0-9a-f]{16}$' "$work/out" || { echo "parity line: $(cat "$work/out")"; failed=1; }

[ "$failed" -eq 0 ] && echo "every mistake answered with its line and status"
exit "$failed"
