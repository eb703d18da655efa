#!/usr/bin/env bash
# The include graph follows the libraries' arrows: render/, settings/ and tools/ reach
# into host/ only for the process-wide record's own header.
set -u
cd "$(dirname "$0")/.."
status=0
for folder in render settings tools; do
  while IFS= read -r line; do
    echo "includes the host beyond its process-wide record: $line"
    status=1
  done < <(grep -Hn '#include "host/' "$folder"/*.h "$folder"/*.cpp 2>/dev/null | grep -v '"host/process_state.h"')
done
[ $status = 0 ] && echo "include graph: render, settings and tools reach host/ only through host/process_state.h"
exit $status
