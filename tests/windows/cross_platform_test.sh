#!/bin/sh
# What the Windows build writes is what the Linux build writes, run side by
# side: a case saved through the desk's own save code is the same 488 bytes,
# and tamarek-cases.exe sync sends a file to the head office's PostgreSQL
# server (the suite's own, over TCP with TLS on 127.0.0.1) as the same rows as
# a Linux sync of the same file.
# Usage: cross_platform_test.sh LINUX_BIN WINDOWS_BIN
#   LINUX_BIN: the Linux build's bin/ (desk_save_case, make_case_file, tamarek-cases)
#   WINDOWS_BIN: the Windows test build's bin/, with its DLLs deployed beside
#   desk_save_case.exe and tamarek-cases.exe
set -eu
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
LINUX_BIN=$(readlink -f "$1")
WINDOWS_BIN=$(readlink -f "$2")
. "$ROOT/scripts/wine-env.sh"
PG_BIN=${TAMAREK_PG_BIN:-/usr/lib/postgresql/15/bin}
. "$ROOT/tests/windows/checks.sh"
wine_test_folder cross linux windows
unset DISPLAY WAYLAND_DISPLAY
CASES="garanciális_ügyek.gar"

# --- the desk's save: two cases, on each system -----------------------------
"$LINUX_BIN/desk_save_case" "$T/linux"
"$LINUX_BIN/desk_save_case" "$T/linux"
w "$WINDOWS_BIN/desk_save_case.exe" "Z:$T/windows" || true
w "$WINDOWS_BIN/desk_save_case.exe" "Z:$T/windows" || true
check "two cases saved by the desk's code under wine: 976 bytes" \
    test "$(stat -c %s "$T/windows/$CASES" 2>/dev/null)" = 976
check "the Windows desk's bytes are the Linux desk's bytes" cmp "$T/linux/$CASES" "$T/windows/$CASES"

# --- sync, over TCP with TLS ------------------------------------------------
# A port of this run's own, in the range no service takes by default.
PORT=$((20000 + $$ % 20000))
sh "$ROOT/tests/headoffice/pg_server.sh" start "$T/pg" --tls "$PORT"
DB="$(cat "$T/pg/conninfo") sslmode=require"
cp "$T/linux/$CASES" "$T/sent.gar"
"$LINUX_BIN/make_case_file" 500 "$T/more.gar"
cat "$T/more.gar" >>"$T/sent.gar"
wine_own "$T/sent.gar"
"$LINUX_BIN/tamarek-cases" sync --desk linux-1 --db "$DB" "$T/sent.gar" >"$T/linux-sync.out"
w "$WINDOWS_BIN/tamarek-cases.exe" sync --desk windows-1 --db "$DB" "Z:$T/sent.gar" >"$T/windows-sync.out" || true
check "tamarek-cases.exe sync says what it sent" grep -q "502" "$T/windows-sync.out"
rows() { # rows DESK: every column of the desk's cases but the desk's name and the time received
    "$PG_BIN/psql" "$DB" -X -A -t -v ON_ERROR_STOP=1 -c "SELECT position, name, cim, telsz, ar, sku, megn, hiba,
        vasarlasido, fogyigeny, datum, sorszam, encode(record, 'hex') FROM cases WHERE desk = '$1' ORDER BY position"
}
rows linux-1 >"$T/linux.rows"
rows windows-1 >"$T/windows.rows"
held() { "$PG_BIN/psql" "$DB" -X -A -t -c "SELECT count(*) FROM cases WHERE desk = '$1'"; }
check "the Linux sync sent 502 rows" test "$(held linux-1)" = 502
check "the Windows sync's rows equal the Linux sync's" cmp -s "$T/linux.rows" "$T/windows.rows"
sent() { "$PG_BIN/psql" "$DB" -X -A -t -c "SELECT sent, encode(last_digest, 'hex') FROM desks WHERE desk = '$1'"; }
check "both desks are recorded as having sent the same" test "$(sent linux-1)" = "$(sent windows-1)"

if [ "$failures" -ne 0 ]; then
    echo "the Windows sync said: $(cat "$T/windows-sync.out")"
    echo "wine said:"
    grep -v '^wine: ' "$T/wine.log" | tail -n 20 || true
fi
[ "$failures" -eq 0 ]
