; The Windows installer, tamarek-setup-<version>.exe, made by
; scripts/windows-installer.sh with Debian's makensis, which defines:
;   VERSION    the program's version (1.0.0)
;   DIST       the folder of the deployed programs, DLLs and plug-ins
;   FILES      a generated list of File commands for everything in DIST
;   UNFILES    the generated Delete and RMDir commands for the same files
;   OUTFILE    where the installer is written
; It installs for every user of the machine into Program Files and adds the
; Start-menu entry "Tamarek", which runs the launcher tamarek-desk.exe: the
; desk then starts in the user's own folder, %LOCALAPPDATA%\Tamarek (see
; docs/windows.md). The entry "Tamarek ügyek" runs the launcher with --board:
; the case board, in the same folder. The uninstaller removes exactly the files the installer
; put down, the entry and the uninstall record: never a case file or a
; shop's layout, which live in the users' folders. /S installs and
; uninstalls silently.
;
; While a Tamarek program runs (it holds the mutex "Global\Tamarek-running",
; src/install/running_mark.h), neither replaces or removes a file:
; interactively they ask the user to close it, silently they exit with
; status 2 and change nothing. The last page offers to start Tamarek and a
; desktop shortcut; a silent install makes the shortcut only with /DESKTOP.
; /DESK=ID /DB=CONNINFO [/CASES=FILE] also sets up and starts the desk's sync
; service (tamarek-cases service install); the installer exits with status 3
; when that fails, the program installed.
; SIGN, when defined, is the command that signs a program in place
; (scripts/windows-sign.sh): the uninstaller and the installer are signed
; with it as makensis writes them.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestDPIAware true

!define PRODUCT "Tamarek"
!define BOARD "Tamarek ügyek"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tamarek"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

!ifdef SIGN
!finalize `${SIGN} "%1"`
!uninstfinalize `${SIGN} "%1"`
!endif

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"
!define MUI_ICON "tamarek.ico"
!define MUI_UNICON "tamarek.ico"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
; The desk is started as the signed-in user, not with the installer's
; administrator rights: through Explorer, which runs as that user.
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "A Tamarek indítása"
!define MUI_FINISHPAGE_RUN_FUNCTION StartDesk
!define MUI_FINISHPAGE_SHOWREADME
!define MUI_FINISHPAGE_SHOWREADME_TEXT "Parancsikon az asztalon"
!define MUI_FINISHPAGE_SHOWREADME_FUNCTION DesktopShortcut
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Hungarian"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_HUNGARIAN} "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_HUNGARIAN} "FileDescription" "${PRODUCT} telepítő"
VIAddVersionKey /LANG=${LANG_HUNGARIAN} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_HUNGARIAN} "ProductVersion" "${VERSION}"

; Whether a Tamarek program is running anywhere on the machine: $0 is 1 if so.
!macro RUNNING_CHECK un
Function ${un}TamarekRunning
    ; SYNCHRONIZE, and only to look: the mutex is never waited on.
    System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "Global\Tamarek-running") p .r1'
    StrCpy $0 0
    ${If} $1 P<> 0
        System::Call 'kernel32::CloseHandle(p r1)'
        StrCpy $0 1
    ${EndIf}
FunctionEnd

; Until no Tamarek program runs: asks, or, silently, stops with status 2.
Function ${un}WaitForTamarek
    ${Do}
        Call ${un}TamarekRunning
        ${If} $0 == 0
            Return
        ${EndIf}
        ${If} ${Silent}
            SetErrorLevel 2
            Quit
        ${EndIf}
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "A Tamarek fut ezen a gépen. Zárja be minden ablakát (és a tamarek-cases parancsokat), majd kattintson az Újra gombra." /SD IDCANCEL IDRETRY again
        SetErrorLevel 2
        Quit
        again:
    ${Loop}
FunctionEnd
!macroend
!insertmacro RUNNING_CHECK ""
!insertmacro RUNNING_CHECK "un."

Function .onInit
    Call WaitForTamarek
FunctionEnd

Function un.onInit
    Call un.WaitForTamarek
FunctionEnd

Function StartDesk
    Exec '"$WINDIR\explorer.exe" "$INSTDIR\tamarek-desk.exe"'
FunctionEnd

Function DesktopShortcut
    SetShellVarContext all
    CreateShortcut "$DESKTOP\${PRODUCT}.lnk" "$INSTDIR\tamarek-desk.exe" "" "$INSTDIR\tamarek.exe" 0
FunctionEnd

Section "Tamarek"
    SetShellVarContext all
    !include "${FILES}"
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\tamarek-desk.exe" "" "$INSTDIR\tamarek.exe" 0
    CreateShortcut "$SMPROGRAMS\${BOARD}.lnk" "$INSTDIR\tamarek-desk.exe" "--board" "$INSTDIR\tamarek-board.exe" 0
    ; A silent roll-out may set up the desk's sync service as well:
    ; /DESK=ID /DB=CONNINFO [/CASES=FILE] (docs/head-office.md).
    ${GetParameters} $R0
    ClearErrors
    ${GetOptions} $R0 "/DESK=" $R2
    ${IfNot} ${Errors}
        ${GetOptions} $R0 "/DB=" $R3
        ${GetOptions} $R0 "/CASES=" $R4
        ${If} $R4 == ""
            StrCpy $R4 "C:\Tamarek\garanciális_ügyek.gar"
        ${EndIf}
        ExecWait '"$INSTDIR\tamarek-cases.exe" service install --desk "$R2" --db "$R3" "$R4"' $R5
        ${If} $R5 == 0
            ExecWait '"$SYSDIR\sc.exe" start "tamarek-sync-$R2"'
        ${Else}
            SetErrorLevel 3
        ${EndIf}
    ${EndIf}
    ; Silently, the desktop shortcut only when asked for; otherwise the last
    ; page offers it.
    ${If} ${Silent}
        ${GetParameters} $R0
        ClearErrors
        ${GetOptions} $R0 "/DESKTOP" $R1
        ${IfNot} ${Errors}
            Call DesktopShortcut
        ${EndIf}
    ${EndIf}

    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PRODUCT}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tamarek.exe,0"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    SetShellVarContext all
    Delete "$SMPROGRAMS\${PRODUCT}.lnk"
    Delete "$SMPROGRAMS\${BOARD}.lnk"
    Delete "$DESKTOP\${PRODUCT}.lnk"
    !include "${UNFILES}"
    Delete "$INSTDIR\uninstall.exe"
    ; Only an empty folder goes: anything else a user put there stays.
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
