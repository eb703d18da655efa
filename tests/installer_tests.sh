#!/usr/bin/env bash
# The installer in the test prefix, for each installer the build made (the full one and the
# 32-bit-only one): a silent install puts every file and value where it belongs, the installed
# saver runs full screen with the installed pictures, installing again keeps what the user
# added, and the silent uninstall leaves nothing of ours but the pictures a user added (in the
# pictures' folder and in the user's own folder under %APPDATA%, which setup never touches);
# the folders setup makes above another pictures' folder go with the uninstall, those that
# were there stay. The user's own picture folder (and any folder inside it) and a folder too
# long for the files below it are refused, silently with exit code 2 and nothing written, at
# the keyboard with a message on the directory page; a folder that holds files of our names
# already keeps them through installs and the uninstall. Run by ctest inside the Wine
# session of scripts/test.
# The full installer's round runs once more in a German Windows (the locale de_DE, compiled into
# LOCALES_DIR): its silent install and uninstall behave exactly as in English, and the Apps entry
# records the language setup chose, for the uninstaller.
#   installer_tests.sh BUILD_DIR WINEPREFIX PROBE_EXE WINDOW_TOOL_EXE LOCALES_DIR
set -uo pipefail
build=${1:?usage: installer_tests.sh BUILD_DIR WINEPREFIX PROBE_EXE WINDOW_TOOL_EXE LOCALES_DIR}
probe=${3:?}
window_tool=${4:?}
locales=${5:?}
here=$(dirname "${BASH_SOURCE[0]}")
. "$here/../scripts/lib/wine.sh"
wine_env "${2:?}"
wine_session_check || exit 1
. "$here/installer_checks.sh"
uninstall_key="$apps_key\Tickabee"

# Whatever a previous run or another test left of ours in the prefix.
clean_prefix() {
  rm -f "$drive_c/windows/system32/tickabee.scr" "$drive_c/windows/syswow64/tickabee.scr"
  rm -rf "$drive_c/Program Files/Tickabee" "$drive_c/Program Files (x86)/Tickabee" "$drive_c/Made" "$drive_c/Shared" \
         "$drive_c/Long"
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
# Second names for the user's own folder, as a user or an administrator can make them: a
# symbolic link C:\MyPics (a junction on Windows) and a drive letter of its own (subst).
second_name_link="$drive_c/MyPics"
second_name_drive="$WINEPREFIX/dosdevices/q:"
make_second_names() {
  ln -sfn "$own_folder" "$second_name_link"
  ln -sfn "$own_folder" "$second_name_drive"
}
remove_second_names() {
  [ -L "$second_name_link" ] && rm -f "$second_name_link"
  [ -L "$second_name_drive" ] && rm -f "$second_name_drive"
  return 0
}
remove_own_folder_extras() {
  remove_second_names
  [ -n "${own_folder:-}" ] || return 0
  rm -f "$own_folder/Image/01.bmp"
  rm -rf "$own_folder/Wall paper" "$own_folder/uninstall.exe" "${own_folder}Pictures"
}
trap 'clean_prefix; remove_own_folder_extras; remove_own_picture' EXIT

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
  check_font_license "$install_unix"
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

# uninstall_from FOLDER_WIN: the uninstaller in FOLDER_WIN, silently, until it is gone.
uninstall_from() {
  local folder_unix
  folder_unix=$(winepath -u "$1" 2>/dev/null)
  wine "$1\\uninstall.exe" /S
  wait_gone "$folder_unix/uninstall.exe" 60 || fail "$1: uninstall.exe still there after 60 s"
  sleep 1
}

# What setup must leave alone when it refuses a folder: its files and keys, and the user's folder.
refusal_state() {
  snapshot
  own_folder_state
}

# refused_at_the_keyboard SETUP FOLDER MESSAGE: setup started with /D=FOLDER; Next on the
# welcome page and on the directory page shows MESSAGE and keeps the page; Cancel then quits
# (exit code 1) with nothing written.
refused_at_the_keyboard() {
  local setup=$1 folder=$2 expected=$3 pid text i status before
  before=$(refusal_state)
  timeout 120 setarch -R wine "$setup" "/D=$folder" >/dev/null 2>&1 &
  pid=$!
  # The language, English here, on the page before the wizard.
  wine "$window_tool" click "Installer Language" 1 || fail "setup asks for no language"
  wine "$window_tool" rect "Tickabee Setup" 30000 >/dev/null || fail "setup shows no window"
  wine "$window_tool" click "Tickabee Setup" 1
  # The wizard's title on the directory page ends in a space; its message boxes' titles do not.
  wine "$window_tool" rect "Tickabee Setup " 10000 >/dev/null || fail "setup shows no directory page"
  wine "$window_tool" click "Tickabee Setup " 1
  text=$(wine "$window_tool" text "Tickabee Setup" 65535 10000 | tr -d '\r')
  [ "$text" = "$expected" ] && pass "the directory page says: $text" \
    || fail "the directory page says '$text', not '$expected'"
  wine "$window_tool" click "Tickabee Setup" 1
  # Still on the directory page: Cancel, and Yes to quitting (each try waits up to 10 s for
  # a window of that title).
  for ((i = 0; i < 10; i++)); do
    wine "$window_tool" click "Tickabee Setup " 2 2>/dev/null && break
    sleep 0.2
  done
  for ((i = 0; i < 10; i++)); do
    wine "$window_tool" click "Tickabee Setup" 6 2>/dev/null && break
    sleep 0.2
  done
  wait $pid
  status=$?
  [ $status -eq 1 ] && pass "setup cancelled after the message (exit code 1)" || fail "setup exits with $status, not 1"
  [ "$(refusal_state)" = "$before" ] && pass "the refused folder at the keyboard changed nothing" \
    || fail "the refused folder at the keyboard changed: $(diff <(echo "$before") <(refusal_state) | head -20)"
}

# check_refused_folders SETUP: the user's own picture folder (and the folders inside it, however
# spelled) and the folders too long for the pictures are refused; the folder beside it, and
# the longest that fits, are not.
check_refused_folders() {
  local setup=$1 own_win limit folder status before own_before
  echo "== pictures' folders setup refuses"
  clean_prefix
  add_own_picture
  # A picture of the user's own under the name of ours that the dial shows by default.
  cp "$pictures/Wall paper/31.bmp" "$own_folder/Image/01.bmp"
  own_win=$(own_pictures_folder_win) || { fail "no %APPDATA% in the prefix"; return; }
  # "Wall paper", the longest folder, and the longest of the uninstaller and the pictures.
  local longest_file
  longest_file=$(longest_picture)
  [ "$longest_file" -gt 13 ] || longest_file=13
  limit=$(folder_limit "$longest_file" 10)
  make_second_names
  before=$(refusal_state)
  own_before=$(own_folder_state)
  while IFS= read -r folder; do
    wine "$setup" /S "/D=$folder"
    status=$?
    [ $status -eq 2 ] && pass "/D=$folder is refused (exit code 2)" || fail "/D=$folder: exit code $status, not 2"
    [ "$(refusal_state)" = "$before" ] && pass "/D=$folder changed nothing" \
      || fail "/D=$folder changed: $(diff <(echo "$before") <(refusal_state) | head -20)"
  done <<FOLDERS
$own_win
$own_win\\Image
$own_win\\Sub\\Deeper
${own_win%\\Tickabee}\\Other\\..\\Tickabee
$(tr '[:lower:]' '[:upper:]' <<<"$own_win")
$(tr '\\' / <<<"$own_win")
C:\\MyPics
C:\\MyPics\\Image
C:/MyPics/New
Q:\\
Q:\\Image\\Deeper
$(long_folder $((limit + 1)))
$(long_folder 240)
FOLDERS
  refused_at_the_keyboard "$setup" "$own_win" \
    "$own_win is the folder of the pictures you add in Tickabee's settings, or a folder inside it. Setup does not put its own pictures there: choose another folder."
  refused_at_the_keyboard "$setup" "$(long_folder $((limit + 1)))" \
    "The folder's name is too long: the paths of Tickabee's pictures below it would be longer than Windows allows. Choose a folder whose name has at most $limit characters."

  # Beside the user's folder (a name that begins with its name), and the longest folder that
  # fits: installed, shown, uninstalled. (/D= takes no quotes: these names have no spaces.)
  while IFS= read -r folder; do
    wine "$setup" /S "/D=$folder"
    status=$?
    [ $status -eq 0 ] && pass "/D=$folder (${#folder} characters) is accepted" \
      || fail "/D=$folder (${#folder} characters): exit code $status, not 0"
    check_pictures "$(winepath -u "$folder" 2>/dev/null)"
    check_saver_runs "$probe" 'C:\windows\System32\tickabee.scr' "$folder"
    uninstall_from "$folder"
    [ -e "$(winepath -u "$folder" 2>/dev/null)" ] && fail "$folder is left after the uninstall"
  done <<FOLDERS
${own_win}Pictures
$(long_folder "$limit")
FOLDERS
  [ "$(own_folder_state)" = "$own_before" ] && pass "the user's own folder is as it was" \
    || fail "the user's own folder changed: $(diff <(echo "$own_before") <(own_folder_state) | head -20)"
  remove_second_names
  cmp -s "$pictures/Wall paper/31.bmp" "$own_folder/Image/01.bmp" && pass "the user's own Image\\01.bmp is kept" \
    || fail "the user's own Image\\01.bmp was overwritten or removed"
  remove_own_folder_extras
  remove_own_picture
  clean_prefix
}

# check_kept_files SETUP: a folder that holds a file of our names that setup did not put there
# keeps it when setup installs there, twice, and when it uninstalls.
check_kept_files() {
  local setup=$1 folder_unix="$drive_c/Shared/Pictures" folder_win='C:\Shared\Pictures' round status
  echo "== files in the pictures' folder that setup did not put there"
  clean_prefix
  mkdir -p "$folder_unix/Image" "$folder_unix/Wall paper"
  cp "$pictures/Wall paper/31.bmp" "$folder_unix/Image/01.bmp"
  cp "$pictures/Image/01.bmp" "$folder_unix/Wall paper/mine.bmp"
  # A file of the name the typeface's licence has, the folder's own.
  echo "Our school's fonts" >"$folder_unix/FONT-LICENSE.txt"
  for round in "" " again"; do
    wine "$setup" /S "/D=$folder_win"
    status=$?
    [ $status -eq 0 ] && pass "installed$round into $folder_win" || fail "installing$round into $folder_win exits with $status"
    cmp -s "$pictures/Wall paper/31.bmp" "$folder_unix/Image/01.bmp" && pass "the folder's own Image\\01.bmp is kept$round" \
      || fail "the folder's own Image\\01.bmp was overwritten$round"
    check_pictures "$folder_unix" Image/01.bmp
    [ "$(cat "$folder_unix/FONT-LICENSE.txt")" = "Our school's fonts" ] && pass "the folder's own FONT-LICENSE.txt is kept$round" \
      || fail "the folder's own FONT-LICENSE.txt was overwritten$round"
  done
  uninstall_from "$folder_win"
  check_removed "$drive_c/windows/system32/tickabee.scr" 'C:\windows\System32\tickabee.scr' "$folder_unix" Tickabee \
    '. ./FONT-LICENSE.txt ./Image ./Image/01.bmp ./Wall paper ./Wall paper/mine.bmp '
  cmp -s "$pictures/Wall paper/31.bmp" "$folder_unix/Image/01.bmp" && pass "the folder's own Image\\01.bmp is kept by the uninstall" \
    || fail "the uninstall removed or changed the folder's own Image\\01.bmp"
  clean_prefix
}

# check_changed_files_kept SETUP: a file setup installed that the user then replaced with one
# of their own under the same name (the dialog lists the installed pictures, so a user can
# remove one and add a photo of that name) stays through the uninstall; a folder given with
# forward slashes is the one setup installs into.
check_changed_files_kept() {
  local setup=$1 folder_unix="$drive_c/Shared/Slashes" status
  echo "== files the user replaced after the install"
  clean_prefix
  wine "$setup" /S /D=C:/Shared/Slashes
  status=$?
  [ $status -eq 0 ] && pass "/D=C:/Shared/Slashes is taken (exit code 0)" || fail "/D=C:/Shared/Slashes: exit code $status, not 0"
  [ -d "$drive_c/Program Files/Tickabee" ] && fail "/D=C:/Shared/Slashes installed into Program Files"
  check_pictures "$folder_unix"
  # The user's own picture and text under two of our names, one of them the same size as ours.
  cp "$pictures/Wall paper/31.bmp" "$folder_unix/Image/01.bmp"
  head -c "$(stat -c %s "$pictures/Wall paper/31.bmp")" /dev/urandom >"$folder_unix/Wall paper/31.bmp"
  cp "$folder_unix/Wall paper/31.bmp" "$drive_c/Shared/mine-31.bmp"
  echo "Our school's fonts" >"$folder_unix/FONT-LICENSE.txt"
  uninstall_from 'C:\Shared\Slashes'
  check_removed "$drive_c/windows/system32/tickabee.scr" 'C:\windows\System32\tickabee.scr' "$folder_unix" Tickabee \
    '. ./FONT-LICENSE.txt ./Image ./Image/01.bmp ./Wall paper ./Wall paper/31.bmp '
  cmp -s "$pictures/Wall paper/31.bmp" "$folder_unix/Image/01.bmp" && pass "the user's Image\\01.bmp is kept by the uninstall" \
    || fail "the uninstall removed or changed the user's Image\\01.bmp"
  cmp -s "$drive_c/Shared/mine-31.bmp" "$folder_unix/Wall paper/31.bmp" \
    && pass "the user's Wall paper\\31.bmp of our size is kept by the uninstall" \
    || fail "the uninstall removed or changed the user's Wall paper\\31.bmp"
  [ "$(cat "$folder_unix/FONT-LICENSE.txt" 2>/dev/null)" = "Our school's fonts" ] \
    && pass "the user's FONT-LICENSE.txt is kept by the uninstall" || fail "the uninstall removed the user's FONT-LICENSE.txt"
  rm -rf "$drive_c/Shared"
  clean_prefix
}

check_installer "$build/TickabeeSetup.exe" /SETSAVER
check_installer "$build/installer/TickabeeSetup-32only.exe"
check_changed_files_kept "$build/TickabeeSetup.exe"
check_made_folders "$build/TickabeeSetup.exe"
check_refused_folders "$build/TickabeeSetup.exe"
check_kept_files "$build/TickabeeSetup.exe"
# German: the installer, its uninstaller and the saver run in the German locale.
LOCPATH=$locales LC_ALL=de_DE.UTF-8 LANGUAGE_ID=1031 check_installer "$build/TickabeeSetup.exe" /SETSAVER

echo "$failures failure(s)"
[ $failures -eq 0 ]
