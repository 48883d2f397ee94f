#!/bin/sh
# Installs the Debian packages Tamarek needs to build, run and test, if any
# are missing. Uses sudo when not run as root.
set -eu

PACKAGES="python3 cmake ninja-build g++ pkg-config qt6-base-dev libxxhash-dev libgl-dev libgtest-dev libgmock-dev googletest \
libbenchmark-dev libzint-dev poppler-utils fonts-dejavu-core fonts-dejavu-extra clang libclang-rt-14-dev \
libpq-dev postgresql-15 libxlsxwriter-dev qt6-translations-l10n unzip \
g++-mingw-w64-x86-64 g++-mingw-w64-x86-64-posix wine64 file dpkg-dev clang-format help2man lintian devscripts systemd make perl \
libz-mingw-w64-dev nsis xvfb xauth x11-utils x11-apps debootstrap qt6-tools-dev qt6-l10n-tools libreoffice-calc-nogui \
osslsigncode xdotool fonts-wine libcpp-httplib-dev libmstch-dev libboost-dev libssl-dev postgresql-contrib \
chromium chromium-driver python3-selenium wrk bc curl"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
echo "Installing:$missing"
$SUDO apt-get update -qq
# shellcheck disable=SC2086
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
