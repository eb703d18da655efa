#!/usr/bin/env bash
# The saver on two monitors and through display changes: window_monitors_tests.exe in
# Wine sessions of its own, with the main monitor on the left, on the right, and on one
# monitor whose mode a 64-bit helper changes.
#   window_monitors_tests.sh BUILD_DIR SOURCE_DIR [DISPLAY_MODE_HELPER]
# The sessions' prefix (BUILD_DIR/monitors-prefix) is this test's alone: the monitors
# are set in its registry.
set -euo pipefail
build=$1
source_dir=$2
helper=${3:-}
cd "$source_dir"
. scripts/lib/wine.sh
trap wine_session_stop EXIT
program="$build/tests/window_monitors_tests.exe"
prefix="$build/monitors-prefix"
status=0

wine_session_monitors "$prefix" 0 1024x768+0+0 800x600+1024+0
wine "$program" --gtest_color=no --gtest_filter='SideBySide.*' || status=1
wine_session_stop

wine_session_monitors "$prefix" 1 1024x768+0+0 800x600+1024+0
wine "$program" --gtest_color=no --gtest_filter='MainOnTheRight.*' || status=1
wine_session_stop

if [ -n "$helper" ]; then
  wine_session_display_modes "$prefix" 1280x1024 1024x768
  TICKABEE_DISPLAY_MODE_HELPER=$(winepath -w "$helper" 2>/dev/null) \
    wine "$program" --gtest_color=no --gtest_filter='DisplayChange.*' || status=1
else
  echo "display changes not tested: no 64-bit build beside this one for the helper"
fi
exit $status
