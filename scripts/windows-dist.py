#!/usr/bin/env python3
"""Packs the Windows edition: blackjack-VERSION-windows-x86_64.zip with the
game, its licence, the notices of the MinGW runtime and libraries built into
it and a short README, and the zip's line in SHA256SUMS beside it.

The same bytes from the same program: the entries in one order, each dated
at the last commit's time (SOURCE_DATE_EPOCH when set), with the same
attributes whatever the machine.

Usage: scripts/windows-dist.py BLACKJACK.EXE OUT-FOLDER"""

import hashlib
import os
import re
import subprocess
import sys
import time
import zipfile

SRC = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# What mingw-w64 builds into the program, and where Debian keeps its notice.
NOTICES = [
    ("the mingw-w64 runtime and its thread library (winpthreads)",
     "/usr/share/doc/mingw-w64-x86-64-dev/copyright"),
    ("the GCC runtime (libstdc++ and libgcc), under the GPL with the GCC Runtime Library Exception",
     "/usr/share/doc/gcc-mingw-w64-base/copyright"),
]

README = """Blackjack {version} for the Windows console

A single-player blackjack game for the 80x25 colour text screen.

Starting it: double-click blackjack.exe, or type blackjack in cmd,
PowerShell or Windows Terminal in this folder. Nothing else needs to be
installed. The game sets a smaller console window to 80 columns by 25
rows where the console lets it (Windows Terminal sizes its own panes: make
the window larger if the game asks for it), and gives the console back its
size, colours, title and cursor when it ends - by Q, Ctrl-C, Ctrl-Break or
closing the window.

Options (blackjack --help lists them):
  --ascii               plain ASCII cards and frames
  --no-mouse            play with the keyboard alone
  --palette=terminal    the console's own sixteen colours, not the PC's
  --seed N              a shoe that can be replayed
Set NO_COLOR to play without colours.

The game is under the MIT License (LICENSE.txt); THIRD-PARTY.txt holds the
notices of the libraries built into blackjack.exe.
"""


def crlf(text):
    return text.replace("\r\n", "\n").replace("\n", "\r\n").encode("utf-8")


def version():
    cmake = open(os.path.join(SRC, "CMakeLists.txt")).read()
    return re.search(r"project\(blackjack VERSION ([0-9.]+)", cmake).group(1)


def build_time():
    if os.environ.get("SOURCE_DATE_EPOCH"):
        return int(os.environ["SOURCE_DATE_EPOCH"])
    try:
        return int(subprocess.run(["git", "-C", SRC, "log", "-1", "--format=%ct"], capture_output=True,
                                  text=True, check=True).stdout.strip())
    except (subprocess.CalledProcessError, ValueError, OSError):
        return 315532800  # 1980-01-01, the first time a zip can hold


def third_party():
    parts = ["The game is under the MIT License (LICENSE.txt). blackjack.exe is linked\n"
             "static with the MinGW-w64 toolchain, and holds:\n"]
    parts += ["- %s" % what for what, _ in NOTICES]
    parts.append("")
    for what, path in NOTICES:
        parts.append("=" * 76)
        parts.append("The notice of %s (%s):" % (what, path))
        parts.append("=" * 76)
        parts.append(open(path, encoding="utf-8").read())
    return "\n".join(parts)


def main():
    exe, out = sys.argv[1], sys.argv[2]
    v = version()
    name = "blackjack-%s-windows-x86_64" % v
    stamp = time.gmtime(max(build_time(), 315532800))[:6]
    entries = [
        ("blackjack.exe", open(exe, "rb").read()),
        ("LICENSE.txt", crlf(open(os.path.join(SRC, "LICENSE"), encoding="utf-8").read())),
        ("README.txt", crlf(README.format(version=v))),
        ("THIRD-PARTY.txt", crlf(third_party())),
    ]
    os.makedirs(out, exist_ok=True)
    path = os.path.join(out, name + ".zip")
    with zipfile.ZipFile(path + ".part", "w") as z:
        for entry, data in entries:
            info = zipfile.ZipInfo("%s/%s" % (name, entry), date_time=stamp)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.create_system = 0
            info.external_attr = 0
            z.writestr(info, data, compresslevel=9)
    os.replace(path + ".part", path)
    digest = hashlib.sha256(open(path, "rb").read()).hexdigest()
    with open(os.path.join(out, "SHA256SUMS"), "w") as sums:
        sums.write("%s  %s.zip\n" % (digest, name))
    print(path)


if __name__ == "__main__":
    main()
