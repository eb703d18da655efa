#!/usr/bin/env bash
# The include graph follows the libraries' arrows: render/ includes nothing of ours outside
# render/ and resources/; settings/ reaches into host/ only for the process-wide record's own
# header; tools/ only for that header and the start-up's.
set -u
cd "$(dirname "$0")/.."
status=0
# report FOLDER ALLOWED: every project include of FOLDER that is not ALLOWED (an extended
# regular expression over the included path).
report() {
  local folder=$1 allowed=$2 line
  while IFS= read -r line; do
    echo "$folder/ includes what it must not: $line"
    status=1
  done < <(grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$folder"/*.h "$folder"/*.cpp 2>/dev/null |
             grep -vE "#[[:space:]]*include[[:space:]]*\"($allowed)\"")
}
report render 'render/[^"]+|resources/[^"]+'
report settings 'settings/[^"]+|render/[^"]+|resources/[^"]+|host/process_state\.h'
# The dialog's benchmark drives the dialog with the dialog tests' own helpers.
report tools 'tools/[^"]+|render/[^"]+|settings/[^"]+|resources/[^"]+|tests/dialogs_support\.h|host/process_state\.h|host/startup\.h'
[ $status = 0 ] && echo "include graph: render includes only render/ and resources/; settings and tools reach host/ only through its process-state (and, for tools, start-up) header"
exit $status
