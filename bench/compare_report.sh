#!/usr/bin/env bash
# Times `tamarek-cases report` against `tamarek-cases find --name` on the same
# 1 000 000-record case file and prints the ratio (report time over find
# time; the aim is at most 3.0), then the report's peak memory on that file
# next to its peak on an empty file (the aim: within 64 MB). It does so for
# two files: the default bench file (a thousand customers and SKUs over and
# over) and a shop-like one (make_case_file --shop: three in four customers
# new, so the customer map holds some 720 000 phones).
#
#   bench/compare_report.sh [BUILD_DIR]      BUILD_DIR defaults to ./build
#
# The files are read once first, so both commands read them from the page
# cache, and each time is the best of RUNS runs. Exits 1 when a target is
# missed.
set -euo pipefail

BIN=$(cd "${1:-build}/bin" && pwd)
RUNS=${RUNS:-7}
RECORDS=1000000
NAME="zalai b"

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
EMPTY="$WORK/empty.gar"
: >"$EMPTY"
source "$(dirname "${BASH_SOURCE[0]}")/measure.sh"

missed=0
compare() {
    local what=$1 file=$2
    cat "$file" >/dev/null
    local find_s report_s ratio peak_file peak_empty growth_kb
    find_s=$(best_of "$BIN/tamarek-cases" find --name "$NAME" "$file")
    report_s=$(best_of "$BIN/tamarek-cases" report -o "$WORK/report.pdf" "$file")
    ratio=$(awk -v r="$report_s" -v f="$find_s" 'BEGIN { printf "%.2f", r / f }')
    peak_file=$(peak_kb "$BIN/tamarek-cases" report -o "$WORK/report.pdf" "$file")
    peak_empty=$(peak_kb "$BIN/tamarek-cases" report -o "$WORK/report.pdf" "$EMPTY")
    growth_kb=$((peak_file - peak_empty))
    echo "$what: $RECORDS records"
    echo "  tamarek-cases find --name: ${find_s} s, report: ${report_s} s (best of $RUNS)"
    echo "  ratio report / find:       $ratio (target: at most 3.0)"
    echo "  peak memory of report:     ${peak_file} KB on the file, ${peak_empty} KB on an empty file," \
        "growth ${growth_kb} KB (target: at most 65536 KB)"
    awk -v r="$ratio" 'BEGIN { exit !(r > 3.0) }' && { echo "  MISSED: the report is slower than three times find"; missed=1; }
    ((growth_kb > 65536)) && { echo "  MISSED: the report's memory grows too much"; missed=1; }
    rm -f "$file"
}

"$BIN/make_case_file" "$RECORDS" "$WORK/default.gar"
compare "default bench file" "$WORK/default.gar"
"$BIN/make_case_file" --shop 1095 "$RECORDS" "$WORK/shop.gar"
compare "shop-like file, three years" "$WORK/shop.gar"
exit "$missed"
