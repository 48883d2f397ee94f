#!/bin/sh
# A PostgreSQL 15 server of the tests' own:
#   pg_server.sh start DIR    initdb and start it; DIR/conninfo then holds how
#                             to reach it (a Unix socket, no TCP at all)
#   pg_server.sh start DIR --tls PORT
#                             the same, reached instead on 127.0.0.1:PORT and
#                             only through TLS (a self-signed certificate)
#   pg_server.sh halt DIR     stop it, keeping its data (a server gone away)
#   pg_server.sh crash DIR    the same, stopped at once (immediate mode), as
#                             a server that crashes or loses its power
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
    as_server "$BIN/pg_ctl" -D "$1/data" -l "$1/log" -w -t 60 start >/dev/null
}

case "$cmd" in
start)
    mkdir -p "$dir"
    [ -f "$dir/cluster" ] && "$0" stop "$dir"
    cluster=$(mktemp -d /tmp/tamarek-pg.XXXXXX)
    echo "$cluster" >"$dir/cluster"  # first, so that stop removes it whatever fails below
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
unix_socket_directories = '$cluster'
CONF
    if [ "${3:-}" = "--tls" ]; then
        port=$4
        openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 \
            -keyout "$cluster/data/server.key" -out "$cluster/data/server.crt" >/dev/null 2>&1
        chmod 600 "$cluster/data/server.key"
        [ "$(id -u)" -eq 0 ] && chown nobody "$cluster/data/server.key" "$cluster/data/server.crt"
        cat >>"$cluster/data/postgresql.conf" <<CONF
listen_addresses = '127.0.0.1'
port = $port
ssl = on
CONF
        # TCP only with TLS; the socket stays for the script's own pg_ctl.
        printf 'local all all trust\nhostssl all all 127.0.0.1/32 trust\n' >"$cluster/data/pg_hba.conf"
        conninfo="host=127.0.0.1 port=$port dbname=postgres user=tamarek"
    else
        echo "listen_addresses = ''" >>"$cluster/data/postgresql.conf"
        conninfo="host=$cluster dbname=postgres user=tamarek"
    fi
    start_server "$cluster"
    echo "$conninfo" >"$dir/conninfo"
    ;;
halt)
    cluster=$(cat "$dir/cluster")
    as_server "$BIN/pg_ctl" -D "$cluster/data" -m fast -w stop >/dev/null
    ;;
crash)
    cluster=$(cat "$dir/cluster")
    as_server "$BIN/pg_ctl" -D "$cluster/data" -m immediate -w stop >/dev/null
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
    echo "usage: pg_server.sh start|halt|crash|resume|stop DIR" >&2
    exit 2
    ;;
esac
