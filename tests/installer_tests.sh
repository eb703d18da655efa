#!/usr/bin/env bash
# The installer in the test prefix, for each installer the build made (the full one and the
# 32-bit-only one): a silent install puts every file and value where it belongs, the installed
# saver runs full screen with the installed pictures, and the silent uninstall leaves nothing
# of ours but the pictures a user added. Run by ctest inside the Wine session of scripts/test.
#   installer_tests.sh BUILD_DIR WINEPREFIX PROBE_EXE
set -uo pipefail
build=${1:?usage: installer_tests.sh BUILD_DIR WINEPREFIX PROBE_EXE}
probe=${3:?}
. "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib/wine.sh"
wine_env "${2:?}"
wine_session_check || exit 1
pictures="$build/pictures"
drive_c="$WINEPREFIX/drive_c"
settings_key='HKLM\Software\Morvell\Tickabee'
maker_key='HKLM\Software\Morvell'
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tickabee'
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

# Whatever a previous run or another test left of ours in the prefix.
clean_prefix() {
  rm -f "$drive_c/windows/system32/tickabee.scr" "$drive_c/windows/syswow64/tickabee.scr"
  rm -rf "$drive_c/Program Files/Tickabee" "$drive_c/Program Files (x86)/Tickabee"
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
trap clean_prefix EXIT

# wait_gone PATH SECONDS: the uninstaller runs on from a copy of itself after `wine` returns.
wait_gone() {
  local i
  for ((i = 0; i < $2 * 10; i++)); do
    [ -e "$1" ] || return 0
    sleep 0.1
  done
  return 1
}

# check_installer SETUP [/SETSAVER]: one install, check, uninstall, check round.
check_installer() {
  local setup=$1 set_saver=${2:-} name scr32 scr64
  name=$(basename "$setup")
  echo "== $name"
  if [ ! -f "$setup" ] || [ ! -f "$setup.layout" ]; then
    fail "$name: not built"
    return
  fi
  scr32=$(sed -n 's/^scr32=//p' "$setup.layout")
  scr64=$(sed -n 's/^scr64=//p' "$setup.layout")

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
  wine "$setup" /S $set_saver
  local status=$?
  [ $status -eq 0 ] && pass "$name /S exits with 0" || fail "$name /S exits with $status"

  # The saver: the build that fits, where the Screen Saver Settings look, and nowhere else.
  if cmp -s "$saver_source" "$saver_unix"; then
    pass "$saver_win is the $view-bit saver"
  else
    fail "$saver_win is not $saver_source"
  fi
  local stray
  for stray in "$drive_c/windows/system32/tickabee.scr" "$drive_c/windows/syswow64/tickabee.scr" \
               "$drive_c/windows/tickabee.scr"; do
    [ "$stray" = "$saver_unix" ] && continue
    [ -e "$stray" ] && fail "a saver also in ${stray#$drive_c/}"
  done

  # The pictures, every one of ours, byte for byte.
  local folder picture count=0
  for folder in "Wall paper" Image; do
    for picture in "$pictures/$folder"/*; do
      [ -f "$picture" ] || continue
      count=$((count + 1))
      cmp -s "$picture" "$install_unix/$folder/$(basename "$picture")" \
        || fail "$folder/$(basename "$picture") not installed"
    done
  done
  [ $count -gt 0 ] && pass "$count pictures compared" || fail "no pictures in $pictures"
  [ -f "$install_unix/uninstall.exe" ] && pass "uninstaller in $install_win" || fail "no uninstall.exe"

  # The registry, in the view the installed build reads, and not in the other.
  local value
  value=$(reg_value $view "$settings_key" "Install path")
  [ "$value" = "$install_win" ] && pass "Install path ($view-bit view) is $value" \
    || fail "Install path ($view-bit view) is '$value', not '$install_win'"
  reg_value $other "$settings_key" "Install path" >/dev/null && fail "Install path also in the $other-bit view"

  local expected
  while IFS='|' read -r value_name expected; do
    value=$(reg_value $view "$uninstall_key" "$value_name")
    [ "$(lower "$value")" = "$(lower "$expected")" ] && pass "Uninstall $value_name = $value" \
      || fail "Uninstall $value_name is '$value', not '$expected'"
  done <<EOF
DisplayName|Tickabee
DisplayVersion|1.0
Publisher|Morvell
DisplayIcon|$saver_win,0
InstallLocation|$install_win
UninstallString|"$install_win\\uninstall.exe"
QuietUninstallString|"$install_win\\uninstall.exe" /S
EOF
  value=$(reg_value $view "$uninstall_key" EstimatedSize)
  local kilobytes=$(( $(du -skL "$install_unix" | cut -f1) + $(du -skL "$saver_unix" | cut -f1) ))
  if [[ $value == 0x* ]] && (( value > kilobytes / 2 && value < kilobytes * 2 )); then
    pass "EstimatedSize $((value)) KB (the files take $kilobytes KB)"
  else
    fail "EstimatedSize is '$value', the files take $kilobytes KB"
  fi

  value=$(reg_value 64 "$desktop_key" SCRNSAVE.EXE)
  if [ -n "$set_saver" ]; then
    [ "$(lower "$value")" = "$(lower "$saver_win")" ] && pass "/SETSAVER made it the screen saver" \
      || fail "SCRNSAVE.EXE is '$value', not '$saver_win'"
  else
    [[ $(lower "$value") != *tickabee.scr ]] && pass "without /SETSAVER the screen saver stays '$value'" \
      || fail "without /SETSAVER SCRNSAVE.EXE became '$value'"
  fi

  # The installed saver starts from there and shows the installed wallpaper.
  if wine "$probe" "$saver_win" "$install_win\\Wall paper\\31.bmp"; then
    pass "the installed saver runs"
  else
    fail "the installed saver does not run with its pictures"
  fi

  # A user's own pictures, which the uninstaller must leave alone.
  cp "$pictures/Wall paper/31.bmp" "$install_unix/Wall paper/my own tile.bmp"
  cp "$pictures/Image/01.bmp" "$install_unix/Image/Grandma.bmp"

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

  [ -e "$saver_unix" ] && fail "$saver_win left behind"
  local left
  left=$(cd "$install_unix" 2>/dev/null && find . | LC_ALL=C sort | tr '\n' ' ')
  [ "$left" = ". ./Image ./Image/Grandma.bmp ./Wall paper ./Wall paper/my own tile.bmp " ] \
    && pass "only the user's pictures are left" || fail "left in $install_win: $left"
  local v
  for v in 32 64; do
    reg_key_exists $v "$settings_key" && fail "$settings_key left in the $v-bit view"
    reg_key_exists $v "$maker_key" && fail "$maker_key left in the $v-bit view"
    reg_key_exists $v "$uninstall_key" && fail "$uninstall_key left in the $v-bit view"
  done
  reg_value 64 "$desktop_key" SCRNSAVE.EXE >/dev/null && fail "SCRNSAVE.EXE left behind"
  clean_prefix
}

check_installer "$build/TickabeeSetup.exe" /SETSAVER
check_installer "$build/installer/TickabeeSetup-32only.exe"

echo "$failures failure(s)"
[ $failures -eq 0 ]
