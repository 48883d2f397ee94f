#!/bin/sh
# Builds everything and runs the whole test suite: the normal build, the
# Windows build, its installer and their tests under wine (scripts/windows-test.sh,
# which skips the part that needs the cross toolchain, saying so, when the
# toolchain is not built and this machine has fewer than 8 cores), the
# Debian package (installed and started once when run as root), the same
# suite under AddressSanitizer and UndefinedBehaviorSanitizer, and a brief
# pass of every fuzz target over its corpus. The desk's windows are tested
# offscreen.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
sh "$ROOT/scripts/deps.sh"
JOBS=$(nproc)
export QT_QPA_PLATFORM=offscreen

echo "== build and test"
cmake -S "$ROOT" -B "$ROOT/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$ROOT/build" -j "$JOBS"
(cd "$ROOT/build" && ctest --output-on-failure -j "$JOBS" --timeout 300)

sh "$ROOT/scripts/windows-test.sh"

echo "== package"
sh "$ROOT/scripts/package-test.sh" "$ROOT/build"

if [ -x "$ROOT/scripts/hardening.sh" ]; then
    sh "$ROOT/scripts/hardening.sh"
fi
