# Sourced by the scripts that run Windows programs under Debian's wine64
# (scripts/wine-run.sh, scripts/windows-test.sh, tests/windows/*.sh,
# bench/windows_bench.sh). It gives them:
#   $WINE, $WINESERVER   wine's programs (TAMAREK_WINE names another wine64)
#   $as_user             put before a command, runs it as "nobody" when root:
#                        a shop's clerk is no administrator, and root would
#                        open a read-only file for writing anyway
#   wine_own PATH...     gives the files to that user, so its programs may write them
#   wine_use DIR         exports wine's settings for a prefix in DIR/prefix
#                        (made on first use) with DIR as the home folder
#   wine_boot            makes that prefix whole and waits until wine's boot
#                        has ended, before a program that needs it runs
WINE=${TAMAREK_WINE:-/usr/lib/wine/wine64}
WINESERVER=$(dirname "$WINE")/wineserver
as_user=""
if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null && id nobody >/dev/null 2>&1; then
    as_user="setpriv --reuid=nobody --regid=$(id -g nobody) --clear-groups"
fi

wine_own() { if [ -n "$as_user" ]; then chown -R nobody "$@"; fi; }

wine_use() {
    # wine's first start would offer to install Mono and Gecko in a window,
    # which the DLL overrides turn off. Of wine's own notes only what the
    # programs hand to the debugger is kept (+debugstr): there QtTest writes
    # its log, and Qt its warnings, when they think no console is attached.
    export HOME="$1" WINEPREFIX="$1/prefix" WINEDEBUG=-all,+debugstr WINEDLLOVERRIDES="mscoree,mshtml="
    # The fonts of a Windows installation that wine brings (Debian's
    # fonts-wine: Tahoma, MS Sans Serif), which Debian's wine does not look
    # for itself; it takes every font fontconfig lists.
    if [ ! -f "$1/fonts.conf" ]; then
        printf '%s\n' '<?xml version="1.0"?>' '<!DOCTYPE fontconfig SYSTEM "fonts.dtd">' \
            '<fontconfig><include ignore_missing="yes">/etc/fonts/fonts.conf</include>' \
            '<dir>/usr/share/wine/fonts</dir></fontconfig>' >"$1/fonts.conf"
    fi
    export FONTCONFIG_FILE="$1/fonts.conf"
    # wine keeps the Linux side's QT_ variables from Windows programs, and
    # passes on WINEQT_X as QT_X: so QT_QPA_PLATFORM=offscreen reaches a
    # Windows Qt.
    for v in $(env | sed -n 's/^\(QT_[A-Za-z0-9_]*\)=.*/\1/p'); do
        eval "export WINE$v=\${$v}"
    done
}

wine_boot() {
    # A program started in a new prefix waits for wine's boot only so long
    # and then runs on regardless; on a busy machine the boot (the registry,
    # Program Files, the system folders) could then still be under way while
    # an installer wrote into it. Booted alone, and its server waited for,
    # the prefix is whole before anything else runs in it.
    $as_user "$WINE" wineboot --init 2>/dev/null || return 1
    $as_user "$WINESERVER" -w 2>/dev/null || true
    grep -q '"ProgramFilesDir"' "$WINEPREFIX/system.reg" 2>/dev/null && [ -d "$WINEPREFIX/drive_c/Program Files" ]
}
