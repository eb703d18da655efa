# The checks the installer tests share (tests/installer_tests.sh for TickabeeSetup.exe,
# tests/msi_tests.sh for Tickabee.msi). Sourced after `build` (the 32-bit build folder) and
# WINEPREFIX are set; every check counts its failures in `failures`.
pictures="$build/pictures"
drive_c="$WINEPREFIX/drive_c"
settings_key='HKLM\Software\Morvell\Tickabee'
maker_key='HKLM\Software\Morvell'
apps_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
desktop_key='HKCU\Control Panel\Desktop'

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

# reg_value VIEW KEY NAME: the data of a value in the 32- or 64-bit registry view; status 1 if absent.
reg_value() {
  local out
  out=$(wine reg query "$2" /v "$3" "/reg:$1" 2>/dev/null | tr -d '\r') || return 1
  awk -v name="$3" 'BEGIN { FS = "    " } $2 == name { print $4; found = 1 } END { exit !found }' <<<"$out"
}
reg_key_exists() { wine reg query "$2" "/reg:$1" >/dev/null 2>&1; }
lower() { tr '[:upper:]' '[:lower:]' <<<"$1"; }

# What an install could change: the folders of C:\, our files, the Apps entries, the
# installer's own records (the files in Windows\Installer: Wine's msiexec makes the folder
# itself, which Windows always has, for a package it then refuses).
snapshot() {
  (cd "$drive_c" && { find . -mindepth 1 -maxdepth 1; find "Program Files" "Program Files (x86)" \
     windows/system32/tickabee.scr windows/syswow64/tickabee.scr; find windows/Installer -mindepth 1; } \
     2>/dev/null | LC_ALL=C sort)
  local view
  for view in 32 64; do
    wine reg query "$apps_key" /s "/reg:$view" 2>/dev/null
    wine reg query "$maker_key" /s "/reg:$view" 2>/dev/null
  done
  wine reg query 'HKCR\Installer\Products' /s 2>/dev/null
  wine reg query "$desktop_key" /v SCRNSAVE.EXE 2>/dev/null
}

# check_saver SOURCE SAVER_UNIX SAVER_WIN VIEW: the build that fits, where the Screen Saver
# Settings look, and nowhere else.
check_saver() {
  if cmp -s "$1" "$2"; then
    pass "$3 is the $4-bit saver"
  else
    fail "$3 is not $1"
  fi
  local stray
  for stray in "$drive_c/windows/system32/tickabee.scr" "$drive_c/windows/syswow64/tickabee.scr" \
               "$drive_c/windows/tickabee.scr"; do
    [ "$stray" = "$2" ] && continue
    [ -e "$stray" ] && fail "a saver also in ${stray#$drive_c/}"
  done
}

# check_pictures INSTALL_UNIX [EXCEPT...]: every one of our pictures installed, byte for byte,
# but those named (relative paths, "Image/01.bmp").
check_pictures() {
  local folder picture count=0 install=$1
  shift
  for folder in "Wall paper" Image; do
    for picture in "$pictures/$folder"/*; do
      [ -f "$picture" ] || continue
      [[ " $* " == *" $folder/$(basename "$picture") "* ]] && continue
      count=$((count + 1))
      cmp -s "$picture" "$install/$folder/$(basename "$picture")" \
        || fail "$folder/$(basename "$picture") not installed"
    done
  done
  [ $count -gt 0 ] && pass "$count pictures compared" || fail "no pictures in $pictures"
}

# check_font_license INSTALL_UNIX: the licence of the saver's typeface in the install folder,
# as the build wrote it: it names the typeface and carries the SIL Open Font License.
check_font_license() {
  local license="$1/FONT-LICENSE.txt"
  if ! cmp -s "$build/typeface/FONT-LICENSE.txt" "$license"; then
    fail "FONT-LICENSE.txt is not installed in ${1#"$drive_c/"}"
    return
  fi
  grep -q '"Comfortaa"' "$license" && grep -q 'SIL OPEN FONT LICENSE Version 1.1' "$license" \
    && pass "FONT-LICENSE.txt in ${1#"$drive_c/"} names Comfortaa and its licence" \
    || fail "FONT-LICENSE.txt does not name the typeface and its licence"
}

# check_install_path VIEW EXPECTED: "Install path" in the view the installed build reads, and
# not in the other.
check_install_path() {
  local other=64 value
  [ "$1" = 64 ] && other=32
  value=$(reg_value "$1" "$settings_key" "Install path")
  [ "$value" = "$2" ] && pass "Install path ($1-bit view) is $value" \
    || fail "Install path ($1-bit view) is '$value', not '$2'"
  reg_value $other "$settings_key" "Install path" >/dev/null && fail "Install path also in the $other-bit view"
}

# check_values VIEW KEY < lines "NAME|EXPECTED": each value as expected, letter case aside.
check_values() {
  local value_name expected value
  while IFS='|' read -r value_name expected; do
    value=$(reg_value "$1" "$2" "$value_name")
    [ "$(lower "$value")" = "$(lower "$expected")" ] && pass "${2##*\\} $value_name = $value" \
      || fail "${2##*\\} $value_name is '$value', not '$expected'"
  done
}

# check_current_saver EXPECTED|"": the current user's screen saver is EXPECTED, or not ours.
check_current_saver() {
  local value
  value=$(reg_value 64 "$desktop_key" SCRNSAVE.EXE)
  if [ -n "$1" ]; then
    [ "$(lower "$value")" = "$(lower "$1")" ] && pass "the screen saver is $value" \
      || fail "SCRNSAVE.EXE is '$value', not '$1'"
  else
    [[ $(lower "$value") != *tickabee.scr ]] && pass "the screen saver stays '$value'" \
      || fail "SCRNSAVE.EXE became '$value'"
  fi
}

# check_saver_runs PROBE SAVER_WIN INSTALL_WIN: the installed saver starts from there and
# shows the installed wallpaper.
check_saver_runs() {
  if wine "$1" "$2" "${3%\\}\\Wall paper\\31.bmp"; then
    pass "the installed saver runs"
  else
    fail "the installed saver does not run with its pictures"
  fi
}

# add_user_pictures INSTALL_UNIX: a user's own pictures, which an uninstall must leave alone.
add_user_pictures() {
  cp "$pictures/Wall paper/31.bmp" "$1/Wall paper/my own tile.bmp"
  cp "$pictures/Image/01.bmp" "$1/Image/Grandma.bmp"
}
user_pictures_left='. ./Image ./Image/Grandma.bmp ./Wall paper ./Wall paper/my own tile.bmp '

# check_removed SAVER_UNIX SAVER_WIN INSTALL_UNIX APPS_ENTRY LEFT [SCREEN_SAVER]: nothing of ours
# is left but LEFT, the listing of INSTALL_UNIX ("" when the folder must be gone): no saver, no
# keys in either view, no Apps entry APPS_ENTRY (a sub-key of apps_key), and the current screen
# saver is SCREEN_SAVER (the user's own choice) or none at all.
check_removed() {
  [ -e "$1" ] && fail "$2 left behind"
  local left
  left=$(cd "$3" 2>/dev/null && find . | LC_ALL=C sort | tr '\n' ' ')
  if [ "$left" = "$5" ]; then
    pass "left in the pictures' folder: '${left:-nothing}'"
  else
    fail "left in ${3#$drive_c/}: '$left'"
  fi
  local v
  for v in 32 64; do
    reg_key_exists $v "$settings_key" && fail "$settings_key left in the $v-bit view"
    reg_key_exists $v "$maker_key" && fail "$maker_key left in the $v-bit view"
    reg_key_exists $v "$apps_key\\$4" && fail "Apps entry $4 left in the $v-bit view"
  done
  local value
  if [ -n "${6:-}" ]; then
    value=$(reg_value 64 "$desktop_key" SCRNSAVE.EXE)
    [ "$value" = "$6" ] && pass "the user's screen saver $6 kept" || fail "SCRNSAVE.EXE is '$value', not '$6'"
  else
    reg_value 64 "$desktop_key" SCRNSAVE.EXE >/dev/null && fail "SCRNSAVE.EXE left behind"
  fi
}

# The prefix user's own pictures' folder (%APPDATA%\Morvell\Tickabee), where the options dialog
# puts the pictures the user adds: no package may touch it, on install, upgrade or removal.
own_picture_name="Grandpa's garden.bmp"
own_pictures_folder() {
  local appdata
  appdata=$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r') || return 1
  [ -n "$appdata" ] && [ "$appdata" != %APPDATA% ] || return 1
  echo "$(winepath -u "$appdata" 2>/dev/null)/Morvell/Tickabee"
}
# The same folder as Windows names it.
own_pictures_folder_win() {
  local appdata
  appdata=$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r') || return 1
  [ -n "$appdata" ] && [ "$appdata" != %APPDATA% ] || return 1
  echo "$appdata\Morvell\Tickabee"
}
# own_folder_state: every file and folder of the user's own folder, with the files' sums.
own_folder_state() {
  (cd "$own_folder" 2>/dev/null && find . | LC_ALL=C sort && find . -type f -print0 | LC_ALL=C sort -z | xargs -0 -r sha256sum)
}
# long_folder CHARS: a folder under C:\Long of exactly CHARS characters.
long_folder() {
  local name
  name=$(printf '%*s' $(($1 - 8)) '' | tr ' ' a)
  echo "C:\\Long\\$name"
}
# folder_limit LONGEST_FILE LONGEST_FOLDER: the most characters of a pictures' folder with
# those relative paths below it, each after a backslash: a file's path within 259 characters
# (MAX_PATH), a folder's within 247 (MAX_PATH less room for an 8.3 name).
folder_limit() {
  local files=$((259 - 1 - $1)) folders=$((247 - 1 - $2))
  echo $((files < folders ? files : folders))
}
# longest_picture: the longest relative path of our pictures ("Wall paper\31.bmp").
longest_picture() {
  local picture relative longest=0
  for picture in "$pictures/Wall paper"/* "$pictures/Image"/*; do
    relative="$(basename "$(dirname "$picture")")\\$(basename "$picture")"
    [ ${#relative} -gt $longest ] && longest=${#relative}
  done
  echo $longest
}

# add_own_picture: a picture of the user's own, as the dialog leaves it.
add_own_picture() {
  own_folder=$(own_pictures_folder) || { fail "no %APPDATA% in the prefix"; return; }
  mkdir -p "$own_folder/Image"
  cp "$pictures/Image/01.bmp" "$own_folder/Image/$own_picture_name"
}
# check_own_picture WHEN: the user's own picture is still there, unchanged.
check_own_picture() {
  if cmp -s "$pictures/Image/01.bmp" "$own_folder/Image/$own_picture_name"; then
    pass "the user's own picture in %APPDATA% is kept $1"
  else
    fail "the user's own picture in %APPDATA% is gone or changed $1"
  fi
}
# remove_own_picture: what add_own_picture made, and the folders it made once they are empty.
remove_own_picture() {
  [ -n "${own_folder:-}" ] || return 0
  rm -f "$own_folder/Image/$own_picture_name"
  rmdir "$own_folder/Image" "$own_folder" "$(dirname "$own_folder")" 2>/dev/null
  own_folder=""
}
