; TickabeeSetup.exe: installs the Tickabee screen saver, its pictures and its uninstaller.
;
; makensis defines (installer/build_installer.cmake passes them):
;   OUTFILE   the installer to write
;   SCR32     the 32-bit tickabee.scr
;   SCR64     the 64-bit tickabee.scr (optional: without it 64-bit Windows gets the 32-bit saver)
;   ICON      the installer's and uninstaller's icon
;   FONT_LICENSE  FONT-LICENSE.txt: the licence of the typeface the saver carries
;   WIZARD    the 164 x 314 picture of the welcome and finish pages
;   ACTIONS   tickabee-setup-actions.dll, setup's own calls (installer/setup_actions.cpp)
;   PICTURES  pictures.nsh, the generated lists of the pictures (InstallPictures / RemovePictures)
;             and the longest relative paths of a file and a folder below the pictures' folder
;   VERSION   the version, as the Apps entry shows it ("1.0"); VERSION_QUAD the same in four numbers
;   SIGN_UNINSTALLER  (optional, signed releases) a program that signs the file it is given in
;             place (scripts/sign-file): makensis runs it on the uninstaller before packing it
;   MSI_UPGRADE_CODE  Tickabee.msi's upgrade code (from installer/tickabee.wxs), the same for
;             every version of that package
;
; Where the saver goes: the Screen Saver Settings of 64-bit Windows list the .scr files in
; %WINDIR%\System32 (64-bit programs), %WINDIR%\SysWOW64 (32-bit programs) and %WINDIR%.
; The 64-bit saver goes into the real System32 on 64-bit Windows, the 32-bit one into
; System32 on 32-bit Windows and into SysWOW64 on 64-bit Windows when there is no 64-bit
; build. "Install path" is written into the registry view the installed build reads.
;
; Silent use: TickabeeSetup.exe /S [/SETSAVER] [/D=folder]   (/SETSAVER: make Tickabee the
; current user's screen saver; /D= the pictures' folder, last on the line, without quotes)
;             uninstall.exe /S
;
; One Tickabee on a computer: while Tickabee.msi's product is installed (found by its upgrade
; code) setup refuses, says which package is there and exits with 1638 (ERROR_PRODUCT_VERSION,
; "another version of this product is already installed"); Tickabee.msi refuses in turn while
; this installer's Apps entry is there.
;
; Languages: setup speaks the nine languages of the saver (English, German, French, Spanish,
; Italian, Dutch, Brazilian Portuguese, Polish, Japanese): the Modern UI's language files shipped
; with NSIS and, for our own pages and messages, installer/lang/LANGUAGE.nsh. The first page
; offers the choice, set to the system's language (English where setup has not got it); a silent
; install takes the system's language without asking. The uninstaller speaks the language the
; installation was made in ("Installer Language" of the Apps entry).
;
; The pictures' folder is refused (silently: exit code 2, nothing written; at the keyboard: a
; message on the directory page) when it is the user's own picture folder under %APPDATA%, or
; inside it, under whatever name (a link, a junction, another drive letter), and when a file setup puts below it would pass MAX_PATH. A file already there that
; setup did not put there (in a folder it did not install into before) is kept as it is, and
; recorded (KeptFiles in the Apps entry), so that the uninstaller leaves it too; and the
; uninstaller removes a picture or the licence only while it still holds the bytes setup put
; there, so that a user's own file under one of our names stays.
;
; An uninstall that found the saver in use left its deletion for the next restart: installing
; the same file again cancels that, and so for every file setup puts.
;
; A running Tickabee holds its file: installer and uninstaller first ask each saver window (its
; class) to close. A file the uninstaller still cannot delete goes at the next restart, and it
; then exits with 3010 (ERROR_SUCCESS_REBOOT_REQUIRED); at the keyboard it offers the restart.

Unicode true
SetCompressor /SOLID lzma
; The files' build times stay out of the installer, so that two builds of the same sources
; give the same installer; installed files are dated at installation.
SetDateSave off
RequestExecutionLevel admin
ManifestDPIAware true

!include MUI2.nsh
!include LogicLib.nsh
!include x64.nsh
!include FileFunc.nsh

!define PRODUCT "Tickabee"
!define PUBLISHER "Morvell"
!define SETTINGS_KEY "Software\Morvell\Tickabee"
!define MAKER_KEY "Software\Morvell"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tickabee"
!define DESKTOP_KEY "Control Panel\Desktop"
!define SPI_SETSCREENSAVEACTIVE 17
!define SPIF_UPDATE_AND_SEND 3
; The saver window's class (resources/tickabee.rc, IDS_WINDOW_CLASS); WM_CLOSE comes from WinMessages.nsh.
!define SAVER_WINDOW_CLASS "TICKABEE"
!define SYNCHRONIZE 0x00100000
!define ERROR_PRODUCT_VERSION 1638
!define ERROR_SUCCESS_REBOOT_REQUIRED 3010
; "Stopped by an error", as NSIS itself exits after an error.
!define EXIT_REFUSED 2
!define SETUP_ACTIONS "$PLUGINSDIR\tickabee-setup-actions.dll"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
; The uninstaller is signed before it goes into the installer, so that the one an installation
; writes carries the signature too; a failed signing fails the build.
!ifdef SIGN_UNINSTALLER
  !uninstfinalize '"${SIGN_UNINSTALLER}" "%1"' = 0
!endif
BrandingText "${PRODUCT} ${VERSION}"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION_QUAD}"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} ${VERSION} Setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright (C) 2026 ${PUBLISHER}"

Var SaverFolder   ; the folder tickabee.scr goes into
Var Native64      ; 1 when the 64-bit saver is installed (64-bit file system and registry views)
Var FolderLimit   ; the most characters the pictures' folder may have
Var PreviousKept  ; the files the installation in the same folder kept ("|Image\01.bmp|...|"), or ""
Var KeptFiles     ; the files this installation keeps, in the same form

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${WIZARD}"
!define MUI_UNWELCOMEFINISHPAGE_BITMAP "${WIZARD}"
!define MUI_ABORTWARNING

!define MUI_WELCOMEPAGE_TEXT "$(WelcomeText)"
!insertmacro MUI_PAGE_WELCOME
!define MUI_DIRECTORYPAGE_TEXT_TOP "$(DirectoryText)"
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE PicturesFolderLeave
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_TEXT "$(FinishText)"
!define MUI_FINISHPAGE_SHOWREADME
!define MUI_FINISHPAGE_SHOWREADME_TEXT "$(MakeSaverText)"
!define MUI_FINISHPAGE_SHOWREADME_FUNCTION MakeCurrentSaver
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "$(OpenSettingsText)"
!define MUI_FINISHPAGE_RUN_FUNCTION OpenSettings
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; English first: the language of a system whose language setup does not speak.
!macro AddLanguage NAME
  !insertmacro MUI_LANGUAGE "${NAME}"
  !include /CHARSET=UTF8 "lang\${NAME}.nsh"
!macroend
!insertmacro AddLanguage English
!insertmacro AddLanguage German
!insertmacro AddLanguage French
!insertmacro AddLanguage Spanish
!insertmacro AddLanguage Italian
!insertmacro AddLanguage Dutch
!insertmacro AddLanguage PortugueseBR
!insertmacro AddLanguage Polish
!insertmacro AddLanguage Japanese
; The language dialog before the first page: every language listed, in its own words.
!define MUI_LANGDLL_ALLLANGUAGES
!define MUI_LANGDLL_ALWAYSSHOW
!define MUI_LANGDLL_WINDOWTITLE "$(LangDialogTitle)"
!define MUI_LANGDLL_INFO "$(LangDialogInfo)"
!insertmacro MUI_RESERVEFILE_LANGDLL

!include "${PICTURES}"

; One picture of pictures.nsh into $OUTDIR, unless a file that is not ours is there.
!macro InstallPicture folder name source
  Push "${folder}\${name}"
  Call IsOursToWrite
  Pop $0
  ${If} $0 = 1
    File "/oname=${name}" "${source}"
    Push "$OUTDIR\${name}"
    Call CancelPendingOperations
  ${EndIf}
!macroend
; One picture out of `path`, unless the installation kept the file that was there (`relative`)
; or it no longer holds the bytes setup put there (`sha256`): a picture of the user's own under
; that name stays.
!macro RemovePicture path relative name sha256
  Push "${relative}\${name}"
  Call un.IsKept
  Pop $0
  ${If} $0 = 0
    Push "${path}\${name}"
    Push ${sha256}
    Call un.IsAsInstalled
    Pop $0
    ${If} $0 = 1
      Delete /REBOOTOK "${path}\${name}"
    ${EndIf}
  ${EndIf}
!macroend

; The same choice in the installer and the uninstaller: the build that fits this Windows.
!macro ChooseLayout
  StrCpy $Native64 0
  StrCpy $SaverFolder "$SYSDIR"
  ${If} ${RunningX64}
    !ifdef SCR64
      StrCpy $Native64 1
      StrCpy $SaverFolder "$WINDIR\System32"
    !else
      StrCpy $SaverFolder "$WINDIR\SysWOW64"
    !endif
  ${EndIf}
!macroend

; While the 64-bit saver is handled, this 32-bit program sees the real System32.
!macro SaverFilesBegin
  ${If} ${RunningX64}
    ${DisableX64FSRedirection}
  ${EndIf}
!macroend
!macro SaverFilesEnd
  ${If} ${RunningX64}
    ${EnableX64FSRedirection}
  ${EndIf}
!macroend

; The registry view that the installed build reads: 64-bit for the 64-bit saver, else the
; 32-bit one (on 64-bit Windows HKLM\Software\WOW6432Node).
!macro SaverRegViewBegin
  ${If} $Native64 = 1
    SetRegView 64
  ${Else}
    SetRegView 32
  ${EndIf}
!macroend

; Asks every running saver to close, as a key press would, and waits (up to 5 s each) for its
; process to end. A saver that does not close keeps its window: the search stops there, and the
; file it holds is the caller's to deal with. Savers on another desktop are not found at all.
!macro CloseRunningSaversFunction un
Function ${un}CloseRunningSavers
  Push $0
  Push $1
  Push $2
  Push $3
  StrCpy $3 0
  ${Do}
    FindWindow $0 "${SAVER_WINDOW_CLASS}"
    ${If} $0 = 0
    ${OrIf} $0 = $3
      ${Break}
    ${EndIf}
    DetailPrint "$(ClosingSaver)"
    StrCpy $1 0
    System::Call 'user32::GetWindowThreadProcessId(p r0, *i .r1)'
    System::Call 'kernel32::OpenProcess(i ${SYNCHRONIZE}, i 0, i r1) p .r2'
    System::Call 'user32::PostMessageW(p r0, i ${WM_CLOSE}, p 0, p 0)'
    ${If} $2 P<> 0
      System::Call 'kernel32::WaitForSingleObject(p r2, i 5000)'
      System::Call 'kernel32::CloseHandle(p r2)'
    ${Else}
      Sleep 1000
    ${EndIf}
    StrCpy $3 $0
  ${Loop}
  Pop $3
  Pop $2
  Pop $1
  Pop $0
FunctionEnd
!macroend
!insertmacro CloseRunningSaversFunction ""
!insertmacro CloseRunningSaversFunction "un."

; Whether the list $1 ("|a|b|") holds $0; 1 or 0 on the stack.
!macro ListHoldsFunction un
Function ${un}ListHolds
  Exch $1
  Exch
  Exch $0
  Push $2
  System::Call 'shlwapi::StrStrIW(w r1, w "|$0|") p .r2'
  ${If} $2 P<> 0
    StrCpy $2 1
  ${Else}
    StrCpy $2 0
  ${EndIf}
  Exch 2
  Pop $1
  Pop $0
  Exch $2
FunctionEnd
!macroend
!insertmacro ListHoldsFunction ""
!insertmacro ListHoldsFunction "un."

; Whether the file of ours at the relative path on the stack may be written: 1 when nothing is
; there, or the installation in this folder put it there (did not keep it); else 0, and the
; file is added to the kept ones.
Function IsOursToWrite
  Exch $0
  Push $1
  StrCpy $1 1
  ${If} ${FileExists} "$INSTDIR\$0"
    Push $0
    Push "$PreviousKept"
    Call ListHolds
    Pop $1
    ${If} $PreviousKept == ""
    ${OrIf} $1 = 1
      StrCpy $1 0
      StrCpy $KeptFiles "$KeptFiles$0|"
    ${Else}
      StrCpy $1 1
    ${EndIf}
  ${EndIf}
  Exch
  Pop $0
  Exch $1
FunctionEnd

; Whether the installation kept the file at the relative path on the stack: 1 or 0.
Function un.IsKept
  Push "$KeptFiles"
  Call un.ListHolds
FunctionEnd

; Whether the file (below the SHA-256 on the stack) still holds those bytes: 1 or 0.
Function un.IsAsInstalled
  Exch $1
  Exch
  Exch $0
  System::Call '${SETUP_ACTIONS}::FileIsAsInstalled(w r0, w r1) i .r1 ?u'
  Pop $0
  Exch $1
FunctionEnd

; Cancels what the next restart would do to the file on the stack (an earlier uninstall's
; deletion of it). With the file system's redirection on: the DLL's imports load normally.
Function CancelPendingOperations
  Exch $0
  Push $1
  System::Call '${SETUP_ACTIONS}::CancelPendingOperations(w r0) i .r1 ?u'
  Pop $1
  Pop $0
FunctionEnd

; The message that refuses $INSTDIR as the pictures' folder, or "", on the stack.
Function PicturesFolderProblem
  Push $0
  System::Call '${SETUP_ACTIONS}::CheckSetupFolder(w "$INSTDIR", w "$APPDATA", i ${LONGEST_INSTALLED_FILE}, i ${LONGEST_INSTALLED_FOLDER}) i .r0 ?u'
  ${If} $0 = 1
    StrCpy $0 "$(FolderIsUsersOwn)"
  ${ElseIf} $0 = 0
    StrCpy $0 ""
  ${Else}
    StrCpy $0 "$(FolderTooLong)"
  ${EndIf}
  Exch $0
FunctionEnd

; The directory page keeps a folder that is refused, and says why.
Function PicturesFolderLeave
  Call PicturesFolderProblem
  Pop $0
  ${If} $0 != ""
    MessageBox MB_OK|MB_ICONEXCLAMATION "$0"
    Abort
  ${EndIf}
FunctionEnd

Function .onInit
  !insertmacro ChooseLayout
  InitPluginsDir
  File "/oname=${SETUP_ACTIONS}" "${ACTIONS}"
  System::Call '${SETUP_ACTIONS}::LongestSetupFolder(i ${LONGEST_INSTALLED_FILE}, i ${LONGEST_INSTALLED_FOLDER}) i .s ?u'
  Pop $FolderLimit
  ; Tickabee.msi's product (installed or advertised), whatever its version. The refusal comes
  ; before the choice of language, in the system's.
  System::Call 'msi::MsiEnumRelatedProductsW(w "${MSI_UPGRADE_CODE}", i 0, i 0, w .r1) i .r0'
  ${If} $0 = 0
    MessageBox MB_OK|MB_ICONSTOP "$(MsiInstalled)" /SD IDOK
    SetErrorLevel ${ERROR_PRODUCT_VERSION}
    Quit
  ${EndIf}
  !insertmacro MUI_LANGDLL_DISPLAY
  ; NSIS drops a /D= folder written with "/" (C:/Pictures/Tickabee) and would install into
  ; Program Files: setup reads it again, as Windows takes it; one that is no full path at all
  ; ends a silent setup.
  System::Call '${SETUP_ACTIONS}::SetupFolderFromCommandLine(w .r1, i ${NSIS_MAX_STRLEN}) i .r0 ?u'
  ${If} $0 = 1
    StrCpy $INSTDIR $1
  ${ElseIf} $0 = 2
  ${AndIf} ${Silent}
    SetErrorLevel ${EXIT_REFUSED}
    Quit
  ${EndIf}
  ${If} $INSTDIR == ""
    ${If} $Native64 = 1
      StrCpy $INSTDIR "$PROGRAMFILES64\${PRODUCT}"
    ${Else}
      StrCpy $INSTDIR "$PROGRAMFILES\${PRODUCT}"
    ${EndIf}
  ${EndIf}
  ; Silently no page asks again: a folder that is refused ends setup before anything is written.
  ${If} ${Silent}
    Call PicturesFolderProblem
    Pop $0
    ${If} $0 != ""
      SetErrorLevel ${EXIT_REFUSED}
      Quit
    ${EndIf}
  ${EndIf}
FunctionEnd

Section "Tickabee" SectionMain
  SectionIn RO

  ; The folders above the pictures' folder that this installation makes (the outermost is
  ; recorded): the uninstaller removes them again, when they are empty. A reinstallation into
  ; the same folder keeps the record of the first.
  !insertmacro SaverRegViewBegin
  StrCpy $0 "$INSTDIR"
  StrCpy $1 ""
  ${Do}
    ${GetParent} $0 $0
    ${If} $0 == ""
    ${OrIf} ${FileExists} "$0\*.*"
      ${Break}
    ${EndIf}
    StrCpy $1 $0
  ${Loop}
  ReadRegStr $2 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $1 == ""
  ${AndIf} $2 == $INSTDIR
    ReadRegStr $1 HKLM "${UNINSTALL_KEY}" "MadeFolder"
  ${EndIf}
  StrCpy $R9 $1
  ; Files already in the folder are ours only where setup installed into it before and did not
  ; keep them then.
  StrCpy $PreviousKept ""
  ${If} $2 == $INSTDIR
    ReadRegStr $PreviousKept HKLM "${UNINSTALL_KEY}" "KeptFiles"
    ${If} $PreviousKept == ""
      StrCpy $PreviousKept "|"
    ${EndIf}
  ${EndIf}
  StrCpy $KeptFiles "|"

  Call CloseRunningSavers
  DetailPrint "$(SaverFileLine)"
  !insertmacro SaverFilesBegin
  SetOutPath "$SaverFolder"
  SetOverwrite on
  !ifdef SCR64
    ${If} $Native64 = 1
      File "/oname=tickabee.scr" "${SCR64}"
    ${Else}
      File "/oname=tickabee.scr" "${SCR32}"
    ${EndIf}
  !else
    File "/oname=tickabee.scr" "${SCR32}"
  !endif
  !insertmacro SaverFilesEnd
  Push "$SaverFolder\tickabee.scr"
  Call CancelPendingOperations

  SetOutPath "$INSTDIR\Wall paper"
  !insertmacro InstallWallpapers
  SetOutPath "$INSTDIR\Image"
  !insertmacro InstallImages
  SetOutPath "$INSTDIR"
  Push "FONT-LICENSE.txt"
  Call IsOursToWrite
  Pop $0
  ; The typeface's licence, as a picture: a file of that name that is not ours stays.
  ${If} $0 = 1
    File "/oname=FONT-LICENSE.txt" "${FONT_LICENSE}"
    Push "$INSTDIR\FONT-LICENSE.txt"
    Call CancelPendingOperations
  ${EndIf}
  WriteUninstaller "$INSTDIR\uninstall.exe"
  Push "$INSTDIR\uninstall.exe"
  Call CancelPendingOperations

  !insertmacro SaverRegViewBegin
  WriteRegStr HKLM "${SETTINGS_KEY}" "Install path" "$INSTDIR"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$SaverFolder\tickabee.scr,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ; The uninstaller speaks the language chosen here.
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Installer Language" $LANGUAGE
  ${If} $R9 != ""
    WriteRegStr HKLM "${UNINSTALL_KEY}" "MadeFolder" "$R9"
  ${Else}
    DeleteRegValue HKLM "${UNINSTALL_KEY}" "MadeFolder"
  ${EndIf}
  ${If} $KeptFiles != "|"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "KeptFiles" "$KeptFiles"
  ${Else}
    DeleteRegValue HKLM "${UNINSTALL_KEY}" "KeptFiles"
  ${EndIf}
  ; Kilobytes: the pictures' folder and the saver.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  !insertmacro SaverFilesBegin
  ${GetSize} "$SaverFolder" "/M=tickabee.scr /S=0K /G=0" $3 $1 $2
  !insertmacro SaverFilesEnd
  IntOp $0 $0 + $3
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0

  ${GetParameters} $1
  ClearErrors
  ${GetOptions} $1 "/SETSAVER" $2
  ${IfNot} ${Errors}
    Call MakeCurrentSaver
  ${EndIf}
SectionEnd

; The current user's screen saver, as the Screen Saver Settings would set it.
Function MakeCurrentSaver
  WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" "$SaverFolder\tickabee.scr"
  System::Call 'user32::SystemParametersInfoW(i ${SPI_SETSCREENSAVEACTIVE}, i 1, p 0, i ${SPIF_UPDATE_AND_SEND})'
FunctionEnd

; The saver's own settings dialog, as its Settings button would open it.
Function OpenSettings
  !insertmacro SaverFilesBegin
  Exec '"$SaverFolder\tickabee.scr" /c'
  !insertmacro SaverFilesEnd
FunctionEnd

Function un.onInit
  !insertmacro ChooseLayout
  InitPluginsDir
  File "/oname=${SETUP_ACTIONS}" "${ACTIONS}"
  ; The installation's language, if it is one of setup's; else the system's, as NSIS chose it.
  !insertmacro SaverRegViewBegin
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "Installer Language"
  SetRegView default
  ${If} $0 == ${LANG_ENGLISH}
  ${OrIf} $0 == ${LANG_GERMAN}
  ${OrIf} $0 == ${LANG_FRENCH}
  ${OrIf} $0 == ${LANG_SPANISH}
  ${OrIf} $0 == ${LANG_ITALIAN}
  ${OrIf} $0 == ${LANG_DUTCH}
  ${OrIf} $0 == ${LANG_PORTUGUESEBR}
  ${OrIf} $0 == ${LANG_POLISH}
  ${OrIf} $0 == ${LANG_JAPANESE}
    StrCpy $LANGUAGE $0
  ${EndIf}
FunctionEnd

; Removes what the installer wrote, file by file; folders go only when they are empty, so
; pictures the user added stay where they are. A file in use (a saver that would not close,
; the options dialog) is removed at the next restart.
Section "Uninstall"
  !insertmacro SaverRegViewBegin
  ReadRegStr $KeptFiles HKLM "${UNINSTALL_KEY}" "KeptFiles"
  Call un.CloseRunningSavers
  !insertmacro SaverFilesBegin
  Delete /REBOOTOK "$SaverFolder\tickabee.scr"
  !insertmacro SaverFilesEnd

  ReadRegStr $0 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  ${If} $0 == "$SaverFolder\tickabee.scr"
    DeleteRegValue HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
    System::Call 'user32::SystemParametersInfoW(i ${SPI_SETSCREENSAVEACTIVE}, i 0, p 0, i ${SPIF_UPDATE_AND_SEND})'
  ${EndIf}

  !insertmacro RemoveWallpapers "$INSTDIR\Wall paper"
  !insertmacro RemoveImages "$INSTDIR\Image"
  RMDir "$INSTDIR\Wall paper"
  RMDir "$INSTDIR\Image"

  !insertmacro SaverRegViewBegin
  ReadRegStr $1 HKLM "${UNINSTALL_KEY}" "MadeFolder"
  DeleteRegValue HKLM "${SETTINGS_KEY}" "Install path"
  DeleteRegKey /ifempty HKLM "${SETTINGS_KEY}"
  DeleteRegKey /ifempty HKLM "${MAKER_KEY}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"

  ; The typeface's licence, unless the installation kept a file of that name that was there.
  Push "FONT-LICENSE.txt"
  Call un.IsKept
  Pop $0
  ${If} $0 = 0
    Push "$INSTDIR\FONT-LICENSE.txt"
    Push ${FONT_LICENSE_SHA256}
    Call un.IsAsInstalled
    Pop $0
    ${If} $0 = 1
      Delete /REBOOTOK "$INSTDIR\FONT-LICENSE.txt"
    ${EndIf}
  ${EndIf}
  Delete /REBOOTOK "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  ; The folders the installation made above it, from the inside out, while they are empty.
  ${If} $1 != ""
    StrCpy $0 "$INSTDIR"
    ${Do}
      ${GetParent} $0 $0
      StrLen $2 "$1\"
      StrCpy $3 "$0\" $2
      ${If} $3 != "$1\"
        ${Break}
      ${EndIf}
      ClearErrors
      RMDir $0
      ${If} ${Errors}
      ${OrIf} $0 == $1
        ${Break}
      ${EndIf}
    ${Loop}
  ${EndIf}

  ${If} ${RebootFlag}
    SetErrorLevel ${ERROR_SUCCESS_REBOOT_REQUIRED}
    MessageBox MB_YESNO|MB_ICONQUESTION "$(RestartQuestion)" /SD IDNO IDNO +2
    Reboot
  ${EndIf}
SectionEnd
