#!/bin/sh
# Installs what is missing, builds, and starts Pelcaro with the given files.
# Without a display it runs under xvfb-run.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh
BUILD_DIR="${PELCARO_BUILD_DIR:-build}"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    exec "$BUILD_DIR/app/Pelcaro" "$@"
fi
exec xvfb-run -a -s "-screen 0 1600x1000x24" "$BUILD_DIR/app/Pelcaro" "$@"
