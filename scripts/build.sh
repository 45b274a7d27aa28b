#!/bin/sh
# Configures and builds the program (without its test programs) into ./build (or
# $PELCARO_BUILD_DIR).
set -eu
cd "$(dirname "$0")/.."
timed=./scripts/timed.sh
BUILD_DIR="${PELCARO_BUILD_DIR:-build}"
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
    $timed "configure program" cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELCARO_TESTS=OFF
fi
$timed "program build" cmake --build "$BUILD_DIR" --parallel "$(nproc)"
