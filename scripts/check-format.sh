#!/bin/sh
# Fails when a C or C++ source of the project is not laid out as .clang-format says, naming
# the files; `clang-format -i FILE` (or `git clang-format` before committing) mends them.
set -eu
cd "$(dirname "$0")/.."
clang-format --dump-config >/dev/null
# Each batch reports its files a line at a time, so that parallel batches never split a line.
files=$(git ls-files -z '*.c' '*.cpp' '*.h' |
    xargs -0 -P "$(nproc)" -n 100 sh -c 'clang-format --dry-run "$@" 2>&1 |
        sed -n -u "s/^\([^ :][^:]*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p"' sh |
    sort -u)
if [ -n "$files" ]; then
    echo "Not laid out as .clang-format says (clang-format -i mends them):" >&2
    printf '%s\n' "$files" >&2
    exit 1
fi
