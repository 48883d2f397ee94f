# What the shell tests under wine share (sourced after scripts/wine-env.sh,
# with T their temporary folder): `check WHAT COMMAND...` passes when the
# command does and counts what failed in $failures; `w PROGRAM ARGS...` runs
# a Windows program as the tests' user, wine's notes going to $T/wine.log.
failures=0
check() {
    what=$1
    shift
    if "$@"; then echo "ok   $what"; else echo "FAIL $what"; failures=$((failures + 1)); fi
}
w() { $as_user "$WINE" "$@" 2>>"$T/wine.log"; }
