#!/bin/sh
# timed.sh NAME COMMAND...: runs COMMAND and, when PELCARO_TIMING_FILE is set, appends a line
# "NAME<TAB>wall seconds<TAB>CPU seconds" to it (CPU: user and system time of everything the
# command started and waited for). Ends with the command's status.
set -u
name="$1"
shift
if [ -z "${PELCARO_TIMING_FILE:-}" ]; then
    exec "$@"
fi
start=$(date +%s.%N)
"$@"
status=$?
end=$(date +%s.%N)
# The second line of "times" holds the user and system time of this shell's children; it is
# written to a file because a command substitution would run it in a child of its own.
times_file="$PELCARO_TIMING_FILE.times"
times > "$times_file"
awk -v name="$name" -v start="$start" -v end="$end" 'NR == 2 {
        cpu = 0
        for (i = 1; i <= 2; i++) { split($i, part, "m"); sub("s", "", part[2]); cpu += part[1] * 60 + part[2] }
        printf "%s\t%.1f\t%.1f\n", name, end - start, cpu }' "$times_file" >> "$PELCARO_TIMING_FILE"
rm -f "$times_file"
exit $status
