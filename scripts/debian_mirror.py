#!/usr/bin/env python3
"""Prints the mirror this machine's apt takes the given release from (the
first source of type deb whose suite is the release itself), read from
/etc/apt/sources.list, sources.list.d/*.list and sources.list.d/*.sources.

Usage: debian_mirror.py CODENAME [APT-ETC]
"""
import glob
import os
import sys


def one_line_sources(path):
    for line in open(path, encoding="utf-8", errors="replace"):
        words = line.split("#", 1)[0].split()
        if len(words) >= 3 and words[0] == "deb":
            if words[1].startswith("["):  # options such as [signed-by=...]
                while words and not words[0].endswith("]"):
                    words.pop(0)
            yield words[1], words[2]


def deb822_sources(path):
    for stanza in open(path, encoding="utf-8", errors="replace").read().split("\n\n"):
        fields, name = {}, None
        for line in stanza.split("\n"):
            if line.startswith("#") or not line.strip():
                continue
            if line[0] in " \t" and name:
                fields[name] += " " + line.strip()
            elif ":" in line:
                name, value = line.split(":", 1)
                name = name.strip().lower()
                fields[name] = value.strip()
        if fields.get("enabled", "yes").lower() == "no" or "deb" not in fields.get("types", "").split():
            continue
        for uri in fields.get("uris", "").split():
            for suite in fields.get("suites", "").split():
                yield uri, suite


def main():
    codename = sys.argv[1]
    etc = sys.argv[2] if len(sys.argv) > 2 else "/etc/apt"
    files = [os.path.join(etc, "sources.list")] + sorted(glob.glob(os.path.join(etc, "sources.list.d", "*.list")))
    sources = []
    for path in files:
        if os.path.isfile(path):
            sources += one_line_sources(path)
    for path in sorted(glob.glob(os.path.join(etc, "sources.list.d", "*.sources"))):
        sources += deb822_sources(path)
    for uri, suite in sources:
        if suite == codename:
            print(uri)
            return 0
    print("no apt source for %s in %s" % (codename, etc), file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
