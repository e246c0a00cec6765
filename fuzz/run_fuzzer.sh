#!/bin/sh
# Runs one libFuzzer target for a set time.
#
#   fuzz/run_fuzzer.sh [--fresh] FUZZER SECONDS OUTPUT SEEDS
#
# The inputs the target finds go to OUTPUT/corpus and are read again by the
# next run; with --fresh the run starts from the seeds alone. SEEDS, a
# folder, is only read. An input that breaks the target is saved in
# OUTPUT/artifacts and the run's whole output is in OUTPUT/fuzz.log. Prints
# one line on success and what libFuzzer reported on failure; the exit
# status is non-zero when the target broke.
set -u
fresh=false
if [ "${1:-}" = --fresh ]; then
    fresh=true
    shift
fi
if [ $# -ne 4 ]; then
    echo "usage: $0 [--fresh] FUZZER SECONDS OUTPUT SEEDS" >&2
    exit 2
fi
fuzzer=$1 seconds=$2 out=$3 seeds=$4
name=$(basename "$fuzzer")
"$fresh" && rm -rf "$out"
mkdir -p "$out/corpus" "$out/artifacts"
log="$out/fuzz.log"

# A single input that runs for half a minute is a hang, not a slow input.
UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1} "$fuzzer" -max_total_time="$seconds" \
    -timeout=30 -print_final_stats=1 -artifact_prefix="$out/artifacts/" \
    "$out/corpus" "$seeds" >"$log" 2>&1
status=$?

runs=$(sed -n 's/^Done \([0-9]*\) runs in .*/\1/p' "$log")
inputs=$(find "$out/corpus" -type f | wc -l)
if [ "$status" -eq 0 ] && [ -n "$runs" ]; then
    printf '%-10s %-18s %8s runs in %3s s, %5s inputs in %s\n' fuzz "${name%_fuzzer}" "$runs" \
        "$seconds" "$inputs" "$out/corpus"
    exit 0
fi
# Everything but libFuzzer's progress lines.
grep -v '^#[0-9]' "$log"
echo "---- $name broke (exit status $status); the input is in $out/artifacts, the whole run in $log"
[ "$status" -ne 0 ] || status=1
exit "$status"
