#!/bin/bash
# What keeping the head office's summary costs the sync: one desk of CASES
# cases (with ENTRIES journal entries) sent by a first sync, then RUNS
# incremental syncs of 10 new cases and a note about an old case each, as
# the owner, on a server of its own (the test suite's settings). Prints the
# first sync's time and the median of the incremental ones.
# Usage: office_sync_bench.sh [BUILD_DIR] [CASES] [ENTRIES]
# RUNS (9) sets how many incremental syncs give the median.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BIN=$(cd "${1:-$ROOT/build}/bin" && pwd)
CASES=${2:-100000}
ENTRIES=${3:-200000}
RUNS=${RUNS:-9}
WORK=$(mktemp -d /tmp/tamarek-sync-bench.XXXXXX)
cleanup() {
    sh "$ROOT/tests/headoffice/pg_server.sh" stop "$WORK/pg" || true
    rm -rf "$WORK"
}
trap cleanup EXIT
sh "$ROOT/tests/headoffice/pg_server.sh" start "$WORK/pg" >/dev/null
ADMIN=$(cat "$WORK/pg/conninfo")
psql -X -q "$ADMIN" -c "CREATE DATABASE sync_bench"
DB="${ADMIN/dbname=postgres/dbname=sync_bench}"
# The cases of every run in one file; the desk's file grows by 10 records (488 bytes each) a run.
"$BIN/make_case_file" $((CASES + 10 * RUNS)) "$WORK/all.gar"
head -c $((CASES * 488)) "$WORK/all.gar" >"$WORK/desk.gar"
"$BIN/make_journal" "$WORK/desk.gar" "$ENTRIES"
ms() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", (b - a) * 1000 }'; }
t0=$EPOCHREALTIME
"$BIN/tamarek-cases" sync --desk bench --db "$DB" "$WORK/desk.gar" >/dev/null
t1=$EPOCHREALTIME
echo "first sync of $CASES cases and $ENTRIES entries: $(ms "$t0" "$t1") ms"
times=()
for ((i = 0; i < RUNS; i++)); do
    dd if="$WORK/all.gar" bs=488 skip=$((CASES + 10 * i)) count=10 status=none >>"$WORK/desk.gar"
    "$BIN/tamarek-cases" event --position $((i * 997)) note --text "hívás $i" "$WORK/desk.gar" >/dev/null
    t0=$EPOCHREALTIME
    "$BIN/tamarek-cases" sync --desk bench --db "$DB" "$WORK/desk.gar" >"$WORK/one.out"
    t1=$EPOCHREALTIME
    times+=("$(ms "$t0" "$t1")")
done
head -n 1 "$WORK/one.out"
echo "incremental sync of 10 cases and 1 entry: median $(printf '%s\n' "${times[@]}" | sort -n |
    awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }') ms (runs: ${times[*]})"
