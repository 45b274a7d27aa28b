#!/bin/sh
# Builds the engine's and the program's tests with AddressSanitizer into build-asan (or
# $PELCARO_ASAN_BUILD_DIR) and runs them with leak detection.
# Leaks of system libraries' one-time allocations are suppressed in tests/sanitizers/lsan.supp;
# any other leak or memory error fails the test it happens in.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
BUILD_DIR="${PELCARO_ASAN_BUILD_DIR:-build-asan}"
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
    cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELCARO_ASAN=ON
fi
cmake --build "$BUILD_DIR" --target engine_tests program_tests --parallel "$(nproc)"
# Full unwinding lets each leak's stack reach past libraries built without frame pointers
# (MuPDF, fontconfig), both to name the project code behind it and to match a suppression.
export ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=0
export LSAN_OPTIONS="suppressions=$(pwd)/tests/sanitizers/lsan.supp:print_suppressions=0"
QT_QPA_PLATFORM=offscreen ctest --test-dir "$BUILD_DIR" -L 'engine|program' --output-on-failure --parallel "$(nproc)" --timeout 1800
