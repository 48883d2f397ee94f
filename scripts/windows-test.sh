#!/bin/sh
# The Windows file layer, cross-compiled with Debian's MinGW-w64
# (cmake/mingw-w64.cmake, in build-windows) and its test run under wine
# (scripts/wine-run.sh). scripts/test.sh runs it after the normal suite. Where
# wine is missing, the build still runs and the test is skipped with a note.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD="$ROOT/build-windows"
JOBS=$(nproc)

echo "== Windows file layer (MinGW-w64, wine)"
cmake -S "$ROOT/tests/windows" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64.cmake" >/dev/null
cmake --build "$BUILD" -j "$JOBS"
if [ -x "${TAMAREK_WINE:-/usr/lib/wine/wine64}" ]; then
    (cd "$BUILD" && ctest --output-on-failure --timeout 120)
else
    echo "windows-test: no wine64 here; the Windows build was compiled but not run" >&2
fi
