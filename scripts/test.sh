#!/bin/sh
# Installs what is missing, builds the engine, the program and every test program with
# AddressSanitizer into build-tests/ (or $PELCARO_TEST_BUILD_DIR), and runs every test once,
# with leak detection. Leaks of system libraries' one-time allocations are suppressed in
# tests/sanitizers/lsan.supp; any other leak or memory error fails the test it happens in.
set -eu
cd "$(dirname "$0")/.."
timed=./scripts/timed.sh
$timed "install" ./scripts/install-deps.sh
BUILD_DIR="${PELCARO_TEST_BUILD_DIR:-build-tests}"
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
    $timed "configure tests" cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELCARO_ASAN=ON
fi
$timed "sanitizer build" cmake --build "$BUILD_DIR" --parallel "$(nproc)"
# CTest starts the tests that took longest the last time first, so that none of them is left
# running alone at the end; a new build folder starts from the times in tests/durations.txt.
durations="$BUILD_DIR/Testing/Temporary/CTestCostData.txt"
if [ ! -f "$durations" ] && [ -f tests/durations.txt ]; then
    mkdir -p "$(dirname "$durations")"
    cp tests/durations.txt "$durations"
fi
export QT_QPA_PLATFORM=offscreen
# Allocation stacks unwind by frame pointers: the project keeps them, and a suppression of a
# system library's own allocation names that library (tests/sanitizers).
export ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=1
export LSAN_OPTIONS="suppressions=$(pwd)/tests/sanitizers/lsan.supp:print_suppressions=0"
# Half the cores run tests: a test process under the sanitizer spends much of its time in page
# faults, which grow dearer the more processes fault at once, so twice the processes finish
# hardly sooner and cost half as much CPU again.
test_jobs=$(( $(nproc) / 2 ))
[ "$test_jobs" -ge 2 ] || test_jobs=2
$timed "sanitizer tests" ctest --test-dir "$BUILD_DIR" --output-on-failure --parallel "$test_jobs" --timeout 1800
