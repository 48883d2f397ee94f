#!/bin/sh
# Builds Tamarek and starts the desk in its working folder (desk-work/ beside
# the sources, or TAMAREK_WORKDIR), which holds the case file and the
# receipt's report project, through the same launcher the installed program
# uses: a report project already there is the shop's own and is left as it is.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
sh "$ROOT/scripts/deps.sh"
cmake -S "$ROOT" -B "$ROOT/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$ROOT/build" --target tamarek tamarek-cases
export TAMAREK_WORKDIR="${TAMAREK_WORKDIR:-$ROOT/desk-work}"
exec "$ROOT/build/bin/tamarek-desk"
