#!/bin/sh
# What CI prints about its own cost.
#   ci-report.sh cache-stats: the compiler cache's hits and misses so far ("- -" without ccache).
#   ci-report.sh table TIMING_FILE CACHE_BEFORE: the steps timed.sh wrote to TIMING_FILE with
#   their wall and CPU seconds, how warm the compiler cache was (from CACHE_BEFORE, an earlier
#   cache-stats), and the ten slowest build edges and tests of the test build.
set -eu
cd "$(dirname "$0")/.."

cache_stats() {
    if command -v ccache > /dev/null; then
        ccache --print-stats 2> /dev/null | awk -F'\t' '
            $1 == "direct_cache_hit" || $1 == "preprocessed_cache_hit" { hits += $2 }
            $1 == "cache_miss" { misses += $2 }
            END { printf "%d %d\n", hits, misses }'
    else
        echo "- -"
    fi
}

case "$1" in
cache-stats)
    cache_stats
    ;;
table)
    timing_file="$2"
    set -- $3
    before_hits="$1"
    before_misses="$2"
    set -- $(cache_stats)
    echo
    echo "== Where CI's time went =="
    printf '%-20s %10s %10s\n' "step" "wall s" "CPU s"
    awk -F'\t' '{ printf "%-20s %10s %10s\n", $1, $2, $3; wall += $2; cpu += $3 }
        END { printf "%-20s %10.1f %10.1f\n", "total", wall, cpu }' "$timing_file"
    if [ "$1" = "-" ]; then
        echo "compiler cache: not installed"
    else
        # A cache installed by this run's install step started empty.
        if [ "$before_hits" = "-" ]; then
            before_hits=0
            before_misses=0
        fi
        hits=$(($1 - before_hits))
        misses=$(($2 - before_misses))
        echo "compiler cache: $hits hits, $misses misses ($(( (hits * 100) / (hits + misses + 1) ))% warm)"
    fi
    build_dir="${PELCARO_TEST_BUILD_DIR:-build-tests}"
    if [ -f "$build_dir/.ninja_log" ]; then
        echo
        echo "slowest build edges of $build_dir (wall s):"
        # The log may hold earlier builds: an output's last line is the one that counts.
        awk -F'\t' 'NR > 1 { took[$4] = ($2 - $1) / 1000 } END { for (o in took) printf "%8.1f  %s\n", took[o], o }' \
            "$build_dir/.ninja_log" | sort -rn | head -10
    fi
    if [ -f "$build_dir/Testing/Temporary/CTestCostData.txt" ]; then
        echo
        echo "slowest tests (wall s):"
        awk '/^---/ { exit } NF == 3 { printf "%8.1f  %s\n", $3, $1 }' \
            "$build_dir/Testing/Temporary/CTestCostData.txt" | sort -rn | head -10
    fi
    ;;
esac
