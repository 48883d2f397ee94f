#!/bin/sh
# Runs one Windows program (built with cmake/mingw-w64.cmake) under Debian's
# wine64: `wine-run.sh PROGRAM.exe [ARGS...]`, exit status the program's.
# Each run gets a fresh wine prefix in a temporary folder, removed afterwards,
# so a clean machine and a used one behave the same; making the prefix is most
# of the run's time (about 4 s). No display is needed. As root the program
# runs as the user "nobody" (scripts/wine-env.sh). The program runs where it
# is, so that the DLLs and Qt's plug-ins deployed beside it are found; it
# starts in a fresh folder, which it may write.
#
# TAMAREK_WINE_HOME=DIR shares one prefix, DIR/prefix, among many runs, as
# scripts/windows-test.sh does for a whole test suite: the prefix is made once
# and its server kept running by the caller, and each run only starts in a
# fresh folder of its own in DIR.
set -eu
. "$(dirname "$0")/wine-env.sh"
[ -x "$WINE" ] || { echo "wine-run: $WINE not found (Debian's wine64 package)" >&2; exit 127; }
program=$(readlink -f "$1")
shift

if [ -n "${TAMAREK_WINE_HOME:-}" ]; then
    work=$(mktemp -d "$TAMAREK_WINE_HOME/run.XXXXXX")
    home=$TAMAREK_WINE_HOME
else
    work=$(mktemp -d "${TMPDIR:-/tmp}/tamarek-wine.XXXXXX")
    home=$work
fi
trap 'rm -rf "$work"' EXIT
trap 'exit 130' INT TERM
wine_own "$work"
cd "$work"
unset DISPLAY WAYLAND_DISPLAY
wine_use "$home"
# wine's first start says on stderr that it made the prefix and that this
# 64-bit-only wine has no 32-bit rundll32; only the program's own output is
# kept, and wine's notes are shown when the program fails.
status=0
$as_user "$WINE" "$program" "$@" 2>"$work/wine.log" || status=$?
# A prefix of its own can only be removed once wine's server has ended.
[ -n "${TAMAREK_WINE_HOME:-}" ] || $as_user "$WINESERVER" -w || true
if [ "$status" != 0 ]; then grep -v '^wine: ' "$work/wine.log" >&2 || true; fi
cd /
exit "$status"
