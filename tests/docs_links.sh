#!/usr/bin/env bash
# The README's and docs/'s links lead somewhere: every relative Markdown link of README.md and
# docs/*.md names a file of the tree, every "#section" (alone or after a page) names a heading
# of its page, as the repository's browsers make the heading's anchor, and every picture they
# show is a PNG in docs/. Code (indented blocks and `inline`) holds no links.
#   docs_links.sh [ROOT]: ROOT is the tree to check (the repository by default).
set -u
cd "${1:-$(dirname "$0")/..}"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The anchors of a page's headings: lower case, spaces to hyphens, and nothing but letters,
# digits, hyphens and underscores kept.
anchors() {
  sed -n 's/^#\{1,6\} \(.*\)$/\1/p' "$1" | tr '[:upper:]' '[:lower:]' |
    sed 's/[^[:alnum:] _-]//g; s/ /-/g'
}

# The links of a page outside code: one "IMAGE TARGET" a line, IMAGE 1 for a picture.
links() {
  grep -v '^    ' "$1" | sed 's/`[^`]*`//g' | grep -o '!\?\[[^]]*\]([^)]*)' |
    sed 's/^\(!\?\)\[[^]]*\](\([^)]*\))$/\1 \2/; s/^! /1 /; s/^ /0 /'
}

pages=(README.md docs/*.md)
checked=0
for page in "${pages[@]}"; do
  [ -f "$page" ] || continue
  folder=$(dirname "$page")
  while read -r image target; do
    checked=$((checked + 1))
    case $target in
      http://*|https://*|mailto:*) continue ;;
    esac
    file=${target%%#*}
    anchor=
    [ "$file" != "$target" ] && anchor=${target#*#}
    if [ -z "$file" ]; then
      linked=$page
    else
      linked=$(realpath -m --relative-to=. "$folder/$file")
      if [ ! -f "$linked" ]; then
        fail "$page links $target: no file $linked"
        continue
      fi
    fi
    if [ "$image" = 1 ]; then
      case $linked in
        docs/*.png) ;;
        *) fail "$page shows $target, not a PNG in docs/" ;;
      esac
    fi
    if [ -n "$anchor" ] && ! anchors "$linked" | grep -qxF "$anchor"; then
      fail "$page links $target: $linked has no heading whose anchor is #$anchor"
    fi
  done < <(links "$page")
done
[ $checked -gt 0 ] || fail "no links read from ${pages[*]}"
echo "$checked links checked, $failures failures"
[ $failures -eq 0 ]
