#!/usr/bin/env bash
# The README's pictures: every picture it shows is a file in docs/, and every frame of the
# clock there (scripts/lib/readme-frames.sh) matches a fresh rendering by this build's
# render tool, channel by channel within the renderers' tests' tolerance for pictures.
# The dialogs' screenshots (scripts/screenshots) are only required to exist, as every
# picture the README shows: window decorations vary.
# Run by ctest inside the Wine session of scripts/test.
#   docs_pictures.sh SOURCE_DIR BUILD_DIR WINEPREFIX
set -uo pipefail
source_dir=${1:?usage: docs_pictures.sh SOURCE_DIR BUILD_DIR WINEPREFIX}
build=${2:?}
prefix=${3:?}
. "$source_dir/scripts/lib/wine.sh"
wine_env "$prefix"
wine_session_check || exit 1
tolerance=8   # the largest difference of one channel, out of 255

. "$source_dir/scripts/lib/readme-frames.sh"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

# The README's pictures, as Markdown image links: each one relative and in docs/.
shown=$(grep -o '!\[[^]]*\]([^)]*)' "$source_dir/README.md" | sed 's/.*](\(.*\))/\1/')
[ -n "$shown" ] || fail "the README shows no pictures"
for link in $shown; do
  case $link in
    docs/*.png) [ -f "$source_dir/$link" ] && pass "README shows $link" || fail "README shows $link, which is missing" ;;
    *) fail "README shows $link, not a PNG in docs/" ;;
  esac
done

# Each frame: the README shows it, and a fresh rendering matches it.
work=$(mktemp -d)
cleanup() {
  rm -rf "$work"
  readme_forget_pictures
}
trap cleanup EXIT
readme_use_pictures "$build"
for entry in "${readme_frames[@]}"; do
  file=${entry%%|*}
  committed="$source_dir/docs/$file"
  grep -qF "(docs/$file)" "$source_dir/README.md" || fail "the README does not show docs/$file"
  if [ ! -f "$committed" ]; then
    fail "docs/$file is missing (scripts/readme-pictures makes it)"
    continue
  fi
  if ! readme_render_frame "$build/tickabee-render.exe" "$entry" "$work" || [ ! -f "$work/$file" ]; then
    fail "$file: the render tool failed"
    continue
  fi
  committed_size=$(identify -format '%wx%h' "$committed")
  fresh_size=$(identify -format '%wx%h' "$work/$file")
  if [ "$committed_size" != "$fresh_size" ]; then
    fail "docs/$file is $committed_size, a fresh rendering $fresh_size"
    continue
  fi
  # PAE: the peak absolute difference of any channel of any pixel, normalized to 0..1.
  peak=$(compare -metric PAE "$committed" "$work/$file" null: 2>&1 | sed -n 's/.*(\(.*\)).*/\1/p')
  if [ -z "$peak" ]; then
    fail "$file: ImageMagick could not compare"
    continue
  fi
  largest=$(awk -v p="$peak" 'BEGIN { printf "%d", p * 255 + 0.5 }')
  differing=$(compare -metric AE -fuzz "$(awk -v t=$tolerance 'BEGIN { print t / 255 * 100 }')%" \
                "$committed" "$work/$file" null: 2>&1)
  if [ "$largest" -le "$tolerance" ]; then
    pass "docs/$file matches a fresh rendering (largest channel difference $largest)"
  else
    fail "docs/$file differs from a fresh rendering by up to $largest in a channel, about $differing pixels by more than $tolerance: run scripts/readme-pictures and commit docs/"
  fi
done

echo "$failures failures"
[ $failures -eq 0 ]
