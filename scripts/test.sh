#!/bin/sh
# Builds everything and runs the whole test suite, in stages:
#   quick       the C++ files' format, the normal build (a warning fails it),
#               the rooms' links against docs/architecture.md, and the ctest
#               suite
#   windows     the Windows build, its installer and their tests under wine
#               (scripts/windows-test.sh, which skips the part that needs the
#               cross toolchain, saying so, when the toolchain is not built
#               and this machine has fewer than 8 cores)
#   package     the Debian package: hardened, checked by lintian, and as
#               root installed into a minimal Debian root of its own and used
#               there (scripts/package-test.sh)
#   sanitizers  the same suite under AddressSanitizer and
#               UndefinedBehaviorSanitizer
#   fuzz        a brief pass of every fuzz target over its corpus
# `sh scripts/test.sh` runs them all, in that order; `sh scripts/test.sh
# quick package` runs the ones named. The windows stage compares against the
# quick stage's build, so it builds that first when it is not there. The
# desk's windows are tested offscreen.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
ALL="quick windows package sanitizers fuzz"
STAGES=${*:-$ALL}
for s in $STAGES; do
    case " $ALL " in
    *" $s "*) ;;
    *) echo "test.sh: no stage \"$s\" (the stages: $ALL)" >&2; exit 2 ;;
    esac
done
sh "$ROOT/scripts/deps.sh"
JOBS=$(nproc)
export QT_QPA_PLATFORM=offscreen
# The suite reads the programs' words in English and sets Hungarian itself
# where it checks it: a Hungarian desktop's LANGUAGE, LANG and LC_* stay out.
for v in $(env | sed -n 's/^\(LANGUAGE\|LC_[A-Z]*\)=.*/\1/p'); do unset "$v"; done
export LANG=C.UTF-8
started=$(date +%s)
stage_started=$started
took() { echo "$(($1 / 60)) min $(($1 % 60)) s"; }
finished() { # finished STAGE: how long it took
    now=$(date +%s)
    echo "== $1 passed in $(took $((now - stage_started)))"
    stage_started=$now
}

build_linux() {
    cmake -S "$ROOT" -B "$ROOT/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
        >/dev/null
    cmake --build "$ROOT/build" -j "$JOBS"
}

for stage in $STAGES; do
    case $stage in
    quick)
        echo "== format"
        # As .clang-format has it; clang-format -i on a file puts it right.
        find "$ROOT/src" "$ROOT/tests" "$ROOT/bench" "$ROOT/fuzz" -type f \( -name '*.cpp' -o -name '*.h' \) -print0 |
            xargs -0 clang-format --dry-run -Werror
        echo "== build and test"
        build_linux
        # The map in docs/architecture.md against the targets and includes.
        python3 "$ROOT/scripts/check-rooms.py" "$ROOT/build"
        (cd "$ROOT/build" && ctest --output-on-failure -j "$JOBS" --timeout 300)
        ;;
    windows)
        [ -x "$ROOT/build/bin/tamarek-cases" ] || build_linux
        sh "$ROOT/scripts/windows-test.sh"
        ;;
    package)
        echo "== package"
        sh "$ROOT/scripts/package-test.sh"
        ;;
    sanitizers)
        sh "$ROOT/scripts/hardening.sh" sanitizers
        ;;
    fuzz)
        sh "$ROOT/scripts/hardening.sh" fuzz
        ;;
    esac
    finished "$stage"
done
echo "== all of: $STAGES passed in $(took $(($(date +%s) - started)))"
