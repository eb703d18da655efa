# The checks the release tests share (tests/release_packages_tests.sh on the built files,
# tests/release_script_tests.sh on scripts/release itself). Every check counts its failures
# in `failures`.
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

# make_certificate DIR: a throwaway self-signed code-signing certificate, DIR/cert.p12 with
# its password in DIR/password (and a wrong one in DIR/wrong-password), DIR/cert.pem the
# certificate alone, DIR/server.p12 one for web servers only.
make_certificate() {
  local dir=$1
  mkdir -p "$dir"
  printf 'not the password\n' >"$dir/wrong-password"
  printf 'bee-%s-%s\n' "$$" "$RANDOM" >"$dir/password"
  openssl req -x509 -newkey rsa:2048 -nodes -days 3 -subj "/CN=Tickabee Test Signing" \
    -addext extendedKeyUsage=codeSigning -addext keyUsage=digitalSignature \
    -keyout "$dir/key.pem" -out "$dir/cert.pem" 2>/dev/null &&
    openssl pkcs12 -export -inkey "$dir/key.pem" -in "$dir/cert.pem" -passout "file:$dir/password" \
      -out "$dir/cert.p12" &&
    openssl req -x509 -newkey rsa:2048 -nodes -days 3 -subj "/CN=Tickabee Web" \
      -addext extendedKeyUsage=serverAuth -keyout "$dir/server-key.pem" -out "$dir/server.pem" 2>/dev/null &&
    openssl pkcs12 -export -inkey "$dir/server-key.pem" -in "$dir/server.pem" -passout "file:$dir/password" \
      -out "$dir/server.p12"
}

# check_signed FILE CERT_PEM: an Authenticode signature that verifies against the certificate.
check_signed() {
  local output
  if output=$(osslsigncode verify -CAfile "$2" -in "$1" 2>&1) && grep -q '^Signature verification: ok' <<<"$output" &&
     grep -q 'Subject: /CN=Tickabee Test Signing' <<<"$output"; then
    pass "${1#"${build:-}/"} is signed and its signature verifies"
  else
    fail "$1 does not verify: $(grep -i -m 3 'fail\|error\|verif' <<<"$output" | tr '\n' ' ')"
  fi
}

# check_unsigned FILE CERT_PEM: no signature, so that the check above is seen to fail.
check_unsigned() {
  if osslsigncode verify -CAfile "$2" -in "$1" >/dev/null 2>&1; then
    fail "$1 verifies, but it was never signed"
  else
    pass "${1#"${build:-}/"} has no signature"
  fi
}

# check_pe_flags FILE BITS [NSIS]: a PE program of BITS (32 or 64) with ASLR (DYNAMIC_BASE),
# DEP (NX_COMPAT) and, on 64-bit, high-entropy ASLR, and no packer's sections. A program of
# ours also keeps its relocations, without which Windows cannot move it; NSIS's installer
# stubs are linked without any (makensis changes them in place), which is only reported.
check_pe_flags() {
  local file=$1 bits=$2 nsis=${3:-} name dump sections flags magic
  name=$(basename "$file")
  if ! dump=$(x86_64-w64-mingw32-objdump -p "$file" 2>/dev/null) || ! sections=$(x86_64-w64-mingw32-objdump -h "$file" 2>/dev/null); then
    fail "$file is no PE program objdump can read"
    return
  fi
  magic=$(awk '$1 == "Magic" { print $2; exit }' <<<"$dump")
  flags=$((16#$(awk '$1 == "DllCharacteristics" { print $2; exit }' <<<"$dump")))
  local expected_magic=010b
  [ "$bits" = 64 ] && expected_magic=020b
  [ "$magic" = "$expected_magic" ] || fail "$name: PE magic $magic, not a $bits-bit program"
  local bit wanted=(DYNAMIC_BASE:0x40 NX_COMPAT:0x100) missing=()
  [ "$bits" = 64 ] && wanted+=(HIGH_ENTROPY_VA:0x20)
  for bit in "${wanted[@]}"; do
    (( flags & ${bit#*:} )) || missing+=("${bit%%:*}")
  done
  if [ ${#missing[@]} -eq 0 ]; then
    pass "$name ($bits-bit): ${wanted[*]%%:*} set (DllCharacteristics 0x$(printf '%04x' $flags))"
  else
    fail "$name ($bits-bit): ${missing[*]} missing (DllCharacteristics 0x$(printf '%04x' $flags))"
  fi
  if grep -qi ' upx' <<<"$sections"; then
    fail "$name carries UPX sections: packed"
  fi
  if grep -q ' \.reloc ' <<<"$sections" && ! grep -q 'relocations stripped' <<<"$dump"; then
    [ -z "$nsis" ] && pass "$name keeps its relocations"
  elif [ -n "$nsis" ]; then
    echo "note: $name has no relocations (NSIS's stubs are built without them): Windows loads it at its own address"
  else
    fail "$name has no relocations, so ASLR cannot move it"
  fi
}

# check_pe_flags_can_fail FILE BITS DIR: a copy of FILE with NX_COMPAT cleared is caught.
check_pe_flags_can_fail() {
  local copy=$3/without-nx-$(basename "$1") offset characteristics before=$failures
  cp "$1" "$copy"
  # DllCharacteristics: 70 bytes into the optional header, which follows the 4-byte "PE\0\0"
  # and the 20-byte file header at e_lfanew.
  offset=$(( $(od -An -tu4 -j60 -N4 "$copy") + 24 + 70 ))
  characteristics=$(od -An -tu2 -j$offset -N2 "$copy")
  characteristics=$(( characteristics & ~0x100 ))
  printf "\\x$(printf %02x $((characteristics & 255)))\\x$(printf %02x $((characteristics >> 8)))" |
    dd of="$copy" bs=1 seek=$offset conv=notrunc status=none
  check_pe_flags "$copy" "$2" >/dev/null
  if [ $failures -gt $before ]; then
    failures=$before
    pass "a copy of $(basename "$1") without NX_COMPAT is caught"
  else
    fail "a copy of $(basename "$1") without NX_COMPAT passes the check"
  fi
}
