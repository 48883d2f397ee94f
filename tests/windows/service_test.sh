#!/bin/sh
# The sync as a Windows service, under wine's service manager, against the
# suite's own PostgreSQL server (TCP with TLS, a password): set up by
# tamarek-cases.exe service install, which keeps the password out of the
# service's command line; started with sc start, it sends the file, and a
# case saved while it runs reaches the database; sc stop ends it; service
# remove removes it.
# Then the installer's silent roll-out with /DESK= /DB= /CASES= sets up and
# starts the same for another desk.
# Usage: service_test.sh LINUX_BIN WINDOWS_BIN [SETUP.exe]
#   LINUX_BIN: the Linux build's bin/ (desk_save_case, make_case_file)
#   WINDOWS_BIN: a folder with tamarek-cases.exe and its DLLs
set -eu
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
LINUX_BIN=$(readlink -f "$1")
WINDOWS_BIN=$(readlink -f "$2")
SETUP=${3:+$(readlink -f "$3")}
. "$ROOT/scripts/wine-env.sh"
PG_BIN=${TAMAREK_PG_BIN:-/usr/lib/postgresql/15/bin}
. "$ROOT/tests/windows/checks.sh"
wine_test_folder service desk
unset DISPLAY WAYLAND_DISPLAY
CASES="garanciális_ügyek.gar"
EXE="Z:$WINDOWS_BIN/tamarek-cases.exe"
SERVICE=tamarek-sync-bolt-1
KEY='HKLM\System\CurrentControlSet\Services\tamarek-sync-bolt-1'
PASSWORD='titkos:jelszo'

# The server wants the password over TCP.
PORT=$((20000 + $$ % 20000))
sh "$ROOT/tests/headoffice/pg_server.sh" start "$T/pg" --tls "$PORT"
DB="$(cat "$T/pg/conninfo") sslmode=require"
cluster=$(cat "$T/pg/cluster")
as_server() { if [ "$(id -u)" -eq 0 ]; then runuser -u nobody -- "$@"; else "$@"; fi; }
as_server "$PG_BIN/psql" -h "$cluster" -p "$PORT" -U tamarek -d postgres -X -q -c "ALTER ROLE tamarek PASSWORD 'titkos:jelszo'"
printf 'local all all trust\nhostssl all all 127.0.0.1/32 scram-sha-256\n' >"$cluster/data/pg_hba.conf"
as_server "$PG_BIN/pg_ctl" -D "$cluster/data" reload >/dev/null
held() { PGPASSWORD=$PASSWORD "$PG_BIN/psql" "$DB" -X -A -t -c "SELECT count(*) FROM cases WHERE desk = 'bolt-1'" 2>/dev/null || echo 0; }
wait_for() { # wait_for SECONDS COMMAND...: until the command succeeds
    limit=$(($1 * 4))
    shift
    i=0
    while [ $i -lt $limit ]; do
        "$@" && return 0
        sleep 0.25
        i=$((i + 1))
    done
    return 1
}

"$LINUX_BIN/desk_save_case" "$T/desk"
"$LINUX_BIN/make_case_file" 50 "$T/more.gar"
cat "$T/more.gar" >>"$T/desk/$CASES"
wine_own "$T/desk"

check "service install sets up the service" \
    w "$EXE" service install --desk bolt-1 --db "$DB password=$PASSWORD" "Z:$T/desk/$CASES"
w reg query "$KEY" >"$T/service.reg" 2>&1 || true
check "the service is named for its desk" grep -q "Tamarek sync (bolt-1)" "$T/service.reg"
check "it runs the sync's service mode as LocalService" \
    sh -c 'grep -q "service run --desk bolt-1" "$1" && grep -qi "NT AUTHORITY.LocalService" "$1"' - "$T/service.reg"
check "the password is not on its command line" sh -c '! grep -q "titkos" "$1"' - "$T/service.reg"
PASSFILE="$WINEPREFIX/drive_c/windows/ServiceProfiles/LocalService/AppData/Roaming/postgresql/pgpass.conf"
check "the password is in LocalService's pgpass.conf" grep -qF 'titkos\:jelszo' "$PASSFILE"
check "a second install of the same desk is refused" sh -c '! "$@"' - \
    $as_user "$WINE" "$EXE" service install --desk bolt-1 --db "$DB" "Z:$T/desk/$CASES"

w sc start "$SERVICE" >"$T/start.out" || true
state() { w sc query "$SERVICE" 2>/dev/null | grep -q "$1"; }
check "sc start starts it" wait_for 60 state RUNNING
sent() { test "$(held)" = "$1"; }
check "the running service sends the case file to the head office" wait_for 120 sent 51
"$LINUX_BIN/desk_save_case" "$T/desk"
check "a case saved while it runs reaches the database" wait_for 120 sent 52
w sc stop "$SERVICE" >"$T/stop.out" || true
check "sc stop stops it" wait_for 60 state STOPPED
gone() { ! pgrep -f 'tamarek-cases.exe service run' >/dev/null; }
check "and its process ends" wait_for 60 gone
LOG="$WINEPREFIX/drive_c/ProgramData/Tamarek/sync-bolt-1.log"
check "its lines are in its log, the stop's last" \
    sh -c 'grep -q "watching .* for desk bolt-1" "$1" && tail -n 1 "$1" | grep -q "stopped; 52 held for desk bolt-1"' - "$LOG"
check "service remove removes it" w "$EXE" service remove --desk bolt-1
check "the service is gone" sh -c '! "$@" >/dev/null 2>&1' - $as_user "$WINE" reg query "$KEY"

# The installer's silent roll-out sets up and starts the same service.
if [ -n "$SETUP" ]; then
    # As a roll-out script has it, the values quoted after "=" (a batch file
    # is read in the console's code page: the password is ASCII here).
    mkdir -p "$T/desk2"
    cp "$T/desk/$CASES" "$T/desk2/cases.gar"
    win() { printf 'Z:%s' "$1" | tr / '\\'; }
    printf '@"%s" /S /DESK=bolt-2 /DB="%s password=%s" /CASES="%s"\r\n' "$(win "$SETUP")" "$DB" "$PASSWORD" \
        "$(win "$T/desk2/cases.gar")" >"$T/rollout.bat"
    wine_own "$T/desk2" "$T/rollout.bat"
    check "the installer with /DESK= /DB= /CASES= succeeds" w cmd /c "$(win "$T/rollout.bat")"
    sent2() { test "$(PGPASSWORD=$PASSWORD "$PG_BIN/psql" "$DB" -X -A -t -c \
        "SELECT count(*) FROM cases WHERE desk = 'bolt-2'" 2>/dev/null)" = 52; }
    check "its service runs and sends the file" wait_for 120 sent2
    w sc stop tamarek-sync-bolt-2 >/dev/null || true
fi

if [ "$failures" -ne 0 ]; then
    echo "the service's registry key:"
    cat "$T/service.reg"
    echo "wine said:"
    grep -v '^wine: ' "$T/wine.log" | tail -n 20 || true
fi
[ "$failures" -eq 0 ]
