#!/bin/sh
# The Windows installer in a fresh wine prefix, as a shop's PC gets it:
# installed silently, the desk started from its Start-menu entry under Xvfb,
# the installed tamarek-cases.exe listing a case file the Linux build wrote,
# and a silent uninstall that leaves the user's case file and layout alone.
# Usage: installer_test.sh SETUP.exe LINUX_BIN
#   LINUX_BIN: the Linux build's bin/ (tamarek-cases, make_case_file and
#   desk_save_case), which writes the case file and lists it for comparison.
set -eu
SETUP=$(readlink -f "$1")
LINUX_BIN=$(readlink -f "$2")
VERSION=$(basename "$SETUP" .exe | sed 's/^tamarek-setup-//')
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/../../scripts/wine-env.sh"
T=$(mktemp -d "${TMPDIR:-/tmp}/tamarek-setup.XXXXXX")
cleanup() {
    $as_user env WINEPREFIX="$T/prefix" "$WINESERVER" -k 2>/dev/null || true
    [ -n "${KEEP:-}" ] || rm -rf "$T"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
touch "$T/wine.log"
wine_own "$T"
cd "$T"
wine_use "$T"
. "$HERE/checks.sh"

DRIVE_C="$WINEPREFIX/drive_c"
INST="$DRIVE_C/Program Files/Tamarek"
ENTRY="$DRIVE_C/ProgramData/Microsoft/Windows/Start Menu/Programs/Tamarek.lnk"
USERS="$DRIVE_C/users/$($as_user id -un)/AppData/Local/Tamarek"
CASES="garanciális_ügyek.gar"

# --- silent install ---------------------------------------------------------
check "the new prefix is whole before the installer runs in it" wine_boot
check "the installer runs silently and succeeds" w "$SETUP" /S
installed() {
    for f in tamarek.exe tamarek-desk.exe tamarek-cases.exe Project1.rav uninstall.exe Qt6Core.dll \
        platforms/qwindows.dll styles/qwindowsvistastyle.dll; do
        [ -f "$INST/$f" ] || {
            echo "     missing: $f; Program Files holds: $(ls "$DRIVE_C/Program Files" | tr '\n' ' ')"
            return 1
        }
    done
}
check "the programs are in Program Files" installed
check "the Start-menu entry Tamarek is there for every user" test -f "$ENTRY"
# Read from the registry as wine keeps it on disk once its server has ended
# (reg.exe's answer through a pipe came back empty now and then).
listed() {
    $as_user "$WINESERVER" -w 2>/dev/null || true
    awk -v version="\"DisplayVersion\"=\"$VERSION\"" '
        /^\[/ { here = index($0, "[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\Tamarek]") == 1 }
        here && $0 == version { found = 1 }
        END { exit !found }' "$WINEPREFIX/system.reg"
}
check "Settings lists it with its version" listed
# The desk's own resources, read back from the installed program.
resources() {
    x86_64-w64-mingw32-windres -J coff -i "$INST/tamarek.exe" -O rc >"$T/desk.rc" || return 1
    grep -q 'RT_GROUP_ICON' "$T/desk.rc" &&
        grep -q 'name=""Microsoft.Windows.Common-Controls"" version=""6.0.0.0""' "$T/desk.rc" &&
        grep -q 'PerMonitorV2' "$T/desk.rc" &&
        grep -q "FILEVERSION $(echo "$VERSION" | sed 's/\./, /g'), 0" "$T/desk.rc" &&
        grep -q "VALUE \"ProductVersion\", \"$VERSION\"" "$T/desk.rc"
}
check "the desk carries its icon, its manifest (visual styles, per-monitor DPI) and its version" resources

# --- the desk from the Start menu, under Xvfb -------------------------------
# The entry is opened as Explorer opens it; the desk is up once X has its
# window with the desk's caption. Its case file is made at start-up. wine's
# server, started above without a display, must end first: a new one takes
# Xvfb's.
$as_user "$WINESERVER" -w 2>/dev/null || true
cat >"$T/desk.sh" <<DESK
#!/bin/sh
# A real window on Xvfb's screen, whatever platform the suite's tests ran on.
unset QT_QPA_PLATFORM WINEQT_QPA_PLATFORM
"$WINE" start "C:\\\\ProgramData\\\\Microsoft\\\\Windows\\\\Start Menu\\\\Programs\\\\Tamarek.lnk" 2>>"$T/wine.log"
# Up to five minutes on a busy machine; the loop ends as soon as it is there.
for i in \$(seq 1 600); do
    if xwininfo -root -tree 2>/dev/null | grep -q '"Garanciális ügyek\."'; then
        xwininfo -root -tree | grep '"Garanciális ügyek\."' >"$T/window"
        exit 0
    fi
    sleep 0.5
done
xwininfo -root -tree >"$T/windows-seen" 2>&1
exit 1
DESK
chmod +x "$T/desk.sh"
wine_own "$T/desk.sh"
check "the desk's main window comes up from the Start-menu entry" \
    $as_user xvfb-run -a -s "-screen 0 1280x1024x24" "$T/desk.sh"
check "the user's folder has the shipped layout" cmp -s "$USERS/Project1.rav" "$INST/Project1.rav"
check "the user's folder has an empty case file" test -f "$USERS/$CASES" -a ! -s "$USERS/$CASES"
$as_user "$WINESERVER" -k 2>/dev/null || true
$as_user "$WINESERVER" -w 2>/dev/null || true

# --- the installed tamarek-cases.exe on a file the Linux build wrote --------
mkdir -p "$T/linux"
"$LINUX_BIN/desk_save_case" "$T/linux"
"$LINUX_BIN/make_case_file" 300 "$T/more.gar"
cat "$T/more.gar" >>"$T/linux/$CASES"
head -c 100 "$T/more.gar" >>"$T/linux/$CASES"  # a torn tail, which neither lists
wine_own "$T/linux"
"$LINUX_BIN/tamarek-cases" list "$T/linux/$CASES" >"$T/linux.csv"
w "C:\\Program Files\\Tamarek\\tamarek-cases.exe" list "Z:$T/linux/$CASES" >"$T/windows.csv" || true
check "tamarek-cases.exe list gives the Linux build's CSV, byte for byte" cmp "$T/linux.csv" "$T/windows.csv"

# --- silent uninstall -------------------------------------------------------
w "C:\\Program Files\\Tamarek\\uninstall.exe" /S || true
# The uninstaller runs on from a copy of itself; wine's server ends with it.
$as_user "$WINESERVER" -w 2>/dev/null || true
check "the uninstaller removes the program" test ! -e "$INST"
check "the uninstaller removes the Start-menu entry" test ! -e "$ENTRY"
check "the uninstaller keeps the user's case file and layout" test -f "$USERS/$CASES" -a -f "$USERS/Project1.rav"

if [ "$failures" -ne 0 ]; then
    [ -f "$T/windows-seen" ] && { echo "X had these windows:"; grep '"' "$T/windows-seen" | head -n 20; }
    echo "wine said:"
    grep -v '^wine: ' "$T/wine.log" | tail -n 20 || true
fi
[ "$failures" -eq 0 ]
