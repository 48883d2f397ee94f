#!/bin/sh
# Builds the Debian package the way Debian builds its own: in a build folder
# of its own (build-deb/ beside the sources, or the one given), with the
# compiler and linker flags of dpkg-buildflags and all of Debian's hardening
# on: _FORTIFY_SOURCE (which needs the optimisation the release build has),
# the stack protector, read-only relocations and immediate binding. Only what
# the package holds is built. It prints the package's path on standard output,
# the build's progress on standard error.
#
# _FORTIFY_SOURCE is raised from Debian 12's level 2 to 3 (GCC 12 and
# glibc 2.36 have it; later Debian releases give 3 themselves). Level 2
# checks only the calls whose buffer sizes are known when compiling, and in
# these programs there is not one: every read, pread and memcpy is into a
# buffer passed in, so level 2 left the binaries with no checked call at all.
# Level 3 also checks against the sizes known at run time.
# Usage: package.sh [BUILD-FOLDER]
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD="${1:-$ROOT/build-deb}"
# dpkg-buildflags maps the folder it is run in to "." in the debug information.
cd "$ROOT"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# CMake has no CPPFLAGS (where _FORTIFY_SOURCE is): they go with CXXFLAGS.
CPPFLAGS=$(dpkg-buildflags --get CPPFLAGS | sed 's/-D_FORTIFY_SOURCE=2/-D_FORTIFY_SOURCE=3/')
CXXFLAGS="$CPPFLAGS $(dpkg-buildflags --get CXXFLAGS)"
LDFLAGS=$(dpkg-buildflags --get LDFLAGS)
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAMAREK_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="$CXXFLAGS" -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS" -DCMAKE_SHARED_LINKER_FLAGS="$LDFLAGS" \
    -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
# The targets the install rules take their files from (CMakeLists.txt).
cmake --build "$BUILD" --target tamarek tamarek-cases tamarek-board tamarek-office package_docs >&2
(cd "$BUILD" && cpack -G DEB >&2)
# The newest, should an older version's package still lie there.
ls -t "$BUILD"/tamarek_*_*.deb | head -n 1
