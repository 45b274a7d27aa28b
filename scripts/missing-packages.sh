#!/bin/sh
# Prints, one a line, each package of scripts/packages.txt that dpkg does not report
# as installed. Prints nothing when the machine has everything.
set -eu
cd "$(dirname "$0")"
sed -e 's/#.*//' packages.txt | while read -r name; do
    [ -n "$name" ] || continue
    if ! dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q "install ok installed"; then
        echo "$name"
    fi
done
