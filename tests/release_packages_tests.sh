#!/usr/bin/env bash
# What a release ships, made from this build by the functions scripts/release uses
# (scripts/lib/release.sh), with a throwaway self-signed certificate made here:
# - the certificate check: a wrong password, a missing file, a file that is no PKCS#12, one
#   without a private key and one for web servers are refused with their messages, and a
#   wrong password makes no signed file;
# - signed: both savers, the installer and the MSI verify (osslsigncode), and so do the
#   savers in the zip and in the MSI; both carry the administrative template as the sources
#   have it; SHA256SUMS matches the signed files; the notes are the
#   changelog's section; the winget manifests parse and name the right files, sums, switches,
#   product code and version;
# - the PE header flags (ASLR, high-entropy ASLR on 64-bit, DEP) of both savers, the installer
#   and the uninstaller an installation writes;
# - in a fresh Wine prefix: the signed installer's silent install writes a signed saver and a
#   signed uninstaller and starts nothing; the unsigned one, over it, the same unsigned; the
#   silent uninstall starts nothing either, nor do the signed MSI's silent install (which
#   writes the signed saver) and removal.
# Run by ctest beside the Wine session of scripts/test: its installs run in a session of their own.
#   release_packages_tests.sh SOURCE_DIR BUILD_DIR BUILD64_DIR PREFIX WINDOW_TOOL_EXE VERSION
set -uo pipefail
source_dir=${1:?usage: release_packages_tests.sh SOURCE_DIR BUILD_DIR BUILD64_DIR PREFIX WINDOW_TOOL_EXE VERSION}
build=${2:?}
build64=${3:?}
prefix=${4:?}
window_tool=${5:?}
version=${6:?}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
if [ ! -f "$build64/tickabee.scr" ] || [ ! -f "$build/Tickabee.msi" ]; then
  echo "no 64-bit build in $build64: a release needs both"
  exit 77
fi
. "$here/release_checks.sh"
cd "$source_dir" || exit 1
. scripts/lib/release.sh
work=$build/release-tests/packages
rm -rf "$work"
mkdir -p "$work"
make_certificate "$work/certificate" || { echo "FAIL: openssl made no certificate"; exit 1; }
cert=$work/certificate/cert.pem
unset TICKABEE_SIGN_PKCS12 TICKABEE_SIGN_PASSWORD_FILE TICKABEE_SIGN_TIMESTAMP_URL TICKABEE_RELEASE_URL

echo "== the certificate check"
# expect_refusal PKCS12 PASSWORD_FILE MESSAGE: release_sign_check fails with MESSAGE.
expect_refusal() {
  local output status
  output=$(TICKABEE_SIGN_PKCS12=$1 TICKABEE_SIGN_PASSWORD_FILE=$2 release_sign_check 2>&1)
  status=$?
  if [ $status -ne 0 ] && grep -qF -- "$3" <<<"$output"; then
    pass "refused: $output"
  else
    fail "release_sign_check on '$1' with '$2' gave $status: '$output', not '$3'"
  fi
}
expect_refusal "$work/certificate/cert.p12" "$work/certificate/wrong-password" "wrong password"
expect_refusal "$work/certificate/missing.p12" "$work/certificate/password" "which is no file that can be read"
expect_refusal "$work/certificate/cert.p12" "$work/certificate/missing" "which is no file that can be read"
expect_refusal "$work/certificate/cert.p12" "" "TICKABEE_SIGN_PASSWORD_FILE is not set"
expect_refusal "$cert" "$work/certificate/password" "is no PKCS#12 file"
expect_refusal "$work/certificate/server.p12" "$work/certificate/password" "is not for code signing"
openssl pkcs12 -export -nokeys -in "$cert" -passout "file:$work/certificate/password" -out "$work/certificate/nokey.p12"
expect_refusal "$work/certificate/nokey.p12" "$work/certificate/password" "holds no private key"
# Signing itself with the wrong password fails too, and leaves no file.
output=$(TICKABEE_SIGN_PKCS12=$work/certificate/cert.p12 TICKABEE_SIGN_PASSWORD_FILE=$work/certificate/wrong-password \
  release_sign_file "$build/tickabee.scr" "$work/wrong.scr" 2>&1)
status=$?
if [ $status -ne 0 ] && [ ! -e "$work/wrong.scr" ] && grep -q 'signing .* failed' <<<"$output"; then
  pass "signing with the wrong password fails and leaves no file"
else
  fail "signing with the wrong password: status $status, $(ls "$work" | tr '\n' ' '), '$output'"
fi

export TICKABEE_SIGN_PKCS12=$work/certificate/cert.p12 TICKABEE_SIGN_PASSWORD_FILE=$work/certificate/password
if release_sign_check && [[ $release_signer == *"Tickabee Test Signing"* ]]; then
  pass "the throwaway certificate is taken: $release_signer"
else
  fail "release_sign_check refuses the throwaway certificate"
fi

echo "== a signed release"
stage=$work/stage release=$work/release
export TICKABEE_RELEASE_URL=https://downloads.morvell.example/tickabee/$version/
if ! release_stage "$build" "$build64" "$stage" || ! release_pack "$stage" "$build" "$source_dir" "$release" "$version"; then
  fail "release_stage or release_pack failed"
  echo "$failures failure(s)"
  exit 1
fi
setup=$release/TickabeeSetup-$version.exe package=$release/Tickabee-$version.msi archive=$release/Tickabee-$version.zip
for file in "$stage/32-bit/tickabee.scr" "$stage/64-bit/tickabee.scr" "$setup" "$package"; do
  check_signed "$file" "$cert"
done
check_unsigned "$build/tickabee.scr" "$cert"
cmp -s "$build/tickabee.scr" "$stage/32-bit/tickabee.scr" && fail "the 32-bit saver was not changed by signing"

# The savers users unpack: from the zip, and from the MSI.
mkdir -p "$work/zip" "$work/msi"
unzip -q "$archive" -d "$work/zip" || fail "unzip $archive failed"
for bits in 32 64; do
  cmp -s "$work/zip/Tickabee-$version/$bits-bit/tickabee.scr" "$stage/$bits-bit/tickabee.scr" \
    && pass "the zip's $bits-bit saver is the signed one" || fail "the zip's $bits-bit saver is not the signed one"
done
(cd "$work/msi" && msiextract "$package" >/dev/null) || fail "msiextract $package failed"
packed=$(find "$work/msi" -iname tickabee.scr | head -n 1)
if [ -n "$packed" ] && cmp -s "$packed" "$stage/64-bit/tickabee.scr"; then
  check_signed "$packed" "$cert"
else
  fail "the MSI's saver ('$packed') is not the signed 64-bit saver"
fi
# The administrative template and its texts in every language, in policy\ of the zip and of
# the MSI's install folder.
for file in policy/tickabee.admx policy/{en-US,de-DE,fr-FR,es-ES,it-IT,nl-NL,pt-BR,pl-PL,ja-JP}/tickabee.adml; do
  cmp -s "$work/zip/Tickabee-$version/$file" "$source_dir/installer/$file" \
    && pass "the zip's $file is the sources'" || fail "the zip's $file is not installer/$file"
  packed=$(cd "$work/msi" && find . -path "*/Tickabee/$file" | head -n 1)
  [ -n "$packed" ] && cmp -s "$work/msi/$packed" "$source_dir/installer/$file" \
    && pass "the MSI carries $file in its install folder (${packed#./})" \
    || fail "the MSI's $file ('$packed') is not installer/$file"
done

# The licence of the typeface the savers carry, beside them in the zip and in the MSI's
# install folder, as the build wrote it.
cmp -s "$work/zip/Tickabee-$version/FONT-LICENSE.txt" "$build/typeface/FONT-LICENSE.txt" \
  && pass "the zip carries FONT-LICENSE.txt" || fail "the zip's FONT-LICENSE.txt is not the build's"
packed=$(cd "$work/msi" && find . -path "*/Tickabee/FONT-LICENSE.txt" | head -n 1)
[ -n "$packed" ] && cmp -s "$work/msi/$packed" "$build/typeface/FONT-LICENSE.txt" \
  && pass "the MSI carries FONT-LICENSE.txt in its install folder" || fail "the MSI's FONT-LICENSE.txt ('$packed') is not the build's"

# The sums users check are those of the signed files.
listed=$(cut -d' ' -f3 "$release/SHA256SUMS" | tr '\n' ' ')
expected_listed="$(basename "$setup") $(basename "$package") $(basename "$archive") "
[ "$listed" = "$expected_listed" ] && pass "SHA256SUMS lists $listed" || fail "SHA256SUMS lists '$listed', not '$expected_listed'"
(cd "$release" && sha256sum --strict --quiet -c SHA256SUMS) && pass "SHA256SUMS matches the signed files" \
  || fail "SHA256SUMS does not match the files"

release_notes "$version" "$source_dir/CHANGELOG.md" >"$work/notes.txt"
{ printf 'Tickabee %s\n\n' "$version"; cat "$work/notes.txt"; } | sed 's/$/\r/' >"$work/expected-notes.txt"
cmp -s "$work/expected-notes.txt" "$release/RELEASE-NOTES.txt" && pass "RELEASE-NOTES.txt is the changelog's section for $version" \
  || fail "RELEASE-NOTES.txt is not the changelog's section for $version"
grep -q '^- ' "$work/notes.txt" || fail "the section for $version has no items"

# The product code from the package itself, read independently of the release's helper.
code=$(msiinfo export "$package" Property | tr -d '\r' | awk -F '\t' '$1 == "ProductCode" { print $2 }')
[[ $code =~ ^\{[0-9A-F-]{36}\}$ ]] || fail "the MSI's product code is '$code'"
python3 "$here/winget_check.py" "$release/winget" --version "$version" --setup "$setup" --msi "$package" \
  --product-code "$code" --url "$TICKABEE_RELEASE_URL" --notes "$work/notes.txt" || failures=$((failures + 1))

echo "== the shipped programs' PE flags"
check_pe_flags "$build/tickabee.scr" 32
check_pe_flags "$build64/tickabee.scr" 64
check_pe_flags "$build/TickabeeSetup.exe" 32 nsis
check_pe_flags "$stage/32-bit/tickabee.scr" 32
check_pe_flags "$stage/64-bit/tickabee.scr" 64
check_pe_flags "$setup" 32 nsis
check_pe_flags_can_fail "$build64/tickabee.scr" 64 "$work"

echo "== silent installs in a fresh prefix"
rm -rf "$prefix"
. "$here/../scripts/lib/wine.sh"
# An Xvfb of its own as well: the windows of this wineserver would otherwise share the screen
# with those of the running session, whose tests read what it shows.
export USE_DISPLAY=0
trap wine_session_stop EXIT
wine_session_start "$prefix" >/dev/null
drive_c=$WINEPREFIX/drive_c
installed_saver=$drive_c/windows/system32/tickabee.scr
uninstaller="$drive_c/Program Files/Tickabee/uninstall.exe"

# The programs of this prefix that run now, but Wine's own services and desktop.
prefix_programs() {
  local pid exe command
  for pid in $(ls /proc | grep -E '^[0-9]+$'); do
    exe=$(readlink "/proc/$pid/exe" 2>/dev/null) || continue
    case ${exe##*/} in wine | wine64 | wine-preloader | wine64-preloader) ;; *) continue ;; esac
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" || continue
    command=$(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)
    case ${command,,} in
      *'\system32\services.exe'* | *'\system32\winedevice.exe'* | *'\system32\plugplay.exe'* | \
      *'\system32\svchost.exe'* | *'\system32\rpcss.exe'* | *'\system32\explorer.exe /desktop'* | \
      *'\system32\conhost.exe'* | '') continue ;;
    esac
    echo "$command"
  done
}
# check_nothing_started WHAT: winget's rule, nothing opens after a silent run: no program of
# the prefix runs on, and no Tickabee window is shown.
check_nothing_started() {
  local left i
  # What a silent run leaves behind on its way out ends within seconds.
  for ((i = 0; i < 100; i++)); do
    left=$(prefix_programs)
    [ -z "$left" ] && break
    sleep 0.1
  done
  if [ -z "$left" ]; then
    pass "$1 started nothing that runs on"
  else
    fail "$1 left running: $left"
  fi
  local title
  for title in "Options of Tickabee" "Tickabee"; do
    wine "$window_tool" rect "$title" 500 >/dev/null 2>&1 && fail "$1 shows a window '$title'"
  done
}

wine "$setup" /S
status=$?
[ $status -eq 0 ] && pass "the signed $(basename "$setup") /S exits with 0" || fail "the signed installer /S exits with $status"
check_nothing_started "the signed installer's silent install"
cmp -s "$installed_saver" "$stage/64-bit/tickabee.scr" && check_signed "$installed_saver" "$cert" \
  || fail "the installed saver is not the signed 64-bit one"
if [ -f "$uninstaller" ]; then
  check_signed "$uninstaller" "$cert"
  cp "$uninstaller" "$work/signed-uninstall.exe"
  check_pe_flags "$work/signed-uninstall.exe" 32 nsis
else
  fail "no uninstaller after the signed install"
fi

wine "$build/TickabeeSetup.exe" /S
status=$?
[ $status -eq 0 ] && pass "the unsigned TickabeeSetup.exe /S exits with 0" || fail "the unsigned installer /S exits with $status"
check_nothing_started "the unsigned installer's silent install"
cmp -s "$installed_saver" "$build64/tickabee.scr" || fail "the unsigned install did not write the build's saver"
if [ -f "$uninstaller" ]; then
  check_unsigned "$uninstaller" "$cert"
  cp "$uninstaller" "$work/uninstall.exe"
  check_pe_flags "$work/uninstall.exe" 32 nsis
else
  fail "no uninstaller after the unsigned install"
fi

wine "$uninstaller" /S
# The uninstaller goes on from a copy of itself after `wine` returns.
for ((i = 0; i < 600; i++)); do
  [ -e "$uninstaller" ] || break
  sleep 0.1
done
[ -e "$uninstaller" ] && fail "uninstall.exe still there after 60 s"
check_nothing_started "the silent uninstall"
[ -e "$installed_saver" ] && fail "the saver is still installed after the uninstall"

# The MSI, as winget runs it (msiexec /qn).
wine msiexec /i "$package" /qn
status=$?
[ $status -eq 0 ] && pass "msiexec /i of the signed package /qn exits with 0" || fail "msiexec /i of the signed package exits with $status"
check_nothing_started "the signed package's silent install"
cmp -s "$installed_saver" "$stage/64-bit/tickabee.scr" && check_signed "$installed_saver" "$cert" \
  || fail "the package did not install the signed 64-bit saver"
wine msiexec /x "$package" /qn
status=$?
[ $status -eq 0 ] && pass "msiexec /x /qn exits with 0" || fail "msiexec /x /qn exits with $status"
check_nothing_started "the package's silent removal"

echo "$failures failure(s)"
[ $failures -eq 0 ]
