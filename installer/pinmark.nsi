; Pinmark's Windows installer, built by scripts/package-windows.sh with makensis:
;   makensis -DVERSION=X.Y.Z -DSOURCE_DIR=<program directory> -DOUTFILE=<setup exe> pinmark.nsi
; A per-user install (no administrator rights) into %LOCALAPPDATA%\Programs\Pinmark, which the
; user can write to, so config.json beside pinmark.exe keeps working. A Start-menu shortcut, an
; optional "start with Windows" entry (the same per-user Run value the program's own switch
; writes), and an uninstaller listed in the user's installed apps that asks whether to keep the
; settings.
;
; Silent use: setup.exe /S [/STARTWITHWINDOWS] [/D=DIR]; uninstall.exe /S [/REMOVESETTINGS]
; (a silent uninstall keeps the settings unless told otherwise).

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!include "MUI2.nsh"
!include "nsDialogs.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "WinMessages.nsh"

!ifndef VERSION
  !error "VERSION is not defined (-DVERSION=X.Y.Z)"
!endif
!ifndef SOURCE_DIR
  !error "SOURCE_DIR is not defined (-DSOURCE_DIR=the program directory)"
!endif
!ifndef OUTFILE
  !define OUTFILE "pinmark-setup.exe"
!endif

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Pinmark"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"

Name "Pinmark"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Pinmark"
BrandingText "Pinmark ${VERSION}"

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "Pinmark"
VIAddVersionKey "CompanyName" "Pinmark"
VIAddVersionKey "FileDescription" "Pinmark Setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "Copyright (C) Pinmark"
VIAddVersionKey "OriginalFilename" "pinmark-setup.exe"

!define MUI_ICON "${SOURCE_DIR}\assets\pinmark.ico"
!define MUI_UNICON "${SOURCE_DIR}\assets\pinmark.ico"
!define MUI_ABORTWARNING

!define EDITOR_CLASS "PinmarkEditorClass"  ; the class of the program's editor window
!define TRAY_QUIT 1003                     ; the command id of its tray menu's "Quit"

; A running Pinmark is asked to quit as its tray menu's "Quit" does (it saves its settings and
; sends what it has not uploaded yet); then the installer waits, at most about ten seconds,
; until its window is gone and its program file can be written again.
!macro CLOSE_RUNNING_PINMARK un
Function ${un}CloseRunningPinmark
  FindWindow $0 "${EDITOR_CLASS}"
  ${If} $0 = 0
    Return
  ${EndIf}
  SendMessage $0 ${WM_COMMAND} ${TRAY_QUIT} 0 /TIMEOUT=5000
  StrCpy $1 0
  ${Do}
    Sleep 100
    IntOp $1 $1 + 1
    FindWindow $0 "${EDITOR_CLASS}"
    ${If} $0 = 0
      ${IfNot} ${FileExists} "$INSTDIR\pinmark.exe"
        ${Break}
      ${EndIf}
      ClearErrors
      FileOpen $2 "$INSTDIR\pinmark.exe" a
      ${IfNot} ${Errors}
        FileClose $2
        ${Break}
      ${EndIf}
    ${EndIf}
  ${LoopWhile} $1 < 100
FunctionEnd
!macroend
!insertmacro CLOSE_RUNNING_PINMARK ""
!insertmacro CLOSE_RUNNING_PINMARK "un."

Var StartWithWindows    ; 1: write the Run entry
Var StartCheckbox
Var RemoveSettings      ; 1: the uninstaller deletes config.json

!insertmacro MUI_PAGE_DIRECTORY
Page custom StartupPageShow StartupPageLeave
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\pinmark.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Start Pinmark now"
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

; --- Install ------------------------------------------------------------------------------

Function .onInit
  StrCpy $StartWithWindows 0
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/STARTWITHWINDOWS" $1
  ${IfNot} ${Errors}
    StrCpy $StartWithWindows 1
  ${EndIf}
FunctionEnd

Function StartupPageShow
  !insertmacro MUI_HEADER_TEXT "Start with Windows" "Pinmark can start when you sign in to Windows."
  nsDialogs::Create 1018
  Pop $0
  ${NSD_CreateLabel} 0 0 100% 36u "Started with Windows, Pinmark shows your crosshair at once and waits in the notification area, without opening its editor. You can change this later in Pinmark's settings."
  Pop $0
  ${NSD_CreateCheckbox} 0 44u 100% 12u "Start Pinmark with Windows"
  Pop $StartCheckbox
  ${If} $StartWithWindows == 1
    ${NSD_Check} $StartCheckbox
  ${EndIf}
  nsDialogs::Show
FunctionEnd

Function StartupPageLeave
  ${NSD_GetState} $StartCheckbox $0
  ${If} $0 == ${BST_CHECKED}
    StrCpy $StartWithWindows 1
  ${Else}
    StrCpy $StartWithWindows 0
  ${EndIf}
FunctionEnd

Section "Pinmark" SecMain
  SectionIn RO
  Call CloseRunningPinmark
  SetOutPath "$INSTDIR"
  File "${SOURCE_DIR}\pinmark.exe"
  SetOutPath "$INSTDIR\assets"
  File /r "${SOURCE_DIR}\assets\*.*"
  SetOutPath "$INSTDIR\licenses"
  File /r "${SOURCE_DIR}\licenses\*.*"
  SetOutPath "$INSTDIR"

  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Pinmark.lnk" "$INSTDIR\pinmark.exe" "" "$INSTDIR\pinmark.exe" 0

  ${If} $StartWithWindows == 1
    WriteRegStr HKCU "${RUN_KEY}" "Pinmark" '"$INSTDIR\pinmark.exe" --tray'
  ${EndIf}

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Pinmark"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Pinmark"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\pinmark.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

; --- Uninstall ----------------------------------------------------------------------------

Function un.onInit
  StrCpy $RemoveSettings 0
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/REMOVESETTINGS" $1
  ${IfNot} ${Errors}
    StrCpy $RemoveSettings 1
  ${EndIf}
FunctionEnd

Section "Uninstall"
  ; Asked unless silent; a silent uninstall keeps the settings unless /REMOVESETTINGS says not to.
  ${IfNot} ${Silent}
    MessageBox MB_YESNO|MB_ICONQUESTION "Keep your Pinmark settings (crosshairs, presets and sign-in) for a later install?$\r$\n$\r$\nChoose No to delete them." IDYES keep
    StrCpy $RemoveSettings 1
    keep:
  ${EndIf}
  Call un.CloseRunningPinmark

  Delete "$INSTDIR\pinmark.exe"
  Delete "$INSTDIR\uninstall.exe"
  RMDir /r "$INSTDIR\assets"
  RMDir /r "$INSTDIR\licenses"
  ${If} $RemoveSettings == 1
    Delete "$INSTDIR\config.json"
  ${EndIf}
  ; Only an empty folder goes: kept settings (or files the user put there) stay.
  RMDir "$INSTDIR"

  Delete "$SMPROGRAMS\Pinmark.lnk"
  ; The Run entry goes only when it starts this copy: another path is another install.
  ReadRegStr $0 HKCU "${RUN_KEY}" "Pinmark"
  ${If} $0 == '"$INSTDIR\pinmark.exe" --tray'
    DeleteRegValue HKCU "${RUN_KEY}" "Pinmark"
  ${EndIf}
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
