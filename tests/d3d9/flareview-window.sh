# Sourced by the flareview window tests. open_viewer ARGUMENTS...: starts $flareview with
# ARGUMENTS, its output in $work/log, and finds its window; the script's end stops it and
# removes $work. stop_viewer: ends the flareview $viewer names, if it still runs, by its
# process id. find_window VIEWER_PID LOG: sets $window to flareview's
# visible window, or says so with LOG and exits 1 when none appears or VIEWER_PID ends first.
# Polled rather than waited for with --sync, which gives up when a window it meets is destroyed
# or not yet mapped as it looks: a window counts once it is visible and still answers by name.
find_window() {
    window=""
    for i in $(seq 240); do
        for candidate in $(xdotool search --onlyvisible --name '^flareview' 2>/dev/null); do
            if xdotool getwindowname "$candidate" > /dev/null 2>&1; then
                window=$candidate
                break
            fi
        done
        [ -n "$window" ] && break
        kill -0 "$1" 2>/dev/null || break
        sleep 0.25
    done
    if [ -z "$window" ]; then
        echo "no flareview window appeared:"
        cat "$2"
        exit 1
    fi
    xdotool windowfocus "$window"
}

stop_viewer() {
    if [ -n "${viewer:-}" ] && kill -0 "$viewer" 2>/dev/null; then
        kill "$viewer"
    fi
    [ -n "${viewer:-}" ] && wait "$viewer" 2>/dev/null
    viewer=""
}

open_viewer() {
    trap 'stop_viewer; rm -rf "$work"' EXIT
    "$here/../../tools/scripts/wine-run.sh" "$flareview" "$@" > "$work/log" 2>&1 &
    viewer=$!
    find_window "$viewer" "$work/log"
}
