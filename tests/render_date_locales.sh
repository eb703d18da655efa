#!/usr/bin/env bash
# The date in the user's own language: in a Wine session of its own for each of English,
# German and Japanese (Wine takes the user's locale from LANG when its server starts, as
# Windows from the user's settings), the saver's date line for 18 December 2026 is that
# language's long date without the year, and tickabee-render.exe draws a different date.
#   render_date_locales.sh BUILD_DIR SOURCE_DIR
# The sessions' prefix is the monitors tests' (BUILD_DIR/monitors-prefix), taken in turn with
# them (a prefix is 1.3 GB: one more would be a lot of disk for one test); each session sets
# its own locale and settings, and this test removes its settings again.
set -uo pipefail
build=$1
source_dir=$2
cd "$source_dir"
. scripts/lib/wine.sh
trap wine_session_stop EXIT
prefix="$build/monitors-prefix"
work=$(mktemp -d)
trap 'wine_session_stop; rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }

languages=(en_US.UTF-8 de_DE.UTF-8 ja_JP.UTF-8)
expected=("Friday, December 18" "Freitag, 18. Dezember" "12月18日")
for i in 0 1 2; do
  # The X server in the locale it was given; Wine in the language's (bash has no such locale
  # and says so: only Wine is meant to read it).
  wine_session_xvfb_start 1024x768x24 || { fail "no X server"; continue; }
  { export LANG=${languages[$i]} LC_ALL=${languages[$i]}; } 2>/dev/null
  USE_DISPLAY=1 wine_session_start "$prefix" || { fail "no session for $LANG"; continue; }
  wine_set_install_path "$build/pictures"
  wine reg add 'HKCU\Software\Morvell\Tickabee' /v showDate /t REG_DWORD /d 1 /f >/dev/null 2>&1
  shown=$(wine "$build/tests/date_probe.exe" | tr -d '\r')
  # Windows' Japanese long date may carry the weekday after the day: the start is compared.
  case $shown in
    "${expected[$i]}"*) echo "ok: $LANG: $shown" ;;
    *) fail "$LANG gives '$shown', not '${expected[$i]}'" ;;
  esac
  [[ $shown == *2026* ]] && fail "$LANG shows the year: $shown"
  wine "$build/tickabee-render.exe" 1024x768 2026-12-18T10:08:30 "$(winepath -w "$work")\\$i.png" ||
    fail "$LANG: the render tool failed"
  wine reg delete 'HKCU\Software\Morvell\Tickabee' /f >/dev/null 2>&1
  wine_session_stop
  { unset LANG LC_ALL; } 2>/dev/null
done
{ unset LANG LC_ALL; } 2>/dev/null
for pair in "0 1" "0 2" "1 2"; do
  read -r a b <<<"$pair"
  if [ -f "$work/$a.png" ] && [ -f "$work/$b.png" ] && cmp -s "$work/$a.png" "$work/$b.png"; then
    fail "${languages[$a]} and ${languages[$b]} draw the same date"
  fi
done
exit $status
