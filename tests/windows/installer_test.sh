#!/bin/sh
# The Windows installer in a fresh wine prefix, as a shop's PC gets it:
# installed silently, the desk and then the case board started from their
# Start-menu entries under Xvfb,
# the installed tamarek-cases.exe listing a case file the Linux build wrote,
# and a silent uninstall that leaves the user's case file and layout alone.
# Usage: installer_test.sh SETUP.exe LINUX_BIN
#   LINUX_BIN: the Linux build's bin/ (tamarek-cases, make_case_file and
#   desk_save_case), which writes the case file and lists it for comparison.
set -eu
SETUP=$(readlink -f "$1")
LINUX_BIN=$(readlink -f "$2")
VERSION=$(basename "$SETUP" .exe | sed 's/^tamarek-setup-//')
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
. "$ROOT/scripts/wine-env.sh"
. "$ROOT/tests/windows/checks.sh"
wine_test_folder setup

DRIVE_C="$WINEPREFIX/drive_c"
INST="$DRIVE_C/Program Files/Tamarek"
ENTRY="$DRIVE_C/ProgramData/Microsoft/Windows/Start Menu/Programs/Tamarek.lnk"
BOARD_ENTRY="$DRIVE_C/ProgramData/Microsoft/Windows/Start Menu/Programs/Tamarek ügyek.lnk"
USERS="$DRIVE_C/users/$($as_user id -un)/AppData/Local/Tamarek"
CASES="garanciális_ügyek.gar"
CASES_EXE='C:\Program Files\Tamarek\tamarek-cases.exe'
PG_BIN=${TAMAREK_PG_BIN:-/usr/lib/postgresql/15/bin}

# --- silent install ---------------------------------------------------------
check "the new prefix is whole before the installer runs in it" wine_boot
check "the installer runs silently and succeeds" w "$SETUP" /S
installed() {
    for f in tamarek.exe tamarek-desk.exe tamarek-cases.exe tamarek-board.exe Project1.rav Jegyzokonyv.rav \
        uninstall.exe Qt6Core.dll Qt6PrintSupport.dll \
        platforms/qwindows.dll styles/qwindowsvistastyle.dll; do
        [ -f "$INST/$f" ] || {
            echo "     missing: $f; Program Files holds: $(ls "$DRIVE_C/Program Files" | tr '\n' ' ')"
            return 1
        }
    done
}
check "the programs are in Program Files" installed
check "the Start-menu entry Tamarek is there for every user" test -f "$ENTRY"
check "the Start-menu entry Tamarek ügyek is there for every user" test -f "$BOARD_ENTRY"
DESKTOP_LINK="$DRIVE_C/users/Public/Desktop/Tamarek.lnk"
check "a silent install makes no desktop shortcut unless asked" test ! -e "$DESKTOP_LINK"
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
# started ENTRY TITLE: opens the Start-menu entry ENTRY (its name) under
# Xvfb and waits for X to have a window captioned TITLE.
started() {
    cat >"$T/start.sh" <<START
#!/bin/sh
# A real window on Xvfb's screen, whatever platform the suite's tests ran on.
unset QT_QPA_PLATFORM WINEQT_QPA_PLATFORM
"$WINE" start "C:\\\\ProgramData\\\\Microsoft\\\\Windows\\\\Start Menu\\\\Programs\\\\$1.lnk" 2>>"$T/wine.log"
# Up to five minutes on a busy machine; the loop ends as soon as it is there.
for i in \$(seq 1 600); do
    if xwininfo -root -tree 2>/dev/null | grep -q '"$2"'; then
        xwininfo -root -tree | grep '"$2"' >"$T/window"
        exit 0
    fi
    sleep 0.5
done
xwininfo -root -tree >"$T/windows-seen" 2>&1
exit 1
START
    chmod +x "$T/start.sh"
    wine_own "$T/start.sh"
    $as_user xvfb-run -a -s "-screen 0 1280x1024x24" "$T/start.sh"
}
check "the desk's main window comes up from the Start-menu entry" started Tamarek 'Garanciális ügyek\.'
check "the user's folder has the shipped layout" cmp -s "$USERS/Project1.rav" "$INST/Project1.rav"
check "the user's folder has an empty case file" test -f "$USERS/$CASES" -a ! -s "$USERS/$CASES"
$as_user "$WINESERVER" -k 2>/dev/null || true
$as_user "$WINESERVER" -w 2>/dev/null || true
# The board, from its own entry, in the same folder: the desk's case file,
# and the settlement record's layout copied in beside the receipt's.
check "the case board's window comes up from the Start-menu entry Tamarek ügyek" started "Tamarek ügyek" 'Tamarek ügyek'
check "the user's folder has the settlement record's shipped layout" \
    cmp -s "$USERS/Jegyzokonyv.rav" "$INST/Jegyzokonyv.rav"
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
w "$CASES_EXE" list "Z:$T/linux/$CASES" >"$T/windows.csv" || true
check "tamarek-cases.exe list gives the Linux build's CSV, byte for byte" cmp "$T/linux.csv" "$T/windows.csv"

# In a console window whose code page is 852, as on a Hungarian PC, the
# names read right (wine's console on a terminal, which shows what the
# console's code page makes of the bytes).
mkdir -p "$T/console"
cp "$T/linux/$CASES" "$T/console/cases.gar"
printf '@chcp 852 >nul\r\n@"%s" list Z:%s\r\n@chcp\r\n' "$CASES_EXE" "$(printf '%s' "$T/console/cases.gar" | tr / '\\')" \
    >"$T/console/list.bat"
wine_own "$T/console"
bat="Z:$(printf '%s' "$T/console/list.bat" | tr / '\\')"
LC_ALL=C.UTF-8 $as_user script -qec "'$WINE' cmd /c '$bat'" /dev/null >"$T/console.out" 2>>"$T/wine.log" || true
check "in a console of code page 852 the Hungarian names read right" grep -q "Kovács-Őrsi Éva" "$T/console.out"
check "the console has its own code page back afterwards" grep -q "852" "$T/console.out"

# status, report and sync read the case rules and the working days the
# installer put beside the program.
"$LINUX_BIN/tamarek-cases" status "$T/linux/$CASES" >"$T/linux-status.csv"
w "$CASES_EXE" status "Z:$T/linux/$CASES" >"$T/windows-status.csv" || true
check "tamarek-cases.exe status gives the Linux build's CSV, byte for byte" \
    cmp "$T/linux-status.csv" "$T/windows-status.csv"

# Every output under an accented folder and file name, as a Hungarian shop
# names them.
OUT="$T/Mentés"
mkdir -p "$OUT"
wine_own "$OUT"
w "$CASES_EXE" report -o "Z:$OUT/jelentés.pdf" "Z:$T/linux/$CASES" >"$T/report.out" || true
"$LINUX_BIN/tamarek-cases" report -o "$T/linux-report.pdf" "$T/linux/$CASES" >/dev/null
# poppler cannot run under wine: the PDF is read back here.
check "tamarek-cases.exe report writes the PDF under an accented name" test -s "$OUT/jelentés.pdf"
# The same words in the same order; only the file's name is the system's own.
report_text() { pdftotext "$1" - 2>/dev/null | grep -v '^Fájl: '; }
check "the Windows report's text is the Linux report's" \
    test "$(report_text "$OUT/jelentés.pdf")" = "$(report_text "$T/linux-report.pdf")" -a -n "$(report_text "$T/linux-report.pdf")"
fonts() { pdffonts "$1" 2>/dev/null | tail -n +3 | awk '{ sub(/^[A-Z]{6}\+/, "", $1); print $1 }' | sort -u; }
check "the Windows report embeds the Linux report's fonts (DejaVu)" \
    test "$(fonts "$OUT/jelentés.pdf")" = "$(fonts "$T/linux-report.pdf")" -a -n "$(fonts "$OUT/jelentés.pdf" | grep DejaVu)"

sheet() { unzip -p "$1" xl/worksheets/sheet1.xml 2>/dev/null; }
"$LINUX_BIN/tamarek-cases" list --xlsx "$T/linux.xlsx" "$T/linux/$CASES"
w "$CASES_EXE" list --xlsx "Z:$OUT/ügyek.xlsx" "Z:$T/linux/$CASES" || true
check "list --xlsx writes the Linux build's workbook under an accented name" \
    test -n "$(sheet "$T/linux.xlsx")" -a "$(sheet "$OUT/ügyek.xlsx")" = "$(sheet "$T/linux.xlsx")"
w "$CASES_EXE" status --xlsx "Z:$OUT/állapot.xlsx" "Z:$T/linux/$CASES" || true
check "status --xlsx writes its workbook under an accented name" test -n "$(sheet "$OUT/állapot.xlsx")"
# The backup is the whole records: the torn tail stays behind.
head -c -100 "$T/linux/$CASES" >"$T/whole.gar"
backed_up() {
    for f in "$OUT/Biztonsági mentés"/garanciális_ügyek-*.gar; do cmp -s "$f" "$T/whole.gar" && return 0; done
    return 1
}
mkdir -p "$OUT/Biztonsági mentés"
wine_own "$OUT/Biztonsági mentés"
w "$CASES_EXE" backup "Z:$OUT/Biztonsági mentés" "Z:$T/linux/$CASES" >"$T/backup.out" 2>&1 || true
check "backup copies the case file into an accented folder" backed_up
check "no part file is left behind" test -z "$(find "$OUT" -name '*.part')"

# sync, to the head office's PostgreSQL (the suite's own server).
PORT=$((20000 + $$ % 20000))
sh "$ROOT/tests/headoffice/pg_server.sh" start "$T/pg" --tls "$PORT"
DB="$(cat "$T/pg/conninfo") sslmode=require"
w "$CASES_EXE" sync --desk bolt-1 --db "$DB" "Z:$T/linux/$CASES" >"$T/sync.out" || true
held=$("$PG_BIN/psql" "$DB" -X -A -t -c "SELECT count(*) FROM cases WHERE desk = 'bolt-1'" 2>/dev/null || true)
check "tamarek-cases.exe sync sends every case to the head office" test "$held" = 301

# --- installing over a running program --------------------------------------
# A program that runs on: a sync of the Linux file waiting for a database that
# is not there. While it runs, an interactive install asks to close it (and,
# cancelled, stops), a silent install and a silent uninstall exit with
# status 2; none of them changes a file. Once it has ended, a silent install
# goes through, with the desktop shortcut it is asked for.
$as_user "$WINESERVER" -k 2>/dev/null || true
$as_user "$WINESERVER" -w 2>/dev/null || true
cat >"$T/running.sh" <<RUNNING
#!/bin/sh
unset QT_QPA_PLATFORM WINEQT_QPA_PLATFORM
"$WINE" "$CASES_EXE" sync --watch --desk bolt-2 --db "host=127.0.0.1 port=1 connect_timeout=2" \
    "Z:$T/linux/$CASES" >"$T/holder.out" 2>>"$T/wine.log" &
holder=\$!
for i in \$(seq 1 240); do [ -s "$T/holder.out" ] && break; sleep 0.25; done
[ -s "$T/holder.out" ] || { echo "the sync did not start"; kill \$holder; exit 1; }
touch "$T/before-upgrade"
echo changed >"$INST/qt.conf"
# Interactively: the question comes before any page; Esc cancels it.
"$WINE" "$SETUP" 2>>"$T/wine.log" &
setup=\$!
for i in \$(seq 1 240); do
    xwininfo -root -tree 2>/dev/null | grep -q '"Tamarek' && break
    sleep 0.25
done
xwininfo -root -tree >"$T/question-windows" 2>&1
xdotool search --name '^Tamarek' >"$T/question-window" 2>/dev/null || true
xdotool key Escape 2>/dev/null || true
status=0
wait \$setup || status=\$?
echo \$status >"$T/interactive.status"
status=0
"$WINE" "$SETUP" /S 2>>"$T/wine.log" || status=\$?
echo \$status >"$T/silent.status"
status=0
"$WINE" "C:\\\\Program Files\\\\Tamarek\\\\uninstall.exe" /S "_?=C:\\\\Program" "Files\\\\Tamarek" 2>>"$T/wine.log" || status=\$?
echo \$status >"$T/uninstall.status"
kill \$holder
wait \$holder || true
RUNNING
chmod +x "$T/running.sh"
wine_own "$T/running.sh"
check "a program is running while the installer is tried" \
    $as_user xvfb-run -a -s "-screen 0 1280x1024x24" "$T/running.sh"
check "interactively the installer asks to close Tamarek" grep -q '"Tamarek' "$T/question-windows"
check "cancelled, the interactive installer ends with status 2" test "$(cat "$T/interactive.status")" = 2
check "silently the installer exits with status 2" test "$(cat "$T/silent.status")" = 2
check "silently the uninstaller exits with status 2" test "$(cat "$T/uninstall.status")" = 2
check "neither changed a file of the installed program" \
    test -z "$(find "$INST" ! -name qt.conf -newer "$T/before-upgrade")" -a "$(cat "$INST/qt.conf")" = changed
$as_user "$WINESERVER" -w 2>/dev/null || true
check "once Tamarek has ended, a silent install goes through" w "$SETUP" /S /DESKTOP
check "the installed files were put right" test "$(cat "$INST/qt.conf")" != changed
check "a silent install with /DESKTOP makes the desktop shortcut" test -f "$DESKTOP_LINK"

# --- silent uninstall -------------------------------------------------------
w "C:\\Program Files\\Tamarek\\uninstall.exe" /S || true
# The uninstaller runs on from a copy of itself; wine's server ends with it.
$as_user "$WINESERVER" -w 2>/dev/null || true
check "the uninstaller removes the program" test ! -e "$INST"
check "the uninstaller removes the Start-menu entry" test ! -e "$ENTRY"
check "the uninstaller removes the Start-menu entry Tamarek ügyek" test ! -e "$BOARD_ENTRY"
check "the uninstaller removes the desktop shortcut" test ! -e "$DESKTOP_LINK"
check "the uninstaller keeps the user's case file and layouts" \
    test -f "$USERS/$CASES" -a -f "$USERS/Project1.rav" -a -f "$USERS/Jegyzokonyv.rav"

if [ "$failures" -ne 0 ]; then
    [ -f "$T/windows-seen" ] && { echo "X had these windows:"; grep '"' "$T/windows-seen" | head -n 20; }
    echo "wine said:"
    grep -v '^wine: ' "$T/wine.log" | tail -n 20 || true
fi
[ "$failures" -eq 0 ]
