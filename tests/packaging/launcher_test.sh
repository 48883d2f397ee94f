#!/bin/sh
# The start-menu launcher: which desk it starts, in which folder, that the
# shipped layout is copied there only when the folder has none, and that the
# desk gets no arguments. Stand-in desks say which of them was started, where
# and how, so no window comes up.
# Usage: launcher_test.sh LAUNCHER
set -eu
LAUNCHER=$1
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
failures=0

# standin PATH NAME: a desk that writes its NAME, the folder it was started in
# and its number of arguments.
standin() {
    mkdir -p "$(dirname "$1")"
    printf '#!/bin/sh\nprintf "%%s %%s %%s\\n" "%s" "$(pwd)" "$#" >"$STARTED"\n' "$2" >"$1"
    printf 'printf "%%s\\n" "${USERNAME-(unset)}" >"$STARTED.user"\n' >>"$1"
    chmod +x "$1"
}

# A build folder: the desk beside the launcher in bin/.
mkdir -p "$T/build/bin" "$T/build/share/tamarek"
cp "$LAUNCHER" "$T/build/bin/tamarek-desk"
printf 'shipped layout\n' >"$T/build/share/tamarek/Project1.rav"
standin "$T/build/bin/tamarek" build-desk

# As installed: the desk in lib/tamarek/, off PATH. Something else named
# tamarek on PATH beside the launcher is not the desk.
mkdir -p "$T/usr/bin" "$T/usr/share/tamarek"
cp "$LAUNCHER" "$T/usr/bin/tamarek-desk"
printf 'installed layout\n' >"$T/usr/share/tamarek/Project1.rav"
standin "$T/usr/lib/tamarek/tamarek" installed-desk
standin "$T/usr/bin/tamarek" not-the-desk
chmod +x "$T/build/bin/tamarek-desk" "$T/usr/bin/tamarek-desk"

# expect NAME WANTED-DESK WANTED-FOLDER WANTED-LAYOUT: runs the launcher (with
# an argument the desk must not see) under the environment given before the
# call.
expect() {
    name=$1 desk=$2 folder=$3 layout=$4
    rm -f "$T/started"
    if ! STARTED="$T/started" "$LAUNCHER_PATH" --unwanted >"$T/out" 2>&1; then
        echo "FAIL $name: the launcher failed: $(cat "$T/out")"
        failures=$((failures + 1))
        return
    fi
    got=$(cat "$T/started" 2>/dev/null || echo "desk not started")
    got_layout=$(cat "$folder/Project1.rav" 2>/dev/null || echo "no layout")
    if [ "$got" != "$desk $folder 0" ] || [ "$got_layout" != "$layout" ]; then
        echo "FAIL $name: started \"$got\" with layout \"$got_layout\"; wanted \"$desk $folder 0\" with \"$layout\""
        failures=$((failures + 1))
    else
        echo "ok   $name"
    fi
}

LAUNCHER_PATH="$T/build/bin/tamarek-desk"
export HOME="$T/home"
unset XDG_DATA_HOME TAMAREK_WORKDIR || true
expect "first start makes the user's folder" build-desk "$T/home/.local/share/tamarek" "shipped layout"

printf 'the shop'"'"'s own layout\n' >"$T/home/.local/share/tamarek/Project1.rav"
expect "a shop's own layout is never overwritten" build-desk "$T/home/.local/share/tamarek" \
    "the shop's own layout"

XDG_DATA_HOME="$T/xdg" expect "XDG_DATA_HOME holds the folder" build-desk "$T/xdg/tamarek" "shipped layout"
XDG_DATA_HOME="" expect "an empty XDG_DATA_HOME means the default" build-desk "$T/home/.local/share/tamarek" \
    "the shop's own layout"

mkdir -p "$T/own folder"
TAMAREK_WORKDIR="$T/own folder" XDG_DATA_HOME="$T/xdg" expect "TAMAREK_WORKDIR overrides the rest" \
    build-desk "$T/own folder" "shipped layout"

rm "$T/own folder/Project1.rav"
ln -s "$T/nowhere.rav" "$T/own folder/Project1.rav"
TAMAREK_WORKDIR="$T/own folder" expect "a link named Project1.rav is left alone" build-desk "$T/own folder" \
    "no layout"
[ -L "$T/own folder/Project1.rav" ] || { echo "FAIL the link was replaced"; failures=$((failures + 1)); }

# A folder named like an option, relative to where the launcher is started.
mkdir -p "$T/cwd"
cd "$T/cwd"
TAMAREK_WORKDIR="-n" expect "a folder named like an option" build-desk "$T/cwd/-n" "shipped layout"
cd "$T"

# Started through a link elsewhere, it still finds the desk and layout beside itself.
mkdir -p "$T/links"
ln -s "$T/build/bin/tamarek-desk" "$T/links/tamarek-desk"
LAUNCHER_PATH="$T/links/tamarek-desk"
TAMAREK_WORKDIR="$T/linked" expect "started through a link" build-desk "$T/linked" "shipped layout"

LAUNCHER_PATH="$T/usr/bin/tamarek-desk"
TAMAREK_WORKDIR="$T/installed" expect "installed, the desk off PATH and the installed layout" installed-desk \
    "$T/installed" "installed layout"

# The greeting's USERNAME: the login name where the session set none, and
# left as it stands where it is set, even empty.
greeted() {
    name=$1 wanted=$2
    got=$(cat "$T/started.user" 2>/dev/null || echo "desk not started")
    if [ "$got" != "$wanted" ]; then
        echo "FAIL $name: USERNAME \"$got\", wanted \"$wanted\""
        failures=$((failures + 1))
    else
        echo "ok   $name"
    fi
}
login=$(id -un)
unset USERNAME || true
TAMAREK_WORKDIR="$T/greeted" expect "started without USERNAME" installed-desk "$T/greeted" "installed layout"
greeted "an unset USERNAME becomes the login name" "$login"
USERNAME="Szabó Éva" TAMAREK_WORKDIR="$T/greeted" expect "started with USERNAME" installed-desk "$T/greeted" "installed layout"
greeted "a set USERNAME stays as it is" "Szabó Éva"
USERNAME="" TAMAREK_WORKDIR="$T/greeted" expect "started with an empty USERNAME" installed-desk "$T/greeted" "installed layout"
greeted "an empty USERNAME stays empty" ""

# --board starts the case board beside the launcher in the same folder, with
# no arguments either, and the settlement record's layout is copied in as the
# receipt's is, and likewise never overwritten.
printf 'shipped record\n' >"$T/usr/share/tamarek/Jegyzokonyv.rav"
standin "$T/usr/bin/tamarek-board" installed-board
board() {
    name=$1 folder=$2 record=$3
    rm -f "$T/started"
    STARTED="$T/started" TAMAREK_WORKDIR="$folder" "$T/usr/bin/tamarek-desk" --board --unwanted >"$T/out" 2>&1 || true
    got="$(cat "$T/started" 2>/dev/null || echo "board not started") $(cat "$folder/Jegyzokonyv.rav" 2>/dev/null || echo "no record layout")"
    if [ "$got" != "installed-board $folder 0 $record" ]; then
        echo "FAIL $name: \"$got\", wanted \"installed-board $folder 0 $record\""
        failures=$((failures + 1))
    else
        echo "ok   $name"
    fi
}
board "--board starts the board and copies the record's layout" "$T/board" "shipped record"
printf 'own record\n' >"$T/board/Jegyzokonyv.rav"
board "a shop's own record layout is never overwritten" "$T/board" "own record"

[ "$failures" -eq 0 ]
