#!/bin/sh
# Builds everything and runs the whole test suite: the C++ files' format, the
# normal build (a warning fails it), the Windows build, its installer and
# their tests under wine (scripts/windows-test.sh, which skips the part that
# needs the cross toolchain, saying so, when the toolchain is not built and
# this machine has fewer than 8 cores), the Debian package (hardened, checked
# by lintian, installed and started once when run as root), the same suite
# under AddressSanitizer and UndefinedBehaviorSanitizer, and a brief pass of
# every fuzz target over its corpus. The desk's windows are tested offscreen.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
sh "$ROOT/scripts/deps.sh"
JOBS=$(nproc)
export QT_QPA_PLATFORM=offscreen

echo "== format"
# As .clang-format has it; clang-format -i on a file puts it right.
find "$ROOT/src" "$ROOT/tests" "$ROOT/bench" "$ROOT/fuzz" -type f \( -name '*.cpp' -o -name '*.h' \) -print0 |
    xargs -0 clang-format --dry-run -Werror

echo "== build and test"
cmake -S "$ROOT" -B "$ROOT/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
    >/dev/null
cmake --build "$ROOT/build" -j "$JOBS"
(cd "$ROOT/build" && ctest --output-on-failure -j "$JOBS" --timeout 300)

sh "$ROOT/scripts/windows-test.sh"

echo "== package"
sh "$ROOT/scripts/package-test.sh"

if [ -x "$ROOT/scripts/hardening.sh" ]; then
    sh "$ROOT/scripts/hardening.sh"
fi
