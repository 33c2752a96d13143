#!/usr/bin/env bash
# Builds Vandrel (VST3, standalone) and every test, then runs them: the engine, editor and
# realtime test programs under AddressSanitizer + UndefinedBehaviorSanitizer, the thread-safety
# tests under ThreadSanitizer, the whole suite on the release build (the end-to-end programs
# among it), and a minute of fuzzing for each walk before JUCE's readers.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh

# The editor tests open windows and move the pointer: without a display, run under a private Xvfb.
# -noreset: when the last of the many short test processes leaves, a resetting server can drop the
# next one's connection in the middle of its first request (SIGPIPE).
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp -noreset" bash "$0" "$@"
fi
# There is a display now: a test that finds none fails instead of skipping.
export VANDREL_REQUIRE_DISPLAY=1

# The format first: it takes seconds, the builds take minutes.
bash tools/check-format.sh

export CCACHE_SLOPPINESS=time_macros
jobs=$(nproc)

# Warnings in our own code fail the build here, so they never pile up.
configure() { cmake -S . -B "$1" -G Ninja -DVANDREL_WARNINGS_AS_ERRORS=ON "${@:2}" >/dev/null; }

# The benchmarks are built too, so that they keep compiling; they are run by hand (see the README).
configure build -DCMAKE_BUILD_TYPE=Release -DVANDREL_BUILD_BENCH=ON
cmake --build build -j "$jobs"

# A build started by background() takes the cores a test run leaves idle (the editor tests run one
# at a time, the thread tests are mostly one long test), at the lowest priority so that the tests
# keep theirs; finish() waits for it and shows its output.
background() {
    mkdir -p "$(dirname "$1")"
    log=$1
    shift
    # A group of its own, so that the whole build stops when this script does.
    setsid nice -n 19 "$@" >"$log" 2>&1 &
    backgroundBuild=$!
}
finish() {
    if ! wait "$backgroundBuild"; then
        cat "$log"
        exit 1
    fi
    backgroundBuild=
    tail -n 1 "$log"
}
trap 'if [ -n "${backgroundBuild:-}" ]; then kill -- "-$backgroundBuild" 2>/dev/null || true; fi' EXIT

configure build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANDREL_SANITIZE=ON -DVANDREL_END_TO_END_TESTS=OFF
cmake --build build-asan --target vandrel_tests vandrel_editor_tests vandrel_realtime_tests -j "$jobs"

configure build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANDREL_TSAN=ON -DVANDREL_END_TO_END_TESTS=OFF
background build-tsan/build.log cmake --build build-tsan --target vandrel_tests vandrel_realtime_tests -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-asan --output-on-failure -j "$jobs"
finish

# Clang builds the fuzz targets apart (tests/fuzz/); they run last, all at once.
background build-fuzz/build.log env FUZZ_BUILD_JOBS="$jobs" bash tests/fuzz/run-fuzzers.sh --build-only
TSAN_OPTIONS="halt_on_error=1 suppressions=$PWD/tests/tsan.supp" \
    ctest --test-dir build-tsan --output-on-failure -L threads
finish

ctest --test-dir build --output-on-failure -j "$jobs"

FUZZ_BUILD_JOBS=$jobs bash tests/fuzz/run-fuzzers.sh 60
