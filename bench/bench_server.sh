# shellcheck shell=sh
# The PostgreSQL server of a benchmark that needs one, sourced by it once
# ROOT is set:
#   . "$ROOT/bench/bench_server.sh" [--durable]
# The tests' own server (tests/headoffice/pg_server.sh) in a fresh work
# folder; both are removed when the benchmark exits, however it ends, after
# the sync --watch it may have started in the background (WATCH_PID). With
# --durable the durability settings are PostgreSQL's defaults again, so that
# a load pays for the fsyncs a head office's server makes.
# Sets WORK, the folder, and ADMIN, how the superuser reaches the server.
WORK=$(mktemp -d)
WATCH_PID=
bench_server_cleanup() {
    [ -z "$WATCH_PID" ] || kill "$WATCH_PID" 2>/dev/null || true
    sh "$ROOT/tests/headoffice/pg_server.sh" stop "$WORK/server" || true
    rm -rf "$WORK"
}
trap bench_server_cleanup EXIT
chmod 755 "$WORK"  # the server's own user reads files in it (a root run's "nobody")
sh "$ROOT/tests/headoffice/pg_server.sh" start "$WORK/server"
ADMIN=$(cat "$WORK/server/conninfo")
if [ "${1:-}" = --durable ]; then
    psql -q "$ADMIN" -c "ALTER SYSTEM SET fsync = on" -c "ALTER SYSTEM SET synchronous_commit = on" \
        -c "ALTER SYSTEM SET full_page_writes = on" -c "SELECT pg_reload_conf()" >/dev/null
fi
