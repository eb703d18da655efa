#!/usr/bin/env bash
# The tools link the renderer and the start-up, never the saver's window, dialogs or password
# hooks: their symbol tables hold none of those functions. The saver itself must hold every
# one of them, so that a symbol table that cannot be read (or names them otherwise) fails too.
#   tool_symbols.sh NM SAVER TOOL...
set -u
nm=${1:?usage: tool_symbols.sh NM SAVER TOOL...}
saver=${2:?usage: tool_symbols.sh NM SAVER TOOL...}
shift 2
functions=(SaverWindowProc OptionsDialogProc AboutBoxProc VerifySaverPassword ChangeSaverPassword)
status=0
# The demangled names of the functions a program defines.
defined() { "$nm" --demangle --defined-only "$1" 2>/dev/null | sed 's/^[0-9a-fA-F]* [A-Za-z] //'; }
saver_symbols=$(defined "$saver")
for function in "${functions[@]}"; do
  if ! grep -qE "^$function\(" <<<"$saver_symbols"; then
    echo "the saver's symbols do not name $function: the check cannot see it" >&2
    status=1
  fi
done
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
done
[ $status = 0 ] && echo "the tools link none of: ${functions[*]}"
exit $status
