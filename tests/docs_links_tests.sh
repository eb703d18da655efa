#!/usr/bin/env bash
# The links check refuses what it is there to refuse: a copy of the pages with one fault added
# must fail and name it; the unchanged copy, and a copy whose only change is a link in code,
# must pass.
set -u
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
# PAGE|LINE ADDED|WHAT THE CHECK MUST SAY (empty: it must pass)
cases=(
  'README.md|See [the release](docs/building.md#make-a-relaese).|has no heading whose anchor is #make-a-relaese'
  'README.md|See [deploying](docs/deploying.md).|no file docs/deploying.md'
  'docs/building.md|See [the policies](#tickabees-settings-by-policy).|has no heading whose anchor is #tickabees-settings-by-policy'
  'docs/administrators.md|![A page](../README.md)|not a PNG in docs/'
  'docs/performance.md|![Missing](missing.png)|no file docs/missing.png'
  'README.md|Run `[x](nowhere.md)` as code.|'
  'README.md|    [x](nowhere.md) in an indented block|'
)
copy_pages() {
  rm -rf "$work/tree"
  mkdir -p "$work/tree/tests"
  cp README.md "$work/tree/"
  cp -r docs "$work/tree/"
  cp tests/docs_links.sh "$work/tree/tests/"
}
copy_pages
if ! bash "$work/tree/tests/docs_links.sh" "$work/tree" >/dev/null; then
  echo "FAIL: the unchanged pages do not pass"
  status=1
fi
for entry in "${cases[@]}"; do
  IFS='|' read -r page line expected <<<"$entry"
  copy_pages
  printf '\n%s\n' "$line" >>"$work/tree/$page"
  output=$(bash "$work/tree/tests/docs_links.sh" "$work/tree")
  result=$?
  if [ -z "$expected" ]; then
    [ $result = 0 ] && echo "ok: $page passes with: $line" || { echo "FAIL: $page fails with: $line"; echo "$output"; status=1; }
  elif [ $result = 0 ]; then
    echo "FAIL: $page passes with: $line"
    status=1
  elif ! grep -qF "$expected" <<<"$output"; then
    echo "FAIL: $page with \"$line\" fails without saying \"$expected\":"
    echo "$output"
    status=1
  else
    echo "ok: $page refused: $line"
  fi
done
exit $status
