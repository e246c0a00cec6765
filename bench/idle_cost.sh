#!/bin/bash
# What the clock costs while it sits on the desktop, next to
# `xclock -digital -update 1` measured in the same run, in three states of
# the clock: (a) while its "Меню" hint blinks (nothing picked yet), (b) after
# the first skin pick, and (c) minimised after the pick (X requests, wakeups
# and instructions a second, next to a minimised xclock). In one run, and in one report with both programs,
# their ratio and the goals:
#   - instructions per second of user space, the program plus its own X
#     server: each program alone on its own Xvfb under openbox, both the
#     program and that Xvfb under valgrind's callgrind, counted exactly
#     between a zero and a dump (callgrind_control) over the same stretch;
#   - X requests per second the program sends (RECORD, x_request_count);
#   - wakeups: voluntary context switches of all threads, without valgrind;
#   - CPU: utime+stime from /proc/PID/stat, and the scheduler's on-CPU time
#     from /proc/PID/task/*/schedstat, which has nanosecond resolution;
#   - heap allocations per second, counted in the real programs by an
#     LD_PRELOAD counter (libteklo_allocation_count.so), on their own Xvfb;
#   - memory at the end of the stretch: VmRSS and RssAnon from
#     /proc/PID/status, Anonymous and Private_Dirty from smaps_rollup; in
#     state (b) the clock has shown all ten skins once (F2..F10, then F1);
#   - the wakeups 100 writes to a file beside ~/.config/locale.conf cost;
#   - time from exec to the first painted frame, median of five starts.
#
#   bench/idle_cost.sh [SECONDS]    seconds per stretch without valgrind,
#                                   60 by default
# Environment: TEKLO, the program (build/teklo); IDLE_TOOLS, the folder of
# the benchmark's tools (the program's build folder's bench/);
# IDLE_CALLGRIND_SECONDS, seconds per callgrind stretch (60: a whole
# minute holds one change of the minute, as every minute of running does,
# where a shorter stretch holds one or none and counts its cost too often
# or not at all);
# IDLE_WARM_SECONDS, seconds the programs run under callgrind before the
# first stretch (65: a minute of seconds, each drawn once);
# IDLE_INOTIFY_SECONDS, seconds of the quiet stretch and of the writes (10);
# IDLE_OUT, where the callgrind files and profiles go (bench-out/);
# IDLE_PROFILE_TOP, functions printed per profile (15, 0 for none).
#
# A missed goal is reported, not failed: the exit code is 0 after the
# report, and non-zero only when something could not be measured.
set -u

duration=${1:-60}
cg_duration=${IDLE_CALLGRIND_SECONDS:-60}
# The clock keeps on the server what each changed character's area shows,
# so its first minute pays for every second's picture once; the callgrind
# stretches come after a minute of running, when it sits as it will for
# weeks.
warm_seconds=${IDLE_WARM_SECONDS:-65}
inotify_seconds=${IDLE_INOTIFY_SECONDS:-10}
profile_top=${IDLE_PROFILE_TOP:-15}
for n in "$duration" "$cg_duration" "$inotify_seconds" "$profile_top"; do
    case $n in
        '' | *[!0-9]*)
            echo "usage: $0 [SECONDS]; IDLE_CALLGRIND_SECONDS, IDLE_INOTIFY_SECONDS and" \
                "IDLE_PROFILE_TOP are whole numbers" >&2
            exit 2
            ;;
    esac
done
if [ "$duration" -lt 1 ] || [ "$cg_duration" -lt 1 ] || [ "$inotify_seconds" -lt 1 ]; then
    echo "usage: $0 [SECONDS]: every stretch lasts at least a second" >&2
    exit 2
fi

root=$(cd "$(dirname "$0")/.." && pwd)
teklo=${TEKLO:-$root/build/teklo}
tools=${IDLE_TOOLS:-$(dirname "$teklo")/bench}
out=${IDLE_OUT:-$root/bench-out}
if [ ! -x "$teklo" ]; then
    echo "$teklo is missing: build it with cmake --build build --target teklo" >&2
    exit 2
fi
for tool in x_request_count x_region_changes libteklo_allocation_count.so; do
    if [ ! -e "$tools/$tool" ]; then
        echo "$tools/$tool is missing: build it with cmake --build build --target idle_tools" >&2
        exit 2
    fi
done
teklo=$(cd "$(dirname "$teklo")" && pwd)/$(basename "$teklo")
tools=$(cd "$tools" && pwd)

screen_w=800
screen_h=700
. "$(dirname "$0")/x_desktop.sh"
require_tools Xvfb openbox xdotool xwininfo xprop import xclock awk od \
    valgrind callgrind_control callgrind_annotate

fail() {
    echo "idle_cost: $*" >&2
    exit 1
}

mkdir -p "$out" || fail "cannot make $out"

# on DESKTOP COMMAND...: runs the command on that desktop's display.
on() {
    DISPLAY=${display_of[$1]} "${@:2}"
}

# --- processes and their windows -----------------------------------------
# start TAG NAME [WRAPPER...]: starts teklo or xclock (NAME) on $DISPLAY,
# through WRAPPER when given (which execs into the program, so the process
# id stays); sets pid and leaves the exec time (in microseconds) in
# $work/TAG.t0, taken by the child itself just before exec, and its output
# in $work/TAG.log.
start() {
    local tag=$1 name=$2 command
    shift 2
    case $name in
        teklo) command=("$teklo") ;;
        xclock) command=(xclock -digital -update 1) ;;
    esac
    (now_us >"$work/$tag.t0"; exec "$@" "${command[@]}") >>"$work/$tag.log" 2>&1 &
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
    case $1 in
        teklo) teklo_window "$2" ;;
        xclock) xdotool search --onlyvisible --pid "$2" --name '^xclock$' 2>/dev/null | head -n 1 ;;
    esac
}

# wait_window NAME PID [SECONDS]: prints the window id once it is viewable,
# within SECONDS (10 by default).
wait_window() {
    local w deadline=$((SECONDS + ${3:-10}))
    while ((SECONDS < deadline)); do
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

# top_of WINDOW: the top-level window the clock's client area sits in.
top_of() {
    xwininfo -tree -id "$1" 2>/dev/null | awk '/Parent window id:/ { print $4; exit }'
}

# first_frame NAME: starts the program alone and prints "milliseconds-from-
# exec reads": x_first_frame finds the program's window by its title and
# reads it back every millisecond until it holds more than one colour. The
# same watch serves both programs.
first_frame() {
    local name=$1 title t0 r j
    case $name in
        teklo) title='Teklo Годинник' ;;
        xclock) title=xclock ;;
    esac
    rm -f "$work/$name.t0"
    start "$name" "$name"
    for ((j = 0; j < 1000; j++)); do
        [ -s "$work/$name.t0" ] && break
        sleep 0.001
    done
    read -r t0 <"$work/$name.t0" || return 1
    r=$("$tools/x_first_frame" "$title" "$t0" 10) || { stop "$pid"; return 1; }
    stop "$pid"
    echo "$r"
}

# --- what the clock shows -------------------------------------------------
# hint_state WINDOW SECONDS: watches the hint's corner of teklo's client
# area every 20 ms for SECONDS and prints "steady", or "blinking SHOWN
# HIDDEN" with the mean lengths (ms) of the two alternating looks, the one
# that came first in the watch first, or "unreadable".
hint_state() {
    "$tools/x_region_changes" "$1" 0 0 50 14 "$2" 20 2>/dev/null | awk '
        $1 == "end" { ended = 1; next }
        { n++; t[n] = $1 }
        END {
            if (!ended) { print "unreadable"; exit }
            if (n <= 1) { print "steady"; exit }
            # Intervals between changes: t[2]..t[n] are the changes.
            for (i = 3; i <= n; i++) {
                d = t[i] - t[i - 1]
                if (i % 2) { sa += d; na++ } else { sb += d; nb++ }
            }
            printf "blinking %d %d\n", na ? sa / na : 0, nb ? sb / nb : 0
        }'
}

# describe_hint STATE: the hint's state, as hint_state printed it, in words
# for the report.
describe_hint() {
    # shellcheck disable=SC2086
    set -- $1
    case $1 in
        blinking)
            if (($2 + $3 >= 900 && $2 + $3 <= 1100 && $2 >= 350 && $3 >= 350)); then
                echo "blinking on time, $2/$3 ms"
            else
                echo "blinking OFF TIME, $2/$3 ms"
            fi
            ;;
        *) echo "$1" ;;
    esac
}

# skin_hash WINDOW: a hash of the lower half of teklo's skin picture, below
# the time text, which differs from skin to skin.
skin_hash() {
    "$tools/x_region_changes" "$1" 0 64 128 64 0 2>/dev/null | awk 'NR == 1 { print $2 }'
}

# press_and_see WINDOW KEY: presses KEY in the focused clock and waits up to
# five seconds for its skin picture to change; fails when it does not.
press_and_see() {
    local before h deadline=$((SECONDS + 5))
    before=$(skin_hash "$1")
    xdotool key "$2" || fail "xdotool key $2 failed"
    while ((SECONDS < deadline)); do
        h=$(skin_hash "$1")
        [ -n "$h" ] && [ "$h" != "$before" ] && return 0
        sleep 0.02
    done
    fail "$2 did not change teklo's skin (does its window have the focus?)"
}

# show_all_skins WINDOW: clicks the hint (the first pick), then shows the
# ten skins once each with F2..F10 and F1, each checked on the screen, so
# all ten pictures are decoded; the pointer then leaves the window, so no
# tooltip comes up.
show_all_skins() {
    local w=$1 k
    xdotool mousemove --window "$w" 10 8 click 1 || fail "the click on the hint failed"
    xdotool windowactivate --sync "$(top_of "$w")" >/dev/null 2>&1 ||
        fail "teklo's window could not be activated"
    for k in 2 3 4 5 6 7 8 9 10 1; do
        press_and_see "$w" "F$k"
    done
    xdotool mousemove $((screen_w - 1)) 0
}

# --- counters from /proc and from the allocation counter ------------------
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

# The counter of allocations the preloaded library keeps for each process.
counting=(env LD_PRELOAD="$tools/libteklo_allocation_count.so"
    TEKLO_ALLOCATION_COUNT_FILE="$work/allocations")

# allocations PID: the allocations the process has made so far.
allocations() {
    local n
    n=$(od -An -tu8 -N8 "$work/allocations.$1" 2>/dev/null | tr -d ' ')
    [ -n "$n" ] || fail "no allocation count for process $1"
    echo "$n"
}

clk_tck=$(getconf CLK_TCK)
declare -A R   # the results, by stretch and figure

# counted_pair LABEL PICK: teklo and xclock with the allocation counter on
# the desktop alloc-LABEL, started early in the run so that the count over
# the stretch of LABEL is a steady one: by then the clock has drawn every
# digit once (the glyphs are loaded once each, on their first use). With
# PICK=1 teklo picks its first skin by a click on the hint and shows all
# ten, as in the stretch. Leaves the process ids and teklo's window in
# counted[LABEL_teklo], counted[LABEL_xclock] and counted[LABEL_window], and
# the counts after the start (and the pick) in R[LABEL_allocs_start].
declare -A counted
counted_pair() {
    local label=$1 pick=$2 desk=alloc-$1 tp xp tw
    on "$desk" start "teklo-$desk" teklo "${counting[@]}"
    tp=$pid
    on "$desk" start "xclock-$desk" xclock "${counting[@]}"
    xp=$pid
    tw=$(on "$desk" wait_window teklo "$tp") ||
        fail "teklo's window did not show with the allocation counter: $(cat "$work/teklo-$desk.log")"
    on "$desk" wait_window xclock "$xp" >/dev/null ||
        fail "xclock's window did not show with the allocation counter: $(cat "$work/xclock-$desk.log")"
    [ "$pick" = 1 ] && on "$desk" show_all_skins "$tw"
    counted[${label}_teklo]=$tp
    counted[${label}_xclock]=$xp
    counted[${label}_window]=$tw
    R[${label}_allocs_start]="$(allocations "$tp") $(allocations "$xp") $(now_us)"
}

# start_request_counts TEKLO-WINDOW XCLOCK-WINDOW: counts the X requests of
# the two programs on the main desktop over $duration seconds, in the
# background; sets rt and rx, the counters' process ids.
start_request_counts() {
    on main "$tools/x_request_count" "$1" "$duration" >"$work/requests.teklo" 2>&1 &
    rt=$!
    on main "$tools/x_request_count" "$2" "$duration" >"$work/requests.xclock" 2>&1 &
    rx=$!
    started+=("$rt" "$rx")
}

# finish_request_counts LABEL: waits for the counts of start_request_counts
# and leaves them in R, keyed LABEL_req_* and LABEL_kinds_*.
finish_request_counts() {
    local label=$1 name tag
    wait "$rt" || fail "the X request count of teklo failed: $(cat "$work/requests.teklo")"
    wait "$rx" || fail "the X request count of xclock failed: $(cat "$work/requests.xclock")"
    for name in teklo xclock; do
        tag=${name:0:1}  # t, x
        R[${label}_req_$tag]=$(head -n 1 "$work/requests.$name")
        R[${label}_kinds_$tag]=$(tail -n +2 "$work/requests.$name" | head -n 8 | paste -sd ',' | sed 's/,/, /g')
    done
}

# phase LABEL PICK: teklo and xclock side by side on the main desktop for
# $duration seconds, while the pair of counted_pair LABEL counts its
# allocations. With PICK=1 teklo picks its first skin by a click on the
# hint and then shows all ten. Leaves its results in R, keyed LABEL_figure.
phase() {
    local label=$1 pick=$2 tp xp ap bp tw xw t0 tc
    ap=${counted[${label}_teklo]}
    bp=${counted[${label}_xclock]}
    on main start teklo teklo
    tp=$pid
    on main start xclock xclock
    xp=$pid
    tw=$(on main wait_window teklo "$tp") || fail "teklo's window did not show: $(cat "$work/teklo.log")"
    if [ "$pick" = 1 ]; then
        on main show_all_skins "$tw"
        tc=$(now_us)
        read -r t0 <"$work/teklo.t0"
        R[${label}_pick_ms]=$(((tc - t0) / 1000))
    fi
    xw=$(on main wait_window xclock "$xp") || fail "xclock's window did not show: $(cat "$work/xclock.log")"
    # After a pick the hint goes at its next hide tick, within a second
    # from the start, and stays hidden.
    read -r t0 <"$work/teklo.t0"
    tc=$(now_us)
    if ((tc - t0 < 1300000)); then
        sleep "$(awk -v us=$((1300000 - (tc - t0))) 'BEGIN { printf "%.3f", us / 1e6 }')"
    fi
    on "alloc-$label" hint_state "${counted[${label}_window]}" 3 >"$work/hint.alloc" &
    R[${label}_state]=$(on main hint_state "$tw" 3)
    wait $!
    R[${label}_state_alloc]=$(cat "$work/hint.alloc")

    local a_t a_x b_t b_x n_t n_x s0 s1 rt rx
    start_request_counts "$tw" "$xw"
    s0=$(now_us)
    a_t=$(counters "$tp")
    a_x=$(counters "$xp")
    n_t=$(allocations "$ap")
    n_x=$(allocations "$bp")
    R[${label}_allocs_warm]="$n_t $n_x $s0"
    sleep "$duration"
    b_t=$(counters "$tp")
    b_x=$(counters "$xp")
    R[${label}_allocs_t]="$n_t $(allocations "$ap")"
    R[${label}_allocs_x]="$n_x $(allocations "$bp")"
    s1=$(now_us)
    for p in "$tp" "$xp" "$ap" "$bp"; do
        kill -0 "$p" 2>/dev/null || fail "a program ended during the measurement"
    done
    finish_request_counts "$label"
    R[${label}_mem_t]=$(memory "$tp")
    R[${label}_mem_x]=$(memory "$xp")
    R[${label}_span_us]=$((s1 - s0))
    R[${label}_cnt_t]="$a_t $b_t"
    R[${label}_cnt_x]="$a_x $b_x"
    for p in "$tp" "$xp" "$ap" "$bp"; do
        stop "$p"
    done
}

# wakeups PID: the voluntary context switches of all its threads so far.
wakeups() {
    local c
    c=$(counters "$1")
    echo "${c%% *}"
}

# write_paced FILE COUNT SECONDS: appends COUNT lines to FILE, evenly spread
# over SECONDS, each write opening and closing the file.
write_paced() {
    local file=$1 count=$2 span_us=$(($3 * 1000000)) i t0 now next
    t0=$(now_us)
    for ((i = 1; i <= count; i++)); do
        echo "written=$i" >>"$file"
        next=$((t0 + i * span_us / count))
        now=$(now_us)
        if ((next > now)); then
            sleep "$(awk -v us=$((next - now)) 'BEGIN { printf "%.6f", us / 1e6 }')"
        fi
    done
}

# inotify_phase: teklo with HOME at a folder of its own, after its first
# pick: its wakeups over a quiet stretch, then over a stretch of the same
# length with 100 writes to $HOME/.config/other.conf, which is no locale
# file; then, to show that the watch is live, 10 writes to its
# locale.conf over a second. Leaves its results in R, keyed inotify_*.
inotify_phase() {
    local home=$work/home tp tw w0 w1 w2 w3 w4 t0 t1 t2 t3 t4
    mkdir -p "$home/.config"
    on main start teklo-inotify teklo env -u XDG_CONFIG_HOME HOME="$home"
    tp=$pid
    tw=$(on main wait_window teklo "$tp") || fail "teklo's window did not show: $(cat "$work/teklo-inotify.log")"
    on main xdotool windowactivate --sync "$(on main top_of "$tw")" >/dev/null 2>&1 ||
        fail "teklo's window could not be activated"
    on main xdotool key F1 || fail "xdotool key F1 failed"
    sleep 1.5
    [ "$(on main hint_state "$tw" 1)" = steady ] || fail "teklo's hint still blinks after F1"
    t0=$(now_us)
    w0=$(wakeups "$tp")
    sleep "$inotify_seconds"
    t1=$(now_us)
    w1=$(wakeups "$tp")
    write_paced "$home/.config/other.conf" 100 "$inotify_seconds"
    t2=$(now_us)
    w2=$(wakeups "$tp")
    sleep 1
    t3=$(now_us)
    w3=$(wakeups "$tp")
    write_paced "$home/.config/locale.conf" 10 1
    t4=$(now_us)
    w4=$(wakeups "$tp")
    kill -0 "$tp" 2>/dev/null || fail "teklo ended during the writes: $(cat "$work/teklo-inotify.log")"
    stop "$tp"
    R[inotify]="$w0 $w1 $w2 $w3 $w4 $t0 $t1 $t2 $t3 $t4"
}

# minimised_phase: teklo after its first pick and xclock side by side on
# the main desktop, both minimised, for $duration seconds: their X requests
# (want none from teklo) and wakeups. teklo first shows ten ticks, whose
# last digits are all ten, so every glyph of its time has gone to the
# server, as after a minute of running. Leaves its results in R, keyed c_*.
minimised_phase() {
    local tp xp tw xw a_t a_x b_t b_x s0 s1 rt rx
    on main start teklo-min teklo
    tp=$pid
    on main start xclock-min xclock
    xp=$pid
    tw=$(on main wait_window teklo "$tp") || fail "teklo's window did not show: $(cat "$work/teklo-min.log")"
    xw=$(on main wait_window xclock "$xp") || fail "xclock's window did not show: $(cat "$work/xclock-min.log")"
    on main xdotool windowactivate --sync "$(on main top_of "$tw")" >/dev/null 2>&1 ||
        fail "teklo's window could not be activated"
    on main xdotool key F1 || fail "xdotool key F1 failed"
    sleep 11
    on main xdotool windowminimize --sync "$(on main top_of "$tw")" || fail "teklo did not minimise"
    on main xdotool windowminimize --sync "$xw" || fail "xclock did not minimise"
    sleep 1
    start_request_counts "$tw" "$xw"
    s0=$(now_us)
    a_t=$(counters "$tp")
    a_x=$(counters "$xp")
    sleep "$duration"
    b_t=$(counters "$tp")
    b_x=$(counters "$xp")
    s1=$(now_us)
    for p in "$tp" "$xp"; do
        kill -0 "$p" 2>/dev/null || fail "a program ended during the minimised stretch"
    done
    finish_request_counts c
    R[c_span_us]=$((s1 - s0))
    R[c_cnt_t]="$a_t $b_t"
    R[c_cnt_x]="$a_x $b_x"
    stop "$tp"
    stop "$xp"
}

# --- under callgrind --------------------------------------------------------
# The callgrind processes: the two programs and their two X servers.
cg_names=(teklo xvfb-teklo xclock xvfb-xclock)
declare -A cg_pid
cg_dumps=0   # the dumps each of them has written

# cg_all COMMAND-OPTION STEP: sends one callgrind_control command to the
# four processes at once; leaves "sent returned" (microseconds) for each in
# $work/cg.NAME.STEP. Fails when one is not taken.
cg_all() {
    local option=$1 step=$2 name jobs=()
    for name in "${cg_names[@]}"; do
        (
            s=$(now_us)
            callgrind_control "$option" "${cg_pid[$name]}" >"$work/cg.$name.$step.log" 2>&1 ||
                exit 1
            echo "$s $(now_us)" >"$work/cg.$name.$step"
        ) &
        jobs+=($!)
    done
    for name in "${jobs[@]}"; do
        wait "$name" || fail "callgrind_control $option failed: $(cat "$work"/cg.*."$step".log)"
    done
}

# cg_stretch LABEL: zeroes the four counts, waits $cg_duration seconds and
# dumps them, then names each dump bench-out/callgrind.LABEL.NAME.out and
# leaves in R[cg_LABEL_NAME] "instructions microseconds" (the stretch's
# length from the middle of the zero's call to the middle of the dump's).
cg_stretch() {
    local label=$1 name dump file z0 z1 d0 d1
    cg_all --zero "$label.zero"
    sleep "$cg_duration"
    cg_all --dump "$label.dump"
    cg_dumps=$((cg_dumps + 1))
    for name in "${cg_names[@]}"; do
        kill -0 "${cg_pid[$name]}" 2>/dev/null || fail "$name ended under callgrind"
        # Each dump is numbered in turn after the file named at the start.
        dump=$out/run.$name.out.$cg_dumps
        [ -s "$dump" ] || fail "callgrind wrote no dump for $name"
        file=$out/callgrind.$label.$name.out
        mv "$dump" "$file"
        read -r z0 z1 <"$work/cg.$name.$label.zero"
        read -r d0 d1 <"$work/cg.$name.$label.dump"
        # "totals:" sums the cost of every function in the dump; "summary:"
        # leaves out what ran in signal handlers (the X server's timer).
        R[cg_${label}_$name]="$(awk '/^totals:/ { print $2 }' "$file") $(((d0 + d1) / 2 - (z0 + z1) / 2))"
    done
}

# callgrind_phase: the two desktops, each X server under callgrind from its
# start; the programs under callgrind with the instrumentation switched on
# once their windows show, so that their start, fifty times slower under
# full instrumentation, does not put the hint's blinking out of its phase.
# Stretch (a) while the hint blinks; then F1 in teklo's window; stretch (b).
callgrind_phase() {
    local cg=(valgrind --tool=callgrind) tw xw settle=$warm_seconds
    rm -f "$out"/run.*.out* "$out"/callgrind.[abc].*.out
    start_desktop cg-teklo "${cg[@]}" --callgrind-out-file="$out/run.xvfb-teklo.out"
    cg_pid[xvfb-teklo]=${xvfb_of[cg-teklo]}
    start_desktop cg-xclock "${cg[@]}" --callgrind-out-file="$out/run.xvfb-xclock.out"
    cg_pid[xvfb-xclock]=${xvfb_of[cg-xclock]}
    on cg-teklo start teklo-cg teklo "${cg[@]}" --instr-atstart=no \
        --callgrind-out-file="$out/run.teklo.out"
    cg_pid[teklo]=$pid
    on cg-xclock start xclock-cg xclock "${cg[@]}" --instr-atstart=no \
        --callgrind-out-file="$out/run.xclock.out"
    cg_pid[xclock]=$pid
    tw=$(on cg-teklo wait_window teklo "${cg_pid[teklo]}" 120) ||
        fail "teklo's window did not show under callgrind: $(cat "$work/teklo-cg.log")"
    xw=$(on cg-xclock wait_window xclock "${cg_pid[xclock]}" 120) ||
        fail "xclock's window did not show under callgrind: $(cat "$work/xclock-cg.log")"
    for name in teklo xclock; do
        callgrind_control --instr=on "${cg_pid[$name]}" >"$work/cg.$name.instr.log" 2>&1 ||
            fail "callgrind_control --instr=on failed: $(cat "$work/cg.$name.instr.log")"
    done
    on cg-teklo xdotool mousemove $((screen_w - 1)) 0
    on cg-xclock xdotool mousemove $((screen_w - 1)) 0
    sleep "$settle"
    R[cg_a_state]=$(on cg-teklo hint_state "$tw" 3)
    [ "${R[cg_a_state]%% *}" = blinking ] || fail "teklo's hint does not blink under callgrind"
    cg_stretch a

    on cg-teklo xdotool windowactivate --sync "$(on cg-teklo top_of "$tw")" >/dev/null 2>&1 ||
        fail "teklo's window could not be activated under callgrind"
    on cg-teklo xdotool key F1 || fail "xdotool key F1 failed"
    sleep 2
    R[cg_b_state]=$(on cg-teklo hint_state "$tw" 2)
    [ "${R[cg_b_state]}" = steady ] || fail "teklo's hint still blinks under callgrind after F1"
    cg_stretch b

    # Stretch (c): both minimised.
    on cg-teklo xdotool windowminimize --sync "$(on cg-teklo top_of "$tw")" ||
        fail "teklo did not minimise under callgrind"
    on cg-xclock xdotool windowminimize --sync "$xw" || fail "xclock did not minimise under callgrind"
    sleep 2
    cg_stretch c

    for name in "${cg_names[@]}"; do
        stop "${cg_pid[$name]}"
    done
    rm -f "$out"/run.*.out*
    for label in a b c; do
        for name in "${cg_names[@]}"; do
            annotate "$out/callgrind.$label.$name.out" yes >"$out/profile.$label.$name.inclusive.txt"
            annotate "$out/callgrind.$label.$name.out" no >"$out/profile.$label.$name.self.txt"
        done
    done
}

# annotate FILE INCLUSIVE: callgrind_annotate's table of every function.
# A call that was already under way at the zero is written with "calls=0",
# and callgrind_annotate takes the cost after such a line for the caller's
# own; read as one call, it goes to the callee, where it was spent.
annotate() {
    sed 's/^calls=0 /calls=1 /' "$1" >"$work/annotated.out"
    callgrind_annotate --inclusive="$2" --threshold=100 --auto=no "$work/annotated.out" \
        2>/dev/null || fail "callgrind_annotate failed on $1"
}

# --- the run ----------------------------------------------------------------
echo "Idle cost: $teklo and xclock -digital -update 1"
echo "on Xvfb (${screen_w}x${screen_h}x24) under openbox; ${duration} s per stretch without valgrind," \
    "${cg_duration} s per stretch under callgrind"
echo

# The pointer rests in a corner no window covers.
for desk in alloc-a alloc-b main; do
    start_desktop "$desk"
    xdotool mousemove $((screen_w - 1)) 0
done
counted_pair a 0
counted_pair b 1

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
[ "${R[a_state]%% *}" = blinking ] || fail "teklo's hint does not blink: ${R[a_state]}"
[ "${R[a_state_alloc]%% *}" = blinking ] ||
    fail "teklo's hint does not blink with the allocation counter: ${R[a_state_alloc]}"
phase b 1
[ "${R[b_state]}" = steady ] || fail "teklo's hint still blinks after the pick: ${R[b_state]}"
[ "${R[b_state_alloc]}" = steady ] ||
    fail "teklo's hint still blinks after the pick with the allocation counter"
inotify_phase
minimised_phase
callgrind_phase

# --- report ---------------------------------------------------------------
awk -v span_a="${R[a_span_us]}" -v span_b="${R[b_span_us]}" -v tck="$clk_tck" \
    -v cnt_ta="${R[a_cnt_t]}" -v cnt_xa="${R[a_cnt_x]}" \
    -v cnt_tb="${R[b_cnt_t]}" -v cnt_xb="${R[b_cnt_x]}" \
    -v mem_ta="${R[a_mem_t]}" -v mem_xa="${R[a_mem_x]}" \
    -v mem_tb="${R[b_mem_t]}" -v mem_xb="${R[b_mem_x]}" \
    -v req_ta="${R[a_req_t]}" -v req_xa="${R[a_req_x]}" \
    -v req_tb="${R[b_req_t]}" -v req_xb="${R[b_req_x]}" \
    -v kinds_ta="${R[a_kinds_t]}" -v kinds_xa="${R[a_kinds_x]}" \
    -v kinds_tb="${R[b_kinds_t]}" -v kinds_xb="${R[b_kinds_x]}" \
    -v al_ta="${R[a_allocs_t]}" -v al_xa="${R[a_allocs_x]}" \
    -v al_tb="${R[b_allocs_t]}" -v al_xb="${R[b_allocs_x]}" \
    -v al_sa="${R[a_allocs_start]}" -v al_wa="${R[a_allocs_warm]}" \
    -v al_sb="${R[b_allocs_start]}" -v al_wb="${R[b_allocs_warm]}" \
    -v state_a="$(describe_hint "${R[a_state]}")" -v state_b="$(describe_hint "${R[b_state]}")" \
    -v state_aa="$(describe_hint "${R[a_state_alloc]}")" -v state_ab="$(describe_hint "${R[b_state_alloc]}")" \
    -v pick_ms="${R[b_pick_ms]}" \
    -v cg_ta="${R[cg_a_teklo]}" -v cg_sta="${R[cg_a_xvfb-teklo]}" \
    -v cg_xa="${R[cg_a_xclock]}" -v cg_sxa="${R[cg_a_xvfb-xclock]}" \
    -v cg_tb="${R[cg_b_teklo]}" -v cg_stb="${R[cg_b_xvfb-teklo]}" \
    -v cg_xb="${R[cg_b_xclock]}" -v cg_sxb="${R[cg_b_xvfb-xclock]}" \
    -v cg_state_a="$(describe_hint "${R[cg_a_state]}")" -v cg_state_b="$(describe_hint "${R[cg_b_state]}")" \
    -v inotify="${R[inotify]}" -v ino_s="$inotify_seconds" \
    -v ff_t="${ff_teklo[*]}" -v ff_x="${ff_xclock[*]}" \
    -v polls_t="$polls_teklo" -v polls_x="$polls_xclock" -v dur="$duration" -v out="$out" '
function ratio(t, x) { return x > 0 ? sprintf("%.2f", t / x) : "n/a" }
function row(name, t, x, fmt) {
    printf "  %-36s %12" fmt " %12" fmt " %8s\n", name, t, x, ratio(t, x)
}
function verdict(ok) { return ok ? "pass" : "miss" }
# A goal against a reference that used less than the counter shows.
function half_verdict(t, x) { return x > 0 ? verdict(t <= x / 2) : "n/a (xclock below resolution)" }
function median(list,    v, n, i, j, tmp) {
    n = split(list, v, " ")
    for (i = 1; i <= n; i++)
        for (j = i + 1; j <= n; j++)
            if (v[j] + 0 < v[i] + 0) { tmp = v[i]; v[i] = v[j]; v[j] = tmp }
    return v[int((n + 1) / 2)]
}
# Rates of one stretch: R[1] wakeups per second, R[2] CPU ms per minute
# from ticks, R[3] on-CPU ms per minute from schedstat.
function rates(cnt, span, R,    c) {
    split(cnt, c, " ")
    R[1] = (c[4] - c[1]) * 1e6 / span
    R[2] = (c[5] - c[2]) * 1000 / tck * 60e6 / span
    R[3] = (c[6] - c[3]) / 1e6 * 60e6 / span
}
# "requests N seconds S" as requests per second.
function per_second(req,    f) {
    split(req, f, " ")
    return f[4] > 0 ? f[2] / f[4] : 0
}
function difference(pair,    f) { split(pair, f, " "); return f[2] - f[1] }
function stretch(key, title, state, state_alloc, cnt_t, cnt_x, mem_t, mem_x, req_t, req_x, kinds_t, kinds_x, al_t, al_x, al_s, al_w, span,    T, X, mt, mx, s, w) {
    rates(cnt_t, span, T)
    rates(cnt_x, span, X)
    split(mem_t, mt, " ")
    split(mem_x, mx, " ")
    printf "%s, %.1f s (teklo hint: %s)\n", title, span / 1e6, state
    printf "  %-36s %12s %12s %8s\n", "", "teklo", "xclock", "ratio"
    row("wakeups per second", T[1], X[1], ".2f")
    row("CPU ms per minute (utime+stime)", T[2], X[2], ".0f")
    row("on-CPU ms per minute (schedstat)", T[3], X[3], ".2f")
    row("X requests per second", per_second(req_t), per_second(req_x), ".2f")
    row("allocations per second (own Xvfb)", difference(al_t) * 1e6 / span, difference(al_x) * 1e6 / span, ".2f")
    row("VmRSS KiB", mt[1], mx[1], "d")
    row("RssAnon KiB", mt[2], mx[2], "d")
    row("Anonymous KiB (smaps_rollup)", mt[3], mx[3], "d")
    row("Private_Dirty KiB (smaps_rollup)", mt[4], mx[4], "d")
    split(al_s, s, " "); split(al_w, w, " ")
    printf "  allocations counted over the stretch: teklo %d, xclock %d (teklo hint there: %s);\n", difference(al_t), difference(al_x), state_alloc
    printf "    before it, over %.0f s from the counted pair'"'"'s start%s: teklo %d, xclock %d\n", (w[3] - s[3]) / 1e6, key == "b" ? " and pick" : "", w[1] - s[1], w[2] - s[2]
    printf "  requests of teklo:  %s\n", kinds_t
    printf "  requests of xclock: %s\n", kinds_x
    W[key] = T[1]; ST[key] = T[3]; SX[key] = X[3]
    RT[key] = mt[1]; RX[key] = mx[1]; AT[key] = mt[2]; AL[key] = difference(al_t)
    TICKS[key] = span / 1e6
}
# "instructions microseconds" as instructions per second.
function ips(cg,    f) { split(cg, f, " "); return f[2] > 0 ? f[1] * 1e6 / f[2] : 0 }
function seconds_of(cg,    f) { split(cg, f, " "); return f[2] / 1e6 }
function instructions(key, title, state, t, st, x, sx,    tt, xt) {
    tt = ips(t) + ips(st); xt = ips(x) + ips(sx)
    printf "%s (teklo hint: %s), %.1f s\n", title, state, seconds_of(t)
    printf "  %-36s %12s %12s %8s\n", "instructions per second", "teklo", "xclock", "ratio"
    row("total: program + its X server", tt, xt, ".0f")
    row("  of which the X server", ips(st), ips(sx), ".0f")
    row("  of which the program", ips(t), ips(x), ".0f")
    IT[key] = tt; IX[key] = xt
}
BEGIN {
    A = "(a) while the hint blinks"
    B = "(b) after the first skin pick"
    print "Without valgrind: both programs side by side on one Xvfb; allocations counted"
    print "in a second pair on an Xvfb of its own, started earlier and driven the same way"
    print ""
    stretch("a", A, state_a, state_aa, cnt_ta, cnt_xa, mem_ta, mem_xa, req_ta, req_xa, kinds_ta, kinds_xa, al_ta, al_xa, al_sa, al_wa, span_a)
    print ""
    stretch("b", B, state_b, state_ab, cnt_tb, cnt_xb, mem_tb, mem_xb, req_tb, req_xb, kinds_tb, kinds_xb, al_tb, al_xb, al_sb, al_wb, span_b)
    printf "  the hint was clicked, then all ten skins shown (F2..F10, F1), by %d ms after exec\n\n", pick_ms

    print "Under callgrind: each program alone on its own Xvfb, both under callgrind;"
    print "user-space instructions between a zero and a dump of the counts"
    print ""
    instructions("a", A, cg_state_a, cg_ta, cg_sta, cg_xa, cg_sxa)
    print ""
    instructions("b", B " (F1)", cg_state_b, cg_tb, cg_stb, cg_xb, cg_sxb)
    printf "  files: %s/callgrind.{a,b,c}.{teklo,xvfb-teklo,xclock,xvfb-xclock}.out\n\n", out

    split(inotify, n, " ")
    quiet = n[2] - n[1]; busy = n[3] - n[2]
    quiet_rate = quiet * 1e6 / (n[7] - n[6])
    extra = busy - quiet_rate * (n[8] - n[7]) / 1e6
    live = (n[5] - n[4]) - quiet_rate * (n[10] - n[9]) / 1e6
    print "inotify: teklo with HOME at a folder of its own, after the pick"
    printf "  %-60s %8d\n", sprintf("wakeups in %.1f s, quiet", (n[7] - n[6]) / 1e6), quiet
    printf "  %-60s %8d\n", sprintf("wakeups in %.1f s with 100 writes to ~/.config/other.conf", (n[8] - n[7]) / 1e6), busy
    printf "  %-60s %8.1f\n", "extra wakeups from those writes", extra
    printf "  %-60s %8.1f\n", sprintf("extra wakeups from 10 writes to ~/.config/locale.conf in %.1f s", (n[10] - n[9]) / 1e6), live
    print "  (the writes to locale.conf show that the watch is live)"
    print ""

    mt = median(ff_t); mx = median(ff_x)
    print "First painted frame, ms from exec (5 starts each, alone)"
    printf "  %-8s %-28s median %5d   (%.1f reads a start)\n", "teklo", ff_t, mt, polls_t / 5
    printf "  %-8s %-28s median %5d   (%.1f reads a start)\n", "xclock", ff_x, mx, polls_x / 5
    printf "  ratio %s\n\n", ratio(mt, mx)

    # A stretch of S seconds can hold one tick more than S ticks.
    slack = 1 / dur
    print "Goals"
    printf "  %-60s %8s  %s\n", "instructions (program + X server) after the pick <= xclock / 2", ratio(IT["b"], IX["b"]), half_verdict(IT["b"], IX["b"])
    printf "  %-60s %8s  %s\n", "instructions (program + X server) while blinking <= xclock / 2", ratio(IT["a"], IX["a"]), half_verdict(IT["a"], IX["a"])
    printf "  %-60s %8.2f  %s\n", "wakeups per second after the pick <= 1", W["b"], verdict(W["b"] <= 1 + slack)
    printf "  %-60s %8.2f  %s\n", "wakeups per second while the hint blinks <= 2", W["a"], verdict(W["a"] <= 2 + 2 * slack)
    printf "  %-60s %8.3f  %s\n", "allocations per tick after the pick = 0", AL["b"] / TICKS["b"], verdict(AL["b"] == 0)
    printf "  %-60s %8.3f  %s\n", "allocations per second while blinking (reported)", AL["a"] / TICKS["a"], "-"
    printf "  %-60s %8s  %s\n", "VmRSS with all skins shown <= xclock", ratio(RT["b"], RX["b"]), verdict(RT["b"] <= RX["b"])
    printf "  %-60s %8d  %s\n", "RssAnon KiB with all skins shown <= 1536 (1.5 MiB)", AT["b"], verdict(AT["b"] <= 1536)
    printf "  %-60s %8.1f  %s\n", "extra wakeups from 100 writes to another file <= 1", extra, verdict(extra <= 1)
    printf "  %-60s %8s  %s\n", "first frame (median) <= xclock", ratio(mt, mx), verdict(mt <= mx)
    # The goal on the processor is the instruction count, which the load
    # of the machine does not change. The on-CPU time of the scheduler also
    # counts the work of the kernel for every wakeup, which callgrind does
    # not see, and stretch (a) is the first minute, while the clock still
    # draws the picture of each second once.
    print ""
    print "Also measured (no goal)"
    printf "  %-60s %8s\n", "on-CPU (schedstat) after the pick, teklo / xclock", ratio(ST["b"], SX["b"])
    printf "  %-60s %8s\n", "on-CPU (schedstat) while blinking, teklo / xclock", ratio(ST["a"], SX["a"])
}'

# The minimised stretch, (c): requests, wakeups and instructions a second.
awk -v req_t="${R[c_req_t]}" -v req_x="${R[c_req_x]}" -v span="${R[c_span_us]}" \
    -v cnt_t="${R[c_cnt_t]}" -v cnt_x="${R[c_cnt_x]}" \
    -v kinds_t="${R[c_kinds_t]}" -v kinds_x="${R[c_kinds_x]}" \
    -v cg_t="${R[cg_c_teklo]}" -v cg_st="${R[cg_c_xvfb-teklo]}" \
    -v cg_x="${R[cg_c_xclock]}" -v cg_sx="${R[cg_c_xvfb-xclock]}" '
function per_second(req,    f) { split(req, f, " "); return f[4] > 0 ? f[2] / f[4] : 0 }
function wakeups(cnt,    c) { split(cnt, c, " "); return (c[4] - c[1]) * 1e6 / span }
function ips(cg,    f) { split(cg, f, " "); return f[2] > 0 ? f[1] * 1e6 / f[2] : 0 }
function ratio(t, x) { return x > 0 ? sprintf("%.2f", t / x) : "n/a" }
function row(name, t, x, fmt) { printf "  %-36s %12" fmt " %12" fmt " %8s\n", name, t, x, ratio(t, x) }
BEGIN {
    printf "\n(c) minimised, after the first pick, %.1f s\n", span / 1e6
    printf "  %-36s %12s %12s %8s\n", "", "teklo", "xclock", "ratio"
    row("X requests per second", per_second(req_t), per_second(req_x), ".2f")
    row("wakeups per second", wakeups(cnt_t), wakeups(cnt_x), ".2f")
    row("instructions per second, program", ips(cg_t), ips(cg_x), ".0f")
    row("instructions per second, X server", ips(cg_st), ips(cg_sx), ".0f")
    printf "  requests of teklo:  %s\n", kinds_t
    printf "  requests of xclock: %s\n", kinds_x
    split(req_t, f, " ")
    printf "  %-60s %8.2f  %s\n", "X requests per second of teklo while minimised = 0", per_second(req_t), f[2] == 0 ? "pass" : "miss"
}'

# --- profiles -----------------------------------------------------------------
# The first entries of each callgrind_annotate table: the lines after the
# "Ir ... file:function" heading.
top_entries() {
    awk -v n="$profile_top" '
        /file:function/ { on = 1; next }
        on && /^-+$/ { next }
        on && NF > 0 && shown < n { print "    " substr($0, 1, 180); shown++ }' "$1"
}
if [ "$profile_top" -gt 0 ]; then
    echo
    echo "Profiles under callgrind (callgrind_annotate; instructions of the stretch)"
    for label in b a; do
        for name in teklo xvfb-teklo; do
            for how in inclusive self; do
                echo "  ($label) $name, top $profile_top by $how cost ($out/profile.$label.$name.$how.txt)"
                top_entries "$out/profile.$label.$name.$how.txt"
            done
        done
    done
fi
