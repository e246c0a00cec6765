#!/bin/sh
# Builds the project twice and runs every test in both builds: as built
# (RelWithDebInfo, in BUILD) and with AddressSanitizer and
# UndefinedBehaviorSanitizer (Debug, in BUILD/asan). A third build, with
# clang in BUILD/fuzz, holds only the fuzz targets (see fuzz/), and its
# tests run each of them for a few seconds.
#
#   scripts/run_tests.sh [--quick] [BUILD [JOBS]]
#
# With --quick (`make check`, the loop between two steps of work) only the
# first build is made and only its unit and rendering rings run.
#
# Tests are run one ring at a time: a ring is a ctest label (unit,
# rendering, e2e, fuzz ...), and every label the build's tests carry is
# run. Rings that start X servers (rendering, e2e) run fewer tests at once
# than the cores, so that the machine stays responsive: each such test
# keeps an X server, a window manager, the program and itself busy. They
# run at half the cores in the first build and a quarter under the
# sanitizers, which slow every process down two to three times; at least
# one, and every other ring at one test per core (see ring_jobs). A passing run prints one line per build and one per ring. Configure
# and build output goes to configure.log and build.log in the build folder
# and is printed only when the step fails; a failing ring prints the failing
# tests' whole output.
# The exit status is non-zero when anything failed.
set -u
cd "$(dirname "$0")/.." || exit 1
root=$(pwd)
quick=false
if [ "${1:-}" = "--quick" ]; then
    quick=true
    shift
fi
build=${1:-build}
jobs=${2:-$(nproc)}
failed=""

# ring_jobs <build name> <ring>: how many tests of the ring run at once.
ring_jobs() {
    case "$2" in
        rendering | e2e)
            case "$1" in
                sanitizers) n=$((jobs / 4)) ;;
                *) n=$((jobs / 2)) ;;
            esac
            [ "$n" -ge 1 ] || n=1
            echo "$n"
            ;;
        *) echo "$jobs" ;;
    esac
}

now() { date +%s.%N; }
seconds_since() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.1f", b - a }'; }

# step <build name> <log> <command>...: runs the command into the log and
# prints the log when the command fails.
step() {
    name=$1 log=$2
    shift 2
    if ! "$@" >"$log" 2>&1; then
        echo "FAILED"
        echo "---- $log"
        cat "$log"
        echo "---- $name: '$*' failed; the output above is in $log"
        exit 1
    fi
}

# The rings in the order they are run: the three known ones first, then any
# other label in alphabetical order.
rings() {
    labels=$(ctest --test-dir "$1" --print-labels | sed -n 's/^  *//p')
    for ring in unit rendering e2e; do
        printf '%s\n' "$labels" | grep -qx "$ring" && echo "$ring"
    done
    printf '%s\n' "$labels" | grep -vx -e unit -e rendering -e e2e -e ''
}

# rerun_tracer_crashes <folder> <log> <test environment>: LeakSanitizer's
# stop-the-world tracer now and then crashes at a test process's end
# ("Tracer caught signal 11"), after the test passed: a fault of the
# sanitizer's runtime, not of the test, and no leak report. When every
# failed test of a ring failed so, they run once more and the ring passes
# if they pass; the log keeps both runs. Any other failure stands.
rerun_tracer_crashes() {
    dir=$1 log=$2 test_env=$3
    crashes=$(grep -c 'LeakSanitizer has encountered a fatal error' "$log")
    failures=$(sed -n '/^The following tests FAILED:$/,$p' "$log" | grep -c '^[[:space:]]*[0-9]* - ')
    [ "$crashes" -gt 0 ] && [ "$crashes" -eq "$failures" ] || return 1
    echo "---- $failures test(s) ended in a crash of LeakSanitizer's tracer; run once more:" >>"$log"
    # shellcheck disable=SC2086
    env $test_env ctest --test-dir "$dir" --rerun-failed --output-on-failure >>"$log" 2>&1 || return 1
    echo "     ($failures rerun after a crash of LeakSanitizer's tracer, in $log)" >"$log.rerun"
}

# run_build <name> <folder> <test environment> <cmake options>...
run_build() {
    name=$1 dir=$2 test_env=$3
    shift 3
    printf '%-10s %-11s ' build "$name"
    start=$(now)
    mkdir -p "$dir"
    step "$name" "$dir/configure.log" cmake -S . -B "$dir" -G Ninja "$@"
    step "$name" "$dir/build.log" cmake --build "$dir" -j "$jobs" --target all test_programs
    warnings=$(grep -c 'warning:' "$dir/build.log")
    printf 'built %17s s' "$(seconds_since "$start")"
    [ "$warnings" -gt 0 ] && printf ', %s compiler warning(s) in %s' "$warnings" "$dir/build.log"
    echo

    # A test without a ring would never run.
    unlabelled=$(ctest --test-dir "$dir" -N -LE . | sed -n 's/^ *Test *#[0-9]*: //p')
    if [ -n "$unlabelled" ]; then
        echo "Tests without a ring label (LABELS unit, rendering, e2e or fuzz) in $dir:"
        printf '%s\n' "$unlabelled" | sed 's/^/  /'
        failed="$failed $name/unlabelled"
    fi

    ring_list=$(rings "$dir")
    if [ -z "$ring_list" ]; then
        echo "No tests in $dir"
        failed="$failed $name/no-tests"
    fi
    for ring in $ring_list; do
        if $quick && [ "$ring" != unit ] && [ "$ring" != rendering ]; then
            continue
        fi
        log="$dir/test-$ring.log"
        rm -f "$log.rerun"
        printf '%-10s %-11s ' "$ring" "$name"
        start=$(now)
        # shellcheck disable=SC2086
        if env $test_env ctest --test-dir "$dir" -L "^$ring\$" -j "$(ring_jobs "$name" "$ring")" \
            --output-on-failure \
            --no-tests=error >"$log" 2>&1 || rerun_tracer_crashes "$dir" "$log" "$test_env"; then
            # ctest counts skipped tests among the passed ones, disabled
            # ones not at all; both are listed as not run.
            total=$(sed -n 's/.* tests failed out of \([0-9]*\)$/\1/p' "$log" | head -n 1)
            skipped=$(grep -c '^[[:space:]]*[0-9]* - .* (Skipped)$' "$log")
            not_run=$(grep -c '^[[:space:]]*[0-9]* - .* (\(Skipped\|Disabled\))$' "$log")
            printf '%4d tests passed %5s s' "$((total - skipped))" "$(seconds_since "$start")"
            if [ "$not_run" -gt 0 ]; then
                printf ', %s not run:\n' "$not_run"
                sed -n 's/^[[:space:]]*[0-9]* - \(.*\) (\(Skipped\|Disabled\))$/  \1 (\2)/p' "$log"
            else
                echo
            fi
            if [ -f "$log.rerun" ]; then
                cat "$log.rerun"
            fi
        else
            echo "FAILED"
            # Everything but the lines of the tests that started and passed.
            grep -v -e '^ *Start  *[0-9]*: ' -e '^ *[0-9]*/[0-9]* Test  *#[0-9]*: .* Passed  *[0-9.]* sec$' \
                "$log"
            echo "---- $ring tests of the $name build failed; the whole run is in $log"
            failed="$failed $ring/$name"
        fi
    done
}

run_build normal "$build" "" -DCMAKE_BUILD_TYPE=RelWithDebInfo
if $quick; then
    [ -z "$failed" ] || { echo "make check FAILED:$failed"; exit 1; }
    exit 0
fi
# LeakSanitizer's suppressions match whole stacks, so allocations are
# unwound fully (see tests/lsan.supp). A clean end prints nothing, not even
# the list of suppressions used, so tests can check the program's output.
# GCC 12's runtime takes a block of a library's thread-local storage that
# happens to start 16 bytes into a page for one with an old glibc's header
# and records a range read from memory before it; LeakSanitizer's tracer
# can then crash at the process's end scanning that range. The runtime's
# tracking of such blocks is turned off (intercept_tls_get_addr=0): the
# clock keeps no pointer to the heap in another library's thread-local
# storage.
run_build sanitizers "$build/asan" \
    "ASAN_OPTIONS=fast_unwind_on_malloc=0:intercept_tls_get_addr=0 LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0" \
    -DCMAKE_BUILD_TYPE=Debug -DTEKLO_SANITIZE=ON -DTEKLO_BENCHMARKS=OFF
# The same options as scripts/run_fuzz.sh (`make fuzz`), which shares the folder.
run_build fuzz "$build/fuzz" "" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTEKLO_FUZZ=ON \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14

if [ -n "$failed" ]; then
    echo "make test FAILED:$failed"
    exit 1
fi
