#!/usr/bin/env python3
"""The notices the game owes to what it ships: the cut-down font of the page
keeps the copyright line and the licence of DejaVu Sans Mono word for word,
the site built by `make web` (where it has been built) carries the fonts
package's copyright file beside it, the runtime's notice (Emscripten's and
musl's licences) and Emscripten's licence line at the head of its loader,
and THIRD-PARTY.md names every bundled part with its licence."""

import os
import subprocess
import sys
import tempfile

from fontTools.ttLib import TTFont

from verdicts import expect, finish

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"
FONT_LICENCE = "/usr/share/doc/fonts-dejavu-core/copyright"


def names(font):
    return {record.nameID: str(record) for record in font["name"].names if record.platformID == 3}


with tempfile.TemporaryDirectory() as work:
    cut = os.path.join(work, "font.woff2")
    subprocess.run([sys.executable, os.path.join(SOURCE, "web", "subset_font.py"), FONT, cut], check=True,
                   capture_output=True)
    original, kept = names(TTFont(FONT)), names(TTFont(cut))
    for name_id, what in ((0, "copyright"), (1, "family"), (2, "style"), (13, "licence"), (14, "licence address")):
        expect(name_id in original and kept.get(name_id) == original[name_id], "the page's font keeps its " + what)
    expect(original[0].startswith("Copyright (c) 2003 by Bitstream"), "the copyright line is Bitstream's")

site = os.path.join(SOURCE, "build-web", "site")
# The site's parts are named for their build: font.<build>.woff2 and so on.
part = {name.split(".")[0] + "." + name.split(".")[-1]: os.path.join(site, name)
        for name in (os.listdir(site) if os.path.isdir(site) else []) if name.count(".") == 2}
if "font.woff2" in part:
    shipped = os.path.join(site, "fonts-LICENSE.txt")
    expect(os.path.isfile(shipped) and open(shipped, "rb").read() == open(FONT_LICENCE, "rb").read(),
           "the site ships the fonts package's copyright file as fonts-LICENSE.txt")
    expect(names(TTFont(part["font.woff2"])).get(0) == original[0], "the site's font keeps its copyright")
    runtime = os.path.join(site, "runtime-LICENSE.txt")
    runtime = open(runtime, encoding="utf-8").read() if os.path.isfile(runtime) else ""
    expect("The Emscripten Authors" in runtime and "Rich Felker" in runtime
           and runtime.count("The above copyright notice and this permission notice") == 2,
           "the site ships the runtime's notice: Emscripten's licence and musl's")
    loader = open(part["blackjack.js"]).read(200)
    expect(loader.startswith("/**\n * @license") and "The Emscripten Authors" in loader and "MIT" in loader,
           "the page's loader opens with Emscripten's licence line")
else:
    print("SKIP the built site: `make web` has not built it here")

third_party = open(os.path.join(SOURCE, "THIRD-PARTY.md")).read()
# One entry a bundled part: its name, where it comes from, licence and notice.
entries = [" ".join(entry.split()) for entry in third_party.split("\n- ")[1:]]
for part, licence in (("ncurses", "MIT/X11"), ("GCC Runtime Library Exception", "GPL-3.0"),
                      ("Emscripten", "NCSA"), ("DejaVu Sans Mono", "Bitstream Vera"),
                      ("GNU C Library", "LGPL-2.1"), ("glibc-copyright", "LGPL-2.1")):
    entry = next((entry for entry in entries if part in entry and licence in entry), None)
    expect(entry is not None, "THIRD-PARTY.md names %s and its licence" % part)
long_lines = [n + 1 for n, line in enumerate(third_party.split("\n")) if len(line) > 80]
expect(not long_lines, "THIRD-PARTY.md is wrapped at 80 columns: lines %r are longer" % long_lines)
finish()
