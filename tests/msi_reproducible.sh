#!/usr/bin/env bash
# Tickabee.msi as a reproducible build makes it (installer/build_msi.cmake), without Wine: two
# builds from copies of the same files with other modification times, at other moments and in
# other time zones, are the same byte for byte; the product code is the name-based UUID of the
# upgrade code and the version, the package code changes with a packed file (the product code
# does not), and the summary information is dated at SOURCE_DATE_EPOCH.
#   msi_reproducible.sh WORK_DIR VERSION PICTURES_DIR CMAKE BUILD_MSI_CMAKE -DNAME=VALUE...
# (the -D arguments of build_msi.cmake but VERSION, PICTURES_DIR, WORK and OUT)
set -uo pipefail
work=${1:?usage: msi_reproducible.sh WORK_DIR VERSION PICTURES_DIR CMAKE BUILD_MSI_CMAKE -DNAME=VALUE...}
version=${2:?}
pictures=${3:?}
cmake=${4:?}
build_script=${5:?}
shift 5
defines=("$@")
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }
[ -d "$pictures/Wall paper" ] || { echo "FAIL: no pictures in '$pictures'"; exit 1; }

rm -rf "$work"
mkdir -p "$work"
epoch=1700000000
# build NAME TIMEZONE [PICTURES]: one package, work/NAME.msi, from a copy of the pictures.
build() {
  local name=$1 zone=$2 source=${3:-$pictures}
  cp -r "$source" "$work/$name-pictures"
  # Another build, another moment: the copies' times differ from one build to the next.
  find "$work/$name-pictures" -type f -exec touch -d "@$(($(date +%s) - RANDOM))" {} +
  TZ=$zone SOURCE_DATE_EPOCH=$epoch "$cmake" "${defines[@]}" -DVERSION="$version" \
    -DPICTURES_DIR="$work/$name-pictures" -DWORK="$work/$name" -DOUT="$work/$name.msi" \
    -P "$build_script" >/dev/null || fail "build $name failed"
}

build first UTC
sleep 2
build second Asia/Tokyo
if cmp -s "$work/first.msi" "$work/second.msi"; then
  pass "two builds are the same, byte for byte ($(sha256sum <"$work/first.msi" | cut -c1-16))"
else
  fail "two builds differ: $(cmp "$work/first.msi" "$work/second.msi")"
fi

property() { msiinfo export "$1" Property | tr -d '\r' | awk -v name="$2" '$1 == name { print $2 }'; }
summary() { TZ=UTC msiinfo suminfo "$1" | sed -n "s/^$2: //p"; }
upgrade_code=$(property "$work/first.msi" UpgradeCode)
expected=$(/usr/bin/python3 -c 'import sys, uuid
print("{%s}" % str(uuid.uuid5(uuid.UUID(sys.argv[1]), "Tickabee product " + sys.argv[2])).upper())' \
  "$upgrade_code" "$version")
product_code=$(property "$work/first.msi" ProductCode)
[ "$product_code" = "$expected" ] && pass "product code $product_code, from $upgrade_code and $version" \
  || fail "product code $product_code, not $expected"
dated=$(TZ=UTC /usr/bin/python3 -c 'import sys, time; print(time.asctime(time.gmtime(int(sys.argv[1]))))' $epoch)
for field in Created "Last saved"; do
  [ "$(summary "$work/first.msi" "$field")" = "$dated" ] && pass "$field: $dated" \
    || fail "$field is '$(summary "$work/first.msi" "$field")', not $dated"
done

# One picture more: another package of the same product.
cp -r "$pictures" "$work/more-pictures"
cp "$pictures/Wall paper/31.bmp" "$work/more-pictures/Wall paper/another.bmp"
build third UTC "$work/more-pictures"
package_code=$(summary "$work/first.msi" "Revision number (UUID)")
other_package_code=$(summary "$work/third.msi" "Revision number (UUID)")
[ -n "$package_code" ] && [ "$package_code" != "$other_package_code" ] \
  && pass "another packed file, another package code ($package_code, $other_package_code)" \
  || fail "package codes '$package_code' and '$other_package_code'"
[ "$(property "$work/third.msi" ProductCode)" = "$product_code" ] && pass "the same product code" \
  || fail "another packed file changed the product code"

echo "$failures failure(s)"
[ $failures -eq 0 ] && rm -rf "$work"
[ $failures -eq 0 ]
