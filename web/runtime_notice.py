#!/usr/bin/env python3
"""Writes the notice the page owes to the Emscripten runtime it is built
with: Emscripten's copyright and MIT licence, taken from the emscripten
package's copyright file, and musl's COPYRIGHT, whose C library is in the
wasm. Usage: runtime_notice.py EMSCRIPTEN_COPYRIGHT MUSL_COPYRIGHT OUT"""

import sys


def stanzas(text):
    return [s for s in text.split("\n\n") if s.strip()]


def field(stanza, name):
    """A field of a machine-readable copyright file, its lines unfolded."""
    lines, taking = [], False
    for line in stanza.split("\n"):
        if line.startswith(name + ":"):
            taking = True
            first = line[len(name) + 1:].strip()
            if first:
                lines.append(first)
        elif taking and line.startswith(" "):
            lines.append("" if line.strip() == "." else line.strip())
        elif taking:
            break
    return lines


def main(emscripten, musl, out):
    parts = stanzas(open(emscripten, encoding="utf-8").read())
    everything = next(s for s in parts if field(s, "Files") == ["*"])
    expat = next(s for s in parts if s.startswith("License: Expat\n"))
    copyright_lines = ["Copyright (c) " + " ".join(line.split()) for line in field(everything, "Copyright")]
    # The licence is folded a phrase a line, its paragraphs parted by ".".
    paragraphs = [[]]
    for line in field(expat, "License")[1:]:
        if line:
            paragraphs[-1].append(line)
        else:
            paragraphs.append([])
    licence = "\n\n".join(" ".join(p) for p in paragraphs)
    text = ("The Emscripten runtime: the loader blackjack.js and the runtime's parts of\n"
            "blackjack.wasm.\n\n" + "\n".join(copyright_lines) + "\n\n" + licence + "\n\n"
            + "-" * 72 + "\n\nmusl, the C library in blackjack.wasm:\n\n" + open(musl, encoding="utf-8").read())
    with open(out, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main(*sys.argv[1:4])
