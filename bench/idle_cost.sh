#!/bin/bash
# What the clock costs while it sits on the desktop, next to
# `xclock -digital -update 1` on the same virtual X server (depth 24, under
# openbox) over the same stretch of time:
#   - wakeups: voluntary context switches of all threads;
#   - CPU: utime+stime from /proc/PID/stat, and the scheduler's on-CPU time
#     from /proc/PID/task/*/schedstat, which has nanosecond resolution;
#   - memory at the end of the stretch: VmRSS and RssAnon from
#     /proc/PID/status, Anonymous and Private_Dirty from smaps_rollup;
#   - time from exec to the first painted frame, median of five starts.
# The clock is measured twice: (a) while its menu hint blinks, and (b) after
# a click on the hint picked the first skin.
#
#   bench/idle_cost.sh [SECONDS]    seconds per stretch, 60 by default
#
# A missed goal is reported, not failed: the exit code is 0 after the
# report, and non-zero only when something could not be measured.
set -u

duration=${1:-60}
case $duration in
    '' | *[!0-9]*) echo "usage: $0 [SECONDS]" >&2; exit 2 ;;
esac
if [ "$duration" -lt 1 ]; then
    echo "usage: $0 [SECONDS]" >&2
    exit 2
fi

root=$(cd "$(dirname "$0")/.." && pwd)
teklo=$root/build/teklo
if [ ! -x "$teklo" ]; then
    echo "$teklo is missing: build it with cmake --build build --target teklo" >&2
    exit 2
fi

screen_w=800
screen_h=700
. "$(dirname "$0")/x_desktop.sh"
require_tools Xvfb openbox xdotool xwininfo xprop import xclock awk

fail() {
    echo "idle_cost: $*" >&2
    exit 1
}

# Microseconds since the epoch, without a child process. The decimal mark of
# EPOCHREALTIME follows the locale, so both marks are dropped.
now_us() {
    local t=$EPOCHREALTIME
    echo "${t//[.,]/}"
}

# --- the virtual X server and the window manager -------------------------
start_desktop
# The pointer rests in a corner no window covers.
xdotool mousemove $((screen_w - 1)) 0

# --- processes and their windows -----------------------------------------
# start NAME: starts the program; sets pid and leaves the exec time (in
# microseconds) in $work/NAME.t0, taken by the child itself just before exec.
start() {
    local name=$1
    case $name in
        teklo) (now_us >"$work/$name.t0"; exec "$teklo") >>"$work/$name.log" 2>&1 & ;;
        xclock) (now_us >"$work/$name.t0"; exec xclock -digital -update 1) \
                    >>"$work/$name.log" 2>&1 & ;;
    esac
    pid=$!
    started+=("$pid")
}

stop() {
    kill "$1" 2>/dev/null
    wait "$1" 2>/dev/null
}

# The viewable main window of a process: teklo's client area, inside the
# window named with its title; xclock's window "xclock".
window_of() {
    local name=$1 pid=$2 top
    case $name in
        teklo)
            top=$(xdotool search --onlyvisible --pid "$pid" --name '^Teklo Годинник$' \
                2>/dev/null | head -n 1)
            [ -n "$top" ] && client_area_of "$top"
            ;;
        xclock) xdotool search --onlyvisible --pid "$pid" --name '^xclock$' 2>/dev/null | head -n 1 ;;
    esac
}

# wait_window NAME PID: prints the window id once it is viewable.
wait_window() {
    local w
    for ((j = 0; j < 2000; j++)); do
        w=$(window_of "$1" "$2")
        if [ -n "$w" ]; then
            echo "$w"
            return 0
        fi
        kill -0 "$2" 2>/dev/null || return 1
        sleep 0.005
    done
    return 1
}

# first_frame NAME: starts the program alone, polls every 5 ms until its
# window is viewable and a screenshot of it holds more than one colour, and
# prints "milliseconds-from-exec polls" for that moment (the end of the
# screenshot that showed the frame).
first_frame() {
    local name=$1 w colours t0 t polls=0
    start "$name"
    for ((j = 0; j < 4000; j++)); do
        polls=$((polls + 1))
        w=$(window_of "$name" "$pid")
        if [ -n "$w" ]; then
            colours=$(import -window "$w" -format '%k' info: 2>/dev/null)
            if [ "${colours:-0}" -gt 1 ] 2>/dev/null; then
                t=$(now_us)
                read -r t0 <"$work/$name.t0"
                stop "$pid"
                echo "$(((t - t0) / 1000)) $polls"
                return 0
            fi
        fi
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.005
    done
    stop "$pid"
    return 1
}

# A hash of the hint label's corner of teklo's window.
hint_hash() {
    import -window "$1" -crop 50x14+0+0 +repage -format '%#' info: 2>/dev/null
}

# blinking WINDOW: "blinking" when the hint corner changes within 0.9 s,
# "steady" otherwise (the hint changes every half second while it blinks).
blinking() {
    local first h
    first=$(hint_hash "$1")
    for _ in 1 2 3; do
        sleep 0.3
        h=$(hint_hash "$1")
        if [ "$h" != "$first" ]; then
            echo blinking
            return
        fi
    done
    echo steady
}

# --- counters from /proc -------------------------------------------------
# counters PID: "voluntary-switches cpu-ticks on-cpu-ns", all threads.
counters() {
    local pid=$1 vol=0 ns=0 v f ticks
    for f in /proc/"$pid"/task/*/status; do
        v=$(awk '/^voluntary_ctxt_switches:/ { print $2 }' "$f" 2>/dev/null)
        vol=$((vol + ${v:-0}))
    done
    for f in /proc/"$pid"/task/*/schedstat; do
        read -r v _ <"$f" 2>/dev/null && ns=$((ns + v))
    done
    # Fields 14 and 15 (utime, stime) counted after the command name's ")".
    ticks=$(sed 's/.*) //' /proc/"$pid"/stat | awk '{ print $12 + $13 }')
    echo "$vol $ticks $ns"
}

# memory PID: "VmRSS RssAnon Anonymous Private_Dirty" in KiB.
memory() {
    local pid=$1 rss anon ranon pdirty
    rss=$(awk '/^VmRSS:/ { print $2 }' /proc/"$pid"/status)
    anon=$(awk '/^RssAnon:/ { print $2 }' /proc/"$pid"/status)
    ranon=$(awk '/^Anonymous:/ { print $2 }' /proc/"$pid"/smaps_rollup)
    pdirty=$(awk '/^Private_Dirty:/ { print $2 }' /proc/"$pid"/smaps_rollup)
    echo "$rss $anon $ranon $pdirty"
}

clk_tck=$(getconf CLK_TCK)
declare -A R   # the results of both stretches, by stretch and figure

# phase LABEL CLICK: teklo and xclock side by side for $duration seconds.
# With CLICK=1 teklo's hint is clicked as soon as the window shows. Leaves
# its results in R, keyed LABEL_figure.
phase() {
    local label=$1 click=$2 tp xp tw t0 tc
    start teklo
    tp=$pid
    start xclock
    xp=$pid
    tw=$(wait_window teklo "$tp") || fail "teklo's window did not show: $(cat "$work/teklo.log")"
    if [ "$click" = 1 ]; then
        xdotool mousemove --window "$tw" 10 8 click 1 || fail "the click on the hint failed"
        tc=$(now_us)
        read -r t0 <"$work/teklo.t0"
        R[${label}_click_ms]=$(((tc - t0) / 1000))
        # Every skin shown once, so all ten pictures are decoded, then skin
        # 1 again; the keys go to the clock's window, which has the focus.
        xdotool windowactivate --sync "$tw" >/dev/null 2>&1 || true
        for k in 2 3 4 5 6 7 8 9 10 1; do
            xdotool key --window "$tw" "F$k"
            sleep 0.05
        done
        # The pointer leaves the window, so no tooltip comes up.
        xdotool mousemove $((screen_w - 1)) 0
    fi
    wait_window xclock "$xp" >/dev/null || fail "xclock's window did not show: $(cat "$work/xclock.log")"
    # After a pick the hint goes at its next hide tick, within a second
    # from the start, and stays hidden.
    read -r t0 <"$work/teklo.t0"
    tc=$(now_us)
    if ((tc - t0 < 1300000)); then
        sleep "$(awk -v us=$((1300000 - (tc - t0))) 'BEGIN { printf "%.3f", us / 1e6 }')"
    fi
    R[${label}_state]=$(blinking "$tw")
    sleep 0.5

    local a_t a_x b_t b_x s0 s1
    s0=$(now_us)
    a_t=$(counters "$tp")
    a_x=$(counters "$xp")
    sleep "$duration"
    b_t=$(counters "$tp")
    b_x=$(counters "$xp")
    s1=$(now_us)
    kill -0 "$tp" 2>/dev/null || fail "teklo ended during the measurement"
    kill -0 "$xp" 2>/dev/null || fail "xclock ended during the measurement"
    R[${label}_mem_t]=$(memory "$tp")
    R[${label}_mem_x]=$(memory "$xp")
    R[${label}_span_us]=$((s1 - s0))
    R[${label}_cnt_t]="$a_t $b_t"
    R[${label}_cnt_x]="$a_x $b_x"
    stop "$tp"
    stop "$xp"
}

echo "Idle cost: $teklo and xclock -digital -update 1, side by side"
echo "on Xvfb $DISPLAY (${screen_w}x${screen_h}x24) under openbox, ${duration} s per stretch"
echo

# First frames: each program alone, alternating, five starts each.
ff_teklo=()
ff_xclock=()
polls_teklo=0
polls_xclock=0
for _ in 1 2 3 4 5; do
    for name in teklo xclock; do
        r=$(first_frame "$name") || fail "$name showed no frame: $(cat "$work/$name.log")"
        read -r ms polls <<<"$r"
        if [ "$name" = teklo ]; then
            ff_teklo+=("$ms")
            polls_teklo=$((polls_teklo + polls))
        else
            ff_xclock+=("$ms")
            polls_xclock=$((polls_xclock + polls))
        fi
    done
done

phase a 0
phase b 1
[ "${R[b_state]}" = steady ] || fail "teklo's hint still blinks after the click"

# --- report ---------------------------------------------------------------
awk -v span_a="${R[a_span_us]}" -v span_b="${R[b_span_us]}" -v tck="$clk_tck" \
    -v cnt_ta="${R[a_cnt_t]}" -v cnt_xa="${R[a_cnt_x]}" \
    -v cnt_tb="${R[b_cnt_t]}" -v cnt_xb="${R[b_cnt_x]}" \
    -v mem_ta="${R[a_mem_t]}" -v mem_xa="${R[a_mem_x]}" \
    -v mem_tb="${R[b_mem_t]}" -v mem_xb="${R[b_mem_x]}" \
    -v state_a="${R[a_state]}" -v state_b="${R[b_state]}" -v click_ms="${R[b_click_ms]}" \
    -v ff_t="${ff_teklo[*]}" -v ff_x="${ff_xclock[*]}" \
    -v polls_t="$polls_teklo" -v polls_x="$polls_xclock" -v dur="$duration" '
function ratio(t, x) { return x > 0 ? sprintf("%.2f", t / x) : "n/a" }
function row(name, t, x, fmt) {
    printf "  %-34s %10" fmt " %10" fmt " %8s\n", name, t, x, ratio(t, x)
}
function verdict(ok) { return ok ? "pass" : "miss" }
# A CPU goal against a reference that used less than the counter shows.
function cpu_verdict(t, x) { return x > 0 ? verdict(t <= x / 2) : "n/a (xclock below resolution)" }
function median(list,    v, n, i, j, tmp) {
    n = split(list, v, " ")
    for (i = 1; i <= n; i++)
        for (j = i + 1; j <= n; j++)
            if (v[j] + 0 < v[i] + 0) { tmp = v[i]; v[i] = v[j]; v[j] = tmp }
    return v[int((n + 1) / 2)]
}
# Per-minute rates of one stretch: R[1] wakeups, R[2] CPU ms from ticks,
# R[3] on-CPU ms from schedstat.
function rates(cnt, span, R,    c) {
    split(cnt, c, " ")
    R[1] = (c[4] - c[1]) * 60e6 / span
    R[2] = (c[5] - c[2]) * 1000 / tck * 60e6 / span
    R[3] = (c[6] - c[3]) / 1e6 * 60e6 / span
}
function stretch(title, state, cnt_t, cnt_x, mem_t, mem_x, span,    T, X, mt, mx) {
    rates(cnt_t, span, T)
    rates(cnt_x, span, X)
    split(mem_t, mt, " ")
    split(mem_x, mx, " ")
    printf "%s (teklo hint: %s), %.1f s\n", title, state, span / 1e6
    printf "  %-34s %10s %10s %8s\n", "", "teklo", "xclock", "ratio"
    row("wakeups per minute", T[1], X[1], ".1f")
    row("CPU ms per minute (utime+stime)", T[2], X[2], ".0f")
    row("on-CPU ms per minute (schedstat)", T[3], X[3], ".2f")
    row("VmRSS KiB", mt[1], mx[1], "d")
    row("RssAnon KiB", mt[2], mx[2], "d")
    row("Anonymous KiB (smaps_rollup)", mt[3], mx[3], "d")
    row("Private_Dirty KiB (smaps_rollup)", mt[4], mx[4], "d")
    print ""
    W[title] = T[1]; CT[title] = T[2]; CX[title] = X[2]
    ST[title] = T[3]; SX[title] = X[3]
    RT[title] = mt[1]; RX[title] = mx[1]; AT[title] = mt[2]
}
BEGIN {
    A = "(a) while the hint blinks"
    B = "(b) after the first skin pick"
    stretch(A, state_a, cnt_ta, cnt_xa, mem_ta, mem_xa, span_a)
    stretch(B, state_b, cnt_tb, cnt_xb, mem_tb, mem_xb, span_b)
    printf "  the hint was clicked %d ms after exec\n", click_ms
    printf "  teklo showed all ten skins once (F2..F10, then F1) before stretch (b)\n\n"

    mt = median(ff_t); mx = median(ff_x)
    print "First painted frame, ms from exec (5 starts each, alone)"
    printf "  %-8s %-28s median %5d   (%.1f polls a start)\n", "teklo", ff_t, mt, polls_t / 5
    printf "  %-8s %-28s median %5d   (%.1f polls a start)\n", "xclock", ff_x, mx, polls_x / 5
    printf "  ratio %s\n\n", ratio(mt, mx)

    # A stretch of S seconds can hold one tick more than S ticks.
    slack = 60 / dur
    print "Goals"
    printf "  %-52s %6.1f  %s\n", "wakeups per minute after the pick <= 60", W[B], verdict(W[B] <= 60 + slack)
    printf "  %-52s %6.1f  %s\n", "wakeups per minute while the hint blinks <= 120", W[A], verdict(W[A] <= 120 + 2 * slack)
    printf "  %-52s %6s  %s\n", "CPU (utime+stime) after the pick <= xclock / 2", ratio(CT[B], CX[B]), cpu_verdict(CT[B], CX[B])
    printf "  %-52s %6s  %s\n", "CPU (utime+stime) while blinking <= xclock / 2", ratio(CT[A], CX[A]), cpu_verdict(CT[A], CX[A])
    printf "  %-52s %6s  %s\n", "on-CPU (schedstat) after the pick <= xclock / 2", ratio(ST[B], SX[B]), cpu_verdict(ST[B], SX[B])
    printf "  %-52s %6s  %s\n", "on-CPU (schedstat) while blinking <= xclock / 2", ratio(ST[A], SX[A]), cpu_verdict(ST[A], SX[A])
    printf "  %-52s %6s  %s\n", "VmRSS after the pick <= xclock", ratio(RT[B], RX[B]), verdict(RT[B] <= RX[B])
    printf "  %-52s %6d  %s\n", "RssAnon KiB after the pick <= 1536 (1.5 MiB)", AT[B], verdict(AT[B] <= 1536)
    printf "  %-52s %6s  %s\n", "first frame (median) <= xclock", ratio(mt, mx), verdict(mt <= mx)
}'
