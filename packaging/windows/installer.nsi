; Tavorin Flight Console for 64-bit Windows: a per-user installer that needs no administrator,
; made by scripts/windows/installer.sh from the portable folder of scripts/windows/package.sh.
; The script passes: VERSION (the build's), VERSION_NUMBERS (a.b.c.0), ICON, OUTFILE,
; FILE_LIST (the File lines of the folder) and REMOVE_LIST (the Delete and RMDir lines that
; remove exactly those files, never anything else in the folder).
;
; Silent use: setup.exe /S [/PATH] [/D=folder]; /PATH ticks "the tool on PATH".
Unicode true
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include WinMessages.nsh
!include Sections.nsh

!define APP_NAME "Tavorin Flight Console"
!define APP_EXE "tavorin-flight-console.exe"
; Dumps are opened through a type of the program's own: .bin belongs to many programs, so the
; program only joins its "Open with" list and never takes the extension over.
!define PROGID "TavorinFlightConsole.Dump"
!define CLASSES "Software\Classes"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\TavorinFlightConsole"
; NSIS strings hold 1024 characters: a longer PATH is left alone rather than cut.
!define PATH_LIMIT 1000

Name "${APP_NAME}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${APP_NAME}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${APP_NAME} ${VERSION}"

VIProductVersion "${VERSION_NUMBERS}"
VIAddVersionKey /LANG=1055 "ProductName" "${APP_NAME}"
VIAddVersionKey /LANG=1055 "FileDescription" "${APP_NAME} kurulumu"
VIAddVersionKey /LANG=1055 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1055 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1055 "CompanyName" "Tavorin"
VIAddVersionKey /LANG=1055 "LegalCopyright" "Tavorin"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_FINISHPAGE_RUN "$INSTDIR\${APP_EXE}"
!define MUI_FINISHPAGE_RUN_TEXT "${APP_NAME} başlatılsın"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_UNPAGE_FINISH
!insertmacro MUI_LANGUAGE "Turkish"

; In: $0 a PATH value, $1 a folder. Out: $2 the value without that folder's entries (and
; without empty ones), $3 "1" when it had such an entry, else "0". Names compare as Windows
; does, without regard to case.
!macro PATH_WITHOUT prefix
Function ${prefix}PathWithout
    Push $4
    Push $5
    Push $6
    StrCpy $2 ""
    StrCpy $3 "0"
    StrCpy $4 $0
    next_entry:
        StrCmp $4 "" done
        StrCpy $5 0
        find_end:
            StrCpy $6 $4 1 $5
            StrCmp $6 "" end_found
            StrCmp $6 ";" end_found
            IntOp $5 $5 + 1
            Goto find_end
        end_found:
        StrCpy $6 $4 $5
        IntOp $5 $5 + 1
        StrCpy $4 $4 "" $5
        StrCmp $6 "" next_entry
        StrCmp $6 $1 0 keep
            StrCpy $3 "1"
            Goto next_entry
        keep:
        StrCmp $2 "" 0 append
            StrCpy $2 $6
            Goto next_entry
        append:
        StrCpy $2 "$2;$6"
        Goto next_entry
    done:
    Pop $6
    Pop $5
    Pop $4
FunctionEnd
!macroend
!insertmacro PATH_WITHOUT ""
!insertmacro PATH_WITHOUT "un."

!macro NOTIFY_ENVIRONMENT
    SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
!macroend

!macro NOTIFY_ASSOCIATIONS
    ; SHCNE_ASSOCCHANGED: Explorer reads the "Open with" entries again.
    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
!macroend

Section "!${APP_NAME}" SEC_PROGRAM
    SectionIn RO
    SetOutPath "$INSTDIR"
    !include "${FILE_LIST}"
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\uninstall.exe"

    CreateShortcut "$SMPROGRAMS\${APP_NAME}.lnk" "$INSTDIR\${APP_EXE}" "" "$INSTDIR\${APP_EXE}" 0

    WriteRegStr HKCU "${CLASSES}\${PROGID}" "" "Tavorin altimetre dökümü"
    WriteRegStr HKCU "${CLASSES}\${PROGID}" "FriendlyTypeName" "Tavorin altimetre dökümü"
    WriteRegStr HKCU "${CLASSES}\${PROGID}\DefaultIcon" "" "$INSTDIR\${APP_EXE},0"
    WriteRegStr HKCU "${CLASSES}\${PROGID}\shell\open" "" "${APP_NAME} ile aç"
    WriteRegStr HKCU "${CLASSES}\${PROGID}\shell\open\command" "" '"$INSTDIR\${APP_EXE}" "%1"'
    WriteRegStr HKCU "${CLASSES}\.bin\OpenWithProgids" "${PROGID}" ""
    WriteRegStr HKCU "${CLASSES}\Applications\${APP_EXE}" "FriendlyAppName" "${APP_NAME}"
    WriteRegStr HKCU "${CLASSES}\Applications\${APP_EXE}\SupportedTypes" ".bin" ""
    WriteRegStr HKCU "${CLASSES}\Applications\${APP_EXE}\shell\open\command" "" \
        '"$INSTDIR\${APP_EXE}" "%1"'

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${APP_NAME}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${APP_EXE},0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Tavorin"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
    !insertmacro NOTIFY_ASSOCIATIONS
SectionEnd

Section /o "Komut satırı aracı (tavorin-flight-tool) PATH'e eklensin" SEC_PATH
    ReadRegStr $0 HKCU "Environment" "Path"
    StrLen $R0 $0
    ${If} $R0 > ${PATH_LIMIT}
        DetailPrint "PATH çok uzun; araç PATH'e eklenmedi"
    ${Else}
        StrCpy $1 "$INSTDIR"
        Call PathWithout
        ${If} $3 != "1"
            ${If} $0 == ""
                WriteRegExpandStr HKCU "Environment" "Path" "$INSTDIR"
            ${Else}
                WriteRegExpandStr HKCU "Environment" "Path" "$0;$INSTDIR"
            ${EndIf}
            !insertmacro NOTIFY_ENVIRONMENT
        ${EndIf}
    ${EndIf}
SectionEnd

Function .onInit
    ${GetParameters} $R0
    ClearErrors
    ${GetOptions} $R0 "/PATH" $R1
    ${IfNot} ${Errors}
        !insertmacro SelectSection ${SEC_PATH}
    ${EndIf}
FunctionEnd

; The program's files, entries and PATH entry go; the data folder
; (%APPDATA%\tavorin-flight-console: settings, dumps, logbook) stays, as do files the user put
; into the program's folder.
Section "Uninstall"
    ReadRegStr $0 HKCU "Environment" "Path"
    StrLen $R0 $0
    ${If} $R0 <= ${PATH_LIMIT}
        StrCpy $1 "$INSTDIR"
        Call un.PathWithout
        ${If} $3 == "1"
            ${If} $2 == ""
                DeleteRegValue HKCU "Environment" "Path"
            ${Else}
                WriteRegExpandStr HKCU "Environment" "Path" $2
            ${EndIf}
            !insertmacro NOTIFY_ENVIRONMENT
        ${EndIf}
    ${EndIf}

    !include "${REMOVE_LIST}"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    Delete "$SMPROGRAMS\${APP_NAME}.lnk"

    DeleteRegKey HKCU "${CLASSES}\${PROGID}"
    DeleteRegValue HKCU "${CLASSES}\.bin\OpenWithProgids" "${PROGID}"
    DeleteRegKey /ifempty HKCU "${CLASSES}\.bin\OpenWithProgids"
    DeleteRegKey /ifempty HKCU "${CLASSES}\.bin"
    DeleteRegKey HKCU "${CLASSES}\Applications\${APP_EXE}"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
    !insertmacro NOTIFY_ASSOCIATIONS
SectionEnd
