#!/bin/sh
# Installs the Debian packages of scripts/packages.txt that are missing. On a machine
# that has them all it does nothing (no "apt-get update", no sudo). Fails when a name
# is still not installed afterwards (a misspelled name, or one only provided by
# another package).
set -eu
cd "$(dirname "$0")"

missing=$(./missing-packages.sh)
if [ -z "$missing" ]; then
    exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi

echo "Installing:" $missing
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q
# shellcheck disable=SC2086
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing

still=$(./missing-packages.sh)
if [ -n "$still" ]; then
    echo "Not installed after apt-get install (check the names in scripts/packages.txt):" $still >&2
    exit 1
fi
