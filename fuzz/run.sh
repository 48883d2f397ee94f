#!/bin/sh
# Runs one fuzz target for a given time over its seed corpus and the corpus
# it has grown so far (build-fuzz/corpus/TARGET). Builds the target first.
#
#   fuzz/run.sh TARGET SECONDS [libFuzzer options...]
#   fuzz/run.sh fuzz_case_file 600
#
# Targets: fuzz_record, fuzz_case_file, fuzz_convert, fuzz_report.
# A crash leaves its input as build-fuzz/artifacts/TARGET/crash-*; once it is
# mended, copy that input into fuzz/crashers/TARGET/ so that every CI run
# replays it.
set -eu
if [ $# -lt 2 ]; then
    echo "usage: $0 TARGET SECONDS [libFuzzer options...]" >&2
    exit 2
fi
TARGET=$1
SECONDS_TO_RUN=$2
shift 2
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD="${TAMAREK_FUZZ_BUILD:-$ROOT/build-fuzz}"

if [ ! -f "$BUILD/build.ninja" ]; then
    CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD" -G Ninja -DTAMAREK_FUZZ=ON -DTAMAREK_BENCH=OFF \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$BUILD" --target "$TARGET" >/dev/null

# Inputs large enough for the target's own format: a record and its search
# text, a case file of a dozen records, a date, a report project.
case "$TARGET" in
    fuzz_record) MAXLEN=1024 ;;
    fuzz_case_file) MAXLEN=8192 ;;
    fuzz_convert) MAXLEN=256 ;;
    fuzz_report) MAXLEN=16384 ;;
    *) echo "$0: unknown target $TARGET" >&2; exit 2 ;;
esac

CORPUS="$BUILD/corpus/$TARGET"
ARTIFACTS="$BUILD/artifacts/$TARGET"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$CORPUS" "$ARTIFACTS"
export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS="suppressions=$ROOT/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
# The desk works in temporary folders; keep them off the shared /tmp clutter.
export TMPDIR="$WORK"
"$BUILD/bin/$TARGET" -max_total_time="$SECONDS_TO_RUN" -max_len="$MAXLEN" -timeout=20 -rss_limit_mb=2560 \
    -print_final_stats=1 -artifact_prefix="$ARTIFACTS/" "$@" "$CORPUS" "$ROOT/fuzz/seeds/$TARGET"
