#!/bin/sh
# Renders the icons drawn from the scalable one, after tamarek.svg is changed:
# the 32 px PNG of the Linux start menu, and the Windows icon
# windows/tamarek.ico, which holds the sizes Windows shows (16 to 48 px for
# menus, lists and the task bar, 256 px stored as PNG for large views).
# Both are kept in the sources so that a build needs no SVG renderer; this
# needs rsvg-convert (Debian's librsvg2-bin) and icotool (icoutils).
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
rsvg-convert -w 32 -h 32 "$HERE/tamarek.svg" -o "$HERE/tamarek-32.png"

T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
for size in 16 24 32 48 256; do
    rsvg-convert -w "$size" -h "$size" "$HERE/tamarek.svg" -o "$T/$size.png"
done
icotool -c -o "$HERE/windows/tamarek.ico" "$T/16.png" "$T/24.png" "$T/32.png" "$T/48.png" -r "$T/256.png"
