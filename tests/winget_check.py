#!/usr/bin/env python3
"""Checks the winget manifests of a release as the community repository reads them: each file
parses as YAML, holds the fields its manifest type requires, names Morvell.Tickabee at the
project's version, and the installers are the release's files, by address and by SHA-256 sum,
with their types, architectures, silent switches, scope and the MSI's product code.

  winget_check.py DIR --version V --setup FILE --msi FILE --product-code CODE --url BASE
                  --notes FILE

Prints one line per failed check and exits with 1 when there is any.
"""
import argparse
import hashlib
import os
import re
import sys

import yaml

PACKAGE = "Morvell.Tickabee"
# The fields each manifest type requires (the winget manifest schemas).
REQUIRED = {
    "version": ["PackageIdentifier", "PackageVersion", "DefaultLocale", "ManifestType", "ManifestVersion"],
    "installer": ["PackageIdentifier", "PackageVersion", "Installers", "ManifestType", "ManifestVersion"],
    "defaultLocale": ["PackageIdentifier", "PackageVersion", "PackageLocale", "Publisher", "PackageName",
                      "License", "ShortDescription", "ManifestType", "ManifestVersion"],
}
INSTALLER_REQUIRED = ["Architecture", "InstallerUrl", "InstallerSha256"]

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def sha256(path):
    with open(path, "rb") as stream:
        return hashlib.sha256(stream.read()).hexdigest()


def load(path, kind):
    """The manifest at `path`, parsed; its schema line must name its type and version."""
    if not check(os.path.isfile(path), "%s: missing" % os.path.basename(path)):
        return {}
    with open(path, encoding="utf-8") as stream:
        text = stream.read()
    # Anchors and aliases are YAML the repository's tools do not all read.
    check(not re.search(r"(^|\s)[&*]id\d", text), "%s: uses YAML anchors or aliases" % path)
    document = yaml.safe_load(text)
    name = os.path.basename(path)
    if not check(isinstance(document, dict), "%s: not a YAML mapping" % name):
        return {}
    for field in REQUIRED[kind]:
        check(document.get(field) not in (None, "", []), "%s: no %s" % (name, field))
    check(document.get("ManifestType") == kind, "%s: ManifestType is %r, not %r" % (name, document.get("ManifestType"), kind))
    check(document.get("PackageIdentifier") == PACKAGE, "%s: PackageIdentifier is %r" % (name, document.get("PackageIdentifier")))
    schema = "# yaml-language-server: $schema=https://aka.ms/winget-manifest.%s.%s.schema.json" % (
        kind, document.get("ManifestVersion"))
    check(schema in text.splitlines(), "%s: no schema line %r" % (name, schema))
    return document


def version_tuple(text):
    return tuple(int(part) for part in str(text).split("."))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("dir")
    for name in ("--version", "--setup", "--msi", "--product-code", "--url", "--notes"):
        parser.add_argument(name, required=True)
    args = parser.parse_args()

    names = sorted(os.listdir(args.dir))
    expected_names = sorted([PACKAGE + ".yaml", PACKAGE + ".installer.yaml", PACKAGE + ".locale.en-US.yaml"])
    check(names == expected_names, "winget/ holds %s, not %s" % (names, expected_names))
    version = load(os.path.join(args.dir, PACKAGE + ".yaml"), "version")
    installer = load(os.path.join(args.dir, PACKAGE + ".installer.yaml"), "installer")
    locale = load(os.path.join(args.dir, PACKAGE + ".locale.en-US.yaml"), "defaultLocale")

    for document, name in ((version, "version"), (installer, "installer"), (locale, "defaultLocale")):
        # Text, not a number: 1.10 must not read as 1.1.
        check(document.get("PackageVersion") == args.version and isinstance(document.get("PackageVersion"), str),
              "%s: PackageVersion is %r, not the project's %r" % (name, document.get("PackageVersion"), args.version))
    manifest_versions = {str(d.get("ManifestVersion")) for d in (version, installer, locale)}
    check(len(manifest_versions) == 1, "the files differ in ManifestVersion: %s" % manifest_versions)
    for manifest_version in manifest_versions:
        # 1.10.0 and later are the schemas the community repository takes without deprecation.
        check(re.fullmatch(r"\d+\.\d+\.\d+", manifest_version) and version_tuple(manifest_version) >= (1, 10, 0),
              "ManifestVersion %s is not a current schema" % manifest_version)
    check(version.get("DefaultLocale") == locale.get("PackageLocale") == "en-US",
          "DefaultLocale %r and PackageLocale %r" % (version.get("DefaultLocale"), locale.get("PackageLocale")))

    setup_sum, msi_sum = sha256(args.setup), sha256(args.msi)
    base = args.url.rstrip("/") + "/"
    found = {}
    for entry in installer.get("Installers") or []:
        for field in INSTALLER_REQUIRED:
            check(entry.get(field), "an installer without %s: %r" % (field, entry))
        kind = entry.get("InstallerType", installer.get("InstallerType"))
        key = (entry.get("Architecture"), kind)
        check(key not in found, "two installers for %s" % (key,))
        found[key] = entry
        check((entry.get("Scope") or installer.get("Scope")) == "machine", "%s: Scope is not machine" % (key,))
    expected = {
        ("x86", "nullsoft"): (args.setup, setup_sum),
        ("x64", "nullsoft"): (args.setup, setup_sum),
        ("x64", "wix"): (args.msi, msi_sum),
    }
    check(sorted(found) == sorted(expected), "the installers are %s, not %s" % (sorted(found), sorted(expected)))
    for key, (path, digest) in expected.items():
        entry = found.get(key, {})
        url = base + os.path.basename(path)
        check(entry.get("InstallerUrl") == url, "%s: InstallerUrl is %r, not %r" % (key, entry.get("InstallerUrl"), url))
        check(str(entry.get("InstallerSha256", "")).lower() == digest,
              "%s: InstallerSha256 %r is not the sum of %s (%s)" % (key, entry.get("InstallerSha256"), path, digest))
        check(re.fullmatch(r"[0-9A-Fa-f]{64}", str(entry.get("InstallerSha256", ""))),
              "%s: InstallerSha256 is not 64 hexadecimal digits" % (key,))
    for key in (("x86", "nullsoft"), ("x64", "nullsoft")):
        switches = found.get(key, {}).get("InstallerSwitches") or installer.get("InstallerSwitches") or {}
        check(switches.get("Silent") == "/S" and switches.get("SilentWithProgress") == "/S",
              "%s: the silent switches are %r, not /S" % (key, switches))
    package = found.get(("x64", "wix"), {})
    check(package.get("ProductCode") == args.product_code,
          "the MSI's ProductCode is %r, the package's is %r" % (package.get("ProductCode"), args.product_code))

    with open(args.notes, encoding="utf-8") as stream:
        notes = stream.read().strip()
    check(str(locale.get("ReleaseNotes", "")).strip() == notes, "ReleaseNotes are not the changelog's section")
    check(locale.get("Publisher") == "Morvell" and locale.get("PackageName") == "Tickabee",
          "Publisher %r and PackageName %r are not the Apps entry's" % (locale.get("Publisher"), locale.get("PackageName")))

    for failure in failures:
        print("FAIL: winget: " + failure)
    if not failures:
        print("ok: winget manifests of %s %s: %d installers, sums, switches and product code" % (
            PACKAGE, args.version, len(found)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
