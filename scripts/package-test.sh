#!/bin/sh
# Builds the Debian package and checks what it holds. Run as root (CI runs
# as root on a clean machine), it also installs the package with apt-get,
# starts the installed desk once, offscreen, and removes the package again
# unless it was installed before.
# Usage: package-test.sh [BUILD-FOLDER]   (build/ by default, already configured)
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:-$ROOT/build}" && pwd)

cmake --build "$BUILD" --target package >/dev/null
# The newest, should an older version's package still lie there.
DEB=$(ls -t "$BUILD"/tamarek_*_*.deb | head -n 1)
echo "package: $DEB"

fail() {
    echo "package test FAILED: $*" >&2
    exit 1
}

contents=$(dpkg-deb -c "$DEB" | awk '{ print $6 }')
for f in bin/tamarek bin/tamarek-cases bin/tamarek-desk share/tamarek/Project1.rav \
         share/applications/tamarek.desktop share/icons/hicolor/scalable/apps/tamarek.svg \
         share/icons/hicolor/32x32/apps/tamarek.png; do
    printf '%s\n' "$contents" | grep -qx "./usr/$f" || fail "the package lacks /usr/$f"
done
dpkg-deb --fsys-tarfile "$DEB" | tar -xOf - ./usr/share/tamarek/Project1.rav | cmp -s - "$ROOT/share/Project1.rav" ||
    fail "the packaged Project1.rav is not share/Project1.rav"
depends=$(dpkg-deb -f "$DEB" Depends)
case "$depends" in
*libqt6widgets6*) ;;
*) fail "Depends was not worked out from the libraries: \"$depends\"" ;;
esac
echo "package holds the programs, the layout, the start-menu entry and the icons; Depends: $depends"

if [ "$(id -u)" -ne 0 ]; then
    echo "not root: the package is not installed and started"
    exit 0
fi

was_installed=$(dpkg-query -W -f='${Status}' tamarek 2>/dev/null | grep -c "install ok installed" || true)
WORK=$(mktemp -d)
cleanup() {
    rm -rf "$WORK"
    [ "$was_installed" -ne 0 ] || DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq tamarek >/dev/null
}
trap cleanup EXIT
DEBIAN_FRONTEND=noninteractive DEBCONF_NOWARNINGS=yes \
    apt-get install -y -qq --reinstall -o DPkg::Lock::Timeout=120 "$DEB" >/dev/null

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
