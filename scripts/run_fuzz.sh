#!/bin/sh
# Builds the fuzz targets with clang into FOLDER and runs each for SECONDS,
# one after the other.
#
#   scripts/run_fuzz.sh [FOLDER [SECONDS [JOBS]]]
#
# FOLDER is a TEKLO_FUZZ build, the same as the fuzz build of
# scripts/run_tests.sh (default build/fuzz). Each target keeps the inputs it
# finds in FOLDER/runs/<target>/corpus and starts from them and its seeds
# the next time. Prints one line for the build and one per target, or in
# full what failed; the exit status is non-zero when a target broke.
set -u
cd "$(dirname "$0")/.." || exit 1
dir=${1:-build/fuzz}
seconds=${2:-60}
jobs=${3:-$(nproc)}

mkdir -p "$dir"
printf '%-10s %-11s ' build fuzz
# The options of the fuzz build in scripts/run_tests.sh, so the two share
# the folder without configuring it anew.
if ! cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTEKLO_FUZZ=ON \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 >"$dir/configure.log" 2>&1 ||
    ! cmake --build "$dir" -j "$jobs" --target fuzzers >"$dir/build.log" 2>&1; then
    echo "FAILED"
    cat "$dir/configure.log" "$dir/build.log"
    exit 1
fi
echo "built"

failed=""
for fuzzer in "$dir"/fuzz/*_fuzzer; do
    name=$(basename "$fuzzer" _fuzzer)
    fuzz/run_fuzzer.sh "$fuzzer" "$seconds" "$dir/runs/$name" "$dir/fuzz/seeds/$name" ||
        failed="$failed $name"
done
if [ -n "$failed" ]; then
    echo "make fuzz FAILED:$failed"
    exit 1
fi
