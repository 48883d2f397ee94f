#!/bin/sh
# The office tests' PostgreSQL server: the suite's own (pg_server.sh), where
# the superuser, the tables' owner and the server's role come in by the
# socket without a password, and every other role, the viewers, only with
# its password checked by SCRAM, as a head office's pg_hba.conf would have it.
#   office_pg.sh start DIR | stop DIR
set -eu
here=$(cd "$(dirname "$0")" && pwd)
pg="$here/../headoffice/pg_server.sh"
BIN=${TAMAREK_PG_BIN:-/usr/lib/postgresql/15/bin}
case "$1" in
start)
    sh "$pg" start "$2"
    cluster=$(cat "$2/cluster")
    printf 'local all tamarek,tamarek_owner,tamarek_office trust\nlocal all all scram-sha-256\n' >"$cluster/data/pg_hba.conf"
    if [ "$(id -u)" -eq 0 ]; then
        runuser -u nobody -- "$BIN/pg_ctl" -D "$cluster/data" reload >/dev/null
    else
        "$BIN/pg_ctl" -D "$cluster/data" reload >/dev/null
    fi
    ;;
stop)
    sh "$pg" stop "$2"
    ;;
*)
    echo "usage: office_pg.sh start|stop DIR" >&2
    exit 2
    ;;
esac
