# shellcheck shell=sh
# What the shell tests under wine share (sourced after scripts/wine-env.sh,
# with ROOT the source tree):
# - `wine_test_folder NAME [FOLDER...]` makes the test's temporary folder T
#   (tamarek-NAME.XXXXXX, with the FOLDERs in it), gives it to the tests'
#   user and works in it, with a wine prefix of its own in T/prefix; when the
#   test ends, however it ends, the PostgreSQL server it may have started in
#   T/pg and wine's server are stopped and T is removed (kept when KEEP is
#   set, to look into);
# - `check WHAT COMMAND...` passes when the command does and counts what
#   failed in $failures;
# - `w PROGRAM ARGS...` runs a Windows program as the tests' user, wine's
#   notes going to $T/wine.log.
wine_test_folder() {
    T=$(mktemp -d "${TMPDIR:-/tmp}/tamarek-$1.XXXXXX")
    shift
    trap wine_test_cleanup EXIT
    trap 'exit 130' INT TERM
    for folder in "$@"; do mkdir -p "$T/$folder"; done
    touch "$T/wine.log"
    wine_own "$T"
    cd "$T" || exit 1
    wine_use "$T"
}
wine_test_cleanup() {
    sh "$ROOT/tests/headoffice/pg_server.sh" stop "$T/pg" >/dev/null 2>&1 || true
    $as_user env WINEPREFIX="$T/prefix" "$WINESERVER" -k 2>/dev/null || true
    [ -n "${KEEP:-}" ] || rm -rf "$T"
}

failures=0
check() {
    what=$1
    shift
    if "$@"; then echo "ok   $what"; else echo "FAIL $what"; failures=$((failures + 1)); fi
}
w() { $as_user "$WINE" "$@" 2>>"$T/wine.log"; }
