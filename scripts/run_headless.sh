#!/bin/sh
# Runs the clock on a virtual X server with a window manager for a few
# seconds and saves a screenshot, for machines without a display.
#
#   scripts/run_headless.sh PROGRAM SCREENSHOT
set -u
program=$1
shot=$2
fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 420x640x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
server=$!
read -r number <"$fifo"
rm -f "$fifo"
export DISPLAY=":$number"
openbox >/dev/null 2>&1 &
manager=$!
sleep 1
"$program" &
clock=$!
sleep 3.3
import -window root -crop 240x220+0+380 +repage "$shot"
kill "$clock" 2>/dev/null
wait "$clock"
status=$?
kill "$manager" "$server" 2>/dev/null
wait "$manager" "$server" 2>/dev/null
if [ "$status" -ne 0 ]; then
    echo "teklo ended with exit code $status" >&2
    exit 1
fi
echo "No display here: the clock ran on a virtual X server; its screenshot is $shot"
