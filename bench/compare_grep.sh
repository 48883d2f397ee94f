#!/usr/bin/env bash
# Times `tamarek-cases find --name` against `LC_ALL=C grep -c -a -i` for the
# same name on the same 1 000 000-record case file and prints the ratio
# (find time over grep time; the aim is at most 1.0), then the peak memory of
# `find` on that file next to its peak on an empty file (the aim: within 8 MB).
#
#   bench/compare_grep.sh [BUILD_DIR]      BUILD_DIR defaults to ./build
#
# Both commands read the file from the page cache (it is read once first), and
# each figure is the best of several runs, so what is compared is the work of
# the two programs. Exits 1 when a target is missed.
set -euo pipefail

BIN=$(cd "${1:-build}/bin" && pwd)
RUNS=${RUNS:-7}
NAME="zalai b"  # one record in a thousand holds the name "Zalai Berta"

# shellcheck source=bench/million_cases.sh
. "$(dirname "$0")/million_cases.sh"

# best_of and peak_kb, writing their output under $WORK.
source "$(dirname "${BASH_SOURCE[0]}")/measure.sh"

found=$("$BIN/tamarek-cases" find --name "$NAME" "$FILE" | tail -n +2 | grep -c '^')
lines=$(LC_ALL=C grep -c -a -i "$NAME" "$FILE" || true)
find_s=$(best_of "$BIN/tamarek-cases" find --name "$NAME" "$FILE")
grep_s=$(LC_ALL=C best_of grep -c -a -i "$NAME" "$FILE")
ratio=$(awk -v f="$find_s" -v g="$grep_s" 'BEGIN { printf "%.2f", f / g }')

peak_file=$(peak_kb "$BIN/tamarek-cases" find --name "$NAME" "$FILE")
peak_empty=$(peak_kb "$BIN/tamarek-cases" find --name "$NAME" "$EMPTY")
growth_kb=$((peak_file - peak_empty))

size_mb=$(awk -v b="$(stat -c %s "$FILE")" 'BEGIN { printf "%.0f", b / 1048576 }')
echo "case file: $RECORDS records, $size_mb MiB; name \"$NAME\": $found cases (grep: $lines lines)"
echo "tamarek-cases find --name: ${find_s} s (best of $RUNS)"
echo "LC_ALL=C grep -c -a -i:    ${grep_s} s (best of $RUNS)"
echo "ratio find / grep:         $ratio (target: at most 1.0)"
echo "peak memory of find:       ${peak_file} KB on the file, ${peak_empty} KB on an empty file," \
    "growth ${growth_kb} KB (target: at most 8192 KB)"

missed=0
awk -v r="$ratio" 'BEGIN { exit !(r > 1.0) }' && { echo "MISSED: find is slower than grep"; missed=1; }
((growth_kb > 8192)) && { echo "MISSED: find's memory grows with the file"; missed=1; }
exit "$missed"
