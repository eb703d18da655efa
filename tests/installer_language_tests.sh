#!/usr/bin/env bash
# The setup program's pages in the user's language, driven at the keyboard's place by the window
# tool in the test prefix: in a German Windows (locale de_DE) the first page offers the
# languages with German chosen and asks in German, and the welcome, folder and cancel pages show
# German, our own texts among them; in a Japanese one the same in Japanese; in a Korean one,
# which setup does not speak, English is chosen. An installation made in German leaves an
# uninstaller that speaks German in an English Windows too. Run by ctest inside the Wine
# session of scripts/test.
#   installer_language_tests.sh BUILD_DIR WINEPREFIX WINDOW_TOOL_EXE LOCALES_DIR
set -uo pipefail
build=${1:?usage: installer_language_tests.sh BUILD_DIR WINEPREFIX WINDOW_TOOL_EXE LOCALES_DIR}
window_tool=${3:?}
locales=${4:?}
here=$(dirname "${BASH_SOURCE[0]}")
. "$here/../scripts/lib/wine.sh"
wine_env "${2:?}"
wine_session_check || exit 1
. "$here/installer_checks.sh"
setup=$build/TickabeeSetup.exe
export LOCPATH=$locales

install_unix="$drive_c/Program Files/Tickabee"
clean() {
  rm -rf "$install_unix" "$drive_c/windows/system32/tickabee.scr"
  wine reg delete "$apps_key\\Tickabee" /f /reg:64 >/dev/null 2>&1
  wine reg delete "$settings_key" /f /reg:64 >/dev/null 2>&1
}
trap clean EXIT
clean

# shows LOCALE TITLE TEXT WHAT: a window titled TITLE (or a control in it) shows TEXT.
shows() {
  if LC_ALL=$1 wine "$window_tool" hastext "$2" "$3" 20000; then
    pass "$4"
  else
    fail "$4: no '$3' in the window '$2'"
  fi
}

# The texts of setup's language file (installer/lang) and of NSIS's, as setup shows them.
nsh_text() { sed -n "s/^LangString $2 \${LANG_[A-Z]*} \"\\(.*\\)\"\$/\\1/p" "$here/../installer/lang/$1.nsh" |
  sed 's/\$\\r\$\\n/\r\n/g; s/\$\\"/"/g'; }

# ended PID WHAT: the program ends within 30 s (else it is stopped, and the check fails);
# $status is its exit code.
ended() {
  local i
  for ((i = 0; i < 300; i++)); do
    kill -0 "$1" 2>/dev/null || { wait "$1"; status=$?; return 0; }
    sleep 0.1
  done
  kill "$1" 2>/dev/null
  wait "$1" 2>/dev/null
  status=-1
  fail "$2 did not end"
  return 1
}

# pages LOCALE LANGUAGE_FILE LANGUAGE_NAME SETUP_TITLE NEXT CANCEL ABORT_QUESTION
pages() {
  local locale=$1 file=$2 language=$3 title=$4 next=$5 cancel=$6 question=$7 pid
  echo "== $locale"
  local dialog_title
  dialog_title=$(nsh_text "$file" LangDialogTitle)
  LC_ALL=$locale wine "$setup" &
  pid=$!
  shows "$locale" "$dialog_title" "$(nsh_text "$file" LangDialogInfo)" "$locale: the first page asks for the language in $file"
  shows "$locale" "$dialog_title" "$language" "$locale: $language is chosen"
  LC_ALL=$locale wine "$window_tool" click "$dialog_title" 1
  shows "$locale" "$title" "$(nsh_text "$file" WelcomeText)" "$locale: the welcome page shows our text in $file"
  shows "$locale" "$title" "$next" "$locale: the welcome page's button is '$next'"
  shows "$locale" "$title" "$cancel" "$locale: the welcome page's button is '$cancel'"
  LC_ALL=$locale wine "$window_tool" click "$title" 1
  # The wizard's caption on the folder page ends in a space; its message boxes' do not.
  shows "$locale" "$title " "$(nsh_text "$file" DirectoryText)" "$locale: the folder page shows our text in $file"
  LC_ALL=$locale wine "$window_tool" click "$title " 2
  shows "$locale" "$title" "$question" "$locale: Cancel asks '$question'"
  LC_ALL=$locale wine "$window_tool" click "$title" 6
  # NSIS ends with 1 when the user cancels.
  local status
  ended $pid "$locale: the cancelled setup" &&
    { [ $status -eq 1 ] && pass "$locale: cancelled, setup exits with 1" || fail "$locale: cancelled setup exits with $status"; }
  [ -e "$install_unix" ] && fail "$locale: the cancelled setup left $install_unix" \
    || pass "$locale: the cancelled setup installed nothing"
}

pages de_DE.UTF-8 German Deutsch "Installation von Tickabee" "&Weiter >" "Abbrechen" \
  "Sind Sie sicher, dass Sie die Installation von Tickabee abbrechen möchten?"
pages ja_JP.UTF-8 Japanese "日本語" "Tickabee セットアップ" "次へ(&N) >" "キャンセル" \
  "Tickabee セットアップを中止しますか？"
pages ko_KR.UTF-8 English English "Tickabee Setup" "&Next >" "Cancel" \
  "Are you sure you want to quit Tickabee Setup?"

# Installed in German, uninstalled in an English Windows: the uninstaller speaks German.
echo "== the uninstaller"
LC_ALL=de_DE.UTF-8 wine "$setup" /S
[ -f "$install_unix/uninstall.exe" ] && pass "installed in German" || fail "the German silent install left no uninstaller"
LC_ALL=en_US.UTF-8 wine "$install_unix/uninstall.exe" &
# Its first page's caption may end in a space, as the wizard's later pages do.
uninstaller_title="Deinstallation von Tickabee "
LC_ALL=en_US.UTF-8 wine "$window_tool" hastext "$uninstaller_title" "Abbrechen" 20000 || uninstaller_title=${uninstaller_title% }
shows en_US.UTF-8 "$uninstaller_title" "Abbrechen" "the uninstaller of a German installation speaks German"
LC_ALL=en_US.UTF-8 wine "$window_tool" click "$uninstaller_title" 2
ended $! "the uninstaller"
LC_ALL=en_US.UTF-8 wine "$install_unix/uninstall.exe" /S
for ((i = 0; i < 600; i++)); do [ -e "$install_unix/uninstall.exe" ] || break; sleep 0.1; done
[ -e "$install_unix/uninstall.exe" ] && fail "the silent uninstall left uninstall.exe" || pass "uninstalled"

echo "$failures failure(s)"
[ $failures -eq 0 ]
