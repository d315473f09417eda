; The Windows installer: for the user alone, without administrator rights, into
; %LOCALAPPDATA%\Programs\Halvek, so that "Halvek.ini" beside the program stays writable.
; Built by the CMake target halvek_installer: makensis -DVERSION=… -DDIST=… -DOUTFILE=…
; The programs are 64-bit, and so is the installer (runs where they run).
Target amd64-unicode
!include "MUI2.nsh"

!ifndef VERSION | DIST | OUTFILE
  !error "VERSION, DIST a OUTFILE zadává CMake (cíl halvek_installer)."
!endif

!define KLIC_ODINSTALACE "Software\Microsoft\Windows\CurrentVersion\Uninstall\Halvek"

Name "Halvek ${VERSION}"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Halvek"
InstallDirRegKey HKCU "Software\Halvek" "InstallDir"
SetCompressor /SOLID lzma
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1029 "ProductName" "Halvek"
VIAddVersionKey /LANG=1029 "FileDescription" "Halvek: příkazy k úhradě do souboru ABO"
VIAddVersionKey /LANG=1029 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1029 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1029 "LegalCopyright" "Halvek"

!define MUI_FINISHPAGE_RUN "$INSTDIR\halvek.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Czech"

Function .onInit
  SetShellVarContext current
FunctionEnd

Function un.onInit
  SetShellVarContext current
FunctionEnd

Section "Halvek" SekceProgram
  SectionIn RO
  SetOutPath "$INSTDIR"
  File "${DIST}/halvek.exe"
  File "${DIST}/halvek-abo.exe"
  SetOutPath "$INSTDIR\translations"
  File "${DIST}/translations/qtbase_cs.qm"
  File "${DIST}/translations/qscintilla_cs.qm"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\Odinstalovat.exe"
  CreateDirectory "$SMPROGRAMS\Halvek"
  CreateShortcut "$SMPROGRAMS\Halvek\Halvek.lnk" "$INSTDIR\halvek.exe"
  CreateShortcut "$SMPROGRAMS\Halvek\Odinstalovat Halvek.lnk" "$INSTDIR\Odinstalovat.exe"
  WriteRegStr HKCU "Software\Halvek" "InstallDir" "$INSTDIR"
  WriteRegStr HKCU "${KLIC_ODINSTALACE}" "DisplayName" "Halvek"
  WriteRegStr HKCU "${KLIC_ODINSTALACE}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${KLIC_ODINSTALACE}" "DisplayIcon" "$INSTDIR\halvek.exe"
  WriteRegStr HKCU "${KLIC_ODINSTALACE}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${KLIC_ODINSTALACE}" "UninstallString" '"$INSTDIR\Odinstalovat.exe"'
  WriteRegStr HKCU "${KLIC_ODINSTALACE}" "QuietUninstallString" '"$INSTDIR\Odinstalovat.exe" /S'
  WriteRegDWORD HKCU "${KLIC_ODINSTALACE}" "NoModify" 1
  WriteRegDWORD HKCU "${KLIC_ODINSTALACE}" "NoRepair" 1
SectionEnd

Section /o "Zástupce na ploše" SekcePlocha
  CreateShortcut "$DESKTOP\Halvek.lnk" "$INSTDIR\halvek.exe"
SectionEnd

; Only what the installer put there goes: the user's "Halvek.ini" and ABO files stay, and with
; them the folder.
Section "Uninstall"
  Delete "$INSTDIR\halvek.exe"
  Delete "$INSTDIR\halvek-abo.exe"
  Delete "$INSTDIR\translations\qtbase_cs.qm"
  Delete "$INSTDIR\translations\qscintilla_cs.qm"
  RMDir "$INSTDIR\translations"
  Delete "$INSTDIR\Odinstalovat.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\Halvek\Halvek.lnk"
  Delete "$SMPROGRAMS\Halvek\Odinstalovat Halvek.lnk"
  RMDir "$SMPROGRAMS\Halvek"
  Delete "$DESKTOP\Halvek.lnk"
  DeleteRegKey HKCU "${KLIC_ODINSTALACE}"
  DeleteRegKey HKCU "Software\Halvek"
SectionEnd
