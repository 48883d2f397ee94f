#!/bin/sh
# The hardening pass of the test command (scripts/test.sh's last two stages):
#   hardening.sh [sanitizers] [fuzz]   (both when none is named)
#  1. sanitizers: the whole test suite built with AddressSanitizer and
#     UndefinedBehaviorSanitizer (build-asan), window tests included;
#  2. fuzz: the libFuzzer targets built with clang (build-fuzz), every input in
#     fuzz/crashers/ replayed, then each target run briefly over its corpus,
#     about a minute in all.
# docs/hardening.md says what is run and what the long fuzz runs found.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
JOBS=$(nproc)
export QT_QPA_PLATFORM=offscreen
FUZZ_SECONDS="${TAMAREK_FUZZ_SECONDS:-15}"
FUZZ_TARGETS="fuzz_record fuzz_case_file fuzz_convert fuzz_report"
PARTS=${*:-sanitizers fuzz}
fail() {
    tail -n 60 "$1"
    echo "hardening: $2 (log: $1)" >&2
    exit 1
}

sanitizers() {
    echo "== sanitizer build (ASan + UBSan) and test"
    cmake -S "$ROOT" -B "$ROOT/build-asan" -G Ninja -DTAMAREK_SANITIZE=ON -DTAMAREK_BENCH=OFF \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$ROOT/build-asan" -j "$JOBS"
    # Leaks are checked at every test's exit; any report of either sanitizer
    # fails the test that made it.
    export ASAN_OPTIONS="detect_leaks=1:check_initialization_order=1:strict_init_order=1"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    (cd "$ROOT/build-asan" && ctest --output-on-failure -j "$JOBS" --timeout 600)
    unset ASAN_OPTIONS UBSAN_OPTIONS
}

fuzz() {
    echo "== fuzz targets (clang, libFuzzer)"
    CC=clang CXX=clang++ cmake -S "$ROOT" -B "$ROOT/build-fuzz" -G Ninja -DTAMAREK_FUZZ=ON -DTAMAREK_BENCH=OFF \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$ROOT/build-fuzz" -j "$JOBS" --target fuzzers
    export LSAN_OPTIONS="suppressions=$ROOT/fuzz/lsan.supp"
    LOGS="$ROOT/build-fuzz/ci-logs"
    mkdir -p "$LOGS"
    for target in $FUZZ_TARGETS; do
        dir="$ROOT/fuzz/crashers/$target"
        [ -d "$dir" ] || continue
        [ -n "$(ls -A "$dir")" ] || continue
        log="$LOGS/$target-crashers.log"
        echo "-- $target: replaying $(ls -A "$dir" | wc -l) known crashers"
        "$ROOT/build-fuzz/bin/$target" "$dir"/* >"$log" 2>&1 || fail "$log" "$target crashes again on a known input"
    done
    for target in $FUZZ_TARGETS; do
        log="$LOGS/$target.log"
        echo "-- $target: ${FUZZ_SECONDS} s"
        sh "$ROOT/fuzz/run.sh" "$target" "$FUZZ_SECONDS" >"$log" 2>&1 || fail "$log" "$target found a crash"
        grep -E '^stat::number_of_executed_units' "$log" || true
    done
}

for part in $PARTS; do
    case $part in
    sanitizers | fuzz) "$part" ;;
    *) echo "hardening: no part \"$part\" (sanitizers, fuzz)" >&2; exit 2 ;;
    esac
done
echo "== hardening passed: $PARTS"
