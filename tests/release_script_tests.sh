#!/usr/bin/env bash
# scripts/release itself, in a throwaway copy of the repository whose scripts/test is stood in
# for by a script that copies this build's files into the release's fresh tree (so nothing is
# built or tested twice):
# - refusals before anything is built: uncommitted changes, a missing certificate, a wrong
#   password, a file that is no PKCS#12, a bad TICKABEE_RELEASE_URL, a version without a
#   section in CHANGELOG.md; each leaves no build/release (the previous one included) and no
#   fresh tree;
# - a release whose build fails leaves no build/release either;
# - without a certificate the release is today's: the installer and the MSI are the build's,
#   the zip holds the build's savers, pictures, the administrative template and the read-me
#   dated at the commit, SHA256SUMS the
#   three files' sums; beside them only RELEASE-NOTES.txt and winget/; the last line says it
#   is unsigned and build/release-work is gone;
# - with a certificate (given by a relative path), and with a signing command in its place,
#   every package verifies and the sums match.
#   release_script_tests.sh SOURCE_DIR BUILD_DIR BUILD64_DIR VERSION
set -uo pipefail
source_dir=${1:?usage: release_script_tests.sh SOURCE_DIR BUILD_DIR BUILD64_DIR VERSION}
build=${2:?}
build64=${3:?}
version=${4:?}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
if [ ! -f "$build64/tickabee.scr" ] || [ ! -f "$build/Tickabee.msi" ]; then
  echo "no 64-bit build in $build64: a release needs both"
  exit 77
fi
. "$here/release_checks.sh"
work=$build/release-tests/script
repo=$work/repo
rm -rf "$work"
mkdir -p "$repo"
make_certificate "$work/certificate" || { echo "FAIL: openssl made no certificate"; exit 1; }
unset TICKABEE_SIGN_PKCS12 TICKABEE_SIGN_PASSWORD_FILE TICKABEE_SIGN_TIMESTAMP_URL TICKABEE_RELEASE_URL SOURCE_DATE_EPOCH

# The sources as they are now, committed in a repository of their own.
(cd "$source_dir" && . scripts/lib/release.sh && release_copy_work_tree "$repo") || exit 1
commit() { git -C "$repo" add -A && git -C "$repo" -c user.name=Tests -c user.email=tests@invalid commit -q -m "$1"; }
git -C "$repo" init -q || exit 1

# stand_in_build [fails]: scripts/test of the repository replaced by one that copies this
# build's files where scripts/release takes them from (or fails).
stand_in_build() {
  if [ "${1:-}" = fails ]; then
    printf '#!/usr/bin/env bash\necho "a test failed" >&2\nexit 1\n' >"$repo/scripts/test"
    return
  fi
  cat >"$repo/scripts/test" <<EOF
#!/usr/bin/env bash
# Stands in for the build and the tests: the files of the build at $build.
set -euo pipefail
cd "\$(dirname "\$0")/.."
mkdir -p build/installer build64
cp -r "$build/pictures" "$build/art" "$build/typeface" build/
cp "$build/tickabee.scr" "$build/TickabeeSetup.exe" "$build/Tickabee.msi" build/
cp "$build/installer/installer.args" "$build/installer/msi.args" "$build/installer/wizard.bmp" build/installer/
cp "$build64/tickabee.scr" build64/
grep -E '^(CMAKE_PROJECT_VERSION|TICKABEE_HOME_PAGE):' "$build/CMakeCache.txt" >build/CMakeCache.txt
EOF
}
stand_in_build
commit "The sources, with a stand-in build" || exit 1
out=$repo/build/release
# A release of an earlier commit, as a failed run must not leave it.
stale_release() {
  mkdir -p "$out"
  echo "0000  TickabeeSetup-0.9.exe" >"$out/SHA256SUMS"
}

# run_release [VAR=VALUE...]: scripts/release of the repository, its output in `output`.
run_release() {
  output=$(cd "$repo" && env "$@" scripts/release 2>&1)
  release_status=$?
}

# expect_refusal MESSAGE [VAR=VALUE...]: the release stops with MESSAGE before building.
expect_refusal() {
  local message=$1
  shift
  stale_release
  rm -rf "$repo/build/release-work"
  run_release "$@"
  if [ $release_status -ne 0 ] && grep -qF -- "$message" <<<"$output"; then
    pass "refused ($*): $(grep -F -- "$message" <<<"$output" | head -n 1)"
  else
    fail "release ($*) exits with $release_status without '$message': $(tail -n 5 <<<"$output")"
  fi
  [ -e "$out" ] && fail "build/release is still there after the refusal"
  [ -e "$repo/build/release-work/tree" ] && fail "the release built a tree before refusing"
}

echo "== refusals"
certificate=$work/certificate
touch "$repo/not-committed.txt"
expect_refusal "uncommitted changes"
rm -f "$repo/not-committed.txt"
expect_refusal "which is no file that can be read" TICKABEE_SIGN_PKCS12="$certificate/missing.p12" \
  TICKABEE_SIGN_PASSWORD_FILE="$certificate/password"
expect_refusal "wrong password" TICKABEE_SIGN_PKCS12="$certificate/cert.p12" \
  TICKABEE_SIGN_PASSWORD_FILE="$certificate/wrong-password"
expect_refusal "is no PKCS#12 file" TICKABEE_SIGN_PKCS12="$certificate/cert.pem" \
  TICKABEE_SIGN_PASSWORD_FILE="$certificate/password"
expect_refusal "TICKABEE_SIGN_PASSWORD_FILE is not set" TICKABEE_SIGN_PKCS12="$certificate/cert.p12"
expect_refusal "TICKABEE_RELEASE_URL is 'ftp://example.org/'" TICKABEE_RELEASE_URL=ftp://example.org/

cp "$repo/CHANGELOG.md" "$work/CHANGELOG.md"
awk -v version="$version" '/^## / { skip = ($2 == version) } !skip' "$work/CHANGELOG.md" >"$repo/CHANGELOG.md"
commit "No notes for this version" || exit 1
expect_refusal "has no section '## $version'"
cp "$work/CHANGELOG.md" "$repo/CHANGELOG.md"
commit "The notes again" || exit 1

echo "== a release whose build fails"
stand_in_build fails
commit "A failing build" || exit 1
stale_release
run_release
if [ $release_status -ne 0 ] && grep -q "a test failed" <<<"$output"; then
  pass "the release stops when its build fails"
else
  fail "the release with a failing build exits with $release_status: $(tail -n 5 <<<"$output")"
fi
[ -e "$out" ] && fail "build/release is there after a failed release: $(ls "$out" | tr '\n' ' ')"
[ -e "$repo/build/release-work/release" ] && fail "the half-made release is left in build/release-work"
stand_in_build
commit "The stand-in build again" || exit 1

echo "== a release without a certificate"
stale_release
run_release
if [ $release_status -eq 0 ]; then
  pass "scripts/release without a certificate succeeds"
else
  fail "scripts/release exits with $release_status: $(tail -n 10 <<<"$output")"
fi
last=$(tail -n 1 <<<"$output")
[[ $last == *UNSIGNED* ]] && pass "its last line: $last" || fail "its last line does not say it is unsigned: $last"
[ -e "$repo/build/release-work" ] && fail "build/release-work is left after the release"
setup=TickabeeSetup-$version.exe package=Tickabee-$version.msi archive=Tickabee-$version.zip
listing=$(cd "$out" 2>/dev/null && find . | LC_ALL=C sort | tr '\n' ' ')
expected=". ./RELEASE-NOTES.txt ./SHA256SUMS ./$package ./$archive ./$setup ./winget ./winget/Morvell.Tickabee.installer.yaml ./winget/Morvell.Tickabee.locale.en-US.yaml ./winget/Morvell.Tickabee.yaml "
[ "$listing" = "$expected" ] && pass "build/release holds $listing" || fail "build/release holds '$listing', not '$expected'"
cmp -s "$out/$setup" "$build/TickabeeSetup.exe" && pass "$setup is the build's installer" || fail "$setup is not the build's installer"
cmp -s "$out/$package" "$build/Tickabee.msi" && pass "$package is the build's package" || fail "$package is not the build's package"
(cd "$out" && sha256sum --strict --quiet -c SHA256SUMS) && [ "$(cut -d' ' -f3 "$out/SHA256SUMS" | tr '\n' ' ')" = "$setup $package $archive " ] \
  && pass "SHA256SUMS holds the three files' sums" || fail "SHA256SUMS is not the three files' sums: $(cat "$out/SHA256SUMS")"
grep -q "tickabee-release-url.invalid/$setup" "$out/winget/Morvell.Tickabee.installer.yaml" \
  && pass "without TICKABEE_RELEASE_URL the manifest names the placeholder" || fail "the manifest names no placeholder address"

# The zip: the build's savers, pictures, the administrative template with its texts in every
# language, the read-me and the typeface's licence, nothing else, every entry dated at the commit.
policy_languages="en-US de-DE fr-FR es-ES it-IT nl-NL pt-BR pl-PL ja-JP"
unpacked=$work/unpacked
rm -rf "$unpacked"
mkdir -p "$unpacked"
unzip -q "$out/$archive" -d "$unpacked" || fail "unzip failed"
top=$unpacked/Tickabee-$version
entries=$(cd "$unpacked" && find . -mindepth 1 | LC_ALL=C sort | tr '\n' ' ')
expected=$(cd "$build/pictures" && { echo ./Tickabee-$version ./Tickabee-$version/32-bit ./Tickabee-$version/32-bit/tickabee.scr \
  ./Tickabee-$version/64-bit ./Tickabee-$version/64-bit/tickabee.scr ./Tickabee-$version/README.txt \
  ./Tickabee-$version/FONT-LICENSE.txt \
  ./Tickabee-$version/policy ./Tickabee-$version/policy/tickabee.admx | tr ' ' '\n'
  for language in $policy_languages; do
    echo "./Tickabee-$version/policy/$language" "./Tickabee-$version/policy/$language/tickabee.adml" | tr ' ' '\n'
  done
  find "Wall paper" Image | sed "s|^|./Tickabee-$version/|"; } | LC_ALL=C sort | tr '\n' ' ')
[ "$entries" = "$expected" ] && pass "the zip holds the savers, the pictures, the administrative template, README.txt and FONT-LICENSE.txt" \
  || fail "the zip holds '$entries', not '$expected'"
cmp -s "$top/32-bit/tickabee.scr" "$build/tickabee.scr" && cmp -s "$top/64-bit/tickabee.scr" "$build64/tickabee.scr" \
  && pass "the zip's savers are the builds'" || fail "the zip's savers are not the builds'"
diff -r "$top/Wall paper" "$build/pictures/Wall paper" >/dev/null && diff -r "$top/Image" "$build/pictures/Image" >/dev/null \
  && pass "the zip's pictures are the build's" || fail "the zip's pictures differ from the build's"
same_texts=1
for language in $policy_languages; do
  cmp -s "$top/policy/$language/tickabee.adml" "$source_dir/installer/policy/$language/tickabee.adml" || same_texts=0
done
cmp -s "$top/policy/tickabee.admx" "$source_dir/installer/policy/tickabee.admx" && [ $same_texts = 1 ] \
  && pass "the zip's administrative template and its texts in every language are the sources'" \
  || fail "the zip's administrative template differs from installer/policy"
sed "s/@VERSION@/$version/g; s/\$/\r/" "$source_dir/installer/install-by-hand.txt" | cmp -s - "$top/README.txt" \
  && pass "README.txt is the read-me for installing by hand" || fail "README.txt is not installer/install-by-hand.txt"
cmp -s "$top/FONT-LICENSE.txt" "$build/typeface/FONT-LICENSE.txt" && grep -q '"Comfortaa"' "$top/FONT-LICENSE.txt" \
  && grep -q 'SIL OPEN FONT LICENSE Version 1.1' "$top/FONT-LICENSE.txt" \
  && pass "FONT-LICENSE.txt names the typeface the savers carry and holds its licence" \
  || fail "FONT-LICENSE.txt is not the build's licence of Comfortaa"
grep -q 'FONT-LICENSE.txt' "$top/README.txt" && pass "README.txt names FONT-LICENSE.txt" \
  || fail "README.txt does not say what FONT-LICENSE.txt is"
commit_time=$(git -C "$repo" log -1 --format=%ct HEAD)
# Zip keeps local times (here UTC) to two seconds, an odd second rounded up.
dates=$(TZ=UTC zipinfo -T "$out/$archive" | awk '$1 ~ /^[-d]r/ { print $7 }' | sort -u)
expected=$(TZ=UTC date -d "@$((commit_time + commit_time % 2))" +%Y%m%d.%H%M%S)
[ "$dates" = "$expected" ] && pass "every zip entry is dated at the commit ($dates)" || fail "the zip's dates are '$dates', not $expected"

echo "== a signed release"
run_release TICKABEE_SIGN_PKCS12="../certificate/cert.p12" TICKABEE_SIGN_PASSWORD_FILE="$certificate/password"
if [ $release_status -eq 0 ] && [[ $(tail -n 1 <<<"$output") == *"signed with the certificate of"*"Tickabee Test Signing"* ]]; then
  pass "scripts/release with a certificate succeeds: $(tail -n 1 <<<"$output")"
else
  fail "scripts/release with a certificate exits with $release_status: $(tail -n 10 <<<"$output")"
fi
for file in "$out/$setup" "$out/$package"; do
  check_signed "$file" "$certificate/cert.pem"
done
(cd "$out" && sha256sum --strict --quiet -c SHA256SUMS) && pass "SHA256SUMS matches the signed files" \
  || fail "SHA256SUMS does not match the signed files"

echo "== a release signed by a signing command"
# Stands in for a signing service's tool, which signs the file it is given in place.
cat >"$work/sign-in-place" <<EOF
#!/usr/bin/env bash
set -e
osslsigncode sign -pkcs12 "$certificate/cert.p12" -readpass "$certificate/password" -in "\$1" -out "\$1.signed" >/dev/null
mv "\$1.signed" "\$1"
EOF
chmod +x "$work/sign-in-place"
expect_refusal "which is no program that can be run" TICKABEE_SIGN_COMMAND="$work/no-such-tool"
expect_refusal "sign with one of them" TICKABEE_SIGN_COMMAND="$work/sign-in-place" TICKABEE_SIGN_PKCS12="$certificate/cert.p12" \
  TICKABEE_SIGN_PASSWORD_FILE="$certificate/password"
run_release TICKABEE_SIGN_COMMAND=../sign-in-place
if [ $release_status -eq 0 ] && [[ $(tail -n 1 <<<"$output") == *"signed with the signing command $work/sign-in-place" ]]; then
  pass "scripts/release with a signing command succeeds: $(tail -n 1 <<<"$output")"
else
  fail "scripts/release with a signing command exits with $release_status: $(tail -n 10 <<<"$output")"
fi
for file in "$out/$setup" "$out/$package"; do
  check_signed "$file" "$certificate/cert.pem"
done
mkdir -p "$work/signed-zip"
unzip -q -o "$out/$archive" -d "$work/signed-zip" && check_signed "$work/signed-zip/Tickabee-$version/32-bit/tickabee.scr" "$certificate/cert.pem"
(cd "$out" && sha256sum --strict --quiet -c SHA256SUMS) && pass "SHA256SUMS matches the files the command signed" \
  || fail "SHA256SUMS does not match the files the command signed"

echo "$failures failure(s)"
[ $failures -eq 0 ]
