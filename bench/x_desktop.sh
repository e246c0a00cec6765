# Sourced by the whole-program benchmarks: the tools check, the processes
# they start (stopped by process id at the end, with the work folder), and
# a virtual X server with openbox on a free display. The sourcing script
# sets `screen_w` and `screen_h` (pixels) first, and defines `fail` before
# it calls start_desktop.

work=$(mktemp -d)
started=()   # every process the script started, stopped by id at the end

cleanup() {
    local i
    for ((i = ${#started[@]} - 1; i >= 0; i--)); do
        kill "${started[i]}" 2>/dev/null
    done
    for i in "${started[@]}"; do
        wait "$i" 2>/dev/null
    done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# require_tools TOOL...: exits 2 when one is missing.
require_tools() {
    local tool
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "$tool is missing (scripts/packages.txt lists its package)" >&2
            exit 2
        fi
    done
}

# start_desktop: Xvfb on the display it picks itself, then openbox once it
# has taken the screen; exports DISPLAY. Calls `fail` when either does not
# start.
start_desktop() {
    local number i
    mkfifo "$work/displayfd"
    Xvfb -displayfd 3 -screen 0 "${screen_w}x${screen_h}x24" -nolisten tcp \
        3>"$work/displayfd" >"$work/xvfb.log" 2>&1 &
    started+=($!)
    if ! read -r -t 20 number <"$work/displayfd"; then
        fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    fi
    export DISPLAY=":$number"
    openbox >"$work/openbox.log" 2>&1 &
    started+=($!)
    for ((i = 0; i < 200; i++)); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.05
    done
    fail "openbox did not start: $(cat "$work/openbox.log")"
}

# client_area_of WINDOW: the clock's client area, the one child of its
# top-level window, which draws its own caption and frame around it.
client_area_of() {
    xwininfo -children -id "$1" 2>/dev/null | awk '/^ +0x[0-9a-f]+ / { print $1; exit }'
}
