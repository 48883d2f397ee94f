#!/usr/bin/env bash
# The head office sync as a desk's own login, under row-level security:
#  1. the first sync of a 1 000 000-record case file with a 2 000 000-entry
#     journal, by the desk's login (its rows go through a table of its
#     session and one INSERT ... SELECT the policies check) and by the
#     tables' owner (COPY straight in), next to psql \copy, as the owner and
#     with no policies, of the very rows the sync stored into tables like
#     cases, case_events and case_deadlines (aim: the desk's sync at most
#     1.0 times psql);
#  2. one new entry with everything held, a whole run of the command by the
#     desk's login, the median of several (aim: at most 50 ms);
#  3. a --watch by the desk's login: from an entry added with `event` to
#     the watch's line saying it is held (aim: at most 1 s).
#
#   bench/compare_sync_roles.sh [BUILD_DIR]      BUILD_DIR defaults to ./build
#
# The server is the tests' own (tests/headoffice/pg_server.sh) with the
# durability settings put back to PostgreSQL's defaults. Use a release
# build. Exits 1 when an aim is missed.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BIN=$(cd "${1:-build}/bin" && pwd)
RECORDS=${RECORDS:-1000000}
ENTRIES=${ENTRIES:-2000000}
RUNS=${RUNS:-9}

. "$ROOT/bench/bench_server.sh" --durable
psql -q "$ADMIN" -c "CREATE DATABASE desk_bench" -c "CREATE DATABASE owner_bench"
DESK_DB="${ADMIN/dbname=postgres/dbname=desk_bench}"
OWNER_DB="${ADMIN/dbname=postgres/dbname=owner_bench}"
LOGIN_DB="$DESK_DB user=bench_desk"

FILE="$WORK/cases.gar"
EMPTY="$WORK/empty.gar"
"$BIN/make_case_file" "$RECORDS" "$FILE"
"$BIN/make_journal" "$FILE" "$ENTRIES"
: >"$EMPTY"
cat "$FILE" >/dev/null

# The tables, made by the owner's sync of an empty file, and the roles as
# docs/head-office.md makes them.
"$BIN/tamarek-cases" sync --desk setup --db "$DESK_DB" "$EMPTY" >/dev/null
"$BIN/tamarek-cases" sync --desk setup --db "$OWNER_DB" "$EMPTY" >/dev/null
psql -q "$DESK_DB" <<'SQL'
CREATE ROLE tamarek_desks NOLOGIN;
GRANT CONNECT, TEMPORARY ON DATABASE desk_bench TO tamarek_desks;
GRANT USAGE ON SCHEMA public TO tamarek_desks;
GRANT SELECT ON tamarek_schema, desks TO tamarek_desks;
GRANT INSERT ON cases, case_events, case_deadlines TO tamarek_desks;
GRANT EXECUTE ON FUNCTION tamarek_begin_sync(text), tamarek_end_sync(text) TO tamarek_desks;
CREATE ROLE bench_desk LOGIN IN ROLE tamarek_desks;
INSERT INTO tamarek_logins (login, kind, desk) VALUES ('bench_desk', 'desk', 'bench');
SQL

seconds() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", b - a }'; }
median() { printf '%s\n' "$@" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

psql -q "$ADMIN" -c "CHECKPOINT"
t0=$EPOCHREALTIME
"$BIN/tamarek-cases" sync --desk bench --db "$LOGIN_DB" "$FILE"
t1=$EPOCHREALTIME
DESK_S=$(seconds "$t0" "$t1")

psql -q "$ADMIN" -c "CHECKPOINT"
t0=$EPOCHREALTIME
"$BIN/tamarek-cases" sync --desk bench --db "$OWNER_DB" "$FILE" >/dev/null
t1=$EPOCHREALTIME
OWNER_S=$(seconds "$t0" "$t1")

# psql: the same rows, as the owner, into tables like the sync's (their
# keys and defaults, no policies), in CSV and in the binary format.
copy_rows() {  # FORMAT
    psql -q "$DESK_DB" -c "DROP TABLE IF EXISTS cases_again, events_again, deadlines_again" \
        -c "CREATE TABLE cases_again (LIKE cases INCLUDING ALL)" \
        -c "CREATE TABLE events_again (LIKE case_events INCLUDING ALL)" \
        -c "CREATE TABLE deadlines_again (LIKE case_deadlines INCLUDING ALL)" >/dev/null
    psql -q "$ADMIN" -c "CHECKPOINT"
    local t0 t1
    t0=$EPOCHREALTIME
    psql -q "$DESK_DB" -c "\\copy cases_again FROM '$WORK/cases.$1' WITH (FORMAT $1)" \
        -c "\\copy events_again FROM '$WORK/events.$1' WITH (FORMAT $1)" \
        -c "\\copy deadlines_again FROM '$WORK/deadlines.$1' WITH (FORMAT $1)"
    t1=$EPOCHREALTIME
    seconds "$t0" "$t1"
}
for format in csv binary; do
    psql -q "$DESK_DB" -c "\\copy cases TO '$WORK/cases.$format' WITH (FORMAT $format)" \
        -c "\\copy case_events TO '$WORK/events.$format' WITH (FORMAT $format)" \
        -c "\\copy case_deadlines TO '$WORK/deadlines.$format' WITH (FORMAT $format)"
done
CSV_S=$(copy_rows csv)
BINARY_S=$(copy_rows binary)
psql -q "$DESK_DB" -c "DROP TABLE cases_again, events_again, deadlines_again"

times=()
for ((i = 0; i < RUNS; i++)); do
    "$BIN/tamarek-cases" event --position $((i * 1000)) note --text "hívás $i" "$FILE" >/dev/null
    t0=$EPOCHREALTIME
    "$BIN/tamarek-cases" sync --desk bench --db "$LOGIN_DB" "$FILE" >"$WORK/one.out"
    t1=$EPOCHREALTIME
    times+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.1f", (b - a) * 1000 }')")
done
ONE_MS=$(median "${times[@]}")
tail -n 1 "$WORK/one.out"

"$BIN/tamarek-cases" sync --desk bench --db "$LOGIN_DB" --watch "$FILE" >"$WORK/watch.out" 2>&1 &
WATCH_PID=$!
until grep -q '^watching' "$WORK/watch.out"; do sleep 0.01; done
lags=()
for ((i = 0; i < RUNS; i++)); do
    before=$(grep -c 'journal entr' "$WORK/watch.out" || true)
    t0=$EPOCHREALTIME
    "$BIN/tamarek-cases" event --position $((i * 1000 + 1)) note --text "visszahívás $i" "$FILE" >/dev/null
    until [ "$(grep -c 'journal entr' "$WORK/watch.out" || true)" -gt "$before" ]; do sleep 0.002; done
    t1=$EPOCHREALTIME
    lags+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.1f", (b - a) * 1000 }')")
done
kill "$WATCH_PID"
wait "$WATCH_PID" || true
WATCH_PID=
WATCH_MS=$(median "${lags[@]}")

RATIO_CSV=$(awk -v s="$DESK_S" -v c="$CSV_S" 'BEGIN { printf "%.2f", s / c }')
RATIO_BINARY=$(awk -v s="$DESK_S" -v c="$BINARY_S" 'BEGIN { printf "%.2f", s / c }')
echo "first sync of $RECORDS cases and $ENTRIES entries by the desk's login: ${DESK_S} s; by the owner (COPY straight in): ${OWNER_S} s"
echo "psql \\copy of the same rows as the owner: CSV ${CSV_S} s (desk/psql ${RATIO_CSV}), binary ${BINARY_S} s (desk/psql ${RATIO_BINARY}) (aim <= 1.0)"
echo "one new entry with everything held: median ${ONE_MS} ms of $RUNS runs (${times[*]}) (aim <= 50)"
echo "--watch, an entry added to its line: median ${WATCH_MS} ms of $RUNS (${lags[*]}) (aim <= 1000)"
awk -v r="$RATIO_CSV" -v o="$ONE_MS" -v w="$WATCH_MS" 'BEGIN { exit !(r <= 1.0 && o <= 50 && w <= 1000) }'
