#!/bin/sh
# The Debian package as a shop's PC gets it: installed with apt-get into a
# minimal Debian 12 root (debootstrap --variant=minbase), which has none of
# the build's packages, so that a missing Depends shows. There it checks that
#   - the package installs, with no recommended package (Depends alone);
#   - tamarek-cases --help runs;
#   - the desk and the board come up under Xvfb as an ordinary user, started
#     by the launcher as the start menu starts them, and the desk's font is
#     the one it asks for;
#   - the sync's service user, made by the package, sends a desk's case file
#     to a database of the test's own.
# The machine's own system is left untouched: the root is a pristine copy
# made once and kept in the cache beside the cross toolchain
# (~/.cache/tamarek/debian-root-<hash>, TAMAREK_TOOLCHAIN_CACHE moves it),
# and each run works in an overlay over it that is thrown away. The packages
# apt-get downloads are kept there too, for the next run.
# Usage: package-root-test.sh PACKAGE.deb   (as root; KEEP=DIR keeps the
# screenshots of the desk and the board in DIR)
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
DEB=$(readlink -f "$1")
BASE=${TAMAREK_TOOLCHAIN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tamarek}

say() { echo "package root: $*"; }
fail() {
    echo "package root test FAILED: $*" >&2
    exit 1
}
[ "$(id -u)" -eq 0 ] || { say "skipped: a root of its own needs root"; exit 0; }
command -v debootstrap >/dev/null || fail "debootstrap is missing (scripts/deps.sh)"

# --- The pristine root, made once --------------------------------------------
# The mirror is this machine's own first Debian entry, read at run time.
mirror=""
for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    mirror=$(awk '/^URIs:/ { print $2; exit }' "$f")
    [ -n "$mirror" ] && break
done
if [ -z "$mirror" ] && [ -f /etc/apt/sources.list ]; then
    mirror=$(awk '$1 == "deb" { for (i = 2; i <= NF; i++) if ($i ~ /^[a-z]+:/) { print $i; exit } }' /etc/apt/sources.list)
fi
[ -n "$mirror" ] || fail "this machine names no Debian mirror in /etc/apt"
SUITE=bookworm
PRISTINE="$BASE/debian-root-$(printf '%s %s %s' "$SUITE" "$mirror" "$(dpkg-query -W -f='${Version}' debootstrap)" |
    sha256sum | cut -c1-12)"
ARCHIVES="$BASE/debian-root-archives"
mkdir -p "$BASE" "$ARCHIVES/partial"
(
    flock 9
    [ -e "$PRISTINE/READY" ] && exit 0
    rm -rf "$PRISTINE.part"
    say "making a minimal Debian root in $PRISTINE (once)"
    debootstrap --variant=minbase "$SUITE" "$PRISTINE.part" "$mirror" >"$BASE/debian-root.log" 2>&1 ||
        { tail -n 20 "$BASE/debian-root.log" >&2; fail "debootstrap failed; its log is $BASE/debian-root.log"; }
    rm -rf "$PRISTINE"
    mv "$PRISTINE.part" "$PRISTINE"
    touch "$PRISTINE/READY"
) 9>"$BASE/debian-root.lock"

# --- This run's root: an overlay over the pristine one ----------------------
T=$(mktemp -d "${TMPDIR:-/tmp}/tamarek-root.XXXXXX")
R="$T/root"
mkdir -p "$R" "$T/upper" "$T/work"
XVFB=""
SERVER="$T/server"
mounted=""
cleanup() {
    set +e
    [ -z "$XVFB" ] || kill "$XVFB" 2>/dev/null
    # Whatever the user's programs left running in the root.
    if [ -d "$R/proc/1" ]; then
        for p in /proc/[0-9]*; do
            [ "$(readlink "$p/root" 2>/dev/null)" = "$R" ] && kill -9 "${p#/proc/}" 2>/dev/null
        done
    fi
    sh "$ROOT/tests/headoffice/pg_server.sh" stop "$SERVER" >/dev/null 2>&1
    for m in $mounted; do umount -l "$m" 2>/dev/null; done
    [ -n "${KEEP:-}" ] && [ -d "$T/shots" ] && mkdir -p "$KEEP" && cp "$T/shots/"* "$KEEP/"
    rm -rf "$T"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
bind() { # bind SOURCE TARGET-IN-ROOT
    mkdir -p "$R$2"
    mount --bind "$1" "$R$2"
    mounted="$R$2 $mounted"
}
mount -t overlay overlay -o "lowerdir=$PRISTINE,upperdir=$T/upper,workdir=$T/work" "$R" ||
    fail "cannot mount an overlay over $PRISTINE"
mounted="$R"
mount -t proc proc "$R/proc"
mounted="$R/proc $mounted"
bind /dev /dev
bind "$ARCHIVES" /var/cache/apt/archives
in_root() { chroot "$R" "$@"; }

# The machine's own package sources and their keys, so that the root gets the
# same versions of the libraries the package was built against.
rm -f "$R/etc/apt/sources.list"
cp /etc/resolv.conf "$R/etc/resolv.conf" 2>/dev/null || true
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && cp "$f" "$R/etc/apt/sources.list.d/host-$(basename "$f" | sed 's/^sources\.list$/main.list/')"
done
cp -a /usr/share/keyrings/. "$R/usr/share/keyrings/"
[ -d /etc/apt/trusted.gpg.d ] && cp -a /etc/apt/trusted.gpg.d/. "$R/etc/apt/trusted.gpg.d/"
cp "$DEB" "$R/tmp/tamarek.deb"
apt_root() {
    DEBIAN_FRONTEND=noninteractive DEBCONF_NOWARNINGS=yes in_root apt-get -qq -o Dpkg::Use-Pty=0 "$@"
}
apt_root update >"$T/apt.log" 2>&1 || { cat "$T/apt.log" >&2; fail "apt-get update in the root failed"; }

# --- It installs, and its programs run ---------------------------------------
apt_root install -y --no-install-recommends /tmp/tamarek.deb >"$T/install.log" 2>&1 ||
    { tail -n 30 "$T/install.log" >&2; fail "the package does not install into a minimal Debian root"; }
say "installed into a minimal Debian 12 root ($(in_root dpkg-query -W -f='${binary:Package}\n' | wc -l) packages)"
help=$(in_root /usr/bin/tamarek-cases --help 2>&1) || fail "tamarek-cases --help failed there: $help"
case "$help" in
*"tamarek-cases"*"sync"*) ;;
*) fail "tamarek-cases --help said: $help" ;;
esac
say "tamarek-cases --help runs"
# The head office's pages: the program the office unit runs starts there
# (its libraries came with the package's Depends), and its service user is made.
help=$(in_root /usr/bin/tamarek-office --help 2>&1) || fail "tamarek-office --help failed there: $help"
case "$help" in
*"tamarek-office setup"*) ;;
*) fail "tamarek-office --help said: $help" ;;
esac
in_root id tamarek-office >/dev/null 2>&1 || fail "the package made no user tamarek-office"
say "tamarek-office --help runs, and its service user is there"
# The program the sync's unit runs is there (scripts/package-test.sh has
# systemd read the unit itself).
exec_start=$(sed -n 's/^ExecStart=\([^ ]*\).*/\1/p' "$R/usr/lib/systemd/system/tamarek-sync@.service")
[ -n "$exec_start" ] && [ -x "$R$exec_start" ] || fail "the sync's unit runs \"$exec_start\", which is not installed"

# --- The desk and the board under Xvfb, as a clerk ---------------------------
in_root useradd -m -s /bin/sh clerk
display=$((50 + $$ % 200))
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -nolisten tcp -screen 0 1600x1000x24 >"$T/xvfb.log" 2>&1 &
XVFB=$!
# Xvfb is up once its socket is there; two minutes on a busy machine.
waited=0
until [ -S "/tmp/.X11-unix/X$display" ]; do
    [ $waited -lt 1200 ] && kill -0 "$XVFB" 2>/dev/null || fail "Xvfb did not start: $(cat "$T/xvfb.log")"
    sleep 0.1
    waited=$((waited + 1))
done
bind /tmp/.X11-unix /tmp/.X11-unix
mkdir -p "$T/shots"
as_clerk() { in_root runuser -u clerk -- env -i HOME=/home/clerk PATH=/usr/bin:/bin DISPLAY=":$display" LANG=C.UTF-8 "$@"; }

# window_up TITLE LOG: waits, up to two minutes, for X to show a window of
# that title, while the program that should make it still runs.
window_up() {
    waited=0
    while ! xwininfo -display ":$display" -root -tree 2>/dev/null | grep -qF "\"$1\""; do
        if ! kill -0 "$2" 2>/dev/null || [ $waited -ge 1200 ]; then return 1; fi
        sleep 0.1
        waited=$((waited + 1))
    done
}
shot() { command -v xwd >/dev/null && xwd -display ":$display" -root -silent >"$T/shots/$1.xwd" 2>/dev/null || true; }

as_clerk /usr/bin/tamarek-desk >"$T/desk.log" 2>&1 &
desk=$!
window_up "Garanciális ügyek." $desk || fail "the desk's window did not come up: $(cat "$T/desk.log")"
shot desk
WORKDIR="$R/home/clerk/.local/share/tamarek"
cmp -s "$WORKDIR/Project1.rav" "$ROOT/share/Project1.rav" || fail "the launcher did not copy the shipped layout"
[ -f "$WORKDIR/garanciális_ügyek.gar" ] && ! [ -s "$WORKDIR/garanciális_ügyek.gar" ] ||
    fail "the desk did not make an empty case file"
say "the desk came up under Xvfb as the user clerk, from the launcher"

as_clerk /usr/bin/tamarek-desk --board >"$T/board.log" 2>&1 &
board=$!
window_up "Tamarek ügyek" $board || fail "the board's window did not come up: $(cat "$T/board.log")"
shot board
say "the board came up beside it"
kill "$desk" "$board" 2>/dev/null || true

# The desk asks fontconfig, through Qt, for DejaVu Sans Condensed; what
# fontconfig answers is the face it draws in. fontconfig's own tools come in
# for the question only (the library is already there, with Qt).
apt_root install -y --no-install-recommends fontconfig >>"$T/install.log" 2>&1 || fail "fontconfig does not install"
for style in "" ":bold"; do
    face=$(in_root fc-match -f '%{file}' "DejaVu Sans Condensed$style")
    case "$face" in
    */DejaVuSansCondensed.ttf | */DejaVuSansCondensed-Bold.ttf) ;;
    *) fail "the desk's font${style:+ ($style)} is drawn from \"$face\", not DejaVu Sans Condensed" ;;
    esac
done
say "the desk's font is DejaVu Sans Condensed"

# --- The sync as the package's service user ---------------------------------
# The server runs on this machine; its socket's folder is seen in the root
# under the same path.
sh "$ROOT/tests/headoffice/pg_server.sh" start "$SERVER" >/dev/null
cluster=$(cat "$SERVER/cluster")
bind "$cluster" "$cluster"
chmod 0755 "$R/home/clerk" "$R/home/clerk/.local" "$R/home/clerk/.local/share"
chgrp -R "$(in_root getent group tamarek-sync | cut -d: -f3)" "$WORKDIR"
chmod 2750 "$WORKDIR"
chmod 0640 "$WORKDIR/garanciális_ügyek.gar"
sent=$(in_root runuser -u tamarek-sync -- /usr/bin/tamarek-cases sync --desk root-test --db "$(cat "$SERVER/conninfo")" \
    "/home/clerk/.local/share/tamarek/garanciális_ügyek.gar" 2>&1) || fail "the service user's sync failed: $sent"
[ "$sent" = "sent 0 cases; 0 held for desk root-test" ] || fail "the service user's sync said: $sent"
say "the service user tamarek-sync synced the clerk's case file"
