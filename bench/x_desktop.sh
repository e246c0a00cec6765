# Sourced by the whole-program benchmarks: the tools check, the processes
# they start (stopped by process id at the end, with the work folder),
# virtual X servers with openbox, each on a free display, and the clock's
# windows. The sourcing script sets `screen_w` and `screen_h` (pixels)
# first, and defines `fail` before it calls start_desktop.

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

# Microseconds since the epoch, without a child process. The decimal mark of
# EPOCHREALTIME follows the locale, so both marks are dropped.
now_us() {
    local t=$EPOCHREALTIME
    echo "${t//[.,]/}"
}

declare -gA display_of  # each desktop's display, ":N", by name
declare -gA xvfb_of     # each desktop's X server, its process id, by name

# start_desktop [NAME [WRAPPER...]]: Xvfb on the display it picks itself,
# run through WRAPPER when one is given (such as valgrind, which execs into
# it in the same process), then openbox once it has taken the screen.
# Exports DISPLAY and records the display and the server's process id as
# display_of[NAME] and xvfb_of[NAME] (NAME "main" by default). Calls `fail`
# when either does not start. A slow server (under valgrind) has a minute.
start_desktop() {
    local name=${1:-main} number deadline
    (($# > 0)) && shift
    mkfifo "$work/$name.displayfd"
    # -noreset: a server resets when its last client leaves, and a client
    # that comes during the reset (slow under valgrind) is turned away, as
    # openbox would be after a check of the display.
    "$@" Xvfb -displayfd 3 -screen 0 "${screen_w}x${screen_h}x24" -nolisten tcp -noreset \
        3>"$work/$name.displayfd" >"$work/$name.xvfb.log" 2>&1 &
    started+=($!)
    xvfb_of[$name]=$!
    if ! read -r -t 120 number <"$work/$name.displayfd"; then
        fail "Xvfb did not start: $(cat "$work/$name.xvfb.log")"
    fi
    export DISPLAY=":$number"
    display_of[$name]=$DISPLAY
    # openbox gives up on a display it cannot open.
    deadline=$((SECONDS + 60))
    until xprop -root -len 0 _NET_SUPPORTED >/dev/null 2>&1; do
        ((SECONDS < deadline)) || fail "Xvfb did not serve $DISPLAY: $(cat "$work/$name.xvfb.log")"
        sleep 0.05
    done
    openbox >"$work/$name.openbox.log" 2>&1 &
    started+=($!)
    while ((SECONDS < deadline)); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.05
    done
    fail "openbox did not start: $(cat "$work/$name.openbox.log")"
}

# client_area_of WINDOW: the clock's client area, the one child of its
# top-level window, which draws its own caption and frame around it.
client_area_of() {
    xwininfo -children -id "$1" 2>/dev/null | awk '/^ +0x[0-9a-f]+ / { print $1; exit }'
}

# teklo_window PID: the client area of the clock started as PID, once its
# top-level window (named with its title) is viewable; nothing before.
teklo_window() {
    local top
    top=$(xdotool search --onlyvisible --pid "$1" --name '^Teklo Годинник$' 2>/dev/null | head -n 1)
    [ -n "$top" ] && client_area_of "$top"
}
