#!/usr/bin/env bash
# The include check refuses each include against the arrows: a copy of the tree with one
# wrong include added must fail and name the file; the unchanged copy must pass.
set -u
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
# FILE INCLUDE: the include added to FILE, which the check must refuse.
cases=(
  'render/clock.cpp settings/settings.h'
  'settings/settings.cpp dialogs/dialogs.h'
  'settings/policies.cpp host/startup.h'
  'dialogs/options_dialog.cpp host/process_state.h'
  'host/saver_window.cpp dialogs/dialogs.h'
  'host/startup.cpp dialogs/picture_lists.h'
  'host/saver_window.cpp tests/dialogs_support.h'
  'tools/render_tool.cpp dialogs/dialogs.h'
  'tools/bench.cpp dialogs/thumbnail_drawing.h'
  'tools/bench.cpp host/saver_window.h'
  'tools/bench_pictures.cpp host/password.h'
  'tools/bench_pictures.cpp tests/dialogs_support.h'
  'tools/dialog_driver.cpp tests/dialogs_fixture.h'
)
# A fresh copy of the checked folders and the check itself.
copy_tree() {
  rm -rf "$work/tree"
  mkdir -p "$work/tree/tests"
  cp -r render settings dialogs host tools resources "$work/tree/"
  cp tests/include_graph.sh "$work/tree/tests/"
}
copy_tree
if ! output=$(bash "$work/tree/tests/include_graph.sh" "$work/tree" 2>&1); then
  echo "the unchanged tree fails the check: $output"
  status=1
fi
for entry in "${cases[@]}"; do
  read -r file include <<<"$entry"
  copy_tree
  printf '#include "%s"\n' "$include" >>"$work/tree/$file"
  if output=$(bash "$work/tree/tests/include_graph.sh" "$work/tree" 2>&1); then
    echo "not refused: $file including $include"
    status=1
  elif ! grep -qF "$file includes what it must not" <<<"$output"; then
    echo "refused without naming $file: $output"
    status=1
  fi
done
[ $status = 0 ] && echo "the include check refuses all ${#cases[@]} wrong includes and passes the tree as it is"
exit $status
