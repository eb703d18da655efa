#!/usr/bin/env bash
# The PE headers of the savers the installers carry: each is a GUI program of its machine
# (i386 / AMD64), an executable, and large-address-aware, so that the 32-bit saver too may
# use the whole 4 GB a 32-bit program gets on 64-bit Windows (the 64-bit one is by nature).
# Reads the file header's fields itself, from the offset that the DOS header gives.
#   installer_saver_header.sh SAVER32 [SAVER64]
set -uo pipefail
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

# field FILE OFFSET SIZE: an unsigned little-endian number of SIZE bytes at OFFSET.
field() {
  local bytes
  bytes=$(od -An -tx1 -j "$2" -N "$3" "$1" | tr -d ' \n')
  [ ${#bytes} -eq $(($3 * 2)) ] || { echo -1; return; }
  local value="" i
  for ((i = ${#bytes} - 2; i >= 0; i -= 2)); do
    value+=${bytes:i:2}
  done
  echo $((16#$value))
}

IMAGE_FILE_EXECUTABLE_IMAGE=0x0002
IMAGE_FILE_LARGE_ADDRESS_AWARE=0x0020
IMAGE_SUBSYSTEM_WINDOWS_GUI=2

# check_saver FILE MACHINE NAME
check_saver() {
  local file=$1 machine=$2 name=$3 pe signature
  if [ ! -f "$file" ]; then
    fail "$name: $file is not built"
    return
  fi
  pe=$(field "$file" 60 4)
  signature=$(od -An -c -j "$pe" -N 4 "$file" 2>/dev/null | tr -d ' ')
  if [ "$(field "$file" 0 2)" != $((0x5a4d)) ] || [ "$signature" != 'PE\0\0' ]; then
    fail "$name: $file is no PE file"
    return
  fi
  local found_machine characteristics optional_size subsystem
  found_machine=$(field "$file" $((pe + 4)) 2)
  characteristics=$(field "$file" $((pe + 22)) 2)
  # The optional header follows the 20-byte file header; its subsystem field is at 68.
  subsystem=$(field "$file" $((pe + 24 + 68)) 2)
  [ "$found_machine" = $((machine)) ] && pass "$name: machine $(printf 0x%04x "$found_machine")" \
    || fail "$name: machine is $(printf 0x%04x "$found_machine"), not $machine"
  (( characteristics & IMAGE_FILE_EXECUTABLE_IMAGE )) && pass "$name: an executable image" \
    || fail "$name: characteristics $(printf 0x%04x "$characteristics") lack IMAGE_FILE_EXECUTABLE_IMAGE"
  (( characteristics & IMAGE_FILE_LARGE_ADDRESS_AWARE )) && pass "$name: large-address-aware" \
    || fail "$name: characteristics $(printf 0x%04x "$characteristics") lack IMAGE_FILE_LARGE_ADDRESS_AWARE"
  [ "$subsystem" = $IMAGE_SUBSYSTEM_WINDOWS_GUI ] && pass "$name: a GUI program" \
    || fail "$name: subsystem $subsystem, not $IMAGE_SUBSYSTEM_WINDOWS_GUI"
}

check_saver "${1:?usage: installer_saver_header.sh SAVER32 [SAVER64]}" 0x014c "32-bit saver"
# The 64-bit build is made before the 32-bit one, except in a 32-bit-only build.
if [ -n "${2:-}" ] && [ -f "$2" ]; then
  check_saver "$2" 0x8664 "64-bit saver"
elif [ -n "${2:-}" ]; then
  echo "no 64-bit saver $2 (a 32-bit-only build)"
fi
echo "$failures failure(s)"
[ $failures -eq 0 ]
