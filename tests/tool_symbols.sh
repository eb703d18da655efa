#!/usr/bin/env bash
# The tools link the renderer and the start-up, never the saver's window, dialogs or password
# hooks: their symbol tables hold none of the named functions and none of the functions the
# dialogs library defines. The saver itself must hold every named one, so that a symbol table
# that cannot be read (or names them otherwise) fails too.
#   tool_symbols.sh NM SAVER DIALOGS_LIBRARY TOOL...
set -u
usage='usage: tool_symbols.sh NM SAVER DIALOGS_LIBRARY TOOL...'
nm=${1:?$usage}
saver=${2:?$usage}
dialogs=${3:?$usage}
shift 3
functions=(SaverWindowProc OptionsDialogProc AboutBoxProc VerifySaverPassword ChangeSaverPassword)
status=0
# The demangled names of the functions a program defines.
defined() { "$nm" --demangle --defined-only "$1" 2>/dev/null | sed 's/^[0-9a-fA-F]* [A-Za-z] //'; }
# The mangled names of the C++ functions a program or library defines for others to call.
defined_code() { "$nm" --defined-only -g "$1" 2>/dev/null | awk '$2 == "T" && $3 ~ /^_+Z/ { print $3 }' | sort -u; }
saver_symbols=$(defined "$saver")
for function in "${functions[@]}"; do
  if ! grep -qE "^$function\(" <<<"$saver_symbols"; then
    echo "the saver's symbols do not name $function: the check cannot see it" >&2
    status=1
  fi
done
dialog_code=$(defined_code "$dialogs")
if ! grep -q 'OptionsDialogProc' <<<"$dialog_code"; then
  echo "no dialog functions read from $dialogs" >&2
  status=1
fi
for tool in "$@"; do
  symbols=$(defined "$tool")
  if [ -z "$symbols" ]; then
    echo "no symbols read from $tool" >&2
    status=1
    continue
  fi
  for function in "${functions[@]}"; do
    if grep -qE "^$function\(" <<<"$symbols"; then
      echo "$(basename "$tool") links $function" >&2
      status=1
    fi
  done
  while IFS= read -r function; do
    echo "$(basename "$tool") links the dialogs' $function" >&2
    status=1
  done < <(comm -12 <(defined_code "$tool") <(echo "$dialog_code"))
done
[ $status = 0 ] && echo "the tools link none of: ${functions[*]}, nor any function of the dialogs library"
exit $status
