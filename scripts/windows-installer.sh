#!/bin/sh
# Makes the Windows installer from the deployed programs:
#   sh scripts/windows-installer.sh DIST [OUTDIR]
# DIST is the folder scripts/windows-build.sh deploys tamarek.exe,
# tamarek-cases.exe, the case board tamarek-board.exe, the launcher
# tamarek-desk.exe, the shipped layouts Project1.rav and Jegyzokonyv.rav, the case rules and working days (case-rules.json,
# working-days.json) and the DLLs and plug-ins into; the installer
# tamarek-setup-<version>.exe is written to OUTDIR (DIST's parent by
# default) and its path printed. Needs Debian's nsis (makensis). With
# TAMAREK_SIGN_CERT and the rest (scripts/windows-sign.sh), the installer and
# its uninstaller are signed.
# packaging/windows/tamarek.nsi says what the installer does.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
[ $# -ge 1 ] || { echo "usage: windows-installer.sh DIST [OUTDIR]" >&2; exit 2; }
DIST=$(cd "$1" && pwd)
OUT=$(cd "${2:-$DIST/..}" && pwd)
command -v makensis >/dev/null || { echo "windows-installer: makensis not found (Debian's nsis)" >&2; exit 1; }
for f in tamarek.exe tamarek-cases.exe tamarek-board.exe tamarek-desk.exe Project1.rav Jegyzokonyv.rav case-rules.json working-days.json; do
    [ -f "$DIST/$f" ] || { echo "windows-installer: $DIST has no $f" >&2; exit 1; }
done
VERSION=$(sed -n 's/^project(Tamarek VERSION \([0-9.]*\).*/\1/p' "$ROOT/CMakeLists.txt")
[ -n "$VERSION" ] || { echo "windows-installer: no version in CMakeLists.txt" >&2; exit 1; }

T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
# The files to install and, for the uninstaller, to remove again: exactly
# what DIST holds, so the uninstaller removes nothing it did not put there.
(cd "$DIST" && find . -type d | sort) | sed 's|^\./\{0,1\}||' >"$T/dirs"
(cd "$DIST" && find . -type f | sort) | sed 's|^\./||' >"$T/files"
while read -r d; do
    win=$(printf '%s' "$d" | tr / '\\')
    printf 'SetOutPath "$INSTDIR%s"\n' "${win:+\\$win}"
    # the files directly in this folder
    while read -r f; do
        case "$f" in
        */*) [ "${f%/*}" = "$d" ] || continue ;;
        *) [ -z "$d" ] || continue ;;
        esac
        printf 'File "%s/%s"\n' "$DIST" "$f"
    done <"$T/files"
done <"$T/dirs" >"$T/files.nsh"
{
    while read -r f; do printf 'Delete "$INSTDIR\\%s"\n' "$(printf '%s' "$f" | tr / '\\')"; done <"$T/files"
    # the deepest folders first; $INSTDIR itself goes last, in the script
    sort -r "$T/dirs" | while read -r d; do
        if [ -n "$d" ]; then printf 'RMDir "$INSTDIR\\%s"\n' "$(printf '%s' "$d" | tr / '\\')"; fi
    done
} >"$T/unfiles.nsh"

SETUP="$OUT/tamarek-setup-$VERSION.exe"
# Signed as it is written, with its uninstaller, when a certificate is given
# (scripts/windows-sign.sh says how); else unsigned, which the check says.
sign=""
if sh "$ROOT/scripts/windows-sign.sh" --check; then sign="-DSIGN=sh '$ROOT/scripts/windows-sign.sh'"; fi
makensis -V2 ${sign:+"$sign"} -DVERSION="$VERSION" -DDIST="$DIST" -DFILES="$T/files.nsh" -DUNFILES="$T/unfiles.nsh" \
    -DOUTFILE="$SETUP" "$ROOT/packaging/windows/tamarek.nsi" >"$T/makensis.log" 2>&1 ||
    { cat "$T/makensis.log" >&2; exit 1; }
echo "$SETUP"
