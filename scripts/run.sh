#!/bin/sh
# Builds Tamarek and starts the desk in its working folder (desk-work/ beside
# the sources), which holds the case file and the receipt's report project.
# A report project already there is the shop's own and is left as it is.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
sh "$ROOT/scripts/deps.sh"
cmake -S "$ROOT" -B "$ROOT/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$ROOT/build" --target tamarek tamarek-cases
WORK="${TAMAREK_WORKDIR:-$ROOT/desk-work}"
mkdir -p "$WORK"
[ -e "$WORK/Project1.rav" ] || cp "$ROOT/share/Project1.rav" "$WORK/Project1.rav"
cd "$WORK"
exec "$ROOT/build/bin/tamarek"
