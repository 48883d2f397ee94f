#!/bin/sh
# The Windows build's tests, under Debian's wine64; scripts/test.sh runs this
# after the Linux suite, whose build in build/ parts of it compare against.
#
# 1. The Windows parts that need no Qt, on MinGW-w64 alone (tests/windows,
#    build-windows/): the file layer and the Start-menu launcher.
# 2. With the cross toolchain (scripts/windows-build.sh, which also makes the
#    programs, the launcher and the installer in build-windows-app/):
#    a. the store, desk, receipt, window, command-line and case board suites,
#       cross-built into build-windows-suite/ and run by ctest under wine on
#       Qt's offscreen platform, all in one wine prefix (a fresh prefix for
#       each of some hundred tests would take minutes), but for the tests
#       whose ctest label says why they cannot run under wine;
#    b. the installer in a fresh prefix: installed silently, the desk and the
#       case board started from the Start menu under Xvfb, tamarek-cases.exe on a Linux-written
#       file, uninstalled (tests/windows/installer_test.sh);
#    c. what the Windows build writes against what the Linux build writes:
#       a case saved by the desk's code, and a sync's rows on PostgreSQL
#       (tests/windows/cross_platform_test.sh).
#
# The toolchain is built once into a cache (~/.cache/tamarek/mingw-<hash>);
# its first build takes about 8 minutes on 10 cores. When the cache is
# missing, this builds it on a machine with at least 8 cores; on a smaller
# one it says that the Windows part was skipped and how to run it, and goes
# on. Where wine is missing, the builds still run and the tests are skipped
# with a note. TAMAREK_JOBS caps the parallel jobs (the machine's cores).
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
JOBS=${TAMAREK_JOBS:-$(nproc)}
. "$ROOT/scripts/wine-env.sh"
LINUX_BIN="$ROOT/build/bin"
SUITE="$ROOT/build-windows-suite"
APP="$ROOT/build-windows-app"
BASE=${TAMAREK_TOOLCHAIN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tamarek}
have_wine=yes
[ -x "$WINE" ] || have_wine=""

echo "== Windows file layer and launcher (MinGW-w64, wine)"
cmake -S "$ROOT/tests/windows" -B "$ROOT/build-windows" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64.cmake" >/dev/null
cmake --build "$ROOT/build-windows" -j "$JOBS"
if [ -n "$have_wine" ]; then
    (cd "$ROOT/build-windows" && ctest --output-on-failure --timeout 120)
else
    echo "windows-test: no wine64 here; the Windows build was compiled but not run" >&2
fi

echo "== Windows programs and installer (cross toolchain)"
cache=$(cat "$BASE/TOOLCHAIN_PATH" 2>/dev/null || true)
if [ -z "$cache" ] || [ ! -e "$cache/READY" ]; then
    if [ "$(nproc)" -lt 8 ]; then
        echo "windows-test: SKIPPED the Windows programs, installer and suites under wine: the cross" \
            "toolchain is not built yet, and its first build (about 8 minutes on 10 cores) is left to a" \
            "machine with at least 8 cores; this one has $(nproc). Run sh scripts/windows-build.sh once," \
            "then sh scripts/windows-test.sh." >&2
        exit 0
    fi
    echo "windows-test: building the cross toolchain first (once; about 8 minutes on 10 cores)"
fi
TAMAREK_APP_JOBS=$(( JOBS < 4 ? JOBS : 4 )) sh "$ROOT/scripts/windows-build.sh"
cache=$(cat "$BASE/TOOLCHAIN_PATH")
SETUP=$(ls "$APP"/tamarek-setup-*.exe)

echo "== Windows test suites (cross-built, under wine)"
# Discovered when ctest runs, not when built: the tests then find the DLLs
# deployed beside them below.
cmake -S "$ROOT" -B "$SUITE" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64.cmake" -DTAMAREK_MINGW_PREFIX="$cache/prefix" \
    -DTAMAREK_BENCH=OFF -DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
    >/dev/null
cmake --build "$SUITE" -j "$JOBS"
# Beside the tests, what is deployed beside the programs (DLLs, plug-ins,
# qt.conf, Qt's Hungarian texts), and QtTest.
(cd "$APP/dist" && find . -type f ! -name '*.exe' | while read -r f; do
    mkdir -p "$SUITE/bin/$(dirname "$f")"
    cp "$f" "$SUITE/bin/$f"
done)
cp "$cache/prefix/bin/Qt6Test.dll" "$SUITE/bin/"
[ -n "$have_wine" ] || { echo "windows-test: no wine64 here; the Windows suites were built but not run" >&2; exit 0; }

# Tests left out under wine carry a ctest label saying why (the labels and
# their reasons: tests/CMakeLists.txt): they read a PDF or a workbook back
# with Linux's poppler or unzip, drive Qt's own print dialog, or measure what
# Windows' own fonts make of a window.
LEFT_OUT='^(reads_back_with_linux_tools|qt_print_dialog|windows_fonts)$'

# One prefix for the whole suite, its server kept running (scripts/wine-run.sh).
export TAMAREK_WINE_HOME
TAMAREK_WINE_HOME=$(mktemp -d "${TMPDIR:-/tmp}/tamarek-suite.XXXXXX")
stop_suite_wine() {
    (wine_use "$TAMAREK_WINE_HOME" && $as_user "$WINESERVER" -k 2>/dev/null) || true
    rm -rf "$TAMAREK_WINE_HOME"
}
trap stop_suite_wine EXIT
wine_own "$TAMAREK_WINE_HOME"
(wine_use "$TAMAREK_WINE_HOME" && $as_user "$WINE" cmd /c exit 2>/dev/null && $as_user "$WINESERVER" -w &&
    $as_user "$WINESERVER" -p)
# Qt's offscreen platform on Windows takes its fonts from a folder of files.
export QT_QPA_FONTDIR='Z:\usr\share\fonts\truetype\dejavu'

status=0
(cd "$SUITE" && ctest --output-on-failure -j "$JOBS" --timeout 300 -LE "$LEFT_OUT") || status=1

echo "== What the desk's windows show on Windows' own platform (fresh wine prefix, Xvfb)"
# The windows platform draws through Windows' fonts (GDI), which the offscreen
# platform above does not: each input's text and the calendar's seven
# columns are read off the pixels there.
SHOWN=$(mktemp -d "${TMPDIR:-/tmp}/tamarek-shown.XXXXXX")
(
    wine_use "$SHOWN"
    wine_own "$SHOWN"
    cd "$SHOWN"
    unset QT_QPA_PLATFORM WINEQT_QPA_PLATFORM
    $as_user xvfb-run -a -s "-screen 0 1280x1024x24" sh -c \
        "'$WINE' '$SUITE/bin/ui_shown_text_test.exe' 2>'$SHOWN/wine.log'; s=\$?; '$WINESERVER' -k; exit \$s"
) && echo "ok   ui_shown_text_test on the windows platform" ||
    { echo "FAIL ui_shown_text_test on the windows platform"; grep -o 'FAIL!.*' "$SHOWN/wine.log" | head; status=1; }
rm -rf "$SHOWN"

echo "== Windows installer (fresh wine prefix, Xvfb)"
sh "$ROOT/tests/windows/installer_test.sh" "$SETUP" "$LINUX_BIN" || status=1

echo "== Signing (a throwaway certificate; osslsigncode)"
sh "$ROOT/tests/windows/signing_test.sh" "$APP/dist" || status=1

echo "== Windows against Linux: saved bytes, synced rows"
cmake --build "$ROOT/build" -j "$JOBS" --target desk_save_case make_case_file tamarek-cases >/dev/null
sh "$ROOT/tests/windows/cross_platform_test.sh" "$LINUX_BIN" "$SUITE/bin" || status=1

echo "== The sync as a Windows service (wine's service manager, the suite's PostgreSQL)"
sh "$ROOT/tests/windows/service_test.sh" "$LINUX_BIN" "$APP/dist" "$SETUP" || status=1
exit "$status"
