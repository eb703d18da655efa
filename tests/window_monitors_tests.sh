#!/usr/bin/env bash
# The saver on two monitors: window_monitors_tests.exe in a Wine session of its own
# that shows two monitors, once with the main one on the left, once on the right.
#   window_monitors_tests.sh BUILD_DIR SOURCE_DIR
# The session's prefix (BUILD_DIR/monitors-prefix) is this test's alone: the monitors
# are set in its registry.
set -euo pipefail
build=$1
source_dir=$2
cd "$source_dir"
. scripts/lib/wine.sh
trap wine_session_stop EXIT
program="$build/tests/window_monitors_tests.exe"
status=0

wine_session_monitors "$build/monitors-prefix" 0 1024x768+0+0 800x600+1024+0
wine "$program" --gtest_color=no --gtest_filter='SideBySide.*' || status=1
wine_session_stop

wine_session_monitors "$build/monitors-prefix" 1 1024x768+0+0 800x600+1024+0
wine "$program" --gtest_color=no --gtest_filter='MainOnTheRight.*' || status=1
exit $status
