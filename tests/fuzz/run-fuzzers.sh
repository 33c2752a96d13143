#!/usr/bin/env bash
# Builds the fuzz targets with clang (in build-fuzz/) and runs each, all at once, for a bounded time
# on a copy of its seeds and with its dictionary. Fails when any finds something; what it found is
# left in build-fuzz/runs/<target>/ (crash-*, timeout-*, oom-* and the log).
# Usage: tests/fuzz/run-fuzzers.sh [seconds per target, default 60 | --build-only]
set -euo pipefail
cd "$(dirname "$0")/../.."

seconds=${1:-60}
build=build-fuzz

# Target and the longest input it is given: the settings files' seeds run past JUCE's first pass
# (8,192 bytes), private data past its limit (4,096).
targets=(
    "fuzz_walk 16384"
    "fuzz_state_reader 16384"
    "fuzz_settings_file 16384"
    "fuzz_private_data 4200"
    "fuzz_round_trip 8192"
)

CC=clang CXX=clang++ cmake -S tests/fuzz -B "$build" -G Ninja >/dev/null
cmake --build "$build" -j "${FUZZ_BUILD_JOBS:-$(nproc)}"
[ "$seconds" = --build-only ] && exit 0

# ASan fills all of each new block (not only its first 4 KiB): JUCE's parser then runs on, through
# the garbage past the zero that ends its text, into the red zone, where it would stop at a zero
# byte by chance. The settings files go to memory.
export ASAN_OPTIONS=max_malloc_fill_size=$((1 << 24)):detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
root=$PWD
runs=$root/$build/runs
rm -rf "$runs"

pids=()
for entry in "${targets[@]}"; do
    read -r target maxLength <<<"$entry"
    dir=$runs/$target
    mkdir -p "$dir/corpus" "$dir/tmp"
    cp tests/fuzz/corpus/"$target"/* "$dir/corpus/"
    tmp=$dir/tmp
    [ -d /dev/shm ] && tmp=$(mktemp -d /dev/shm/vandrel-fuzz.XXXXXX)
    (
        cd "$dir"
        TMPDIR=$tmp "$root/$build/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
            -max_len="$maxLength" -dict="$root/tests/fuzz/$target.dict" -artifact_prefix="$dir/" \
            -print_final_stats=1 corpus >log 2>&1
    ) &
    pids+=("$!:$target:$tmp")
done

failed=()
for entry in "${pids[@]}"; do
    IFS=: read -r pid target tmp <<<"$entry"
    if ! wait "$pid"; then
        failed+=("$target")
    fi
    [[ $tmp == /dev/shm/* ]] && rm -rf "$tmp"
    echo "$target: $(grep -a -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$runs/$target/log" | grep -o '[0-9]*$' || echo '?') inputs"
done

if [ ${#failed[@]} -gt 0 ]; then
    for target in "${failed[@]}"; do
        echo "=== $target found something (build-fuzz/runs/$target):"
        grep -a -E -A30 '^==[0-9]+==ERROR|fuzz check failed|runtime error|ERROR: libFuzzer' "$runs/$target/log" | head -60
        ls "$runs/$target" | grep -E '^(crash|timeout|oom|leak)-' || true
    done
    echo "fuzzing: ${#failed[@]} of ${#targets[@]} targets found something: ${failed[*]}"
    exit 1
fi
echo "fuzzing: ${#targets[@]} targets ran ${seconds} s each, nothing found"
