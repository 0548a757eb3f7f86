#!/usr/bin/env python3
"""One version everywhere: the version CMake builds (project() in
CMakeLists.txt) is the one --version prints, the Debian changelog's upstream
version, NEWS.md's newest release, the manual page's footer and the AppStream
description's newest release, all of one date; mandoc reads the manual
page without a remark; and each status the program ends with, for --help
written, --help that cannot be written and an unknown option, is one the
page's EXIT STATUS lists."""

import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "terminal"))
from verdicts import expect, finish

BINARY = os.path.abspath(sys.argv[1])
SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")


def read(*path):
    return open(os.path.join(SOURCE, *path), encoding="utf-8").read()


version = re.search(r"^project\(blackjack VERSION (\S+) ", read("CMakeLists.txt"), re.M).group(1)
news_version, date = re.search(r"^## (\S+) \((\d{4}-\d\d-\d\d)\)$", read("NEWS.md"), re.M).groups()
expect(news_version == version, "NEWS.md's newest release is %s: %s" % (version, news_version))

shown = subprocess.run([BINARY, "--version"], capture_output=True, text=True).stdout.split("\n")[0]
expect(shown == "blackjack " + version, "--version says %s: %r" % (version, shown))

changelog = read("debian", "changelog")
package_version = re.match(r"blackjack \(([^)]+)\)", changelog).group(1)
expect(package_version.rsplit("-", 1)[0] == version, "the Debian changelog packages %s: %s" % (version, package_version))
stamp = subprocess.run(["date", "-u", "-d", re.search(r"^ -- .*?>  (.+)$", changelog, re.M).group(1), "+%F"],
                       capture_output=True, text=True).stdout.strip()
expect(stamp == date, "the Debian changelog is of the release's date %s: %s" % (date, stamp))

title = re.match(r'\.TH BLACKJACK 6 (\S+) "([^"]*)"', read("docs", "blackjack.6"))
expect(title is not None and title.groups() == (date, "blackjack " + version),
       "the manual page's date and footer are the release's: %r" % (title and title.groups(),))

metainfo = ET.parse(os.path.join(SOURCE, "data", "io.github.blackjack_developers.blackjack.metainfo.xml")).getroot()
release = metainfo.find("releases/release")
expect(release is not None and (release.get("version"), release.get("date")) == (version, date),
       "the AppStream description's newest release is %s of %s" % (version, date))

lint = subprocess.run(["mandoc", "-T", "lint", os.path.join(SOURCE, "docs", "blackjack.6")],
                      capture_output=True, text=True)
expect(lint.stdout + lint.stderr == "", "mandoc -T lint has nothing to say: %r" % (lint.stdout + lint.stderr))

page = read("docs", "blackjack.6")
exit_status = re.search(r"^\.SH EXIT STATUS\n(.*?)^\.SH ", page, re.M | re.S).group(1)
prose = " ".join(line for line in exit_status.split("\n") if not line.startswith(".") or line.startswith(".B"))
listed = {int(n) for n in re.findall(r"(?:^|; )(\d+) ", re.sub(r"^\.BR? ", "", prose))}
with open("/dev/full", "w") as full:
    cases = [("--help", [BINARY, "--help"], subprocess.DEVNULL),
             ("--version to a full disk", [BINARY, "--version"], full),
             ("an unknown option", [BINARY, "--no-such-option"], subprocess.DEVNULL)]
    for what, command, out in cases:
        status = subprocess.run(command, stdout=out, stderr=subprocess.DEVNULL).returncode
        expect(status in listed, "EXIT STATUS lists %d, the status after %s: it lists %s" % (status, what, sorted(listed)))
finish()
