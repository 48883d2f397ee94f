#!/bin/sh
# A PostgreSQL 15 server of the tests' own:
#   pg_server.sh start DIR    initdb and start it; DIR/conninfo then holds how
#                             to reach it (a Unix socket, no TCP at all)
#   pg_server.sh halt DIR     stop it, keeping its data (a server gone away)
#   pg_server.sh resume DIR   start it again on the same data and socket
#   pg_server.sh stop DIR     stop it and remove everything it had
# The data and the socket live in a fresh folder under /tmp (a socket path
# must stay short), named in DIR/cluster. Run as root, the server runs as
# "nobody", because PostgreSQL refuses to run as root.
set -eu
BIN=${TAMAREK_PG_BIN:-/usr/lib/postgresql/15/bin}
cmd=$1
dir=$2

as_server() {
    if [ "$(id -u)" -eq 0 ]; then runuser -u nobody -- "$@"; else "$@"; fi
}

start_server() {
    as_server "$BIN/pg_ctl" -D "$1/data" -l "$1/log" -w -t 60 -o "-k $1 -c listen_addresses=" start >/dev/null
}

case "$cmd" in
start)
    mkdir -p "$dir"
    [ -f "$dir/cluster" ] && "$0" stop "$dir"
    cluster=$(mktemp -d /tmp/tamarek-pg.XXXXXX)
    chmod 755 "$cluster"
    [ "$(id -u)" -eq 0 ] && chown nobody "$cluster"
    as_server "$BIN/initdb" -D "$cluster/data" -U tamarek -A trust -E UTF8 --locale=C.UTF-8 >"$cluster/initdb.log" 2>&1 ||
        { cat "$cluster/initdb.log" >&2; exit 1; }
    # Quick to start and stop, and no durability a test would miss.
    cat >>"$cluster/data/postgresql.conf" <<CONF
fsync = off
synchronous_commit = off
full_page_writes = off
max_connections = 200
CONF
    start_server "$cluster"
    echo "$cluster" >"$dir/cluster"
    echo "host=$cluster dbname=postgres user=tamarek" >"$dir/conninfo"
    ;;
halt)
    cluster=$(cat "$dir/cluster")
    as_server "$BIN/pg_ctl" -D "$cluster/data" -m fast -w stop >/dev/null
    ;;
resume)
    start_server "$(cat "$dir/cluster")"
    ;;
stop)
    [ -f "$dir/cluster" ] || exit 0
    cluster=$(cat "$dir/cluster")
    as_server "$BIN/pg_ctl" -D "$cluster/data" -m immediate -w stop >/dev/null 2>&1 || true
    rm -rf "$cluster"
    rm -f "$dir/cluster" "$dir/conninfo"
    ;;
*)
    echo "usage: pg_server.sh start|halt|resume|stop DIR" >&2
    exit 2
    ;;
esac
