#!/usr/bin/env bash
# The manager's two tools on a 1 000 000-record case file (465 MiB):
#  - the peak memory of `tamarek-cases list --xlsx` on that file next to its
#    peak on an empty file (the aim: growth within 16 MB);
#  - the time of `tamarek-cases backup` next to `cp` of the same file into
#    the same folder, and next to `cp` followed by `sync` of the copy, which
#    puts the copy on the disk as the backup does (the aim: at most 1.5x).
#
#   bench/manager_bench.sh [BUILD_DIR]      BUILD_DIR defaults to ./build
#
# Use a Release build. The files go in $TMPDIR (or /tmp); put TMPDIR on
# another disk to measure there. The case file is read once first, so it
# comes from the page cache; each time is the best of RUNS runs, each into a
# fresh folder. Exits 1 when a target is missed.
set -euo pipefail

BIN=$(cd "${1:-build}/bin" && pwd)
RUNS=${RUNS:-5}

# shellcheck source=bench/million_cases.sh
. "$(dirname "$0")/million_cases.sh"

# best_of and peak_kb, writing their output under $WORK.
source "$(dirname "${BASH_SOURCE[0]}")/measure.sh"

# Each timed run is given a fresh, empty folder $WORK/dest, and the disk
# settled with sync, so one run's writing does not slow the next.
before_each_run() {
    rm -rf "$WORK/dest"
    mkdir "$WORK/dest"
    sync
}

xlsx_s_start=$EPOCHREALTIME
peak_file=$(peak_kb "$BIN/tamarek-cases" list --xlsx "$WORK/cases.xlsx" "$FILE")
xlsx_s=$(awk -v a="$xlsx_s_start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", b - a }')
xlsx_mb=$(awk -v b="$(stat -c %s "$WORK/cases.xlsx")" 'BEGIN { printf "%.0f", b / 1048576 }')
rm -f "$WORK/cases.xlsx"
peak_empty=$(peak_kb "$BIN/tamarek-cases" list --xlsx "$WORK/empty.xlsx" "$EMPTY")
growth_kb=$((peak_file - peak_empty))

backup_s=$(best_of "$BIN/tamarek-cases" backup "$WORK/dest" "$FILE")
cp_s=$(best_of cp "$FILE" "$WORK/dest/copy.gar")
cp_sync_s=$(best_of sh -c 'cp "$1" "$2" && sync "$2"' - "$FILE" "$WORK/dest/copy.gar")
ratio_cp=$(awk -v a="$backup_s" -v b="$cp_s" 'BEGIN { printf "%.2f", a / b }')
ratio_sync=$(awk -v a="$backup_s" -v b="$cp_sync_s" 'BEGIN { printf "%.2f", a / b }')

size_mb=$(awk -v b="$(stat -c %s "$FILE")" 'BEGIN { printf "%.0f", b / 1048576 }')
echo "case file: $RECORDS records, $size_mb MiB, in $WORK ($(df --output=fstype "$WORK" | tail -1))"
echo "list --xlsx:     ${xlsx_s} s, workbook $xlsx_mb MiB; peak memory ${peak_file} KB on the file," \
    "${peak_empty} KB on an empty file, growth ${growth_kb} KB (target: at most 16384 KB)"
echo "backup:          ${backup_s} s (best of $RUNS; copy, read back, flush to the disk, name)"
echo "cp:              ${cp_s} s (best of $RUNS; the copy left in the page cache)"
echo "cp && sync:      ${cp_sync_s} s (best of $RUNS; the copy on the disk)"
echo "ratio backup / cp:         $ratio_cp"
echo "ratio backup / cp && sync: $ratio_sync (target: at most 1.5)"

missed=0
((growth_kb > 16384)) && { echo "MISSED: list --xlsx grows with the file"; missed=1; }
awk -v r="$ratio_sync" 'BEGIN { exit !(r > 1.5) }' && { echo "MISSED: backup is slower than 1.5x cp && sync"; missed=1; }
exit "$missed"
