; The installer of Sealwise for 64-bit Windows; scripts/package-windows.sh runs makensis with
;   VERSION  the version (1.0.0)
;   STAGE    the folder of the program files, as in the zip
;   FILES    an include file that deletes those files and their folders (the uninstaller's list)
;   ICON     the programs' icon
;   OUTFILE  the installer to write
; A 64-bit installer: it writes the 64-bit registry and Program Files, and needs no wine32 to test.
Target amd64-unicode
!include "MUI2.nsh"

!define APP "Sealwise"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APP}"
; "Öffnen mit": the program's own key, and an entry in the list of every file type.
!define APPLICATION_KEY "Software\Classes\Applications\sealwise.exe"
!define OPEN_WITH_KEY "Software\Classes\*\OpenWithList\sealwise.exe"

Name "${APP} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${APP}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1031 "ProductName" "${APP}"
VIAddVersionKey /LANG=1031 "FileDescription" "${APP} ${VERSION} Setup"
VIAddVersionKey /LANG=1031 "FileVersion" "${VERSION}.0"
VIAddVersionKey /LANG=1031 "ProductVersion" "${VERSION}.0"
VIAddVersionKey /LANG=1031 "CompanyName" "The Sealwise developers"
VIAddVersionKey /LANG=1031 "LegalCopyright" "Copyright (c) 2026 The Sealwise developers, MIT License"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "German"

Section
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  File /r "${STAGE}\*"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${APP}.lnk" "$INSTDIR\sealwise.exe" "" "$INSTDIR\sealwise.exe" 0

  WriteRegStr HKLM "${APPLICATION_KEY}" "FriendlyAppName" "${APP}"
  WriteRegStr HKLM "${APPLICATION_KEY}\DefaultIcon" "" "$INSTDIR\sealwise.exe,0"
  WriteRegStr HKLM "${APPLICATION_KEY}\shell\open\command" "" '"$INSTDIR\sealwise.exe" "%1"'
  WriteRegStr HKLM "${OPEN_WITH_KEY}" "" ""

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${APP}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "The Sealwise developers"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\sealwise.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  Delete "$SMPROGRAMS\${APP}.lnk"
  DeleteRegKey HKLM "${APPLICATION_KEY}"
  DeleteRegKey HKLM "${OPEN_WITH_KEY}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  ; Only what was installed: files the user put into the folder stay, and so does the folder then.
  !include "${FILES}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
SectionEnd
