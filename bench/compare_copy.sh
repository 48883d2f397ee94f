#!/usr/bin/env bash
# The head office sync against psql's \copy, on one PostgreSQL 15 server:
#  1. the first sync of a 1 000 000-record case file, timed next to psql
#     loading the CSV that `tamarek-cases list` writes for the same file into
#     a table of the same columns (aim: the sync takes at most 1.5 times as
#     long), with the sync's peak memory next to its peak for an empty file
#     (aim: within 16 MB);
#     and, for scale, psql's \copy of the very rows the sync stored (its
#     columns and the raw record, as CSV) into a table like `cases`;
#  2. one new case sent when the 1 000 000 are held (aim: at most 50 ms),
#     the median of several, each a whole run of the command: start,
#     connect, lock, read two records, COPY one row, commit.
#
#   bench/compare_copy.sh [BUILD_DIR]      BUILD_DIR defaults to ./build
#
# The server is the tests' own (tests/headoffice/pg_server.sh), with the
# durability settings put back to PostgreSQL's defaults, so both loads pay
# for the same fsyncs. Use a release build. Exits 1 when an aim is missed.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BIN=$(cd "${1:-build}/bin" && pwd)
RECORDS=${RECORDS:-1000000}
NEW_CASES=${NEW_CASES:-9}

. "$ROOT/bench/bench_server.sh" --durable
psql -q "$ADMIN" -c "CREATE DATABASE sync_bench" -c "CREATE DATABASE copy_bench" -c "CREATE DATABASE empty_bench"
SYNC_DB="${ADMIN/dbname=postgres/dbname=sync_bench}"
COPY_DB="${ADMIN/dbname=postgres/dbname=copy_bench}"
EMPTY_DB="${ADMIN/dbname=postgres/dbname=empty_bench}"

FILE="$WORK/cases.gar"
EMPTY="$WORK/empty.gar"
"$BIN/make_case_file" "$RECORDS" "$FILE"
: >"$EMPTY"
"$BIN/tamarek-cases" list "$FILE" >"$WORK/cases.csv"
cat "$FILE" "$WORK/cases.csv" >/dev/null  # both read from the page cache

# The CSV's columns, with the types the sync's table gives them.
psql -q "$COPY_DB" -c "CREATE TABLE cases_csv (sorszam integer, datum date, name text, cim text, telsz text,
    megn text, ar text, sku text, vasarlasido text, fogyigeny text, hiba text)"

seconds() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", b - a }'; }

psql -q "$ADMIN" -c "CHECKPOINT"
t0=$EPOCHREALTIME
psql -q "$COPY_DB" -c "\\copy cases_csv FROM '$WORK/cases.csv' WITH (FORMAT csv, HEADER true)"
t1=$EPOCHREALTIME
COPY_S=$(seconds "$t0" "$t1")

# The empty file's run also creates the tables, as the big one's does.
/usr/bin/time -f %M -o "$WORK/empty.rss" "$BIN/tamarek-cases" sync --desk bench --db "$EMPTY_DB" "$EMPTY" >/dev/null
psql -q "$ADMIN" -c "CHECKPOINT"
t0=$EPOCHREALTIME
/usr/bin/time -f %M -o "$WORK/full.rss" "$BIN/tamarek-cases" sync --desk bench --db "$SYNC_DB" "$FILE"
t1=$EPOCHREALTIME
SYNC_S=$(seconds "$t0" "$t1")
EMPTY_KB=$(cat "$WORK/empty.rss")
FULL_KB=$(cat "$WORK/full.rss")

COLUMNS="desk, position, sorszam, datum, name, cim, telsz, ar, sku, megn, hiba, vasarlasido, fogyigeny, record, phone_key"
psql -q "$SYNC_DB" -c "\\copy (SELECT $COLUMNS FROM cases ORDER BY position) TO '$WORK/rows.csv' WITH (FORMAT csv)" \
    -c "CREATE TABLE cases_again (LIKE cases INCLUDING ALL)" -c "CHECKPOINT"
t0=$EPOCHREALTIME
psql -q "$SYNC_DB" -c "\\copy cases_again ($COLUMNS) FROM '$WORK/rows.csv' WITH (FORMAT csv)"
t1=$EPOCHREALTIME
SAME_S=$(seconds "$t0" "$t1")
psql -q "$SYNC_DB" -c "DROP TABLE cases_again"

times=()
cpu=()
for ((i = 0; i < NEW_CASES; i++)); do
    head -c 488 "$FILE" >>"$FILE"  # one more whole record, as a save appends it
    t0=$EPOCHREALTIME
    /usr/bin/time -f "%U %S" -o "$WORK/one.cpu" "$BIN/tamarek-cases" sync --desk bench --db "$SYNC_DB" "$FILE" >"$WORK/one.out"
    t1=$EPOCHREALTIME
    times+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.1f", (b - a) * 1000 }')")
    cpu+=("$(awk '{ printf "%.0f", ($1 + $2) * 1000 }' "$WORK/one.cpu")")
done
median() { printf '%s\n' "$@" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
ONE_MS=$(median "${times[@]}")
ONE_CPU_MS=$(median "${cpu[@]}")
tail -n 1 "$WORK/one.out"

RATIO=$(awk -v s="$SYNC_S" -v c="$COPY_S" 'BEGIN { printf "%.2f", s / c }')
GROWTH_MB=$(awk -v f="$FULL_KB" -v e="$EMPTY_KB" 'BEGIN { printf "%.1f", (f - e) / 1024 }')
echo "first sync of $RECORDS records: ${SYNC_S} s; psql \\copy of list's CSV: ${COPY_S} s; ratio ${RATIO} (aim <= 1.5)"
echo "psql \\copy of the same rows, raw record included, into a table like cases: ${SAME_S} s; sync/that $(awk -v s="$SYNC_S" -v c="$SAME_S" 'BEGIN { printf "%.2f", s / c }')"
echo "peak memory: ${FULL_KB} KB for $RECORDS records, ${EMPTY_KB} KB for an empty file: +${GROWTH_MB} MB (aim <= 16)"
echo "one new case with $RECORDS held: median ${ONE_MS} ms of $NEW_CASES runs (${times[*]}) (aim <= 50), of which the command's own processor time ${ONE_CPU_MS} ms"
awk -v r="$RATIO" -v g="$GROWTH_MB" -v o="$ONE_MS" 'BEGIN { exit !(r <= 1.5 && g <= 16 && o <= 50) }'
