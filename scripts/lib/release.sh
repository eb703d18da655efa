# Sourced by scripts/release and scripts/check-reproducible: fresh trees of the committed
# sources, built like a user's clone, and the comparison of two builds.
#   release_require_clean            fails unless the work tree matches HEAD (nothing untracked)
#   release_export_tree DIR          HEAD's files, and nothing else, into DIR (emptied first)
#   release_build_tree DIR           scripts/build inside DIR (its build/ and build64/)
#   release_compare_builds DIR DIR   byte for byte: both savers and the installer

# The commit's time: the one time stamp the builds may carry (pictures, archives).
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct HEAD)
export SOURCE_DATE_EPOCH

# The files a release is made of, relative to a built tree.
release_shipped_files=(build/tickabee.scr build64/tickabee.scr build/TickabeeSetup.exe)

release_require_clean() {
  local changes
  changes=$(git status --porcelain --untracked-files=normal)
  if [ -n "$changes" ]; then
    echo "$0: the work tree has uncommitted changes; commit or stash them first:" >&2
    echo "$changes" >&2
    return 1
  fi
}

release_export_tree() {
  local dir=$1
  rm -rf "$dir"
  mkdir -p "$dir"
  git archive --format=tar HEAD | tar -x -C "$dir"
}

release_build_tree() {
  (cd "$1" && scripts/build)
}

release_compare_builds() {
  local a=$1 b=$2 file status=0
  for file in "${release_shipped_files[@]}"; do
    if cmp -s "$a/$file" "$b/$file"; then
      echo "identical: $file ($(sha256sum <"$a/$file" | cut -c1-16))"
    else
      echo "DIFFERENT: $file ($a/$file and $b/$file)" >&2
      status=1
    fi
  done
  return $status
}
