#!/bin/sh
# Builds the Debian package (scripts/package.sh) and checks it: the files it
# holds, its version against packaging/changelog, its Depends, lintian (no
# error, no warning), the hardening of its two programs (hardening-check) and
# the sync's systemd unit (systemd-analyze verify). Run as root (CI runs as
# root on a clean machine), it also installs the package into a minimal
# Debian root of its own and uses it there (scripts/package-root-test.sh).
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
OFFICE_UNIT="usr/lib/systemd/system/tamarek-office.service"

contents=$(dpkg-deb -c "$DEB" | awk '{ print $6 }')
for f in usr/bin/tamarek-cases usr/bin/tamarek-desk usr/lib/tamarek/tamarek usr/share/tamarek/Project1.rav \
         usr/bin/tamarek-board usr/share/tamarek/Jegyzokonyv.rav usr/share/applications/tamarek-board.desktop \
         usr/share/man/man1/tamarek-board.1.gz usr/share/man/man1/tamarek-office.1.gz \
         usr/share/applications/tamarek.desktop usr/share/icons/hicolor/scalable/apps/tamarek.svg \
         usr/share/icons/hicolor/32x32/apps/tamarek.png usr/share/man/man1/tamarek-cases.1.gz \
         usr/share/man/man1/tamarek-desk.1.gz usr/share/doc/tamarek/copyright usr/share/doc/tamarek/changelog.gz \
         usr/bin/tamarek-office "$UNIT" "$OFFICE_UNIT"; do
    printf '%s\n' "$contents" | grep -qx "./$f" || fail "the package lacks /$f"
done
# Only the launcher, tamarek-cases and the board are on PATH: the desk started
# by name would make a case file wherever the user stands.
on_path=$(printf '%s\n' "$contents" | grep '^\./usr/bin/.' | sort | tr '\n' ' ')
[ "$on_path" = "./usr/bin/tamarek-board ./usr/bin/tamarek-cases ./usr/bin/tamarek-desk ./usr/bin/tamarek-office " ] || fail "on PATH: $on_path"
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
trap 'rm -rf "$EXTRACTED"' EXIT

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
    "$EXTRACTED/root/usr/bin/tamarek-board" "$EXTRACTED/root/usr/bin/tamarek-office" \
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

# The program it runs is not installed here: the root test below sees it.
verify_unit "$EXTRACTED/root/$UNIT" "Command /usr/bin/tamarek-cases is not executable"
echo "tamarek-sync@.service: verified"
verify_unit "$EXTRACTED/root/$OFFICE_UNIT" "Command /usr/bin/tamarek-office is not executable"
echo "tamarek-office.service: verified"
if [ "$(id -u)" -ne 0 ]; then
    echo "not root: the package is not installed into a root of its own"
    exit 0
fi

# Installed, started and used in a minimal Debian root of its own, never in
# this machine's system: a missing Depends would not show here, where the
# build's packages are all installed.
sh "$ROOT/scripts/package-root-test.sh" "$DEB"
