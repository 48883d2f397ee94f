#!/usr/bin/env bash
# The Windows build under wine, on the same files as the Linux build:
#  - the desk's main window up (viewable on X), with an empty case file and
#    with 1 000 000 records (the start-up reads them all), against a minimal
#    Qt Widgets window program (bench/min_window.cpp) under wine, which is
#    what wine and Qt take to bring any window up; the aim is at most 1.3
#    times its time. The Linux desk's times are shown beside them;
#  - tamarek-cases find --name over the 1 000 000 records, less the same
#    search of an empty file (the start of any program), on each system; the
#    aim is at most 2 times the Linux build's.
# Prints each time and the ratios, and exits 1 when an aim is missed.
#
#   bench/windows_bench.sh [BUILD_DIR [DIST]]
#     BUILD_DIR: the Linux build (./build), with make_case_file
#     DIST: the deployed Windows programs (./build-windows-app/dist, from
#           scripts/windows-build.sh)
#
# Both desks draw on one Xvfb display, the Linux one through Qt's xcb
# platform. The wine prefix is made and its server started before anything
# is timed, as on a PC where Windows is long up; what is timed is starting
# the program. Each figure is the best of RUNS runs (3), the big file read
# from the page cache. As root the Windows programs run as "nobody".
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BIN=$(cd "${1:-build}/bin" && pwd)
DIST=$(cd "${2:-build-windows-app/dist}" && pwd)
RUNS=${RUNS:-3}
NAME="zalai b"  # one record in a thousand holds the name "Zalai Berta"
TITLE="Garanciális ügyek."
MIN_TITLE="Tamarek bench window"
CASES="garanciális_ügyek.gar"

if [[ -z ${TAMAREK_BENCH_DISPLAY:-} ]]; then
    # Everything again inside one Xvfb that takes any client: the Windows
    # desk runs as another user, who cannot read root's X cookie.
    exec env TAMAREK_BENCH_DISPLAY=1 xvfb-run -a -s "-ac -screen 0 1280x1024x24" "$0" "$BIN/.." "$DIST"
fi

# shellcheck source=bench/million_cases.sh
. "$ROOT/bench/million_cases.sh"
# shellcheck source=bench/measure.sh
source "$ROOT/bench/measure.sh"
# shellcheck source=scripts/wine-env.sh
. "$ROOT/scripts/wine-env.sh"

# The minimal window program, built against the deployed Qt beside it.
PREFIX="$(cat "${TAMAREK_TOOLCHAIN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tamarek}/TOOLCHAIN_PATH")/prefix"
mkdir -p "$WORK/min"
x86_64-w64-mingw32-g++-posix -std=c++20 -O2 -Wall -Wextra -Werror -DUNICODE -D_UNICODE -DQT_NO_DEBUG \
    -isystem "$PREFIX/include" -isystem "$PREFIX/include/QtCore" -isystem "$PREFIX/include/QtGui" \
    -isystem "$PREFIX/include/QtWidgets" "$ROOT/bench/min_window.cpp" \
    -L"$PREFIX/lib" -lQt6Widgets -lQt6Gui -lQt6Core -o "$WORK/min/min_window.exe"
(cd "$DIST" && find . -maxdepth 2 \( -name '*.dll' -o -name qt.conf \) | while read -r f; do
    mkdir -p "$WORK/min/$(dirname "$f")"
    cp "$f" "$WORK/min/$f"
done)
mkdir -p "$WORK/empty" "$WORK/million"
: >"$WORK/empty/$CASES"
ln "$FILE" "$WORK/million/$CASES"
wine_own "$WORK"
wine_use "$WORK"
export WINEDEBUG=-all
$as_user "$WINE" "$DIST/tamarek-cases.exe" --help >/dev/null 2>&1
$as_user "$WINESERVER" -w
$as_user "$WINESERVER" -p
trap '$as_user "$WINESERVER" -k 2>/dev/null || true; rm -rf "$WORK"' EXIT

# Seconds from starting "$@" in FOLDER until the window captioned TITLE
# (the desk's, unless set) is viewable; the program is then ended.
window_up() {
    local folder=$1 t0 t1 pid
    shift
    local TITLE=${WINDOW_TITLE:-$TITLE}
    t0=$EPOCHREALTIME
    (cd "$folder" && exec "$@") >/dev/null 2>&1 &
    pid=$!
    until xwininfo -name "$TITLE" 2>/dev/null | grep -q IsViewable; do
        kill -0 "$pid" 2>/dev/null || { echo "windows_bench: the desk ended before its window came up" >&2; exit 1; }
        sleep 0.01
    done
    t1=$EPOCHREALTIME
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    while xwininfo -name "$TITLE" >/dev/null 2>&1; do sleep 0.05; done
    awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f", b - a }'
}

best_window_up() { # best_window_up FOLDER COMMAND...: the best of RUNS
    local best="" t
    for ((i = 0; i < RUNS; i++)); do
        t=$(window_up "$@")
        if [[ -z $best ]] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$t; fi
    done
    echo "$best"
}

ratio() { awk -v w="$1" -v l="$2" 'BEGIN { printf "%.2f", w / l }'; }
within() { awk -v r="$1" -v aim="$2" 'BEGIN { exit !(r <= aim) }'; }

linux_desk=(env QT_QPA_PLATFORM=xcb "$BIN/tamarek")
windows_desk=($as_user "$WINE" "$DIST/tamarek.exe")
linux_empty=$(best_window_up "$WORK/empty" "${linux_desk[@]}")
windows_empty=$(best_window_up "$WORK/empty" "${windows_desk[@]}")
linux_million=$(best_window_up "$WORK/million" "${linux_desk[@]}")
windows_million=$(best_window_up "$WORK/million" "${windows_desk[@]}")
windows_min=$(WINDOW_TITLE=$MIN_TITLE best_window_up "$WORK/empty" $as_user "$WINE" "$WORK/min/min_window.exe")
linux_find=$(best_of "$BIN/tamarek-cases" find --name "$NAME" "$FILE")
windows_find=$(best_of $as_user "$WINE" "$DIST/tamarek-cases.exe" find --name "$NAME" "Z:$FILE")
linux_find_empty=$(best_of "$BIN/tamarek-cases" find --name "$NAME" "$EMPTY")
windows_find_empty=$(best_of $as_user "$WINE" "$DIST/tamarek-cases.exe" find --name "$NAME" "Z:$EMPTY")
less() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a - b }'; }

status=0
report() { # report WHAT MEASURED ANCHOR AIM [NAMES]: the ratio MEASURED/ANCHOR against AIM
    local r
    r=$(ratio "$2" "$3")
    printf '%-44s %-9s %7.3f s  %-14s %7.3f s  ratio %5s (aim: at most %s)\n' "$1" "${5:-Windows}" "$2" \
        "${6:-Linux}" "$3" "$r" "$4"
    within "$r" "$4" || status=1
}
printf '%-44s Linux desk %.3f s, %.3f s with %s records; minimal window under wine %.3f s\n' \
    "for comparison:" "$linux_empty" "$linux_million" "$RECORDS" "$windows_min"
report "desk window up under wine, empty file" "$windows_empty" "$windows_min" 1.3 desk "minimal window"
report "desk window up under wine, $RECORDS records" "$windows_million" "$windows_min" 1.3 desk "minimal window"
report "find --name, $RECORDS records, less empty" "$(less "$windows_find" "$windows_find_empty")" \
    "$(less "$linux_find" "$linux_find_empty")" 2
exit "$status"
