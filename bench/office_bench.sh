#!/bin/sh
# tamarek-office's speed on a server of its own: DESKS desks of CASES cases
# each, made in SQL straight into the sync's tables (with a deadline row per
# case and a close in the journal for every fourth, and the summary the sync
# keeps of them), then
#   - each page's time as the client sees it on the loopback (curl, median
#     of 9 after a warm-up): the overview, a case page, a search by name;
#   - wrk with 100 connections for SECONDS seconds on case pages, then on
#     the overview (in that order: the overview's queued work would still
#     hold the database when the case pages' run began): requests, errors
#     and the latency percentiles;
#   - the server's peak memory (VmHWM).
# Usage: office_bench.sh [BUILD_DIR] [DESKS] [CASES] [SECONDS]
# OFFICE_BENCH_RUNS (9) sets how many timed requests give each median;
# OFFICE_BENCH_WRK_OVERVIEW=0 leaves out wrk's run on the overview (for
# tables so big that each overview takes seconds).
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:-$ROOT/build}" && pwd)
DESKS=${2:-100}
CASES=${3:-10000}
SECONDS_WRK=${4:-30}
OFFICE="$BUILD/bin/tamarek-office"
CASES_EXE="$BUILD/bin/tamarek-cases"
WORK=$(mktemp -d /tmp/tamarek-office-bench.XXXXXX)
PORT=18480
cleanup() {
    [ -n "${PID:-}" ] && kill "$PID" 2>/dev/null && wait "$PID" 2>/dev/null || true
    sh "$ROOT/tests/office/office_pg.sh" stop "$WORK/pg" || true
    rm -rf "$WORK"
}
trap cleanup EXIT
sh "$ROOT/tests/office/office_pg.sh" start "$WORK/pg"
server=$(sed 's/ dbname=[^ ]*//; s/ user=[^ ]*//' "$WORK/pg/conninfo")
su="$server dbname=postgres user=tamarek"
owner="$server dbname=bench user=tamarek_owner"
psql -X -q -v ON_ERROR_STOP=1 -d "$su" -c "CREATE ROLE tamarek_owner LOGIN CREATEROLE" -c "CREATE DATABASE bench OWNER tamarek_owner"
: >"$WORK/empty.gar"
"$CASES_EXE" sync --desk setup --db "$owner" "$WORK/empty.gar" >/dev/null
"$OFFICE" setup --db "$owner" >/dev/null
start=$(date +%s.%N)
psql -X -q -v ON_ERROR_STOP=1 -d "$owner" >/dev/null <<SQL
DELETE FROM desks;
INSERT INTO desks (desk, sent) SELECT 'desk-' || d, $CASES FROM generate_series(1, $DESKS) d;
INSERT INTO cases (desk, position, name, cim, telsz, ar, sku, megn, hiba, vasarlasido, fogyigeny, datum, sorszam,
                   record, phone_key)
SELECT 'desk-' || d, g - 1, 'Vevő ' || d || '-' || g, 'Fő utca ' || g, '06 30 ' || lpad((g % 5000)::text, 7, '0'),
       '19990', 'SKU-' || (g % 500), 'Termék ' || (g % 500), 'nem kapcsol be', '2026-01-01',
       (ARRAY['Csere', 'Javítás', 'Visszavétel'])[1 + g % 3], current_date - (g % 1000), g,
       decode(repeat('00', 488), 'hex'), '30' || lpad((g % 5000)::text, 7, '0')
FROM generate_series(1, $DESKS) d, generate_series(1, $CASES) g;
INSERT INTO case_deadlines (desk, position, answer_due, repair_due, quick_replacement, warranty_end,
                            claim_after_warranty, calendar_known)
SELECT desk, position, datum + 6, datum + 15, false, datum + 365, false, true FROM cases;
INSERT INTO case_events (desk, entry, journal_offset, case_position, case_matches, sequence, written_at, utc_offset,
                         clerk, kind, detail, first_text, second_text, voids, frame)
SELECT desk, position / 4, 0, position, true, position / 4, datum + interval '2 days', 60, 'Kati', 4,
       1 + position % 5, '', '', NULL, '\x00'::bytea
FROM cases WHERE position % 4 = 0;
ANALYZE desks; ANALYZE cases; ANALYZE case_events; ANALYZE case_deadlines;
-- What the sync keeps beside the rows: each desk's summary, as a first sync
-- of the desk works it out.
SELECT tamarek_summarize(desk, NULL) FROM desks;
ANALYZE case_summary; ANALYZE case_counts;
CREATE ROLE bench_lead LOGIN PASSWORD 'Bench-jelszo-1' IN ROLE tamarek_chain;
GRANT bench_lead TO tamarek_office;
SQL
echo "data: $DESKS desks x $CASES cases made in $(echo "$(date +%s.%N) - $start" | bc) s"
"$OFFICE" serve --db "$server dbname=bench user=tamarek_office" --listen 127.0.0.1:$PORT --threads 128 >"$WORK/log" 2>&1 &
PID=$!
for _ in $(seq 1 100); do grep -q serving "$WORK/log" && break; sleep 0.1; done
base=http://127.0.0.1:$PORT
cookie=$(curl -s -o /dev/null -D - -d user=bench_lead -d password=Bench-jelszo-1 "$base/belepes" |
         sed -n 's/^Set-Cookie: tamarek_office=\([0-9a-f]*\);.*/\1/p')
[ -n "$cookie" ] || { echo "login failed" >&2; exit 1; }
RUNS=${OFFICE_BENCH_RUNS:-9}
median() {  # median of RUNS timed requests of $1, after one warm-up, in ms
    curl -s -o /dev/null -H "Cookie: tamarek_office=$cookie" "$base$1"
    for _ in $(seq 1 "$RUNS"); do
        curl -s -o /dev/null -w '%{time_total}\n' -H "Cookie: tamarek_office=$cookie" "$base$1"
    done | sort -n | sed -n "$(((RUNS + 1) / 2))p" | awk '{ printf "%.1f ms\n", $1 * 1000 }'
}
echo "overview:          $(median /)"
echo "case page:         $(median "/ugy?desk=desk-42&pos=1234")"
echo "search by name:    $(median "/kereses?by=nev&q=vevo%2042-123")"
echo "search by serial:  $(median "/kereses?by=sorszam&q=1234")"
echo "search by phone:   $(median "/kereses?by=telefon&q=%2B36301234")"
echo "overdue, page 1:   $(median /lejart)"
echo "overdue, one desk: $(median "/lejart?desk=desk-42&claim=&state=")"
echo "overdue, page 100: $(median "/lejart?desk=&claim=&state=&page=100")"
if command -v wrk >/dev/null; then
    cat >"$WORK/cases.lua" <<LUA
counter = 0
request = function()
  counter = counter + 1
  return wrk.format("GET", "/ugy?desk=desk-" .. (counter % $DESKS + 1) .. "&pos=" .. (counter * 7919 % $CASES))
end
LUA
    echo "wrk, 100 connections, ${SECONDS_WRK} s, case pages:"
    wrk -t 4 -c 100 -d "${SECONDS_WRK}s" --latency --timeout 30s -H "Cookie: tamarek_office=$cookie" \
        -s "$WORK/cases.lua" "$base/" | grep -E "Latency|50%|90%|99%|requests in|Non-2xx|Socket errors|Requests/sec"
    if [ "${OFFICE_BENCH_WRK_OVERVIEW:-1}" != 0 ]; then
        echo "wrk, 100 connections, ${SECONDS_WRK} s, the overview:"
        wrk -t 4 -c 100 -d "${SECONDS_WRK}s" --latency --timeout 30s -H "Cookie: tamarek_office=$cookie" "$base/" |
            grep -E "Latency|50%|90%|99%|requests in|Non-2xx|Socket errors|Requests/sec"
    fi
fi
echo "server memory: peak $(sed -n 's/^VmHWM:\s*//p' /proc/$PID/status), now $(sed -n 's/^VmRSS:\s*//p' /proc/$PID/status)"
