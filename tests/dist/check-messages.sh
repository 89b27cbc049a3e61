#!/bin/sh
# What a Windows user reads from the kit's programs, under Wine, in a folder whose name holds
# letters of several scripts: in a console (a pseudo-terminal, as a command prompt is) every
# letter as it is; redirected to a file, UTF-8; and started as Explorer starts a program, with
# no console, flareview.exe shows its mistake in a message box, ends when it is closed, and
# leaves no file behind. Runs inside with-xvfb.sh, with WINEPREFIX set to a prefix of its own.
# A DLL that hangs in its start-up code, dropped on flareview.exe, is named so in the box.
# Usage: check-messages.sh HOSTSIM_EXE FLAREVIEW_EXE FLAREBAKE_EXE FLARETEXTURES_EXE HANG_AT_LOAD_DLL
set -u
hostsim=$1 flareview=$2 flarebake=$3 flaretextures=$4 hang_load=$5
here=$(cd "$(dirname "$0")/../.." && pwd)
wine_run=$here/tools/scripts/wine-run.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
folder="$work/Users/Søren Ёжик 日本"
mkdir -p "$folder"
cp "$hostsim" "$flareview" "$flarebake" "$flaretextures" "$folder/"
cp "$hang_load" "$folder/hangs at load.dll"
cd "$folder" || exit 1
printf 'not a table\r\n' > "faulty é.txt"
printf '0 glow radius=2\r\n1 ring\r\n2 disc\r\n3 star\r\n' > "my textures é.txt"
windows_folder=$(printf 'Z:%s' "$folder" | tr '/' '\\')
failed=0
# The prefix is made before the first program runs in a terminal.
"$wine_run" cmd /c exit 0 > /dev/null 2>&1

# In a pseudo-terminal, Wine's console: what the program printed, without the terminal's escape
# sequences. Enter (a carriage return, as a terminal sends it), typed each second, answers the "Press Enter" that a console of a program's
# own asks for (Wine's console of a terminal drops what was typed before it started).
in_console() {
    for _ in $(seq 120); do sleep 1 && printf '\r' || break; done 2> /dev/null |
        timeout 120 script -qec "stty cols 400; $1" /dev/null |
        sed 's/\x1b\[[?0-9;]*[a-zA-Z]//g' | tr -d '\r'
}
expect_line() {
    if ! grep -qxF "$2" "$work/said"; then
        printf '%s: no line\n  %s\nbut:\n' "$1" "$2"
        sed 's/^/  /' "$work/said"
        failed=1
    else
        printf '%s: %s\n' "$1" "$2"
    fi
}
in_console "'$wine_run' ./hostsim.exe --check nothere.dll" > "$work/said"
expect_line "hostsim.exe in a console" "hostsim: $windows_folder\\nothere.dll: no such file"
in_console "'$wine_run' ./flarebake.exe 'faulty é.txt'" > "$work/said"
expect_line "flarebake.exe in a console" \
    "flarebake: faulty é.txt:1: 3 columns where a row has 6: texture axis-position relative-size red green blue"
in_console "'$wine_run' ./flarebake.exe" > "$work/said"
expect_line "flarebake.exe with nothing dropped on it" \
    "flarebake: no element table given: drop a table, such as lensflare-elements.txt, on flarebake.exe, and it writes the DLL with that table beside it"
in_console "'$wine_run' ./flaretextures.exe 'my textures é.txt'" > "$work/said"
expect_line "flaretextures.exe in a console" \
    "flaretextures: my textures é.txt:1: radius=2: outside its range, 0.05 to 1"
[ -e "my textures é" ] && { echo "a recipe with a fault made a folder"; failed=1; }
in_console "'$wine_run' ./flaretextures.exe" > "$work/said"
expect_line "flaretextures.exe with nothing dropped on it" \
    "flaretextures: no texture recipe given: drop a recipe, such as flare_textures.txt, on flaretextures.exe, and it writes its four PNG files in a folder beside it"
in_console "'$wine_run' ./flareview.exe 'faulty é.txt'" > "$work/said"
expect_line "flareview.exe in a console" \
    "flareview: faulty é.txt:1: 3 columns where a row has 6: texture axis-position relative-size red green blue"
"$wine_run" ./hostsim.exe --check nothere.dll > /dev/null 2> "$work/said"
tr -d '\r' < "$work/said" > "$work/said.lf" && mv "$work/said.lf" "$work/said"
expect_line "hostsim.exe into a file" "hostsim: $windows_folder\\nothere.dll: no such file"

# Started as Explorer starts a program on a double-click or a drop: no console, and standard
# handles that are not the terminal's. The message box's text is read from Wine's trace of it.
temp_files() { find "$WINEPREFIX/drive_c/users" -path '*/Temp/*' 2> /dev/null | sort; }
temp_files > "$work/temp-before"
as_explorer() {
    what=$1
    shift
    : > "$work/trace"
    LENSFLARE_WINEDEBUG=+msgbox "$wine_run" rundll32.exe shell32.dll,ShellExec_RunDLL "$@" > /dev/null \
        2> "$work/trace" &
    for _ in $(seq 120); do
        grep -q 'MSGBOX_OnInit' "$work/trace" && break
        sleep 1
    done
    python3 - "$work/trace" > "$work/said" << 'EOF'
import re, sys
trace = open(sys.argv[1], encoding="latin-1").read()
shown = re.search(r'MSGBOX_OnInit L"((?:[^"\\]|\\.)*)"', trace)
if shown:
    escapes = {"n": "\n", "r": "\r", "t": "\t", "\\": "\\", '"': '"'}
    text = re.sub(r'\\([0-9a-f]{4}|.)', lambda m: chr(int(m.group(1), 16)) if len(m.group(1)) == 4
                  else escapes.get(m.group(1), m.group(1)), shown.group(1))
    sys.stdout.write(text + "\n")
EOF
    if [ ! -s "$work/said" ]; then
        printf '%s: no message box\n' "$what"
        failed=1
        return
    fi
    box=$(xdotool search --name '^flareview$' | head -n 1)
    [ -n "$box" ] && xdotool windowfocus "$box" key Return
    if ! timeout 60 wineserver -w; then
        printf '%s: still running after its message box was closed\n' "$what"
        failed=1
    fi
}
as_explorer "flareview.exe with a faulty table dropped on it" \
    "$windows_folder\\flareview.exe" "$windows_folder\\faulty é.txt"
expect_line "  its message box" "flareview: $windows_folder\\faulty é.txt:1: 3 columns where a row has 6: texture axis-position relative-size red green blue"
as_explorer "flareview.exe double-clicked with no DLL beside it" "$windows_folder\\flareview.exe"
expect_line "  its message box" "flareview: $windows_folder\\lensflare.dll: no such file"
as_explorer "flareview.exe with a DLL that hangs at load dropped on it" \
    "$windows_folder\\flareview.exe" "$windows_folder\\hangs at load.dll"
expect_line "  its message box" "flareview: $windows_folder\\hangs at load.dll: its DllMain did not return within 10 s"
temp_files > "$work/temp-after"
if ! cmp -s "$work/temp-before" "$work/temp-after"; then
    echo "files left in the temporary folder:"
    comm -13 "$work/temp-before" "$work/temp-after"
    failed=1
fi
exit $failed
