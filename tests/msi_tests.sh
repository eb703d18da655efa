#!/usr/bin/env bash
# Tickabee.msi under Wine's msiexec, in a fresh prefix of its own: a truncated copy is refused
# and changes nothing; a silent install of the older test package, then the upgrade to this
# version (the old files and Apps entry go, every file and value of the new one is where it
# belongs, the administrative template in the install folder's policy\ included, and Tickabee
# stays the screen saver); the installed saver runs with its wallpaper;
# the same package again changes nothing and another build of the same version is refused;
# a downgrade is refused with its message; the silent uninstall leaves only the user's
# pictures (those in the pictures' folder, and the user's own folder under %APPDATA%, which
# no step touches) and switches the screen saver off; SETSAVER=1 makes Tickabee the screen saver,
# INSTALLDIR moves the pictures (and an upgrade keeps that folder), an uninstall keeps another
# screen saver the user chose, and removes the parent folder the package made. INSTALLDIR is
# refused (1603, nothing changed, and with an interface a message) as the user's own picture
# folder or a folder inside it, and when too long for the package's files; the longest that
# fits works; a file of our name already in INSTALLDIR is neither overwritten nor removed.
# Run by ctest inside the Wine session of scripts/test (it uses that session's display).
#   msi_tests.sh BUILD_DIR PREFIX PROBE_EXE WINDOW_TOOL_EXE VERSION SAVER64
set -uo pipefail
build=${1:?usage: msi_tests.sh BUILD_DIR PREFIX PROBE_EXE WINDOW_TOOL_EXE VERSION SAVER64}
prefix=${2:?}
probe=${3:?}
window_tool=${4:?}
version=${5:?}
saver64=${6:?}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
msi="$build/Tickabee.msi"
old_msi="$build/installer/Tickabee-old.msi"
rebuilt_msi="$build/installer/Tickabee-rebuild.msi"
icon="$build/art/tickabee.ico"

if [ ! -f "$saver64" ]; then
  echo "no 64-bit saver ($saver64): Tickabee.msi is not built in a 32-bit-only build"
  exit 77
fi

# A fresh prefix with a wineserver of its own, on the display of the running session.
rm -rf "$prefix"
. "$here/../scripts/lib/wine.sh"
if [ -n "${DISPLAY:-}" ]; then
  export USE_DISPLAY=1
fi
trap wine_session_stop EXIT
wine_session_start "$prefix" >/dev/null
. "$here/installer_checks.sh"

saver_unix="$drive_c/windows/system32/tickabee.scr" saver_win='C:\windows\system32\tickabee.scr'
install_unix="$drive_c/Program Files/Tickabee" install_win='C:\Program Files\Tickabee\'

# check_policy_template INSTALL_UNIX: the administrative template in the install folder's
# policy\ and its texts in policy\LANGUAGE\ for every language, as the sources have them.
policy_source=$here/../installer/policy
check_policy_template() {
  local file
  for file in tickabee.admx {en-US,de-DE,fr-FR,es-ES,it-IT,nl-NL,pt-BR,pl-PL,ja-JP}/tickabee.adml; do
    cmp -s "$policy_source/$file" "$1/policy/$file" && pass "policy/$file installed in ${1#"$drive_c/"}" \
      || fail "policy/$file is not installed in ${1#"$drive_c/"}"
  done
}

# A property a package carries: its product code, version, secure properties.
package_property() { msiinfo export "$1" Property | tr -d '\r' | awk -v name="$2" '$1 == name { print $2 }'; }
# The product code as Windows Installer packs it into its own keys.
packed_code() {
  local hex=${1//[\{\}-]/} packed="" i
  packed=$(rev <<<"${hex:0:8}")$(rev <<<"${hex:8:4}")$(rev <<<"${hex:12:4}")
  for ((i = 16; i < 32; i += 2)); do
    packed+=${hex:i+1:1}${hex:i:1}
  done
  echo "$packed"
}
# msiexec_expect CODE ARGS...: runs msiexec and checks its exit code, a Windows one, which
# Wine hands to Linux in its low eight bits.
msiexec_expect() {
  local expected=$1 status
  shift
  wine msiexec "$@"
  status=$?
  local shown=${*//$build\//}
  if [ $status -eq $((expected & 255)) ]; then
    pass "msiexec $shown exits with $expected"
  else
    fail "msiexec $shown exits with $status, not $expected"
  fi
}

# check_apps_entry PRODUCT_CODE VERSION: the Apps entry of an installed package.
check_apps_entry() {
  check_values 64 "$apps_key\\$1" <<EOF
DisplayName|Tickabee
DisplayVersion|$2
Publisher|Morvell
InstallLocation|$install_win
UninstallString|MsiExec.exe /X$1
EOF
  reg_key_exists 32 "$apps_key\\$1" && fail "Apps entry $1 also in the 32-bit view"
  # The entry's icon: the product icon Windows Installer keeps for the product (and a
  # DisplayIcon, where one is written, that names the same picture).
  local icon_path icon_unix
  icon_path=$(reg_value 64 "HKCR\\Installer\\Products\\$(packed_code "$1")" ProductIcon)
  icon_unix=$(winepath -u "$icon_path" 2>/dev/null)
  if [ -n "$icon_path" ] && cmp -s "$icon" "$icon_unix"; then
    pass "the Apps entry's icon $icon_path is ours"
  else
    fail "the product icon is '$icon_path', not our icon"
  fi
  local display_icon
  if display_icon=$(reg_value 64 "$apps_key\\$1" DisplayIcon) && [ -n "$display_icon" ]; then
    cmp -s "$icon" "$(winepath -u "${display_icon%,*}" 2>/dev/null)" && pass "DisplayIcon $display_icon is ours" \
      || fail "DisplayIcon is '$display_icon', not our icon"
  fi
}

for package in "$msi" "$old_msi" "$rebuilt_msi"; do
  [ -f "$package" ] || { fail "$(basename "$package") not built"; echo "$failures failure(s)"; exit 1; }
done
code=$(package_property "$msi" ProductCode)
old_code=$(package_property "$old_msi" ProductCode)
old_version=$(package_property "$old_msi" ProductVersion)
package_version=$(package_property "$msi" ProductVersion)
[ "$package_version" = "$version" ] && pass "Tickabee.msi is version $version" \
  || fail "Tickabee.msi is version '$package_version', not $version"
# The properties an administrator sets must reach the elevated part of an installation.
secure=";$(package_property "$msi" SecureCustomProperties);"
for property in INSTALLDIR SETSAVER WIX_UPGRADE_DETECTED WIX_DOWNGRADE_DETECTED; do
  [[ $secure == *";$property;"* ]] || fail "$property is not among the secure properties '$secure'"
done

echo "== a truncated package"
before=$(snapshot)
truncated="$build/installer/Tickabee-truncated.msi"
head -c $(($(stat -c %s "$msi") / 2)) "$msi" >"$truncated"
wine msiexec /i "$truncated" /qn
status=$?
[ $status -ne 0 ] && pass "msiexec /i of a truncated package fails ($status)" \
  || fail "msiexec /i of a truncated package exits with 0"
[ "$(snapshot)" = "$before" ] && pass "the truncated package changed nothing" \
  || fail "the truncated package changed: $(diff <(echo "$before") <(snapshot) | head -20)"
rm -f "$truncated"

echo "== version $old_version, then the upgrade to $version"
# A picture the user added in the options dialog, in their own folder: no install, upgrade,
# repair or removal touches it.
add_own_picture
msiexec_expect 0 /i "$old_msi" /qn SETSAVER=1
check_own_picture "by the install"
check_values 64 "$apps_key\\$old_code" <<<"DisplayVersion|$old_version"
[ -f "$install_unix/Wall paper/retired.bmp" ] || fail "the old package did not install its picture"
check_current_saver "$saver_win"

msiexec_expect 0 /i "$msi" /qn
check_saver "$saver64" "$saver_unix" "$saver_win" 64
check_pictures "$install_unix"
check_policy_template "$install_unix"
check_font_license "$install_unix"
[ -e "$install_unix/Wall paper/retired.bmp" ] && fail "the old version's picture is still there"
check_install_path 64 "$install_win"
check_apps_entry "$code" "$version"
for view in 32 64; do
  reg_key_exists $view "$apps_key\\$old_code" && fail "the old Apps entry is still there ($view-bit view)"
done
check_current_saver "$saver_win"
check_saver_runs "$probe" "$saver_win" "$install_win"
check_own_picture "by the upgrade"

echo "== the same version again"
# What an installation changes, but for the places a package was installed from, which
# Windows Installer notes for the product each time.
installed_state() {
  snapshot | grep -v -E 'LastUsedSource|PackageName|InstallSource|^ +[0-9]+ +REG_EXPAND_SZ'
  cat "$saver_unix" "$install_unix/Wall paper"/* "$install_unix/Image"/* 2>/dev/null | sha256sum
}
# The same package: Windows Installer's maintenance of the installed product, nothing new.
before=$(installed_state)
msiexec_expect 0 /i "$msi" /qn
[ "$(installed_state)" = "$before" ] && pass "installing the installed package again changed nothing" \
  || fail "installing the installed package again changed: $(diff <(echo "$before") <(installed_state) | head -20)"
# Another build of this version (other files) is the same product: Windows refuses it as
# another package of the installed product (1638), Wine's msiexec takes it for a maintenance
# of the installed one (0). Either way there is one Tickabee, with the files it had.
rebuilt_code=$(package_property "$rebuilt_msi" ProductCode)
[ "$rebuilt_code" = "$code" ] && pass "another build of $version has the product code $code" \
  || fail "another build of $version has the product code $rebuilt_code, not $code"
wine msiexec /i "$rebuilt_msi" /qn
status=$?
[ $status -eq $((1638 & 255)) ] || [ $status -eq 0 ] && pass "another build of $version: msiexec exits with $status" \
  || fail "another build of $version: msiexec exits with $status, neither 1638 nor 0"
[ "$(installed_state)" = "$before" ] && pass "another build of the installed version changed nothing" \
  || fail "another build of the installed version changed: $(diff <(echo "$before") <(installed_state) | head -20)"
check_own_picture "by installing the same version again"

echo "== a downgrade"
before=$(snapshot)
msiexec_expect 1603 /i "$old_msi" /qn
[ "$(snapshot)" = "$before" ] && pass "the downgrade changed nothing" \
  || fail "the downgrade changed: $(diff <(echo "$before") <(snapshot) | head -20)"
# With a basic interface the refusal says why (Wine's message box is titled "Install Failed").
wine msiexec /i "$old_msi" /qb &
downgrade=$!
message=$(wine "$window_tool" text "Install Failed" 65535 20000 | tr -d '\r')
wine "$window_tool" click "Install Failed" 1
wait $downgrade
status=$?
[ "$message" = "A newer version of Tickabee is already installed. Remove it before installing this one." ] \
  && pass "the downgrade says: $message" || fail "the downgrade's message is '$message'"
[ $status -eq $((1603 & 255)) ] || fail "the downgrade with /qb exits with $status"

echo "== uninstall"
[ "$(reg_value 64 "$desktop_key" ScreenSaveActive)" = 1 ] && pass "the upgrade kept the screen saver active" \
  || fail "ScreenSaveActive is '$(reg_value 64 "$desktop_key" ScreenSaveActive)' after the upgrade, not 1"
add_user_pictures "$install_unix"
msiexec_expect 0 /x "$msi" /qn
check_removed "$saver_unix" "$saver_win" "$install_unix" "$code" "$user_pictures_left"
check_own_picture "by the removal"
# Tickabee was the screen saver: none is, and the screen saver is off, as after the setup's uninstall.
[ "$(reg_value 64 "$desktop_key" ScreenSaveActive)" = 0 ] && pass "the screen saver is off" \
  || fail "ScreenSaveActive is '$(reg_value 64 "$desktop_key" ScreenSaveActive)' after the removal, not 0"
reg_key_exists 64 "HKCR\\Installer\\Products\\$(packed_code "$code")" && fail "the product is still registered"

echo "== SETSAVER=1 and another pictures' folder, kept by an upgrade; then the user chooses another screen saver"
rm -rf "$install_unix"
wine reg delete "$desktop_key" /v ScreenSaveActive /f >/dev/null 2>&1
install_unix="$drive_c/Pictures/Tickabee" install_win='C:\Pictures\Tickabee\'
msiexec_expect 0 /i "$old_msi" /qn SETSAVER=1 "INSTALLDIR=$install_win"
check_current_saver "$saver_win"
[ "$(reg_value 64 "$desktop_key" ScreenSaveActive)" = 1 ] && pass "the screen saver is active" \
  || fail "ScreenSaveActive is not 1"
msiexec_expect 0 /i "$msi" /qn
check_pictures "$install_unix"
check_policy_template "$install_unix"
check_font_license "$install_unix"
[ -e "$install_unix/Wall paper/retired.bmp" ] && fail "the old version's picture is still there"
check_install_path 64 "$install_win"
check_current_saver "$saver_win"
[ "$(reg_value 64 "$desktop_key" ScreenSaveActive)" = 1 ] && pass "the upgrade kept the screen saver active" \
  || fail "ScreenSaveActive is not 1 after the upgrade"
other_saver='C:\windows\system32\other.scr'
wine reg add "$desktop_key" /v SCRNSAVE.EXE /t REG_SZ /d "$other_saver" /f >/dev/null
msiexec_expect 0 /x "$code" /qn
check_removed "$saver_unix" "$saver_win" "$install_unix" "$code" "" "$other_saver"
[ "$(reg_value 64 "$desktop_key" ScreenSaveActive)" = 1 ] && pass "the user's screen saver stays active" \
  || fail "ScreenSaveActive is not 1 after the removal, with the user's own screen saver"
# The package made C:\Pictures for its folder: it goes with it, being empty.
[ -e "$drive_c/Pictures" ] && fail "C:\Pictures, made for the pictures' folder, is left behind" \
  || pass "C:\Pictures, made for the pictures' folder, is gone"

echo "== a pictures' folder inside a folder that was there, and one kept by the user's pictures"
# C:\Shared was there: only what the package made below it goes; a repair keeps the record.
mkdir -p "$drive_c/Shared"
install_unix="$drive_c/Shared/Made/Tickabee" install_win='C:\Shared\Made\Tickabee\'
msiexec_expect 0 /i "$msi" /qn "INSTALLDIR=$install_win"
check_values 64 "$settings_key" <<<'Made folder|C:\Shared\Made'
msiexec_expect 0 /i "$msi" /qn
check_values 64 "$settings_key" <<<'Made folder|C:\Shared\Made'
msiexec_expect 0 /x "$code" /qn
check_removed "$saver_unix" "$saver_win" "$install_unix" "$code" "" "$other_saver"
[ -e "$drive_c/Shared/Made" ] && fail "C:\Shared\Made, made for the pictures' folder, is left behind"
[ -d "$drive_c/Shared" ] && pass "C:\Shared, there before, stays" || fail "C:\Shared, there before, was removed"
# The user's pictures keep the folder, and so the folders above it (the user's own screen
# saver of the last part stays chosen).
install_unix="$drive_c/Made/Tickabee" install_win='C:\Made\Tickabee\'
msiexec_expect 0 /i "$msi" /qn "INSTALLDIR=$install_win"
add_user_pictures "$install_unix"
msiexec_expect 0 /x "$code" /qn
check_removed "$saver_unix" "$saver_win" "$install_unix" "$code" "$user_pictures_left" "$other_saver"
rm -rf "$drive_c/Made" "$drive_c/Shared"

echo "== INSTALLDIR refused: the user's own picture folder, and a folder too long for the package's files"
# The user's own folder (add_own_picture above), with a picture under the name of ours that the
# dial shows by default.
cp "$pictures/Wall paper/31.bmp" "$own_folder/Image/01.bmp"
own_win=$(own_pictures_folder_win) || fail "no %APPDATA% in the prefix"
# The package's longest file and folder below INSTALLDIR: its administrative texts
# (policy\en-US\tickabee.adml in policy\en-US), or a picture with a longer name.
policy_texts='policy\en-US\tickabee.adml'
longest_file=$(longest_picture)
[ ${#policy_texts} -gt "$longest_file" ] && longest_file=${#policy_texts}
limit=$(folder_limit "$longest_file" 12)
refusal_state() {
  snapshot
  own_folder_state
}
# Second names for it: a symbolic link C:\MyPics (a junction on Windows) and a drive letter.
ln -sfn "$own_folder" "$drive_c/MyPics"
ln -sfn "$own_folder" "$WINEPREFIX/dosdevices/q:"
before=$(refusal_state)
while IFS= read -r folder; do
  msiexec_expect 1603 /i "$msi" /qn "INSTALLDIR=$folder"
  [ "$(refusal_state)" = "$before" ] && pass "INSTALLDIR=$folder changed nothing" \
    || fail "INSTALLDIR=$folder changed: $(diff <(echo "$before") <(refusal_state) | head -20)"
done <<FOLDERS
$own_win\\
$own_win\\Image\\
${own_win%\\Tickabee}\\Other\\..\\Tickabee\\
C:\\MyPics\\
C:\\MyPics\\Image\\
C:\\MyPics\\New\\
Q:\\
Q:\\Image\\Deeper\\
$(long_folder $((limit + 1)))\\
$(long_folder 240)\\
FOLDERS
# With a basic interface the refusal says why, in a box of Windows Installer's.
while IFS='|' read -r folder expected; do
  wine msiexec /i "$msi" /qb "INSTALLDIR=$folder" &
  refused=$!
  message=$(wine "$window_tool" text "Windows Installer" 65535 20000 | tr -d '\r')
  wine "$window_tool" click "Windows Installer" 1
  # Wine's msiexec then says that the installation failed, in a box of its own.
  wine "$window_tool" click "Install Failed" 1 >/dev/null 2>&1
  wait $refused
  status=$?
  [ "$message" = "$expected" ] && pass "the refusal says: $message" || fail "the refusal says '$message', not '$expected'"
  [ $status -eq $((1603 & 255)) ] || fail "the refusal with /qb exits with $status"
done <<MESSAGES
$own_win\\|$own_win is the installing user's folder of the pictures added in Tickabee's settings, or a folder inside it: the package does not put its pictures there. Choose another INSTALLDIR.
$(long_folder $((limit + 1)))\\|The name of INSTALLDIR $(long_folder $((limit + 1))) is too long: the paths of Tickabee's files below it would be longer than Windows allows. Choose a folder whose name has at most $limit characters.
MESSAGES
[ "$(refusal_state)" = "$before" ] && pass "the refusals with an interface changed nothing" \
  || fail "the refusals with an interface changed: $(diff <(echo "$before") <(refusal_state) | head -20)"
cmp -s "$pictures/Wall paper/31.bmp" "$own_folder/Image/01.bmp" && pass "the user's own Image\\01.bmp is kept" \
  || fail "the user's own Image\\01.bmp was overwritten or removed"
rm -f "$own_folder/Image/01.bmp" "$drive_c/MyPics" "$WINEPREFIX/dosdevices/q:"

# The longest folder that fits: installed, the saver shows its wallpaper, removed whole.
install_win="$(long_folder "$limit")\\"
install_unix=$(winepath -u "$install_win" 2>/dev/null)
msiexec_expect 0 /i "$msi" /qn "INSTALLDIR=$install_win"
check_pictures "$install_unix"
check_policy_template "$install_unix"
check_install_path 64 "$install_win"
check_saver_runs "$probe" "$saver_win" "$install_win"
msiexec_expect 0 /x "$code" /qn
check_removed "$saver_unix" "$saver_win" "$install_unix" "$code" "" "$other_saver"
[ -e "$drive_c/Long" ] && fail "C:\\Long, made for the pictures' folder, is left behind"

echo "== files in INSTALLDIR that no Tickabee package put there"
install_unix="$drive_c/Shared/Pictures" install_win='C:\Shared\Pictures\'
mkdir -p "$install_unix/Image"
cp "$pictures/Wall paper/31.bmp" "$install_unix/Image/01.bmp"
echo "Our school's fonts" >"$install_unix/FONT-LICENSE.txt"
msiexec_expect 0 /i "$msi" /qn "INSTALLDIR=$install_win"
[ "$(cat "$install_unix/FONT-LICENSE.txt")" = "Our school's fonts" ] && pass "the folder's own FONT-LICENSE.txt is kept" \
  || fail "the package overwrote the folder's own FONT-LICENSE.txt"
cmp -s "$pictures/Wall paper/31.bmp" "$install_unix/Image/01.bmp" && pass "the folder's own Image\\01.bmp is kept" \
  || fail "the package overwrote the folder's own Image\\01.bmp"
check_pictures "$install_unix" Image/01.bmp
# The same package again: Windows Installer's maintenance keeps the file out too.
msiexec_expect 0 /i "$msi" /qn
cmp -s "$pictures/Wall paper/31.bmp" "$install_unix/Image/01.bmp" && pass "the folder's own Image\\01.bmp is kept again" \
  || fail "installing the package again overwrote the folder's own Image\\01.bmp"
msiexec_expect 0 /x "$code" /qn
check_removed "$saver_unix" "$saver_win" "$install_unix" "$code" '. ./FONT-LICENSE.txt ./Image ./Image/01.bmp ' "$other_saver"
cmp -s "$pictures/Wall paper/31.bmp" "$install_unix/Image/01.bmp" && pass "the removal keeps the folder's own Image\\01.bmp" \
  || fail "the removal removed or changed the folder's own Image\\01.bmp"
rm -rf "$drive_c/Shared"

echo "== files in INSTALLDIR that the user replaced after the install"
# A user removed a picture in the dialog and added a photo of that name, and put a text of the
# licence's name: the removal keeps both (even one of the same size as ours).
install_unix="$drive_c/Shared/Replaced" install_win='C:\Shared\Replaced\'
msiexec_expect 0 /i "$msi" /qn "INSTALLDIR=$install_win"
check_pictures "$install_unix"
cp "$pictures/Wall paper/31.bmp" "$install_unix/Image/01.bmp"
head -c "$(stat -c %s "$pictures/Wall paper/31.bmp")" /dev/urandom >"$install_unix/Wall paper/31.bmp"
cp "$install_unix/Wall paper/31.bmp" "$drive_c/Shared/mine-31.bmp"
echo "Our school's fonts" >"$install_unix/FONT-LICENSE.txt"
msiexec_expect 0 /x "$code" /qn
check_removed "$saver_unix" "$saver_win" "$install_unix" "$code" '. ./FONT-LICENSE.txt ./Image ./Image/01.bmp ./Wall paper ./Wall paper/31.bmp ' "$other_saver"
cmp -s "$pictures/Wall paper/31.bmp" "$install_unix/Image/01.bmp" && pass "the removal keeps the user's Image\\01.bmp" \
  || fail "the removal removed or changed the user's Image\\01.bmp"
cmp -s "$drive_c/Shared/mine-31.bmp" "$install_unix/Wall paper/31.bmp" && pass "the removal keeps the user's Wall paper\\31.bmp of our size" \
  || fail "the removal removed or changed the user's Wall paper\\31.bmp"
[ "$(cat "$install_unix/FONT-LICENSE.txt" 2>/dev/null)" = "Our school's fonts" ] && pass "the removal keeps the user's FONT-LICENSE.txt" \
  || fail "the removal removed the user's FONT-LICENSE.txt"
rm -rf "$drive_c/Shared"

echo "$failures failure(s)"
[ $failures -eq 0 ]
