#!/usr/bin/env bash
# Times `tamarek-cases status --overdue` against `tamarek-cases find --name`
# on the same 1 000 000-record case file, with a journal of 2 000 000 entries
# beside it (bench/make_journal), and prints the ratio (the aim: at most
# 2.0); then the peak memory of status on those files next to its peak on an
# empty case file (the aim: within 64 MB); then what adding one entry to
# that journal reads of it, counted by strace, next to the same for a
# journal of 2 000 entries (the aim: one read of the journal, for the case's steps, and its tail);
# then case_life_bench, the parts of a status one by one.
#
#   bench/compare_status.sh [BUILD_DIR]      BUILD_DIR defaults to ./build
#
# The files are read once first, so both commands read them from the page
# cache, and each time is the best of RUNS runs. Exits 1 when a target is
# missed.
set -euo pipefail

BUILD=$(cd "${1:-build}" && pwd)
BIN=$BUILD/bin
RUNS=${RUNS:-7}
RECORDS=1000000
ENTRIES=2000000
NAME="zalai b"
export TAMAREK_TODAY=2026-12-22

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/measure.sh"
missed=0

"$BIN/make_case_file" "$RECORDS" "$WORK/big.gar"
"$BIN/make_journal" "$WORK/big.gar" "$ENTRIES"
: >"$WORK/empty.gar"
cat "$WORK/big.gar" "$WORK/big.naplo" >/dev/null

find_s=$(best_of "$BIN/tamarek-cases" find --name "$NAME" "$WORK/big.gar")
status_s=$(best_of "$BIN/tamarek-cases" status --overdue "$WORK/big.gar")
rows=$(($(wc -l <"$WORK/out") - 1))
ratio=$(awk -v s="$status_s" -v f="$find_s" 'BEGIN { printf "%.2f", s / f }')
peak_file=$(peak_kb "$BIN/tamarek-cases" status --overdue "$WORK/big.gar")
peak_empty=$(peak_kb "$BIN/tamarek-cases" status --overdue "$WORK/empty.gar")
growth_kb=$((peak_file - peak_empty))
echo "status --overdue: $RECORDS records, $ENTRIES journal entries, $rows overdue rows"
echo "  find --name: ${find_s} s, status --overdue: ${status_s} s (best of $RUNS)"
echo "  ratio status / find:       $ratio (target: at most 2.0)"
echo "  peak memory of status:     ${peak_file} KB on the files, ${peak_empty} KB on an empty file," \
    "growth ${growth_kb} KB (target: at most 65536 KB)"
awk -v r="$ratio" 'BEGIN { exit !(r > 2.0) }' && { echo "  MISSED: status is slower than twice find"; missed=1; }
((growth_kb > 65536)) && { echo "  MISSED: the memory of status grows too much"; missed=1; }

# The bytes a call read from the journal: strace -y names each descriptor's
# file, so the reads of the case file and the journal can be told apart.
journal_reads() {
    local gar=$1
    strace -f -y -e trace=read,pread64 -o "$WORK/trace" \
        "$BIN/tamarek-cases" event --position 0 note --text "mérés" "$gar" >/dev/null
    awk '/\.naplo>/ { n = $NF; if (n > 0) { sum += n; calls++ } } END { printf "%d bytes in %d reads", sum, calls }' \
        "$WORK/trace"
}
"$BIN/make_case_file" 2000 "$WORK/small.gar"
"$BIN/make_journal" "$WORK/small.gar" 2000 >/dev/null
big=$(journal_reads "$WORK/big.gar")
small=$(journal_reads "$WORK/small.gar")
echo "adding one entry reads of the journal: $big with $ENTRIES entries ($(stat -c %s "$WORK/big.naplo") bytes)," \
    "$small with 2000"
# The step rules need the case's entries: one read of the journal, and its tail.
(( ${big%% *} > $(stat -c %s "$WORK/big.naplo") + 4096 )) &&
    { echo "  MISSED: adding an entry reads the journal more than once"; missed=1; }

"$BIN/case_life_bench" "$WORK/big.gar" "$BUILD/share/tamarek" --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true
exit "$missed"
