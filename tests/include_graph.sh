#!/usr/bin/env bash
# The include graph follows the libraries' arrows: render/ includes nothing of ours outside
# render/ and resources/; settings/ never includes dialogs/ and reaches into host/ only for the
# process-wide record's own header; dialogs/ includes nothing of host/; host/ reaches dialogs/
# only from the run modes; tools/ reach host/ only for the record's and the start-up's
# headers, and dialogs/ only from the dialog's benchmark and its driver; tools/ include nothing
# of tests/.
#   include_graph.sh [ROOT]: ROOT is the tree to check (the repository by default).
set -u
cd "${1:-$(dirname "$0")/..}"
status=0
# report ALLOWED FILE...: every project include of the FILEs that is not ALLOWED (an extended
# regular expression over the included path).
report() {
  local allowed=$1 line
  shift
  while IFS= read -r line; do
    echo "${line%%:*} includes what it must not: ${line#*:}"
    status=1
  done < <(grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$@" 2>/dev/null |
             grep -vE "#[[:space:]]*include[[:space:]]*\"($allowed)\"")
}
# The files of FOLDER (its headers and sources) but those named after it.
files_of() {
  local folder=$1 file name skip
  shift
  for file in "$folder"/*.h "$folder"/*.cpp; do
    [ -e "$file" ] || continue
    skip=0
    for name in "$@"; do
      [ "$file" = "$folder/$name" ] && skip=1
    done
    [ $skip = 0 ] && echo "$file"
  done
}
mapfile -t render_files < <(files_of render)
mapfile -t settings_files < <(files_of settings)
mapfile -t dialogs_files < <(files_of dialogs)
mapfile -t host_files < <(files_of host run_modes.cpp)
mapfile -t tools_files < <(files_of tools bench_pictures.cpp bench_pictures.h bench_preview.cpp bench_preview.h \
  bench_dialog.cpp dialog_driver.cpp dialog_driver.h)
mapfile -t dialog_bench_files < <(printf '%s\n' tools/bench_pictures.cpp tools/bench_pictures.h tools/bench_preview.cpp \
  tools/bench_preview.h tools/bench_dialog.cpp tools/dialog_driver.cpp tools/dialog_driver.h)
report 'render/[^"]+|resources/[^"]+' "${render_files[@]}"
report 'settings/[^"]+|render/[^"]+|resources/[^"]+|host/process_state\.h' "${settings_files[@]}"
report 'dialogs/[^"]+|settings/[^"]+|render/[^"]+|resources/[^"]+' "${dialogs_files[@]}"
report 'host/[^"]+|settings/[^"]+|render/[^"]+|resources/[^"]+' "${host_files[@]}"
report 'host/[^"]+|dialogs/[^"]+|settings/[^"]+|render/[^"]+|resources/[^"]+' host/run_modes.cpp
report 'tools/[^"]+|render/[^"]+|settings/[^"]+|resources/[^"]+|host/process_state\.h|host/startup\.h' "${tools_files[@]}"
# The dialog's benchmark drives the dialog through the dialog driver, as its tests do.
report 'tools/[^"]+|dialogs/[^"]+|render/[^"]+|settings/[^"]+|resources/[^"]+' "${dialog_bench_files[@]}"
[ $status = 0 ] && echo "include graph: render includes only render/ and resources/; settings never dialogs/; dialogs never host/; host reaches dialogs/ only from the run modes; the tools reach host/ only through its process-state and start-up headers, dialogs/ only from the dialog's benchmark and driver, and nothing of tests/"
exit $status
