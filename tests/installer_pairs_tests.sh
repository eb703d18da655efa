#!/usr/bin/env bash
# TickabeeSetup.exe and Tickabee.msi on one computer, and the setup's uninstaller while
# Tickabee runs. Each scenario runs in a fresh Wine prefix of its own (a copy of one prefix
# made at the start), with its own wineserver and Xvfb, all of them side by side:
# - setup, then the package: the package refuses (1603, and with a basic interface says
#   why), its removal has nothing to remove, the setup's Tickabee stays whole until its own
#   uninstaller removes it;
# - the package, then setup: setup refuses (1638, and at the keyboard says why, in a German
#   Windows in German), leaves no
#   uninstaller and no Apps entry, the package's Tickabee stays whole until msiexec /x;
# - the package, then setup into another folder: the same, that folder never made, one
#   Apps entry, the package's removal leaves that folder alone;
# - setup and its uninstaller with the saver running full screen: each closes the saver, setup
#   replaces its file, the uninstaller removes everything (exit code 0); with the options dialog open (which it leaves
#   alone) the saver is removed at the next restart (exit code 3010), everything else at once;
# - that uninstall, then setup or the package installs Tickabee again before the restart: the
#   restart's deletion of the saver is cancelled, and after the restart the saver is there.
# Run by ctest inside the Wine session of scripts/test, though it uses none of it.
#   installer_pairs_tests.sh BUILD_DIR WORK_DIR WINDOW_TOOL_EXE LOCALES_DIR
set -uo pipefail
build=${1:?usage: installer_pairs_tests.sh BUILD_DIR WORK_DIR WINDOW_TOOL_EXE LOCALES_DIR}
work=${2:?}
window_tool=${3:?}
locales=${4:?}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
setup="$build/TickabeeSetup.exe"
msi="$build/Tickabee.msi"
. "$here/../scripts/lib/wine.sh"

for package in "$setup" "$msi"; do
  if [ ! -f "$package" ]; then
    echo "$(basename "$package") is not built: nothing to test"
    exit 77
  fi
done
# The saver both packages put into System32 on the prefix's 64-bit Windows.
saver64=$(sed -n 's/^scr64=//p' "$setup.layout")
if [ -z "$saver64" ]; then
  echo "TickabeeSetup.exe carries no 64-bit saver (a 32-bit-only build): nothing to test"
  exit 77
fi

setup_message="Tickabee is already installed by its Windows Installer package. Remove it in Settings > Apps first."
setup_message_de="Tickabee ist bereits mit seinem Windows Installer-Paket installiert. Entfernen Sie es zuerst unter Einstellungen > Apps."
msi_message="Tickabee is already installed by its setup program. Remove it in Settings > Apps first."

# --- what the scenarios share (they run inside their own session, after installer_checks.sh)

saver_paths() {
  saver_unix="$drive_c/windows/system32/tickabee.scr" saver_win='C:\windows\system32\tickabee.scr'
  install_unix="$drive_c/Program Files/Tickabee"
}

# expect_exit CODE WHAT COMMAND...: runs COMMAND and checks its exit code, a Windows one,
# which Wine hands to Linux in its low eight bits.
expect_exit() {
  local expected=$1 what=$2 status
  shift 2
  "$@"
  status=$?
  if [ $status -eq $((expected & 255)) ]; then
    pass "$what exits with $expected"
  else
    fail "$what exits with $status, not $expected ($((expected & 255)) here)"
  fi
}

# unchanged BEFORE WHAT: the files and keys of `snapshot` are as they were.
unchanged() {
  local after
  after=$(snapshot)
  if [ "$after" = "$1" ]; then
    pass "$2 changed nothing"
  else
    fail "$2 changed: $(diff <(echo "$1") <(echo "$after") | head -20)"
  fi
}

# The number of Apps entries named Tickabee, in both registry views.
apps_entries() {
  local view count=0 n
  for view in 32 64; do
    n=$(wine reg query "$apps_key" /s "/reg:$view" 2>/dev/null | tr -d '\r' | grep -c 'DisplayName *REG_SZ *Tickabee$')
    count=$((count + n))
  done
  echo $count
}

# The files and values of a whole installation, from either package.
check_installed() {
  check_saver "$saver64" "$saver_unix" "$saver_win" 64
  check_pictures "$install_unix"
  check_install_path 64 'C:\Program Files\Tickabee'"$1"
  local entries
  entries=$(apps_entries)
  [ "$entries" = 1 ] && pass "one Tickabee in Apps" || fail "$entries Tickabee entries in Apps"
}

# run_uninstaller FOLDER_WIN: the setup's uninstaller as `uninstall.exe /S` runs it (from a
# copy of itself, the install folder named with _?=), but waited for, so that its exit code
# comes back. _?= must stand unquoted at the end of the command line, spaces and all, which
# only a command line of cmd's own gives.
run_uninstaller() {
  local folder_unix status
  folder_unix=$(winepath -u "$1" 2>/dev/null)
  cp "$folder_unix/uninstall.exe" "$drive_c/uninstall-copy.exe" || return 1
  wine cmd /c "C:\uninstall-copy.exe /S _?=$1"
  status=$?
  rm -f "$drive_c/uninstall-copy.exe"
  return $status
}

# The product code of the installed package, when there is one.
msi_code() { msiinfo export "$msi" Property | tr -d '\r' | awk '$1 == "ProductCode" { print $2 }'; }

# message_of TITLE COMMAND...: starts COMMAND (which should show a message box titled TITLE),
# reads the box's text into `message_text`, clicks its first button and leaves COMMAND's exit
# code in `message_status`.
message_of() {
  local title=$1 pid
  shift
  timeout 120 setarch -R "$@" >/dev/null 2>&1 &
  pid=$!
  message_text=$(wine "$window_tool" text "$title" 65535 30000 | tr -d '\r')
  wine "$window_tool" click "$title" 1 >/dev/null 2>&1 || wine "$window_tool" click "$title" 2 >/dev/null 2>&1
  wait $pid
  message_status=$?
}

# --- the scenarios

setup_then_package() {
  echo "== TickabeeSetup.exe, then Tickabee.msi, then the package's removal"
  saver_paths
  expect_exit 0 "TickabeeSetup.exe /S" wine "$setup" /S
  check_installed ""
  local before
  before=$(snapshot)
  expect_exit 1603 "msiexec /i Tickabee.msi /qn" wine msiexec /i "$msi" /qn
  unchanged "$before" "the refused package"
  message_of "Install Failed" wine msiexec /i "$msi" /qb
  [ "$message_text" = "$msi_message" ] && pass "the package says: $message_text" \
    || fail "the package's message is '$message_text'"
  [ "$message_status" -eq $((1603 & 255)) ] || fail "msiexec /i /qb exits with $message_status"
  # Nothing to remove: by product code 1605 (ERROR_UNKNOWN_PRODUCT); by the package, Windows
  # says the same, while Wine's msiexec runs the package and its refusal (1603).
  expect_exit 1605 "msiexec /x {ProductCode} /qn" wine msiexec /x "$(msi_code)" /qn
  wine msiexec /x "$msi" /qn
  unchanged "$before" "removing the package that is not installed"
  check_installed ""
  add_user_pictures "$install_unix"
  expect_exit 0 "the setup's uninstaller" run_uninstaller 'C:\Program Files\Tickabee'
  check_removed "$saver_unix" "$saver_win" "$install_unix" Tickabee "$user_pictures_left"
}

package_then_setup() {
  local folder=$1
  echo "== Tickabee.msi, then TickabeeSetup.exe${folder:+ /D=$folder}, then the package's removal"
  saver_paths
  expect_exit 0 "msiexec /i Tickabee.msi /qn" wine msiexec /i "$msi" /qn
  check_installed '\'
  local before
  before=$(snapshot)
  if [ -n "$folder" ]; then
    expect_exit 1638 "TickabeeSetup.exe /S /D=$folder" wine "$setup" /S "/D=$folder"
    [ -e "$(winepath -u "$folder" 2>/dev/null)" ] && fail "$folder was made"
  else
    expect_exit 1638 "TickabeeSetup.exe /S" wine "$setup" /S
    message_of "Tickabee Setup" wine "$setup"
    [ "$message_text" = "$setup_message" ] && pass "setup says: $message_text" \
      || fail "setup's message is '$message_text'"
    [ "$message_status" -eq $((1638 & 255)) ] || fail "TickabeeSetup.exe at the keyboard exits with $message_status"
    message_of "Installation von Tickabee" env LOCPATH="$locales" LC_ALL=de_DE.UTF-8 wine "$setup"
    [ "$message_text" = "$setup_message_de" ] && pass "in German, setup says: $message_text" \
      || fail "setup's message in German is '$message_text'"
    [ "$message_status" -eq $((1638 & 255)) ] || fail "TickabeeSetup.exe in German exits with $message_status"
  fi
  unchanged "$before" "the refused setup"
  [ -e "$install_unix/uninstall.exe" ] && fail "setup left its uninstaller"
  reg_key_exists 64 "$apps_key\\Tickabee" && fail "setup left its Apps entry"
  check_installed '\'
  local code
  code=$(msi_code)
  add_user_pictures "$install_unix"
  expect_exit 0 "msiexec /x Tickabee.msi /qn" wine msiexec /x "$msi" /qn
  check_removed "$saver_unix" "$saver_win" "$install_unix" "$code" "$user_pictures_left"
  reg_key_exists 64 "$apps_key\\Tickabee" && fail "an Apps entry of the setup is there"
  if [ -n "$folder" ]; then
    [ -e "$(winepath -u "$folder" 2>/dev/null)" ] && fail "$folder is there after the package's removal"
  fi
}

pending_renames() {
  wine reg query 'HKLM\System\CurrentControlSet\Control\Session Manager' /v PendingFileRenameOperations \
    /reg:64 2>/dev/null | tr -d '\r' | grep -i 'tickabee'
}

# start_saver: the installed saver full screen, as the system starts it (the 64-bit loader
# for the real System32); its loader's process id in `saver`.
start_saver() {
  /usr/lib/wine/wine64 "$saver_win" /s >/dev/null 2>&1 &
  saver=$!
  wine "$window_tool" rect Tickabee 30000 >/dev/null || fail "the saver shows no window"
}
# check_saver_closed WHAT: the saver started last has ended (within 5 s).
check_saver_closed() {
  local i
  for ((i = 0; i < 50; i++)); do
    kill -0 $saver 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 $saver 2>/dev/null; then
    fail "the saver still runs after $1"
    kill $saver 2>/dev/null
  else
    pass "$1 closed the saver"
  fi
  wait $saver 2>/dev/null
}

uninstall_while_running() {
  echo "== setup and its uninstaller while Tickabee runs"
  saver_paths
  local saver
  expect_exit 0 "TickabeeSetup.exe /S" wine "$setup" /S
  # Installing again over a running saver: it is closed, its file replaced.
  start_saver
  expect_exit 0 "TickabeeSetup.exe /S with the saver full screen" wine "$setup" /S
  check_saver_closed "setup"
  check_saver "$saver64" "$saver_unix" "$saver_win" 64
  start_saver
  expect_exit 0 "the uninstaller with the saver full screen" run_uninstaller 'C:\Program Files\Tickabee'
  check_saver_closed "the uninstaller"
  check_removed "$saver_unix" "$saver_win" "$install_unix" Tickabee ""
  [ -z "$(pending_renames)" ] && pass "nothing left for the restart" || fail "pending at restart: $(pending_renames)"

  echo "== the setup's uninstaller while the options dialog holds the saver"
  local dialog
  expect_exit 0 "TickabeeSetup.exe /S" wine "$setup" /S
  /usr/lib/wine/wine64 "$saver_win" /c >/dev/null 2>&1 &
  dialog=$!
  wine "$window_tool" rect "Options of Tickabee" 30000 >/dev/null || fail "the options dialog did not open"
  expect_exit 3010 "the uninstaller with the options dialog open" run_uninstaller 'C:\Program Files\Tickabee'
  [ -n "$(pending_renames)" ] && pass "the saver is removed at the restart: $(pending_renames | tr -s " ")" \
    || fail "no removal of the saver at the restart"
  # All but the saver are gone already.
  [ -e "$install_unix" ] && fail "the install folder is still there"
  for view in 32 64; do
    reg_key_exists $view "$settings_key" && fail "$settings_key left in the $view-bit view"
    reg_key_exists $view "$apps_key\\Tickabee" && fail "the Apps entry left in the $view-bit view"
  done
  wine "$window_tool" click "Options of Tickabee" 2 >/dev/null 2>&1
  wait $dialog 2>/dev/null
  # The restart: Wine carries out the pending renames when its session restarts.
  wineboot -r >/dev/null 2>&1
  [ -e "$saver_unix" ] && fail "$saver_win is still there after the restart" || pass "the restart removed the saver"
}

# reinstall_before_restart HOW: the setup's uninstaller with the options dialog open leaves
# the saver's deletion for the restart; installing Tickabee again before it (HOW: setup, or
# the package) cancels that deletion, so that after the restart the saver is where its Apps
# entry says it is.
reinstall_before_restart() {
  local how=$1 dialog apps_entry
  echo "== the setup's uninstaller while the options dialog holds the saver, then $how, then a restart"
  saver_paths
  expect_exit 0 "TickabeeSetup.exe /S" wine "$setup" /S
  /usr/lib/wine/wine64 "$saver_win" /c >/dev/null 2>&1 &
  dialog=$!
  wine "$window_tool" rect "Options of Tickabee" 30000 >/dev/null || fail "the options dialog did not open"
  expect_exit 3010 "the uninstaller with the options dialog open" run_uninstaller 'C:\Program Files\Tickabee'
  [ -n "$(pending_renames)" ] && pass "the saver is to be removed at the restart" \
    || fail "no removal of the saver at the restart"
  wine "$window_tool" click "Options of Tickabee" 2 >/dev/null 2>&1
  wait $dialog 2>/dev/null
  if [ "$how" = setup ]; then
    expect_exit 0 "TickabeeSetup.exe /S again" wine "$setup" /S
    apps_entry=Tickabee
  else
    expect_exit 0 "msiexec /i Tickabee.msi /qn" wine msiexec /i "$msi" /qn
    apps_entry=$(msi_code)
  fi
  [ -z "$(pending_renames)" ] && pass "nothing of ours is left for the restart" \
    || fail "still pending at the restart: $(pending_renames | tr -s " ")"
  wineboot -r >/dev/null 2>&1
  check_saver "$saver64" "$saver_unix" "$saver_win" 64
  check_pictures "$install_unix"
  reg_key_exists 64 "$apps_key\\$apps_entry" && pass "the Apps entry $apps_entry is there" \
    || fail "no Apps entry $apps_entry"
}

# --- the run: one prefix made, copied for each scenario, the scenarios side by side

rm -rf "$work"
mkdir -p "$work"
echo "making a fresh Wine prefix"
(
  trap wine_session_stop EXIT
  wine_session_start "$work/template" >/dev/null 2>&1
) || { echo "FAIL: no Wine prefix"; exit 1; }

names=() pids=()
scenario() {
  local name=$1
  shift
  cp -a "$work/template" "$work/$name"
  (
    trap wine_session_stop EXIT
    unset DISPLAY
    wine_session_start "$work/$name" >/dev/null 2>&1 || { echo "FAIL: no Wine session"; exit 1; }
    . "$here/installer_checks.sh"
    "$@"
    echo "$failures failure(s)"
    [ $failures -eq 0 ]
  ) >"$work/$name.log" 2>&1 &
  names+=("$name")
  pids+=($!)
}
scenario setup-then-package setup_then_package
scenario package-then-setup package_then_setup ""
scenario package-then-setup-elsewhere package_then_setup 'C:\Custom'
scenario uninstall-while-running uninstall_while_running
scenario setup-before-restart reinstall_before_restart setup
scenario package-before-restart reinstall_before_restart package

status=0
for i in "${!names[@]}"; do
  wait "${pids[$i]}" || status=1
  echo "### ${names[$i]}"
  cat "$work/${names[$i]}.log"
done
[ $status -eq 0 ] && rm -rf "$work"
exit $status
