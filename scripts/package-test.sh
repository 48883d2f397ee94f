#!/bin/sh
# Builds the Debian package (scripts/package.sh) and checks it: the files it
# holds, its version against packaging/changelog, its Depends, lintian (no
# error, no warning), the hardening of its two programs (hardening-check) and
# the sync's systemd unit (systemd-analyze verify). Run as root (CI runs as
# root on a clean machine), it also installs the package with apt-get, starts
# the installed desk once, offscreen, has the sync's service user send a
# desk's case file to a database of the test's own, and, where systemd runs,
# does the same through the unit; then it removes the package again unless
# it was installed before.
# Usage: package-test.sh [BUILD-FOLDER]   (build-deb/ by default)
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)

DEB=$(sh "$ROOT/scripts/package.sh" "$@")
echo "package: $DEB"

fail() {
    echo "package test FAILED: $*" >&2
    exit 1
}
UNIT="usr/lib/systemd/system/tamarek-sync@.service"

contents=$(dpkg-deb -c "$DEB" | awk '{ print $6 }')
for f in usr/bin/tamarek-cases usr/bin/tamarek-desk usr/lib/tamarek/tamarek usr/share/tamarek/Project1.rav \
         usr/bin/tamarek-board usr/share/tamarek/Jegyzokonyv.rav usr/share/applications/tamarek-board.desktop \
         usr/share/man/man1/tamarek-board.1.gz \
         usr/share/applications/tamarek.desktop usr/share/icons/hicolor/scalable/apps/tamarek.svg \
         usr/share/icons/hicolor/32x32/apps/tamarek.png usr/share/man/man1/tamarek-cases.1.gz \
         usr/share/man/man1/tamarek-desk.1.gz usr/share/doc/tamarek/copyright usr/share/doc/tamarek/changelog.gz \
         "$UNIT"; do
    printf '%s\n' "$contents" | grep -qx "./$f" || fail "the package lacks /$f"
done
# Only the launcher, tamarek-cases and the board are on PATH: the desk started
# by name would make a case file wherever the user stands.
on_path=$(printf '%s\n' "$contents" | grep '^\./usr/bin/.' | sort | tr '\n' ' ')
[ "$on_path" = "./usr/bin/tamarek-board ./usr/bin/tamarek-cases ./usr/bin/tamarek-desk " ] || fail "on PATH: $on_path"
dpkg-deb --fsys-tarfile "$DEB" | tar -xOf - ./usr/share/tamarek/Project1.rav | cmp -s - "$ROOT/share/Project1.rav" ||
    fail "the packaged Project1.rav is not share/Project1.rav"
version=$(dpkg-deb -f "$DEB" Version)
newest=$(dpkg-parsechangelog -l "$ROOT/packaging/changelog" -S Version)
[ "$version" = "$newest" ] || fail "the package is version $version, packaging/changelog's newest entry $newest"
depends=$(dpkg-deb -f "$DEB" Depends)
case "$depends" in
*libqt6widgets6*) ;;
*) fail "Depends was not worked out from the libraries: \"$depends\"" ;;
esac
echo "package holds the programs, the layout, the start-menu entry, the icons, the man pages, the unit;"
echo "  Depends: $depends"

EXTRACTED=$(mktemp -d)
WORK=
was_installed=
cleanup() {
    rm -rf "$EXTRACTED"
    [ -z "$WORK" ] || rm -rf "$WORK"
    [ -z "$was_installed" ] || [ "$was_installed" -ne 0 ] ||
        DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq tamarek >/dev/null
}
trap cleanup EXIT

# Every tag down to the pedantic ones is shown (overridden ones marked O:);
# an error or a warning fails. Run as root, lintian says so first.
status=0
lintian --fail-on error,warning --display-level '>=pedantic' --show-overrides "$DEB" >"$EXTRACTED/lintian" 2>&1 ||
    status=$?
grep -v '^running with root privileges' "$EXTRACTED/lintian" || true
[ "$status" -eq 0 ] || fail "lintian found errors or warnings"
echo "lintian: no errors, no warnings"

dpkg-deb -x "$DEB" "$EXTRACTED/root"
# Control-flow protection (-fcf-protection) is not among Debian 12's
# hardening flags; the rest are.
hardening-check --nocfprotection "$EXTRACTED/root/usr/lib/tamarek/tamarek" "$EXTRACTED/root/usr/bin/tamarek-cases" \
    "$EXTRACTED/root/usr/bin/tamarek-board" \
    >"$EXTRACTED/hardening" || { cat "$EXTRACTED/hardening"; fail "hardening-check"; }
sed "s|$EXTRACTED/root||" "$EXTRACTED/hardening"

# verify_unit UNIT-FILE [LINE-TO-IGNORE]: the unit as systemd reads it, every
# complaint but the one given.
verify_unit() {
    problems=$(systemd-analyze verify --man=no "$1" 2>&1 | grep -vF "${2:-no line is ignored}" || true)
    [ -z "$problems" ] || fail "systemd-analyze verify $1: $problems"
    # The sandbox a network client that reads one folder can have: an
    # exposure of 3.0 at most.
    systemd-analyze security --offline=yes --threshold=30 "$1" >/dev/null 2>&1 ||
        fail "systemd-analyze security $1: $(systemd-analyze security --offline=yes "$1" 2>&1 | tail -1)"
}

if [ "$(id -u)" -ne 0 ]; then
    # The program it runs is not installed here.
    verify_unit "$EXTRACTED/root/$UNIT" "Command /usr/bin/tamarek-cases is not executable"
    echo "tamarek-sync@.service: verified (not root: the package is not installed and started)"
    exit 0
fi

was_installed=$(dpkg-query -W -f='${Status}' tamarek 2>/dev/null | grep -c "install ok installed" || true)
WORK=$(mktemp -d)
DEBIAN_FRONTEND=noninteractive DEBCONF_NOWARNINGS=yes \
    apt-get install -y -qq --reinstall -o DPkg::Lock::Timeout=120 "$DEB" >/dev/null
verify_unit "/$UNIT"
echo "tamarek-sync@.service: verified as installed"

# The desk runs until the clerk closes it, so it is stopped after a few
# seconds. That it came up shows three ways: the launcher copied the layout
# into the new working folder, the main window's start-up made the empty
# case file there, and the program was still running in its main loop when
# stopped (timeout answers 124), not ended by a failure or a crash.
status=0
TAMAREK_WORKDIR="$WORK/desk" QT_QPA_PLATFORM=offscreen timeout 4 /usr/bin/tamarek-desk >"$WORK/out" 2>&1 ||
    status=$?
[ "$status" -eq 124 ] || fail "the installed desk ended by itself (status $status): $(cat "$WORK/out")"
cmp -s "$WORK/desk/Project1.rav" "$ROOT/share/Project1.rav" || fail "the launcher did not copy the shipped layout"
case_file="$WORK/desk/garanciális_ügyek.gar"
[ -f "$case_file" ] && ! [ -s "$case_file" ] || fail "the installed desk did not make an empty case file"
echo "installed package: the desk came up in a new working folder"

# The sync's service user reads the desk's case file through its group, as
# docs/head-office.md sets the folder up: group tamarek-sync, the folder
# 2750 and the file 0640.
chmod 0755 "$WORK"
chgrp tamarek-sync "$WORK/desk" "$case_file"
chmod 2750 "$WORK/desk"
chmod 0640 "$case_file"
SERVER="$WORK/server"
stop_server() { sh "$ROOT/tests/headoffice/pg_server.sh" stop "$SERVER" || true; }
trap 'stop_server; cleanup' EXIT
sh "$ROOT/tests/headoffice/pg_server.sh" start "$SERVER"
sent=$(runuser -u tamarek-sync -- /usr/bin/tamarek-cases sync --desk package-test --db "$(cat "$SERVER/conninfo")" \
    "$case_file" 2>&1) || fail "the service user's sync failed: $sent"
[ "$sent" = "sent 0 cases; 0 held for desk package-test" ] || fail "the service user's sync said: $sent"
echo "installed package: the service user tamarek-sync read the desk's case file and synced it"

if ! [ -d /run/systemd/system ]; then
    echo "systemd does not run here: tamarek-sync@.service was verified, not started"
    exit 0
fi

# The same through the unit. The service has a /tmp of its own, so the desk's
# folder is put where a shop's would be, and the database is reached by TCP.
stop_server
port=$((20000 + $$ % 20000))
sh "$ROOT/tests/headoffice/pg_server.sh" start "$SERVER" --tls "$port"
DESK_DIR=$(mktemp -d /srv/tamarek-package-test.XXXXXX)
ENV_FILE=/etc/tamarek/sync-package-test.env
INSTANCE=tamarek-sync@package-test.service
trap 'systemctl stop "$INSTANCE" || true; rm -rf "$DESK_DIR" "$ENV_FILE"; rmdir /etc/tamarek 2>/dev/null || true
      stop_server; cleanup' EXIT
chgrp tamarek-sync "$DESK_DIR"
chmod 2750 "$DESK_DIR"
install -m 0640 -g tamarek-sync "$case_file" "$DESK_DIR/garanciális_ügyek.gar"
mkdir -p /etc/tamarek
install -m 0600 /dev/null "$ENV_FILE"
printf 'TAMAREK_DB=%s\nTAMAREK_CASE_FILE=%s\n' "$(cat "$SERVER/conninfo")" "$DESK_DIR/garanciális_ügyek.gar" >"$ENV_FILE"
systemctl start "$INSTANCE"
# This run's lines only, not those of an earlier run under the same name.
run=$(systemctl show -P InvocationID "$INSTANCE")
said() { journalctl -q -o cat --no-pager "_SYSTEMD_INVOCATION_ID=$run"; }
for _ in 1 2 3 4 5 6 7 8 9 10; do
    said | grep -q "^watching .* for desk package-test$" && break
    sleep 1
done
systemctl is-active -q "$INSTANCE" || fail "$INSTANCE is not running: $(said | tail -n 20)"
said | grep -qx "sent 0 cases; 0 held for desk package-test" || fail "$INSTANCE did not sync: $(said | tail -n 20)"
systemctl stop "$INSTANCE"
[ "$(systemctl show -P ExecMainStatus "$INSTANCE")" = 0 ] || fail "$INSTANCE did not stop with status 0"
echo "installed package: $INSTANCE ran as tamarek-sync, synced the desk and stopped cleanly"
