#!/bin/bash
# The real clock driven for a long stretch, watched for growth: on a virtual
# X server (depth 24) under openbox it is driven in rounds through its menu
# (opened by a right click, the menu key and Shift+F10; entries picked by
# the arrows and Enter, by a click, by typing a letter; dismissed with
# Escape), its function keys F1..F10 and its tooltips (the pointer resting
# on the skin picture and on the close picture). After each round, with the
# pointer away and no menu or tooltip up, it samples:
#   - the X resources the server holds for the clock, counted by the
#     X-Resource extension (xrestop): windows, pixmaps, pictures, glyph
#     sets, GCs, cursors, other resources, and pixmap bytes;
#   - VmRSS and RssAnon from /proc/PID/status;
#   - the open file descriptors in /proc/PID/fd.
# It prints one row per round, then each figure's growth from the peak of
# the first half of the rounds (the first round shows every skin and opens
# every window kind once) to the peak of the second half, per hour and
# extrapolated to 30 days. Peaks, because the clock closes fonts and their
# glyph sets while they are not drawn and opens them again when they are:
# a figure that goes up and down between rounds has the same peak in both
# halves, and one that leaks has a higher peak in the second.
#
#   bench/soak.sh                   SOAK_SECONDS (default 600) of rounds
#   SOAK_SECONDS=60 bench/soak.sh   a shorter run
#   TEKLO=path/to/teklo             the program (default build/teklo)
#
# Exit code: 0 when nothing grew from the first half to the second; 1 when
# something did (any X resource count, the pixmap bytes or the descriptors by one or
# more, VmRSS or RssAnon by more than SOAK_RSS_TOLERANCE_KIB, default 64 KiB
# or 16 pages, the noise of pages touched late); 2 when it could not
# measure (a missing tool, no X server, the clock ended, a menu or tooltip
# that did not show, a skin that did not show when picked).
set -u

duration=${SOAK_SECONDS:-600}
tolerance=${SOAK_RSS_TOLERANCE_KIB:-64}
for n in "$duration" "$tolerance"; do
    case $n in
        '' | *[!0-9]*) echo "soak: SOAK_SECONDS and SOAK_RSS_TOLERANCE_KIB are whole numbers" >&2; exit 2 ;;
    esac
done

root=$(cd "$(dirname "$0")/.." && pwd)
teklo=${TEKLO:-$root/build/teklo}
if [ ! -x "$teklo" ]; then
    echo "$teklo is missing: build it with cmake --build build --target teklo" >&2
    exit 2
fi

screen_w=800
screen_h=700
. "$(dirname "$0")/x_desktop.sh"
require_tools Xvfb openbox setxkbmap xdotool xprop xwininfo xrestop import compare awk

fail() {
    echo "soak: $*" >&2
    exit 2
}

# --- the virtual X server, the window manager and the clock ---------------
start_desktop
sleep 0.3
# The Ukrainian layout, so that "з" is a key of the keymap: for a key the
# keymap lacks, xdotool maps a spare key code for a moment, and a clock
# that reads the key after the mapping went back sees no letter.
setxkbmap ua || fail "setxkbmap ua failed"

"$teklo" >"$work/teklo.log" 2>&1 &
pid=$!
started+=("$pid")
for ((i = 0; i < 400; i++)); do
    top=$(xdotool search --onlyvisible --pid "$pid" --name '^Teklo Годинник$' 2>/dev/null | head -n 1)
    win=$([ -n "$top" ] && client_area_of "$top")
    [ -n "$win" ] && break
    kill -0 "$pid" 2>/dev/null || fail "the clock ended: $(cat "$work/teklo.log")"
    sleep 0.025
done
[ -n "$win" ] || fail "the clock's window did not show"

alive() {
    kill -0 "$pid" 2>/dev/null || fail "the clock ended: $(cat "$work/teklo.log")"
}

# --- read-outs ----------------------------------------------------------
# The clock's block of one xrestop sample, as "name value" lines.
xres() {
    xrestop -b -m 1 2>/dev/null | awk -v pid="$pid" '
        /^[0-9]+ - / { ours = ($0 ~ "PID: *" pid " *\\)") ; next }
        ours && /:/ {
            split($0, kv, ":")
            gsub(/^[ \t]+|[ \t]+$/, "", kv[1]); gsub(/[ \t~]/, "", kv[2])
            print kv[1], kv[2]
        }'
}

# The override-redirect windows of the clock mapped now whose window type
# is _NET_WM_WINDOW_TYPE_$1 (TOOLTIP, POPUP_MENU); they are the clock's when
# their ids fall in its resource range.
mapped_of_type() {
    local w
    for w in $(xdotool search --onlyvisible --maxdepth 1 --name '' 2>/dev/null); do
        (((w & ~res_mask) == res_base)) || continue
        xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q "_NET_WM_WINDOW_TYPE_$1\$" && echo "$w"
    done
}

# wait_for TYPE SECONDS: prints the window once one shows.
wait_for() {
    local w end=$((SECONDS + $2))
    while ((SECONDS <= end)); do
        w=$(mapped_of_type "$1" | head -n 1)
        if [ -n "$w" ]; then
            echo "$w"
            return 0
        fi
        sleep 0.02
    done
    return 1
}

wait_gone() {
    local end=$((SECONDS + $2))
    while ((SECONDS <= end)); do
        [ -z "$(mapped_of_type "$1")" ] && return 0
        sleep 0.02
    done
    return 1
}

# expect_skin K WHAT: the client area shows skin K within 2.5 s. The shown
# skin's carried picture differs from the window in the pixels of the texts
# over it (some 1,000 to 1,700 of 16,384), every other skin's in 8,000 or
# more; below 4,096 counts as shown.
expect_skin() {
    local k=$1 i differing
    for ((i = 0; i < 50; i++)); do
        import -window "$win" -crop 128x128+0+0 +repage "$work/shot.png" 2>/dev/null
        differing=$(compare -metric AE -fuzz 6% "$work/shot.png" "$root/art/pictures/picture$k.jpg" \
            null: 2>&1 | awk '{ printf "%d", $1 }')
        [ "${differing:-99999}" -lt 4096 ] && return 0
        sleep 0.05
    done
    fail "skin $k did not show after $2"
}

# open_menu HOW: opens the menu and prints its window. The menu grabs the
# keyboard just after it shows; a key sent in between would go to the main
# window, so the keys wait a little, as a user's would.
open_menu() {
    case $1 in
        click) xdotool mousemove --window "$win" 60 100 click 3 ;;
        key) xdotool key Menu ;;
        shift-f10) xdotool key shift+F10 ;;
    esac
    wait_for POPUP_MENU 3 || fail "the menu did not open ($1)"
    sleep 0.2
}

close_menu_by() {
    xdotool key "$@"
    wait_gone POPUP_MENU 3 || fail "the menu did not close ($*)"
}

# rest X Y: the pointer rests there until a tooltip shows.
rest() {
    xdotool mousemove --window "$win" "$1" "$2"
    wait_for TOOLTIP 3 >/dev/null || fail "no tooltip at $1,$2"
}

pointer_away() {
    xdotool mousemove $((screen_w - 1)) $((screen_h - 1))
}

# One round; `r` is its number, and it changes which entries are picked.
round() {
    local r=$1 k menu geometry mx my downs=() i
    alive
    xdotool windowactivate --sync "$top" >/dev/null 2>&1
    for k in 2 3 4 5 6 7 8 9 10 1; do
        xdotool key F"$k"
        expect_skin "$k" "F$k"
    done
    # Picked with the arrows: Down n times and Enter takes entry n.
    k=$(((r - 1) % 10 + 1))
    for ((i = 0; i < k; i++)); do downs+=(Down); done
    open_menu click >/dev/null
    close_menu_by "${downs[@]}" Return
    expect_skin "$k" "Down x$k, Enter"
    # Picked with a click on a skin row (rows are 19 pixels below a
    # 1-pixel edge; the tenth row is the last skin, Вихід comes later).
    menu=$(open_menu key) || exit 2
    geometry=$(xwininfo -id "$menu" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF } END { print x, y }')
    read -r mx my <<<"$geometry"
    k=$(((r + 3) % 10 + 1))
    xdotool mousemove $((mx + 40)) $((my + 1 + (k - 1) * 19 + 9)) click 1
    wait_gone POPUP_MENU 3 || fail "the menu did not close after a click"
    expect_skin "$k" "a click on entry $k"
    # Picked by typing: "з" takes Зоря, the tenth.
    open_menu shift-f10 >/dev/null
    close_menu_by Cyrillic_ze
    expect_skin 10 "typing з"
    # Dismissed with Escape, however opened.
    for how in click key shift-f10; do
        open_menu "$how" >/dev/null
        close_menu_by Escape
    done
    # Tooltips: the skin picture, then the close picture.
    rest 60 100
    xdotool mousemove --window "$win" 115 9
    sleep 0.8
    pointer_away
    wait_gone TOOLTIP 3 || fail "a tooltip stayed after the pointer left"
    sleep 0.3
}

xres >"$work/first.xres"
res_base=$(awk '$1 == "res_base" { print $2 }' "$work/first.xres")
res_mask=$(awk '$1 == "res_mask" { print $2 }' "$work/first.xres")
[ -n "$res_base" ] || fail "xrestop does not list the clock (PID $pid)"

# sample ROUND: one row of the table, "round seconds figures...".
figures=(windows pixmaps pictures glyphsets GCs cursors unknowns "pixmap bytes")
sample() {
    local x rss anon fds
    x=$(xres)
    rss=$(awk '/^VmRSS:/ { print $2 }' /proc/"$pid"/status)
    anon=$(awk '/^RssAnon:/ { print $2 }' /proc/"$pid"/status)
    fds=$(find /proc/"$pid"/fd -mindepth 1 -maxdepth 1 2>/dev/null | wc -l)
    local row="$1 $((SECONDS - t0))" f v
    for f in "${figures[@]}"; do
        v=$(awk -v f="$f" '{ v = $NF; $NF = ""; sub(/ $/, "") } $0 == f { print v }' <<<"$x")
        [ -n "$v" ] || fail "xrestop gave no $f for the clock"
        row="$row $v"
    done
    [ -n "$rss" ] && [ -n "$anon" ] || fail "no VmRSS or RssAnon in /proc/$pid/status"
    echo "$row $rss $anon $fds"
}

echo "Soak: $teklo on Xvfb $DISPLAY (${screen_w}x${screen_h}x24) under openbox, ${duration} s of rounds"
echo "Each round: F2..F10, F1; menu picks by arrows, click and typing; three Escape dismissals; two tooltips."
echo "Keyboard layout: ua."
echo
printf '%5s %6s %5s %6s %5s %5s %4s %5s %5s %10s %7s %7s %4s\n' \
    round s win pixmap pict glyph GC cursr other pixbytes VmRSS RssAnon fds
t0=$SECONDS
r=0
while :; do
    r=$((r + 1))
    round "$r"
    alive
    row=$(sample "$r")
    echo "$row" >>"$work/table"
    # shellcheck disable=SC2086
    printf '%5s %6s %5s %6s %5s %5s %4s %5s %5s %10s %7s %7s %4s\n' $row
    ((r >= 2 && SECONDS - t0 >= duration)) && break
done

echo
awk -v tol="$tolerance" -v rounds="$r" '
    { for (i = 1; i <= NF; i++) v[NR, i] = $i }
    END {
        split("round s windows pixmaps pictures glyph-sets GCs cursors other pixmap-bytes VmRSS-KiB RssAnon-KiB fds", name, " ")
        half = int((NR + 1) / 2)
        span = v[NR, 2] - v[half, 2]
        printf "Growth from the peak of rounds 1-%d to the peak of rounds %d-%d (%d s later)\n", half, half + 1, NR, span
        printf "  %-13s %10s %10s %8s %12s %16s\n", "", "first", "second", "growth", "per hour", "per 30 days"
        grew = 0
        for (i = 3; i <= 15 && (i in name); i++) {
            first = v[1, i]
            for (k = 2; k <= half; k++) if (v[k, i] > first) first = v[k, i]
            last = v[half + 1, i]
            for (k = half + 2; k <= NR; k++) if (v[k, i] > last) last = v[k, i]
            d = last - first
            ph = span > 0 ? d * 3600 / span : 0
            limit = (name[i] ~ /^(VmRSS|RssAnon)/) ? tol : 0
            mark = d > limit ? "  GREW" : ""
            if (d > limit) grew = 1
            printf "  %-13s %10d %10d %8d %12.1f %16.0f%s\n", name[i], first, last, d, ph, ph * 720, mark
        }
        printf "\nTolerance: VmRSS and RssAnon may grow by %d KiB (late-touched pages); every other figure by 0.\n", tol
        print grew ? "Result: something grew from the first half to the second." : "Result: nothing grew from the first half to the second."
        exit grew
    }' "$work/table"
