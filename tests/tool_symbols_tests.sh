#!/usr/bin/env bash
# The symbol check refuses a program that links the dialogs: the saver itself (every named
# function) and the dialog's benchmark (the dialogs library's functions) given as tools.
#   tool_symbols_tests.sh NM SAVER DIALOGS_LIBRARY DIALOG_BENCH
set -u
usage='usage: tool_symbols_tests.sh NM SAVER DIALOGS_LIBRARY DIALOG_BENCH'
nm=${1:?$usage} saver=${2:?$usage} dialogs=${3:?$usage} bench=${4:?$usage}
check=$(dirname "$0")/tool_symbols.sh
status=0
# TOOL EXPECTED...: the check must fail on TOOL and say each EXPECTED line.
expect_refused() {
  local tool=$1 output expected
  shift
  if output=$(bash "$check" "$nm" "$saver" "$dialogs" "$tool" 2>&1); then
    echo "not refused: $(basename "$tool")"
    status=1
    return
  fi
  for expected in "$@"; do
    if ! grep -qF "$expected" <<<"$output"; then
      echo "refused $(basename "$tool") without saying \"$expected\": $output"
      status=1
    fi
  done
}
name=$(basename "$saver")
expect_refused "$saver" "$name links OptionsDialogProc" "$name links AboutBoxProc" "$name links SaverWindowProc" \
  "$name links the dialogs'"
expect_refused "$bench" "$(basename "$bench") links OptionsDialogProc" "$(basename "$bench") links the dialogs'"
# A dialogs library that cannot be read makes the check fail rather than pass on nothing.
if bash "$check" "$nm" "$saver" "$dialogs.missing" "$bench" >/dev/null 2>&1; then
  echo "a dialogs library that cannot be read was accepted"
  status=1
fi
[ $status = 0 ] && echo "the symbol check refuses the saver and the dialog's benchmark as tools"
exit $status
