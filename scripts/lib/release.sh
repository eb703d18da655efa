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

# What a release is made of, signed or not (scripts/release, and the release tests on the
# built files):
#   release_version [DIR]            the version of the project() line of DIR/CMakeLists.txt
#   release_notes VERSION [FILE]     the text of VERSION's section ("## VERSION") of CHANGELOG.md
#                                    (or FILE); fails with a message when it has none
#   release_check_url                fails with a message unless TICKABEE_RELEASE_URL is unset or
#                                    an http or https address
#   release_signing                  whether the release is to be signed: TICKABEE_SIGN_PKCS12 or
#                                    TICKABEE_SIGN_COMMAND is set
#   release_sign_check               fails with a message unless TICKABEE_SIGN_PKCS12 is unset or
#                                    names a PKCS#12 file that the password in the file
#                                    TICKABEE_SIGN_PASSWORD_FILE opens, with a private key and a
#                                    code-signing certificate that has not expired, or, in its
#                                    place, TICKABEE_SIGN_COMMAND names a program; sets
#                                    release_signer to who signs ("" unsigned)
#   release_sign_file IN OUT         OUT: IN signed with that certificate (osslsigncode, with a
#                                    timestamp from TICKABEE_SIGN_TIMESTAMP_URL if it is set), or
#                                    a copy of IN that TICKABEE_SIGN_COMMAND signed in place
#   release_stage BUILD BUILD64 DIR  what a release packs, into DIR (emptied first): 32-bit/ and
#                                    64-bit/tickabee.scr, TickabeeSetup.exe and Tickabee.msi;
#                                    copies of the builds' files, or, with a certificate, the
#                                    savers signed and both packages made again from them (the
#                                    uninstaller signed inside) and signed
#   release_pack DIR BUILD SOURCE OUT VERSION
#                                    OUT (emptied first): the packages of DIR under their release
#                                    names, the zip for installing by hand (with SOURCE's
#                                    administrative template in policy\), SHA256SUMS,
#                                    RELEASE-NOTES.txt and the winget manifests in winget/
#   release_msi_property MSI NAME    a property of a Windows Installer package (msiinfo)

release_scripts_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# The installers' folder in the winget manifests while TICKABEE_RELEASE_URL is not set: a
# name that can never resolve (.invalid), so that a manifest is not submitted with it unseen.
release_placeholder_url=https://tickabee-release-url.invalid
release_signer=""

release_version() {
  sed -n 's/^project(Tickabee VERSION \([0-9][0-9.]*\)[ )].*/\1/p' "${1:-.}/CMakeLists.txt"
}

release_notes() {
  local version=$1 changelog=${2:-CHANGELOG.md} text
  if [ ! -f "$changelog" ]; then
    echo "$0: there is no $changelog, whose section '## $version' would be the release notes" >&2
    return 1
  fi
  # The lines after the heading, up to the next heading, without the blank lines around them.
  text=$(awk -v version="$version" '
    /^## / { if (inside) exit; inside = ($2 == version); next }
    inside { print }' "$changelog" | sed '/[^[:space:]]/,$!d')
  if [ -z "$text" ]; then
    echo "$0: $changelog has no section '## $version' (what changed for users in $version): write it and commit it first" >&2
    return 1
  fi
  printf '%s\n' "$text"
}

release_check_url() {
  local url=${TICKABEE_RELEASE_URL:-}
  if [ -n "$url" ] && ! [[ $url =~ ^[Hh][Tt][Tt][Pp][Ss]?://[^[:space:]]+$ ]]; then
    echo "$0: TICKABEE_RELEASE_URL is '$url': it must be the http or https address of the folder the release is published in" >&2
    return 1
  fi
}

# openssl pkcs12 on the release's certificate with its password, its messages and output
# together; certificates exported by older versions of Windows need OpenSSL's legacy algorithms.
release_pkcs12() {
  local output
  if output=$(openssl pkcs12 -in "$TICKABEE_SIGN_PKCS12" -passin "file:$TICKABEE_SIGN_PASSWORD_FILE" "$@" 2>&1); then
    printf '%s\n' "$output"
    return 0
  fi
  openssl pkcs12 -legacy -in "$TICKABEE_SIGN_PKCS12" -passin "file:$TICKABEE_SIGN_PASSWORD_FILE" "$@" 2>&1
}

release_signing() {
  [ -n "${TICKABEE_SIGN_PKCS12:-}" ] || [ -n "${TICKABEE_SIGN_COMMAND:-}" ]
}

release_sign_check() {
  release_signer=""
  local p12=${TICKABEE_SIGN_PKCS12:-} password=${TICKABEE_SIGN_PASSWORD_FILE:-} tool info cert subject usage
  local command=${TICKABEE_SIGN_COMMAND:-} program
  if [ -n "$command" ]; then
    # A signing service's or a hardware token's own tool, which holds the key itself.
    if [ -n "$p12" ]; then
      echo "$0: both TICKABEE_SIGN_PKCS12 and TICKABEE_SIGN_COMMAND are set: sign with one of them" >&2
      return 1
    fi
    if ! program=$(command -v "$command") || [ ! -f "$program" ] || [ ! -x "$program" ]; then
      echo "$0: TICKABEE_SIGN_COMMAND names '$command', which is no program that can be run" >&2
      return 1
    fi
    release_signer="the signing command $program"
    return 0
  fi
  [ -n "$p12" ] || return 0
  for tool in openssl osslsigncode; do
    if ! command -v "$tool" >/dev/null; then
      echo "$0: signing needs $tool (scripts/install-deps installs it)" >&2
      return 1
    fi
  done
  if [ ! -f "$p12" ] || [ ! -r "$p12" ]; then
    echo "$0: TICKABEE_SIGN_PKCS12 names '$p12', which is no file that can be read" >&2
    return 1
  fi
  if [ -z "$password" ]; then
    echo "$0: TICKABEE_SIGN_PASSWORD_FILE is not set: it names the file that holds the password of $p12" >&2
    return 1
  fi
  if [ ! -f "$password" ] || [ ! -r "$password" ]; then
    echo "$0: TICKABEE_SIGN_PASSWORD_FILE names '$password', which is no file that can be read" >&2
    return 1
  fi
  # A PKCS#12 file is a DER sequence that starts with its version, 3.
  if ! openssl asn1parse -inform DER -in "$p12" 2>/dev/null | sed -n 2p | grep -q 'prim: INTEGER *:03 *$'; then
    echo "$0: $p12 is no PKCS#12 file (.p12 or .pfx: the certificate with its private key)" >&2
    return 1
  fi
  if ! info=$(release_pkcs12 -info -noout); then
    echo "$0: the password in $password does not open $p12: wrong password (openssl: $(grep -m 1 -i 'error' <<<"$info"))" >&2
    return 1
  fi
  if ! grep -q 'Keybag' <<<"$info"; then
    echo "$0: $p12 holds no private key: export the certificate with its private key" >&2
    return 1
  fi
  if ! cert=$(release_pkcs12 -nokeys -clcerts | openssl x509 2>/dev/null) || [ -z "$cert" ]; then
    echo "$0: $p12 holds no certificate for its private key" >&2
    return 1
  fi
  subject=$(openssl x509 -noout -subject <<<"$cert")
  subject=${subject#subject=}
  if ! openssl x509 -noout -checkend 0 <<<"$cert" >/dev/null; then
    echo "$0: the certificate in $p12 ($subject) expired: $(openssl x509 -noout -enddate <<<"$cert")" >&2
    return 1
  fi
  # Windows takes a certificate that names its uses for code only when code signing is one.
  usage=$(openssl x509 -noout -ext extendedKeyUsage <<<"$cert" 2>/dev/null | tail -n +2)
  if [ -n "$usage" ] && ! grep -q 'Code Signing' <<<"$usage"; then
    echo "$0: the certificate in $p12 ($subject) is not for code signing (it is for:$(tr -s ' \n' ' ' <<<"$usage"))" >&2
    return 1
  fi
  local timestamp=${TICKABEE_SIGN_TIMESTAMP_URL:-}
  if [ -n "$timestamp" ] && ! [[ $timestamp =~ ^[Hh][Tt][Tt][Pp][Ss]?://[^[:space:]]+$ ]]; then
    echo "$0: TICKABEE_SIGN_TIMESTAMP_URL is '$timestamp', which is no http or https address" >&2
    return 1
  fi
  release_signer="the certificate of $subject"
}

release_sign_file() {
  local in=$1 out=$2 output
  if [ -n "${TICKABEE_SIGN_COMMAND:-}" ]; then
    rm -f "$out"
    if ! cp "$in" "$out" || ! output=$("$TICKABEE_SIGN_COMMAND" "$out" 2>&1); then
      rm -f "$out"
      echo "$0: signing $in with $TICKABEE_SIGN_COMMAND failed:" >&2
      echo "$output" >&2
      return 1
    fi
    return 0
  fi
  local args=(sign -pkcs12 "$TICKABEE_SIGN_PKCS12" -readpass "$TICKABEE_SIGN_PASSWORD_FILE" -h sha256 -n Tickabee)
  if [ -n "${TICKABEE_SIGN_TIMESTAMP_URL:-}" ]; then
    args+=(-ts "$TICKABEE_SIGN_TIMESTAMP_URL")
  fi
  rm -f "$out"
  if ! output=$(osslsigncode "${args[@]}" -in "$in" -out "$out" 2>&1); then
    rm -f "$out"
    echo "$0: signing $in failed:" >&2
    echo "$output" >&2
    return 1
  fi
}

# release_run_args FILE -DNAME=VALUE...: the cmake command of FILE (one argument a line, its
# script last, after -P; written by installer/CMakeLists.txt) with these definitions added,
# which win over the file's own.
release_run_args() {
  local file=$1 line before=() script=""
  shift
  if [ ! -f "$file" ]; then
    echo "$0: no $file: the build that made the packages is older than this script" >&2
    return 1
  fi
  while IFS= read -r line; do
    if [ "$line" = -P ]; then
      IFS= read -r script
      break
    fi
    before+=("$line")
  done <"$file"
  [ -n "$script" ] || { echo "$0: $file names no script" >&2; return 1; }
  "${before[@]}" "$@" -P "$script"
}

release_stage() {
  local build=$1 build64=$2 dir=$3
  rm -rf "$dir"
  mkdir -p "$dir/32-bit" "$dir/64-bit" || return 1
  if ! release_signing; then
    cp "$build/tickabee.scr" "$dir/32-bit/" && cp "$build64/tickabee.scr" "$dir/64-bit/" &&
      cp "$build/TickabeeSetup.exe" "$build/Tickabee.msi" "$dir/"
    return
  fi
  release_sign_file "$build/tickabee.scr" "$dir/32-bit/tickabee.scr" || return 1
  release_sign_file "$build64/tickabee.scr" "$dir/64-bit/tickabee.scr" || return 1
  # Both packages again, as the build made them but from the signed savers. The installer's
  # picture of the welcome page is the build's (kept with its time, so it is not drawn again).
  mkdir -p "$dir/installer" "$dir/msi" || return 1
  if [ -f "$build/installer/wizard.bmp" ]; then
    cp -p "$build/installer/wizard.bmp" "$dir/installer/" || return 1
  fi
  release_run_args "$build/installer/installer.args" -DSCR32="$dir/32-bit/tickabee.scr" \
    -DSCR64="$dir/64-bit/tickabee.scr" -DWORK="$dir/installer" -DOUT="$dir/installer/TickabeeSetup.exe" \
    -DSIGN_UNINSTALLER="$release_scripts_dir/sign-file" || return 1
  release_sign_file "$dir/installer/TickabeeSetup.exe" "$dir/TickabeeSetup.exe" || return 1
  release_run_args "$build/installer/msi.args" -DSAVER="$dir/64-bit/tickabee.scr" -DWORK="$dir/msi" \
    -DOUT="$dir/msi/Tickabee.msi" || return 1
  release_sign_file "$dir/msi/Tickabee.msi" "$dir/Tickabee.msi"
}

release_msi_property() {
  msiinfo export "$1" Property | tr -d '\r' | awk -F '\t' -v name="$2" '$1 == name { print $2; found = 1 } END { exit !found }'
}

release_pack() {
  local stage=$1 build=$2 source=$3 out=$4 version=$5
  local setup=TickabeeSetup-$version.exe package=Tickabee-$version.msi archive=Tickabee-$version.zip
  rm -rf "$out"
  mkdir -p "$out" || return 1
  out=$(cd "$out" && pwd)
  cp "$stage/TickabeeSetup.exe" "$out/$setup" && cp "$stage/Tickabee.msi" "$out/$package" || return 1

  # The archive: its files in a fixed order, all dated at the commit, without extra fields.
  local zip=$stage/zip files=$stage/zip/Tickabee-$version
  rm -rf "$zip"
  mkdir -p "$files/32-bit" "$files/64-bit" || return 1
  cp "$stage/32-bit/tickabee.scr" "$files/32-bit/" && cp "$stage/64-bit/tickabee.scr" "$files/64-bit/" &&
    cp -r "$build/pictures/Wall paper" "$build/pictures/Image" "$files/" || return 1
  # The administrative template, laid out as Group Policy's PolicyDefinitions folder holds it.
  # Its texts in every language, each in the folder of its language (en-US, de-DE, ...).
  mkdir -p "$files/policy" && cp "$source/installer/policy/tickabee.admx" "$files/policy/" || return 1
  local texts language
  for texts in "$source"/installer/policy/*/tickabee.adml; do
    language=$(basename "$(dirname "$texts")")
    mkdir -p "$files/policy/$language" && cp "$texts" "$files/policy/$language/" || return 1
  done
  sed "s/@VERSION@/$version/g; s/\$/\r/" "$source/installer/install-by-hand.txt" >"$files/README.txt" || return 1
  # The licence of the typeface both savers carry (the build writes it with Windows line ends).
  cp "$build/typeface/FONT-LICENSE.txt" "$files/" || return 1
  find "$files" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} + || return 1
  (cd "$zip" && find "Tickabee-$version" -print | LC_ALL=C sort | TZ=UTC zip -q -X -D -9 "$out/$archive" -@) || return 1
  (cd "$out" && sha256sum "$setup" "$package" "$archive" >SHA256SUMS) || return 1

  # The notes: the version's section of the changelog, with Windows line ends for Notepad.
  release_notes "$version" "$source/CHANGELOG.md" >"$stage/notes.txt" || return 1
  { printf 'Tickabee %s\n\n' "$version" && cat "$stage/notes.txt"; } | sed 's/$/\r/' >"$out/RELEASE-NOTES.txt" || return 1

  local code upgrade home
  if ! code=$(release_msi_property "$out/$package" ProductCode) || [ -z "$code" ]; then
    echo "$0: $package has no ProductCode" >&2
    return 1
  fi
  upgrade=$(release_msi_property "$out/$package" UpgradeCode) || upgrade=""
  home=$(sed -n 's/^TICKABEE_HOME_PAGE:[A-Z]*=//p' "$build/CMakeCache.txt" 2>/dev/null)
  "$release_scripts_dir/winget-manifests" --version "$version" --setup "$out/$setup" --msi "$out/$package" \
    --product-code "$code" --upgrade-code "$upgrade" --home-page "$home" \
    --url "${TICKABEE_RELEASE_URL:-$release_placeholder_url}" --notes "$stage/notes.txt" --out "$out/winget"
}
