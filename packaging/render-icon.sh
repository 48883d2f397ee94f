#!/bin/sh
# Renders the 32 px icon from the scalable one after tamarek.svg is changed.
# The PNG is kept in the sources so that a build needs no SVG renderer; this
# needs rsvg-convert (Debian's librsvg2-bin).
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
rsvg-convert -w 32 -h 32 "$HERE/tamarek.svg" -o "$HERE/tamarek-32.png"
