#!/usr/bin/env python3
"""Cuts a font down to the glyphs of code page 437, as WOFF2.

Usage: subset_font.py FONT.ttf OUT.woff2

The frame lines, blocks and shades are drawn by the page itself as solid
rectangles, so that they join from cell to cell at every size; the font
brings every other glyph the game can show. The cut-down font keeps the
copyright notice and the licence of the one it comes from, which every copy
of it must carry.
"""
import sys

from fontTools import subset

# Codes 1 to 31 and 127 are the PC's symbols, not control characters.
PC_SYMBOLS = "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"


def code_page_437():
    glyphs = PC_SYMBOLS + bytes(range(32, 127)).decode("ascii") + "⌂" + bytes(range(128, 256)).decode("cp437")
    drawn = {chr(c) for c in range(0x2500, 0x25A0)}  # frames, blocks and shades
    return sorted({ch for ch in glyphs if ch not in drawn} | {" "})


def main():
    source, out = sys.argv[1:3]
    options = subset.Options()
    options.flavor = "woff2"
    options.layout_features = []
    # The copyright, family and style names, the licence and its address.
    options.name_IDs = [0, 1, 2, 13, 14]
    options.hinting = False
    options.notdef_outline = True
    font = subset.load_font(source, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(ch) for ch in code_page_437()])
    subsetter.subset(font)
    subset.save_font(font, out, options)


if __name__ == "__main__":
    main()
