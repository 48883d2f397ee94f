#!/bin/sh
# Builds the Windows programs on this Linux machine from Debian packages alone:
# `sh scripts/windows-build.sh`.
#
# 1. The cross toolchain, built once and kept: a cache folder
#    ~/.cache/tamarek/mingw-<hash> (TAMAREK_TOOLCHAIN_CACHE moves the
#    ~/.cache/tamarek part), the hash being that of the Debian versions below.
#    Its prefix/ holds, cross-built with MinGW-w64 (cmake/mingw-w64.cmake)
#    from Debian's source packages:
#      qtbase (qt6-base: Core, Gui, Widgets, PrintSupport, Test, the windows
#        and offscreen platform plugins, the windowsvista style, the image
#        formats), zint, OpenSSL, libpq (postgresql-15), libxlsxwriter (with
#        Debian's libz-mingw-w64-dev), and GoogleTest from Debian's
#        /usr/src/googletest.
#    Each library, once usable, leaves READY.<name> in the cache, and the
#    whole toolchain leaves READY. The cache's path is written as soon as it
#    is known to ~/.cache/tamarek/TOOLCHAIN_PATH (or to the file
#    TAMAREK_TOOLCHAIN_PATH_FILE names). BUILD_TIME holds the seconds the run
#    that completed it took: from nothing, 8 minutes with -j 10 on this
#    15-core machine (qtbase 7 of them, with 7 cores; OpenSSL 3.5 and libpq
#    1.5 beside it on the other 3). Later runs reuse it. Other Debian
#    versions name another cache; an old one may simply be deleted.
# 2. tamarek.exe, tamarek-cases.exe and the case board tamarek-board.exe,
#    built into build-windows-app/ and
#    deployed with every DLL and plugin they need into build-windows-app/dist/.
# 3. The Start-menu launcher tamarek-desk.exe beside them, and the installer
#    build-windows-app/tamarek-setup-<version>.exe (scripts/windows-installer.sh).
#    With TAMAREK_SIGN_CERT (and TAMAREK_SIGN_KEY, ...; scripts/windows-sign.sh)
#    the programs, the launcher, the uninstaller and the installer are
#    signed; without, the build says that they are not.
#
# The sources come through a private apt folder (~/.cache/tamarek/apt) whose
# deb-src entries are this machine's own deb entries, read at run time.
#
# Using the cache for another Windows build (the test suites, say):
#   cmake -S . -B build-x -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
#         -DTAMAREK_MINGW_PREFIX="$(cat ~/.cache/tamarek/TOOLCHAIN_PATH)/prefix"
# The toolchain file then finds Qt, GTest and the rest there, and Debian's
# own moc, rcc and uic (QT_HOST_PATH=/usr).
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
# The toolchain may use 10 of the machine's cores; the programs, 4.
JOBS=${TAMAREK_TOOLCHAIN_JOBS:-10}
APP_JOBS=${TAMAREK_APP_JOBS:-4}
BASE=${TAMAREK_TOOLCHAIN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tamarek}
APT="$BASE/apt"
APP_BUILD="$ROOT/build-windows-app"
# MinGW's own runtime DLLs (libstdc++, libgcc, winpthread) lie beside its libgcc.
GCC_RUNTIME=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
MINGW=/usr/x86_64-w64-mingw32

say() { echo "windows-build: $*"; }
die() { echo "windows-build: $*" >&2; exit 1; }
now() { date +%s; }
minutes() { echo "$(($1 / 60)) min $(($1 % 60)) s"; }

# --- Fetching source packages -----------------------------------------------
apt_options() {
    echo "-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts=$APT/sources.list.d \
-o Dir::State::Lists=$APT/lists -o Dir::Cache=$APT/cache -o APT::Sandbox::User=root"
}

apt_sources() { # the machine's deb entries as deb-src, in the private folder
    mkdir -p "$APT/sources.list.d" "$APT/lists/partial" "$APT/cache/archives/partial"
    rm -f "$APT/sources.list.d/"*
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$f" ] || continue
        sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >"$APT/sources.list.d/$(basename "$f" .list)-src.list"
    done
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        # Only stanzas that list binary packages become source stanzas.
        awk 'BEGIN { RS = ""; ORS = "\n\n" }
             /(^|\n)Types:[^\n]*[[:space:]]deb([[:space:]]|$)/ {
                 sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); print }' "$f" \
            >"$APT/sources.list.d/$(basename "$f" .sources)-src.sources"
    done
    # shellcheck disable=SC2046
    apt-get $(apt_options) -qq update || die "apt-get update of the source lists failed"
}

# --- The versions, and the cache they name ----------------------------------
# The cache is named by the versions of Debian's packages on this machine
# that the libraries come from, so that it is found again without the network
# and a Debian update builds a new one. Each source package is the one of an
# installed binary package.
SOURCES="qt6-base:qt6-base-dev-tools zint:libzint-dev openssl:libssl-dev \
postgresql-15:libpq-dev libxlsxwriter:libxlsxwriter-dev"
# GoogleTest is built from the googletest package's own copy of its sources.
TOOLS="googletest g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev libz-mingw-w64-dev"

installed() { # installed PACKAGE [FIELD]
    field=${2:-Version}
    dpkg-query -W -f="\${$field}" "$1" 2>/dev/null || die "$1 is not installed (scripts/deps.sh)"
}

installed_source() { # installed_source SOURCE: the installed version of it
    for pair in $SOURCES; do
        [ "${pair%%:*}" = "$1" ] && installed "${pair#*:}" source:Version && return
    done
    die "no source package $1"
}

versions=""
for pair in $SOURCES; do
    versions="$versions${pair%%:*}=$(installed_source "${pair%%:*}")
"
done
for tool in $TOOLS; do
    versions="$versions$tool=$(installed "$tool")
"
done
CACHE="$BASE/mingw-$(printf '%s' "$versions" | sha256sum | cut -c1-12)"
PREFIX="$CACHE/prefix"
TOOLCHAIN="$CACHE/mingw-w64.cmake"
mkdir -p "$CACHE/logs" "$CACHE/src" "$CACHE/build" "$PREFIX"
printf '%s' "$versions" >"$CACHE/VERSIONS"

# The libraries' builds use a copy of the toolchain file that names the cache,
# so that Qt's own qt.toolchain.cmake, which points at it, stays valid.
{
    echo "set(TAMAREK_MINGW_PREFIX $PREFIX)"
    cat "$ROOT/cmake/mingw-w64.cmake"
} >"$TOOLCHAIN.new"
if cmp -s "$TOOLCHAIN.new" "$TOOLCHAIN"; then rm "$TOOLCHAIN.new"; else mv "$TOOLCHAIN.new" "$TOOLCHAIN"; fi

# The installed version's source is fetched where Debian still has it, and
# else its newest one that can be had (a mirror may lack the security
# archive). Qt is the exception: Debian's moc, rcc and uic must be of exactly
# the cross Qt's version.
candidates() { # candidates SOURCE: the versions to try, best first
    installed_source "$1"
    echo
    [ "$1" = qt6-base ] && return
    # shellcheck disable=SC2046
    apt-cache $(apt_options) showsrc "$1" 2>/dev/null | sed -n 's/^Version: //p' |
        sort -u | sort_versions
}

sort_versions() { # newest first
    list=""
    while read -r v; do list="$list $v"; done
    while [ -n "$list" ]; do
        newest=""
        for v in $list; do
            if [ -z "$newest" ] || dpkg --compare-versions "$v" gt "$newest"; then newest=$v; fi
        done
        echo "$newest"
        rest=""
        for v in $list; do [ "$v" = "$newest" ] || rest="$rest $v"; done
        list=$rest
    done
}

fetch() { # fetch SOURCE: its unpacked tree in $CACHE/src/SOURCE
    pkg=$1
    [ -d "$CACHE/src/$pkg" ] && return
    mkdir -p "$CACHE/download"
    got=""
    for version in $(candidates "$pkg"); do
        # shellcheck disable=SC2046
        if (cd "$CACHE/download" && apt-get $(apt_options) -qq source --download-only "$pkg=$version") \
            >>"$CACHE/logs/$pkg.fetch.log" 2>&1; then
            got=$version
            break
        fi
    done
    # A mirror that lacks a source package's files leaves one way: unpack the
    # same version's source by hand into $CACHE/src/NAME and run this again.
    [ -n "$got" ] || die "could not fetch the source of $pkg (see $CACHE/logs/$pkg.fetch.log);" \
        "unpack its source into $CACHE/src/$pkg by hand and run this again"
    rm -rf "$CACHE/src/$pkg.part"
    dpkg-source -x "$CACHE/download/${pkg}_${got#*:}.dsc" "$CACHE/src/$pkg.part" >"$CACHE/logs/$pkg.unpack.log" 2>&1 ||
        die "could not unpack $pkg (see $CACHE/logs/$pkg.unpack.log)"
    mv "$CACHE/src/$pkg.part" "$CACHE/src/$pkg"
    echo "$pkg $got" >>"$CACHE/FETCHED"
}

# --- The libraries ----------------------------------------------------------
cmake_lib() { # cmake_lib NAME SOURCE-DIR JOBS [CMAKE-OPTIONS...]: configure, build, install
    name=$1 src=$2 jobs=$3
    shift 3
    cmake -S "$src" -B "$CACHE/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_INSTALL_PREFIX="$PREFIX" "$@"
    cmake --build "$CACHE/build/$name" -j "$jobs"
    cmake --install "$CACHE/build/$name"
}

build_qtbase() {
    # Qt's own zlib, pcre2, libpng, libjpeg, harfbuzz and freetype, as there
    # are no Windows builds of Debian's. Debian's source leaves out wintab.h,
    # hence no tablet events; OpenGL stays on, loaded at run time, as the
    # windows platform plugin of 6.4.2 does not compile without it.
    cmake_lib qtbase "$CACHE/src/qt6-base" "$1" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
        -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_png=OFF \
        -DFEATURE_system_jpeg=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF \
        -DFEATURE_system_doubleconversion=OFF -DFEATURE_zstd=OFF -DFEATURE_icu=OFF \
        -DFEATURE_tabletevent=OFF -DFEATURE_opengl_dynamic=ON \
        -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF \
        -DFEATURE_androiddeployqt=OFF
}

build_zint() {
    # The receipt draws zint's vectors itself: neither PNG nor Qt in zint.
    cmake_lib zint "$CACHE/src/zint" "$1" \
        -DZINT_USE_QT=OFF -DZINT_USE_PNG=OFF -DZINT_STATIC=OFF
}

build_openssl() {
    rm -rf "$CACHE/build/openssl"
    cp -a "$CACHE/src/openssl" "$CACHE/build/openssl"
    cd "$CACHE/build/openssl"
    ./Configure mingw64 shared no-tests --cross-compile-prefix=x86_64-w64-mingw32- \
        --prefix="$PREFIX" --libdir=lib CC=gcc-posix CXX=g++-posix
    make -j "$1"
    make install_sw
}

build_libpq() {
    rm -rf "$CACHE/build/libpq"
    mkdir -p "$CACHE/build/libpq"
    cd "$CACHE/build/libpq"
    "$CACHE/src/postgresql-15/configure" --host=x86_64-w64-mingw32 --prefix="$PREFIX" \
        CC=x86_64-w64-mingw32-gcc-posix CPPFLAGS="-I$PREFIX/include" LDFLAGS="-L$PREFIX/lib" \
        --with-ssl=openssl --without-readline --without-zlib --without-icu
    make -C src/include -j "$1"
    make -C src/common -j "$1"
    make -C src/port -j "$1"
    make -C src/interfaces/libpq -j "$1"
    make -C src/include install
    make -C src/interfaces/libpq install
}

build_xlsxwriter_wide() {
    # libxlsxwriter takes a workbook's name as UTF-8 and opens it through
    # Windows' wide calls, but only when built by MSVC: built by MinGW it
    # opens the name with fopen, in the ANSI code page, so that "ügyek.xlsx"
    # became a file named "ĂĽgyek.xlsx". Built here with its Windows code for
    # MinGW too (a toolchain built before this has READY.xlsxwriter instead,
    # and gets this one at its next run).
    rm -rf "$CACHE/build/xlsxwriter-src"
    cp -a "$CACHE/src/libxlsxwriter" "$CACHE/build/xlsxwriter-src"
    for f in src/packager.c src/utility.c; do
        perl -0pi -e 's/#ifdef __MINGW32__\n#undef _WIN32\n#endif\n//' "$CACHE/build/xlsxwriter-src/$f"
        ! grep -q '#undef _WIN32' "$CACHE/build/xlsxwriter-src/$f" || { echo "$f still hides _WIN32"; return 1; }
    done
    perl -0pi -e 's/if\(MSVC\)(\n\s*list\(APPEND LXW_SOURCES third_party\/minizip\/iowin32\.c\))/if(MSVC OR MINGW)$1/' \
        "$CACHE/build/xlsxwriter-src/CMakeLists.txt"
    grep -q 'if(MSVC OR MINGW)' "$CACHE/build/xlsxwriter-src/CMakeLists.txt" || { echo "iowin32.c not added"; return 1; }
    # The workbook is written into a part file its caller holds open (to
    # flush it and check its size); Windows' code opens it sharing nothing.
    perl -0pi -e 's/(\*lpdwCreationDisposition = CREATE_ALWAYS;)/$1\n        *lpdwShareMode = FILE_SHARE_READ | FILE_SHARE_WRITE;/' \
        "$CACHE/build/xlsxwriter-src/third_party/minizip/iowin32.c"
    grep -q 'FILE_SHARE_READ | FILE_SHARE_WRITE' "$CACHE/build/xlsxwriter-src/third_party/minizip/iowin32.c" ||
        { echo "iowin32.c still shares nothing"; return 1; }
    cmake_lib xlsxwriter_wide "$CACHE/build/xlsxwriter-src" "$1" -DBUILD_SHARED_LIBS=ON \
        -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF -DUSE_SYSTEM_MINIZIP=OFF
    rm -rf "$CACHE/build/xlsxwriter-src"
}

build_gtest() {
    cmake_lib gtest /usr/src/googletest "$1" -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON
}

step() { # step NAME JOBS [SOURCE]: builds one library unless READY.NAME says it is there
    name=$1 source=${3:-}
    # Another run building the same library is waited for, not joined.
    (
        flock 9
        [ -e "$CACHE/READY.$name" ] && exit 0
        [ -z "$source" ] || fetch "$source"
        say "building $name (log: $CACHE/logs/$name.log)"
        started=$(now)
        if ! ("build_$name" "$2") >"$CACHE/logs/$name.log" 2>&1; then
            tail -n 30 "$CACHE/logs/$name.log" >&2
            die "$name failed; the whole log is $CACHE/logs/$name.log"
        fi
        echo "$name $(($(now) - started))" >>"$CACHE/logs/times"
        # Installed into prefix/, its 2 GB of build (for qtbase) are done with.
        rm -rf "$CACHE/build/$name"
        touch "$CACHE/READY.$name"
        say "$name is ready ($(minutes $(($(now) - started))))"
    ) 9>"$CACHE/logs/$name.lock"
}

toolchain() {
    started=$(now)
    apt_sources
    # Qt is the long pole and gets most of the cores; the small libraries,
    # which Qt does not need, build one after another beside it.
    small=3
    step qtbase $((JOBS - small)) qt6-base &
    qt=$!
    # Each goes on when one before it fails, for as much of the toolchain as
    # can be had to be ready.
    (
        ok=0
        step zint $small zint || ok=1
        { step openssl $small openssl && step libpq $small postgresql-15; } || ok=1
        step xlsxwriter_wide $small libxlsxwriter || ok=1
        step gtest $small || ok=1
        exit $ok
    ) &
    others=$!
    status=0
    wait $qt || status=1
    wait $others || status=1
    [ $status = 0 ] || die "the toolchain is not complete; run this again once the error is mended"
    echo $(($(now) - started)) >"$CACHE/BUILD_TIME"
    touch "$CACHE/READY"
    say "toolchain built in $(minutes $(($(now) - started))) in $CACHE"
}

# Where the cache is, for other builds to find it while it is still being
# made: each library's READY.<name> says when it can be used.
echo "$CACHE" >"${TAMAREK_TOOLCHAIN_PATH_FILE:-$BASE/TOOLCHAIN_PATH}"
if [ -e "$CACHE/READY" ]; then
    say "toolchain in $CACHE (its first build took $(minutes "$(cat "$CACHE/BUILD_TIME")"))"
else
    toolchain
fi
# A toolchain completed before libxlsxwriter was built for UTF-8 names gets it
# now (a minute); once there, this does nothing.
step xlsxwriter_wide "$APP_JOBS" libxlsxwriter

# XXH3, the case journal's digest, is compiled in from its one header, which
# is the same for every target: Debian's libxxhash-dev's copy goes beside the
# cross-built libraries' headers.
[ -f /usr/include/xxhash.h ] || die "/usr/include/xxhash.h is missing (Debian's libxxhash-dev)"
cmp -s /usr/include/xxhash.h "$PREFIX/include/xxhash.h" || cp /usr/include/xxhash.h "$PREFIX/include/xxhash.h"

# --- The programs -----------------------------------------------------------
say "building tamarek.exe, tamarek-cases.exe and tamarek-board.exe in $APP_BUILD"
# CMake keeps the libraries it found; a build made with another cache starts
# afresh rather than link the old one's.
if ! grep -qsx "TAMAREK_MINGW_PREFIX:UNINITIALIZED=$PREFIX" "$APP_BUILD/CMakeCache.txt"; then rm -rf "$APP_BUILD"; fi
mkdir -p "$APP_BUILD"
# At -O3 GCC 12 warns of things that are not there (a std::function moved
# inside a std::variant "maybe uninitialized", a std::string's copy
# "overlapping" by 2^63 bytes), so the programs are built at -O2, as the
# Linux build is; the first of those warnings is shown, but does not stop the
# build, should it come at -O2 too.
cmake -S "$ROOT" -B "$APP_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64.cmake" -DTAMAREK_MINGW_PREFIX="$PREFIX" \
    "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS=-Wno-error=maybe-uninitialized \
    -DTAMAREK_TESTS=OFF -DTAMAREK_BENCH=OFF -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >"$APP_BUILD/configure.log" 2>&1 ||
    { cat "$APP_BUILD/configure.log" >&2; die "configuring the Windows build failed"; }
cmake --build "$APP_BUILD" -j "$APP_JOBS" --target tamarek tamarek-cases tamarek-board

# --- Deploying: the programs with everything they load, in one folder -------
DIST="$APP_BUILD/dist"
rm -rf "$DIST"
mkdir -p "$DIST/platforms" "$DIST/styles" "$DIST/imageformats" "$DIST/translations"
cp "$APP_BUILD/bin/tamarek.exe" "$APP_BUILD/bin/tamarek-cases.exe" "$APP_BUILD/bin/tamarek-board.exe" "$DIST/"
QT_PLUGINS="$PREFIX/plugins"
# The desk's windows; tamarek-cases report draws its chart on the offscreen
# platform, display or not.
cp "$QT_PLUGINS/platforms/qwindows.dll" "$QT_PLUGINS/platforms/qoffscreen.dll" "$DIST/platforms/"
cp "$QT_PLUGINS/styles/qwindowsvistastyle.dll" "$DIST/styles/"
# Printing on Windows is part of Qt6PrintSupport.dll itself in Qt 6: there is
# no printsupport plugin to ship.
# A layout's embedded picture is a PNG or a JPEG; PNG is built into Qt Gui.
cp "$QT_PLUGINS/imageformats/qjpeg.dll" "$DIST/imageformats/"
# The receipt's layout and the board's settlement record's, which the
# launcher copies into the user's folder.
cp "$ROOT/share/Project1.rav" "$ROOT/share/Jegyzokonyv.rav" "$DIST/"
# The case rules and the working days, which status, report and sync read,
# beside the programs (dataFile in src/caselife/case_rules.h).
cp "$ROOT/share/case-rules.json" "$ROOT/share/working-days.json" "$DIST/"
# The manager's report's typeface, which Windows lacks (Debian's
# fonts-dejavu-core, whose licence allows shipping it), loaded by the report
# as the program's own fonts (src/manager_report/shipped_fonts.h).
mkdir -p "$DIST/fonts"
cp /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf "$DIST/fonts/"
cp /usr/share/doc/fonts-dejavu-core/copyright "$DIST/fonts/DejaVu-LICENSE.txt"
# Qt's own dialogs in Hungarian (Debian's qt6-translations-l10n: the same on
# every platform). qt.conf makes the folder Qt's prefix, so that
# QLibraryInfo's translations are the ones beside the program.
cp /usr/share/qt6/translations/qtbase_hu.qm "$DIST/translations/"
printf '[Paths]\nPrefix = .\n' >"$DIST/qt.conf"

# Every DLL the programs and plugins load, found among the cross libraries
# and MinGW's runtime; what is found nowhere there is Windows' own. Windows
# matches DLL names in any case (libpq asks for LIBPQ.dll).
dll_names() { # dll_names FILE...: the DLLs the files import, in lower case
    x86_64-w64-mingw32-objdump -p "$@" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr '[:upper:]' '[:lower:]' | sort -u
}
deployed=""
todo=$(find "$DIST" -name '*.exe' -o -name '*.dll')
while [ -n "$todo" ]; do
    found=""
    # shellcheck disable=SC2086
    for dll in $(dll_names $todo); do
        case " $deployed " in *" $dll "*) continue ;; esac
        deployed="$deployed $dll"
        file=$(find "$PREFIX/bin" "$GCC_RUNTIME" "$MINGW/lib" -maxdepth 1 -iname "$dll" | head -n 1)
        if [ -n "$file" ]; then
            cp "$file" "$DIST/"
            found="$found $DIST/$(basename "$file")"
        fi
    done
    todo=$found
done
# Shipped without symbols, as the Debian package is: MinGW's libstdc++ alone
# is 23 MB with them and 2 MB without.
find "$DIST" \( -name '*.exe' -o -name '*.dll' \) -exec x86_64-w64-mingw32-strip --strip-unneeded {} +
say "deployed into $DIST:$(cd "$DIST" && find . -type f | sed 's|^\./| |' | sort | tr -d '\n')"

# --- The Start-menu launcher and the installer -------------------------------
# tamarek-desk.exe, which the Start menu runs to start the desk in the user's
# own folder (static: it needs no DLL), then the installer made from the
# deployed folder by scripts/windows-installer.sh.
cmake --build "$APP_BUILD" -j "$APP_JOBS" --target tamarek-desk
cp "$APP_BUILD/bin/tamarek-desk.exe" "$DIST/"
x86_64-w64-mingw32-strip --strip-unneeded "$DIST/tamarek-desk.exe"
# Signed when TAMAREK_SIGN_CERT names a certificate (scripts/windows-sign.sh);
# otherwise it says so, and the build goes on unsigned.
sh "$ROOT/scripts/windows-sign.sh" "$DIST/tamarek.exe" "$DIST/tamarek-cases.exe" "$DIST/tamarek-board.exe" \
    "$DIST/tamarek-desk.exe"
SETUP=$(sh "$ROOT/scripts/windows-installer.sh" "$DIST" "$APP_BUILD")
say "installer: $SETUP ($(($(stat -c %s "$SETUP") / 1024)) KB)"
