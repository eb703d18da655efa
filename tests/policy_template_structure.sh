#!/usr/bin/env bash
# The administrative template as Group Policy's editors read it, without Wine: the template and
# the texts of every language are well-formed XML and have the structure of tests/policy_template.xsd (the order of the parts,
# the required names, unique names, references written as $(string.X)). Copies broken in the
# ways an edit breaks a template are refused, so that the checks are seen to fail.
#   policy_template_structure.sh SOURCE_DIR WORK_DIR
set -uo pipefail
source_dir=${1:?usage: policy_template_structure.sh SOURCE_DIR WORK_DIR}
work=${2:?}
admx=$source_dir/installer/policy/tickabee.admx
adml=$source_dir/installer/policy/en-US/tickabee.adml
# The texts of every language, a folder each beside the template (English first).
languages=(en-US de-DE fr-FR es-ES it-IT nl-NL pt-BR pl-PL ja-JP)
admls=()
for language in "${languages[@]}"; do admls+=("$source_dir/installer/policy/$language/tickabee.adml"); done
schema=$source_dir/tests/policy_template.xsd
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }
command -v xmllint >/dev/null || { echo "FAIL: no xmllint (scripts/install-deps installs libxml2-utils)"; exit 1; }
rm -rf "$work"
mkdir -p "$work"

# No language folder beside those, and none of those without its texts.
found=$(cd "$source_dir/installer/policy" && ls -d */ | tr -d / | sort | tr '\n' ' ')
expected=$(printf '%s\n' "${languages[@]}" | sort | tr '\n' ' ')
[ "$found" = "$expected" ] && pass "the texts are in the folders $expected" \
  || fail "the language folders are '$found', not '$expected'"

for file in "$admx" "${admls[@]}"; do
  name=${file#"$source_dir/"}
  if output=$(xmllint --noout "$file" 2>&1); then
    pass "$name is well-formed XML"
  else
    fail "$name is not well-formed: $output"
  fi
  if output=$(xmllint --noout --schema "$schema" "$file" 2>&1); then
    pass "$name has the structure of an administrative template"
  else
    fail "$name: $output"
  fi
done
# Windows reads both as UTF-8 (their declaration says so); a byte-order mark is not needed.
for file in "$admx" "${admls[@]}"; do
  head -c 100 "$file" | grep -q '^<?xml version="1.0" encoding="utf-8"?>' \
    || fail "${file#"$source_dir/"} does not start with the XML declaration of UTF-8"
  iconv -f UTF-8 -t UTF-8 "$file" >/dev/null 2>&1 || fail "${file#"$source_dir/"} is not UTF-8"
done

# broken FILE DESCRIPTION SED_SCRIPT: a copy of FILE changed by SED_SCRIPT is refused.
broken() {
  local file=$1 description=$2 script=$3 copy
  copy=$work/$(basename "$file")
  sed "$script" "$file" >"$copy"
  if cmp -s "$file" "$copy"; then
    fail "the change for '$description' changed nothing in $(basename "$file")"
  elif xmllint --noout --schema "$schema" "$copy" >/dev/null 2>&1; then
    fail "a template with $description passes"
  else
    pass "a template with $description is refused"
  fi
}
broken "$admx" "an element left open" 's|</policies>||'
broken "$admx" "a policy without its supported-on" '0,/<supportedOn ref=/{/<supportedOn ref=/d}'
broken "$admx" "a class that does not exist" '0,/class="Both"/s//class="Computer"/'
broken "$admx" "two policies of one name" 's|<policy name="fileBack"|<policy name="fileDial"|'
broken "$admx" "a name given in place of a string reference" '0,/displayName="\$(string.fileDial)"/s//displayName="fileDial"/'
broken "$admx" "another schema version" 's|schemaVersion="1.0"|schemaVersion="2.0"|'
broken "$admx" "another namespace" 's|GroupPolicy/2006/07/PolicyDefinitions|GroupPolicy/PolicyDefinitions|'
broken "$admx" "its resources after the categories" '/<resources minRequiredRevision/d; s|</categories>|</categories><resources minRequiredRevision="1.0" />|'
broken "$admx" "an element the format does not have" 's|<categories>|<groups>|; s|</categories>|</groups>|'
broken "$admx" "a range of words" 's|maxValue="1440"|maxValue="a day"|'
broken "$admx" "a key that starts with a backslash" '0,/key="Software/s//key="\\Software/'
broken "$adml" "no description" '/<description>/d'
broken "$adml" "two strings of one id" 's|<string id="fileBack">|<string id="fileDial">|'
broken "$adml" "a box shown twice" 's|\(<decimalTextBox refId="baseColor".*\)|\1<decimalTextBox refId="baseColor">Again:</decimalTextBox>|'
broken "$adml" "a colour box starting at a word" 's|defaultValue="16744448"|defaultValue="azure"|'

echo "$failures failure(s)"
[ $failures -eq 0 ] && rm -rf "$work"
[ $failures -eq 0 ]
