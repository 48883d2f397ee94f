#!/bin/sh
# Signing, with a throwaway self-signed certificate: the programs, the
# launcher, the installer and the uninstaller it writes carry a signature
# that osslsigncode verifies; without a certificate the build says it is
# unsigned, and an unsigned program does not verify.
# Usage: signing_test.sh DIST   (the deployed folder of scripts/windows-build.sh)
set -eu
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
DIST=$(readlink -f "$1")
. "$ROOT/scripts/wine-env.sh"
T=$(mktemp -d "${TMPDIR:-/tmp}/tamarek-sign.XXXXXX")
cleanup() {
    $as_user env WINEPREFIX="$T/prefix" "$WINESERVER" -k 2>/dev/null || true
    rm -rf "$T"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
touch "$T/wine.log"
. "$ROOT/tests/windows/checks.sh"

# The certificate, for code signing, and its key behind a password.
printf 'kulcs-jelszó\n' >"$T/password"
openssl req -x509 -newkey rsa:2048 -days 2 -subj "/CN=Tamarek teszt/O=Tamarek" \
    -addext "extendedKeyUsage=codeSigning" -addext "keyUsage=digitalSignature" \
    -passout "file:$T/password" -keyout "$T/key.pem" -out "$T/cert.pem" 2>/dev/null
verify() { osslsigncode verify -CAfile "$T/cert.pem" -in "$1" >"$T/verify.log" 2>&1; }

unset TAMAREK_SIGN_CERT TAMAREK_SIGN_KEY TAMAREK_SIGN_PASSWORD_FILE TAMAREK_SIGN_TIMESTAMP
cp -a "$DIST" "$T/dist"
said=$(sh "$ROOT/scripts/windows-sign.sh" --check 2>&1 || true)
check "without a certificate the build says it is not signed" \
    sh -c 'case "$1" in *"NOT signed"*) exit 0 ;; esac; exit 1' - "$said"
check "an unsigned program does not verify" sh -c '! osslsigncode verify -CAfile "$1" -in "$2" >/dev/null 2>&1' - \
    "$T/cert.pem" "$T/dist/tamarek.exe"

export TAMAREK_SIGN_CERT="$T/cert.pem" TAMAREK_SIGN_KEY="$T/key.pem" TAMAREK_SIGN_PASSWORD_FILE="$T/password"
sh "$ROOT/scripts/windows-sign.sh" "$T/dist/tamarek.exe" "$T/dist/tamarek-cases.exe" "$T/dist/tamarek-board.exe" \
    "$T/dist/tamarek-desk.exe"
SETUP=$(sh "$ROOT/scripts/windows-installer.sh" "$T/dist" "$T")
for f in tamarek.exe tamarek-cases.exe tamarek-board.exe tamarek-desk.exe; do
    check "$f is signed" verify "$T/dist/$f"
done
check "the installer is signed" verify "$SETUP"

# The uninstaller is written by the installer: installed, it must verify too.
wine_own "$T"
cd "$T"
unset DISPLAY WAYLAND_DISPLAY
wine_use "$T"
w "$SETUP" /S || true
check "the uninstaller the installer writes is signed" verify "$WINEPREFIX/drive_c/Program Files/Tamarek/uninstall.exe"
check "the installed desk is the signed one" verify "$WINEPREFIX/drive_c/Program Files/Tamarek/tamarek.exe"

if [ "$failures" -ne 0 ]; then
    echo "osslsigncode said:"
    tail -n 20 "$T/verify.log"
fi
[ "$failures" -eq 0 ]
