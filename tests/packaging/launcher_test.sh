#!/bin/sh
# The start-menu launcher: which folder the desk starts in, that the shipped
# layout is copied there only when the folder has none, and that the desk
# gets no arguments. A stand-in desk beside the launcher says where and how
# it was started, so no window comes up.
# Usage: launcher_test.sh LAUNCHER
set -eu
LAUNCHER=$1
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
failures=0

mkdir -p "$T/inst/bin" "$T/inst/share/tamarek"
cp "$LAUNCHER" "$T/inst/bin/tamarek-desk"
printf 'shipped layout\n' >"$T/inst/share/tamarek/Project1.rav"
cat >"$T/inst/bin/tamarek" <<'DESK'
#!/bin/sh
printf '%s %s\n' "$(pwd)" "$#" >"$STARTED"
printf '%s\n' "${USERNAME-(unset)}" >"$STARTED.user"
DESK
chmod +x "$T/inst/bin/tamarek" "$T/inst/bin/tamarek-desk"

# expect NAME WANTED-FOLDER WANTED-LAYOUT: runs the launcher (with an argument
# the desk must not see) under the environment given before the call.
expect() {
    name=$1 folder=$2 layout=$3
    rm -f "$T/started"
    if ! STARTED="$T/started" "$LAUNCHER_PATH" --unwanted >"$T/out" 2>&1; then
        echo "FAIL $name: the launcher failed: $(cat "$T/out")"
        failures=$((failures + 1))
        return
    fi
    got=$(cat "$T/started" 2>/dev/null || echo "desk not started")
    got_layout=$(cat "$folder/Project1.rav" 2>/dev/null || echo "no layout")
    if [ "$got" != "$folder 0" ] || [ "$got_layout" != "$layout" ]; then
        echo "FAIL $name: started as \"$got\" with layout \"$got_layout\"; wanted \"$folder 0\" with \"$layout\""
        failures=$((failures + 1))
    else
        echo "ok   $name"
    fi
}

LAUNCHER_PATH="$T/inst/bin/tamarek-desk"
export HOME="$T/home"
unset XDG_DATA_HOME TAMAREK_WORKDIR || true
expect "first start makes the user's folder" "$T/home/.local/share/tamarek" "shipped layout"

printf 'the shop'"'"'s own layout\n' >"$T/home/.local/share/tamarek/Project1.rav"
expect "a shop's own layout is never overwritten" "$T/home/.local/share/tamarek" "the shop's own layout"

XDG_DATA_HOME="$T/xdg" expect "XDG_DATA_HOME holds the folder" "$T/xdg/tamarek" "shipped layout"
XDG_DATA_HOME="" expect "an empty XDG_DATA_HOME means the default" "$T/home/.local/share/tamarek" \
    "the shop's own layout"

mkdir -p "$T/own folder"
TAMAREK_WORKDIR="$T/own folder" XDG_DATA_HOME="$T/xdg" expect "TAMAREK_WORKDIR overrides the rest" \
    "$T/own folder" "shipped layout"

rm "$T/own folder/Project1.rav"
ln -s "$T/nowhere.rav" "$T/own folder/Project1.rav"
TAMAREK_WORKDIR="$T/own folder" expect "a link named Project1.rav is left alone" "$T/own folder" "no layout"
[ -L "$T/own folder/Project1.rav" ] || { echo "FAIL the link was replaced"; failures=$((failures + 1)); }

# A folder named like an option, relative to where the launcher is started.
mkdir -p "$T/cwd"
cd "$T/cwd"
TAMAREK_WORKDIR="-n" expect "a folder named like an option" "$T/cwd/-n" "shipped layout"
cd "$T"

# Started through a link elsewhere, it still finds the desk and layout beside itself.
mkdir -p "$T/links"
ln -s "$T/inst/bin/tamarek-desk" "$T/links/tamarek-desk"
LAUNCHER_PATH="$T/links/tamarek-desk"
TAMAREK_WORKDIR="$T/linked" expect "started through a link" "$T/linked" "shipped layout"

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
TAMAREK_WORKDIR="$T/linked" expect "started without USERNAME" "$T/linked" "shipped layout"
greeted "an unset USERNAME becomes the login name" "$login"
USERNAME="Szabó Éva" TAMAREK_WORKDIR="$T/linked" expect "started with USERNAME" "$T/linked" "shipped layout"
greeted "a set USERNAME stays as it is" "Szabó Éva"
USERNAME="" TAMAREK_WORKDIR="$T/linked" expect "started with an empty USERNAME" "$T/linked" "shipped layout"
greeted "an empty USERNAME stays empty" ""

[ "$failures" -eq 0 ]
