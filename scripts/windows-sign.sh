#!/bin/sh
# Signs Windows programs in place (Authenticode, SHA-256) with Debian's
# osslsigncode: `sh scripts/windows-sign.sh FILE.exe...`. scripts/windows-build.sh
# signs the desk, tamarek-cases.exe and the launcher with it, and the
# installer and its uninstaller through makensis (packaging/windows/tamarek.nsi).
#
# What to sign with comes from the environment:
#   TAMAREK_SIGN_CERT       the code-signing certificate, with the chain up to
#                           its authority (PEM or DER); or a PKCS#12 file
#                           (.p12, .pfx) holding the certificate and its key
#   TAMAREK_SIGN_KEY        its private key (PEM or DER), unless the
#                           certificate is a PKCS#12 file
#   TAMAREK_SIGN_PASSWORD_FILE
#                           a file holding the key's password, when it has one
#                           (a file, so that it shows on no command line)
#   TAMAREK_SIGN_TIMESTAMP  a time-stamping authority's URL (RFC 3161), so that
#                           the signature stays valid after the certificate
#                           expires; without it the files carry no time stamp
# `windows-sign.sh --check` says whether signing is set up (exit 0) or not
# (exit 1, with the reason). Without TAMAREK_SIGN_CERT nothing is signed.
set -eu
say() { echo "windows-sign: $*" >&2; }

if [ -z "${TAMAREK_SIGN_CERT:-}" ]; then
    [ "${1:-}" = --check ] && { say "TAMAREK_SIGN_CERT is not set: the programs and the installer are NOT signed"; exit 1; }
    say "TAMAREK_SIGN_CERT is not set; left unsigned: $*"
    exit 0
fi
command -v osslsigncode >/dev/null || { say "osslsigncode not found (Debian's osslsigncode)"; exit 1; }
[ -r "$TAMAREK_SIGN_CERT" ] || { say "cannot read TAMAREK_SIGN_CERT ($TAMAREK_SIGN_CERT)"; exit 1; }
case "$TAMAREK_SIGN_CERT" in
*.p12 | *.pfx) ;;
*) [ -r "${TAMAREK_SIGN_KEY:-}" ] || { say "cannot read TAMAREK_SIGN_KEY (${TAMAREK_SIGN_KEY:-not set})"; exit 1; } ;;
esac
[ "${1:-}" = --check ] && exit 0

sign() { # sign FILE: FILE.signed, then in FILE's place
    case "$TAMAREK_SIGN_CERT" in
    *.p12 | *.pfx) set -- "$1" -pkcs12 "$TAMAREK_SIGN_CERT" ;;
    *) set -- "$1" -certs "$TAMAREK_SIGN_CERT" -key "$TAMAREK_SIGN_KEY" ;;
    esac
    if [ -n "${TAMAREK_SIGN_PASSWORD_FILE:-}" ]; then set -- "$@" -readpass "$TAMAREK_SIGN_PASSWORD_FILE"; fi
    if [ -n "${TAMAREK_SIGN_TIMESTAMP:-}" ]; then set -- "$@" -ts "$TAMAREK_SIGN_TIMESTAMP"; fi
    file=$1
    shift
    rm -f "$file.signed"
    if ! osslsigncode sign "$@" -h sha256 -n Tamarek -in "$file" -out "$file.signed" >"$file.sign.log" 2>&1; then
        cat "$file.sign.log" >&2
        rm -f "$file.signed" "$file.sign.log"
        say "signing $file failed"
        return 1
    fi
    rm -f "$file.sign.log"
    mv "$file.signed" "$file"
}

for f in "$@"; do sign "$f"; done
