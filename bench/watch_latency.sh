#!/usr/bin/env bash
# How soon `sync --watch` brings a clerk's work to the head office: the time
# from a case saved at the desk (the desk's own save code) and from a journal
# entry added (`tamarek-cases event`) until the database holds it, over
# SAVES of each, with the watch running on a case file of RECORDS cases
# (aim: every one within 1 s). The tests check that the watch sends each
# save; how soon is this figure, since a busy machine makes any bound in a
# test a guess.
#
#   bench/watch_latency.sh [BUILD_DIR]      BUILD_DIR defaults to ./build
#
# The server is the tests' own (tests/headoffice/pg_server.sh). The database
# is asked every 2 ms, each asking a whole psql run, so a figure includes up
# to one psql run too many. Exits 1 when an aim is missed.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BIN=$(cd "${1:-build}/bin" && pwd)
RECORDS=${RECORDS:-1000}
SAVES=${SAVES:-10}

. "$ROOT/bench/bench_server.sh"
DB=$ADMIN
DESK="$WORK/desk"
mkdir -p "$DESK"
FILE="$DESK/garanciális_ügyek.gar"
"$BIN/make_case_file" "$RECORDS" "$FILE" >/dev/null

"$BIN/tamarek-cases" sync --watch --desk bench --db "$DB" "$FILE" >"$WORK/watch.log" 2>&1 &
WATCH_PID=$!
held() { psql -qtAX "$DB" -c "$1" 2>/dev/null || echo 0; }
now_ms() { echo $(($(date +%s%N) / 1000000)); }
until grep -q '^watching ' "$WORK/watch.log"; do
    kill -0 "$WATCH_PID" || { cat "$WORK/watch.log"; exit 1; }
    sleep 0.05
done

# wait_for QUERY COUNT: milliseconds until QUERY answers COUNT.
wait_for() {
    local started=$1 query=$2 count=$3
    while [ "$(held "$query")" -lt "$count" ]; do sleep 0.002; done
    echo $(($(now_ms) - started))
}
worst=0
report() { # report WHAT MS...
    local what=$1
    shift
    local sorted
    sorted=$(printf '%s\n' "$@" | sort -n)
    printf '%-22s median %4d ms, slowest %4d ms (of %d)\n' "$what" \
        "$(echo "$sorted" | sed -n "$(((${#@} + 1) / 2))p")" "$(echo "$sorted" | tail -n 1)" "$#"
    [ "$(echo "$sorted" | tail -n 1)" -le "$worst" ] || worst=$(echo "$sorted" | tail -n 1)
}

cases=()
for i in $(seq 1 "$SAVES"); do
    started=$(now_ms)
    "$BIN/desk_save_case" "$DESK" >/dev/null
    cases+=("$(wait_for "$started" "SELECT count(*) FROM cases WHERE desk = 'bench'" $((RECORDS + i)))")
done
entries=()
for i in $(seq 1 "$SAVES"); do
    started=$(now_ms)
    "$BIN/tamarek-cases" event --position "$i" note --text "hívás $i" "$FILE" >/dev/null
    entries+=("$(wait_for "$started" "SELECT count(*) FROM case_events" "$i")")
done
report "a case saved" "${cases[@]}"
report "a journal entry added" "${entries[@]}"
[ "$worst" -le 1000 ] || { echo "aim missed: the slowest took $worst ms (aim: 1000 ms)"; exit 1; }
