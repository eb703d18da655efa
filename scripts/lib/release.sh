# Sourced by scripts/release and scripts/check-reproducible: fresh trees of the sources and
# the comparison of two builds.
#   release_require_clean            fails unless the work tree matches HEAD (nothing untracked)
#   release_export_tree DIR          HEAD's files, and nothing else, into DIR (emptied first)
#   release_copy_work_tree DIR       the work tree's sources (committed or not, but not ignored;
#                                    outside a git work tree every file but the build folders)
#                                    into DIR with their times, keeping DIR's build folders
#   release_compare_builds A B [BUILD BUILD64]
#                                    byte for byte: both savers and both installers of the
#                                    builds in A and B (A's in BUILD and BUILD64, if given)

# The commit's time: the one time stamp the builds may carry (pictures, archives, the MSI's
# summary information and cabinet; installer/build_msi.cmake takes the commit's time itself
# when it is not set).
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct HEAD 2>/dev/null || echo 0)}
export SOURCE_DATE_EPOCH

# The files a release is made of, in a tree's 32-bit (build/) or 64-bit (build64/) build.
release_shipped_files=(32:tickabee.scr 64:tickabee.scr 32:TickabeeSetup.exe 32:Tickabee.msi)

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

release_copy_work_tree() {
  local dir=$1
  mkdir -p "$dir"
  find "$dir" -mindepth 1 -maxdepth 1 ! -name build ! -name build64 -exec rm -rf {} +
  {
    if [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$(pwd -P)" ]; then
      git ls-files -z --cached --others --exclude-standard
    else
      find . -path './build*' -prune -o -type f -print0
    fi
  } | while IFS= read -r -d '' file; do [ -f "$file" ] && printf '%s\0' "$file"; done |
    tar -c --null -T - -f - | tar -x -f - -C "$dir"
}

release_compare_builds() {
  local a=$1 b=$2 a32=${3:-build} a64=${4:-build64} entry file first second status=0
  for entry in "${release_shipped_files[@]}"; do
    file=${entry#*:}
    if [ "${entry%%:*}" = 32 ]; then
      first=$a/$a32/$file second=$b/build/$file
    else
      first=$a/$a64/$file second=$b/build64/$file
    fi
    if [ ! -f "$first" ] || [ ! -f "$second" ]; then
      echo "MISSING: $first or $second" >&2
      status=1
    elif cmp -s "$first" "$second"; then
      echo "identical: $second ($(sha256sum <"$first" | cut -c1-16))"
    else
      echo "DIFFERENT: $first and $second" >&2
      status=1
    fi
  done
  return $status
}
