#!/usr/bin/env bash
# The installer in the test prefix, for each installer the build made (the full one and the
# 32-bit-only one): a silent install puts every file and value where it belongs, the installed
# saver runs full screen with the installed pictures, installing again keeps what the user
# added, and the silent uninstall leaves nothing of ours but the pictures a user added (in the
# pictures' folder and in the user's own folder under %APPDATA%, which setup never touches);
# the folders setup makes above another pictures' folder go with the uninstall, those that
# were there stay. Run by ctest inside the Wine
# session of scripts/test.
# The full installer's round runs once more in a German Windows (the locale de_DE, compiled into
# LOCALES_DIR): its silent install and uninstall behave exactly as in English, and the Apps entry
# records the language setup chose, for the uninstaller.
#   installer_tests.sh BUILD_DIR WINEPREFIX PROBE_EXE LOCALES_DIR
set -uo pipefail
build=${1:?usage: installer_tests.sh BUILD_DIR WINEPREFIX PROBE_EXE LOCALES_DIR}
probe=${3:?}
locales=${4:?}
here=$(dirname "${BASH_SOURCE[0]}")
. "$here/../scripts/lib/wine.sh"
wine_env "${2:?}"
wine_session_check || exit 1
. "$here/installer_checks.sh"
uninstall_key="$apps_key\Tickabee"

# Whatever a previous run or another test left of ours in the prefix.
clean_prefix() {
  rm -f "$drive_c/windows/system32/tickabee.scr" "$drive_c/windows/syswow64/tickabee.scr"
  rm -rf "$drive_c/Program Files/Tickabee" "$drive_c/Program Files (x86)/Tickabee" "$drive_c/Made" "$drive_c/Shared"
  local view
  for view in 32 64; do
    wine reg delete "$settings_key" /f "/reg:$view" >/dev/null 2>&1
    wine reg delete "$uninstall_key" /f "/reg:$view" >/dev/null 2>&1
    # Only an empty maker key: "reg delete" would take the whole tree.
    if ! wine reg query "$maker_key" /s "/reg:$view" 2>/dev/null | grep -qi 'Morvell\\.'; then
      wine reg delete "$maker_key" /f "/reg:$view" >/dev/null 2>&1
    fi
  done
  local current
  if current=$(reg_value 64 "$desktop_key" SCRNSAVE.EXE) && [[ $(lower "$current") == *tickabee.scr ]]; then
    wine reg delete "$desktop_key" /v SCRNSAVE.EXE /f >/dev/null 2>&1
  fi
}
trap 'clean_prefix; remove_own_picture' EXIT

# wait_gone PATH SECONDS: the uninstaller runs on from a copy of itself after `wine` returns.
wait_gone() {
  local i
  for ((i = 0; i < $2 * 10; i++)); do
    [ -e "$1" ] || return 0
    sleep 0.1
  done
  return 1
}

# check_installer SETUP [/SETSAVER]: one install, check, uninstall, check round. LANGUAGE_ID:
# the language setup must choose (Windows' id, decimal), 1033 unless the caller's locale asks
# for another.
check_installer() {
  local setup=$1 set_saver=${2:-} name scr32 scr64 version language_id=${LANGUAGE_ID:-1033}
  name=$(basename "$setup")
  [ -n "${LC_ALL:-}" ] && name="$name ($LC_ALL)"
  echo "== $name"
  if [ ! -f "$setup" ] || [ ! -f "$setup.layout" ]; then
    fail "$name: not built"
    return
  fi
  scr32=$(sed -n 's/^scr32=//p' "$setup.layout")
  scr64=$(sed -n 's/^scr64=//p' "$setup.layout")
  # The build's version (CMakeLists.txt), which the Apps entry shows.
  version=$(sed -n 's/^version=//p' "$setup.layout")
  [ -n "$version" ] || fail "$name.layout names no version"

  # The layout this installer must choose on the prefix's 64-bit Windows.
  local view other saver_unix saver_win saver_source program_files
  if [ -n "$scr64" ]; then
    view=64 other=32
    saver_unix="$drive_c/windows/system32/tickabee.scr" saver_win='C:\windows\System32\tickabee.scr'
    saver_source=$scr64 program_files='Program Files'
  else
    view=32 other=64
    saver_unix="$drive_c/windows/syswow64/tickabee.scr" saver_win='C:\windows\SysWOW64\tickabee.scr'
    saver_source=$scr32 program_files='Program Files (x86)'
  fi
  local install_unix="$drive_c/$program_files/Tickabee" install_win="C:\\$program_files\\Tickabee"

  clean_prefix
  add_own_picture
  wine "$setup" /S $set_saver
  local status=$?
  [ $status -eq 0 ] && pass "$name /S exits with 0" || fail "$name /S exits with $status"
  check_own_picture "by the install"

  check_saver "$saver_source" "$saver_unix" "$saver_win" $view
  check_pictures "$install_unix"
  [ -f "$install_unix/uninstall.exe" ] && pass "uninstaller in $install_win" || fail "no uninstall.exe"

  check_install_path $view "$install_win"
  check_values $view "$uninstall_key" <<EOF
DisplayName|Tickabee
DisplayVersion|$version
Publisher|Morvell
DisplayIcon|$saver_win,0
InstallLocation|$install_win
UninstallString|"$install_win\\uninstall.exe"
QuietUninstallString|"$install_win\\uninstall.exe" /S
Installer Language|$language_id
EOF
  local value
  value=$(reg_value $view "$uninstall_key" EstimatedSize)
  local kilobytes=$(( $(du -skL "$install_unix" | cut -f1) + $(du -skL "$saver_unix" | cut -f1) ))
  if [[ $value == 0x* ]] && (( value > kilobytes / 2 && value < kilobytes * 2 )); then
    pass "EstimatedSize $((value)) KB (the files take $kilobytes KB)"
  else
    fail "EstimatedSize is '$value', the files take $kilobytes KB"
  fi

  if [ -n "$set_saver" ]; then
    check_current_saver "$saver_win"
  else
    check_current_saver ""
  fi
  check_saver_runs "$probe" "$saver_win" "$install_win"
  # Installed again over itself, as an upgrade installs.
  wine "$setup" /S $set_saver
  status=$?
  [ $status -eq 0 ] && pass "$name /S again exits with 0" || fail "$name /S again exits with $status"
  check_own_picture "by installing again"
  add_user_pictures "$install_unix"

  local quiet
  quiet=$(reg_value $view "$uninstall_key" QuietUninstallString)
  local uninstaller=${quiet%\" /S}
  uninstaller=${uninstaller#\"}
  wine "$uninstaller" /S
  status=$?
  [ $status -eq 0 ] || fail "uninstall /S exits with $status"
  if wait_gone "$install_unix/uninstall.exe" 60; then
    sleep 1
    pass "uninstalled"
  else
    fail "uninstall.exe still there after 60 s"
  fi

  check_removed "$saver_unix" "$saver_win" "$install_unix" Tickabee "$user_pictures_left"
  check_own_picture "by the uninstall"
  remove_own_picture
  clean_prefix
}

# check_made_folders SETUP: for each /D= folder (installed once or twice), the folder under C:\
# that must be gone after the uninstall and the one that must stay.
check_made_folders() {
  local setup=$1 folder_win twice gone kept folder_unix
  echo "== folders made above the pictures' folder"
  while IFS='|' read -r folder_win twice gone kept; do
    clean_prefix
    mkdir -p "$drive_c/Shared"
    folder_unix="$drive_c/$(tr '\\' / <<<"${folder_win#C:\\}")"
    wine "$setup" /S "/D=$folder_win"
    [ "$twice" = twice ] && wine "$setup" /S "/D=$folder_win"
    [ -f "$folder_unix/uninstall.exe" ] || { fail "$folder_win: not installed"; continue; }
    wine "$folder_win\uninstall.exe" /S
    wait_gone "$folder_unix/uninstall.exe" 60 || fail "$folder_win: uninstall.exe still there after 60 s"
    sleep 1
    [ -e "$drive_c/$gone" ] && fail "$folder_win ($twice): C:\\$gone is left behind" \
      || pass "$folder_win ($twice): C:\\$gone, made for it, is gone"
    if [ -n "$kept" ]; then
      [ -d "$drive_c/$kept" ] && pass "$folder_win: C:\\$kept, there before, stays" \
        || fail "$folder_win: C:\\$kept, there before, was removed"
    fi
  done <<'CASES'
C:\Made\For\Tickabee|once|Made|
C:\Made\Tickabee|twice|Made|
C:\Shared\Deeper\Tickabee|once|Shared/Deeper|Shared
CASES
  clean_prefix
}

check_installer "$build/TickabeeSetup.exe" /SETSAVER
check_installer "$build/installer/TickabeeSetup-32only.exe"
check_made_folders "$build/TickabeeSetup.exe"
# German: the installer, its uninstaller and the saver run in the German locale.
LOCPATH=$locales LC_ALL=de_DE.UTF-8 LANGUAGE_ID=1031 check_installer "$build/TickabeeSetup.exe" /SETSAVER

echo "$failures failure(s)"
[ $failures -eq 0 ]
