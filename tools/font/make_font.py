#!/usr/bin/python3
"""Builds the game's pixel font Assets/Font/zub.ttf from the letter grids in glyphs.txt.

Every ink pixel becomes a square; the squares of a letter are merged into one outline, so the letters stay crisp
when the game draws them at character size 30 (three screen pixels per grid pixel).
Run with Debian's Python, which has the fontforge module: /usr/bin/python3 make_font.py [OUTPUT.ttf]
"""
import os
import sys

import fontforge

HERE = os.path.dirname(os.path.abspath(__file__))
GLYPH_FILE = os.path.join(HERE, "glyphs.txt")
DEFAULT_OUTPUT = os.path.join(HERE, "..", "..", "Assets", "Font", "zub.ttf")

PIXEL = 100          # font units per grid pixel
GRID_WIDTH = 5
GRID_HEIGHT = 9
ROWS_ABOVE_BASELINE = 7
ADVANCE = 6 * PIXEL  # one empty column between letters: the font is monospaced
ASCENT = 8 * PIXEL   # one empty row above the capitals, so lines set 30 pixels apart never touch
DESCENT = 2 * PIXEL
# Fixed so the file is the same byte for byte on every run (FontForge otherwise stamps the current time).
BUILD_EPOCH = "1700000000"


def read_glyphs(path):
    """Returns {character: [rows]}; raises ValueError naming the line of a malformed glyph."""
    glyphs = {}
    with open(path, encoding="ascii") as source:
        lines = source.read().split("\n")
    index = 0
    while index < len(lines):
        line = lines[index]
        index += 1
        if not line or line.startswith(";"):
            continue
        if not line.startswith("glyph "):
            raise ValueError("%s:%d: expected 'glyph C'" % (path, index))
        name = line[len("glyph "):]
        char = " " if name == "space" else name
        if len(char) != 1:
            raise ValueError("%s:%d: a glyph is named by one character or 'space'" % (path, index))
        rows = lines[index:index + GRID_HEIGHT]
        if len(rows) != GRID_HEIGHT or any(len(r) != GRID_WIDTH or set(r) - set(".#") for r in rows):
            raise ValueError("%s:%d: glyph '%s' needs %d rows of %d '.' or '#'" %
                             (path, index, char, GRID_HEIGHT, GRID_WIDTH))
        index += GRID_HEIGHT
        glyphs[char] = rows
    return glyphs


def draw_square(pen, left, bottom):
    # Clockwise, as TrueType wants for filled outlines.
    pen.moveTo((left, bottom))
    pen.lineTo((left, bottom + PIXEL))
    pen.lineTo((left + PIXEL, bottom + PIXEL))
    pen.lineTo((left + PIXEL, bottom))
    pen.closePath()


def build_font(glyphs):
    font = fontforge.font()
    font.encoding = "UnicodeBmp"
    font.fontname = "Zub"
    font.familyname = "Zub"
    font.fullname = "Zub"
    font.copyright = "Made for Pellimor from its own pixel grids"
    font.em = ASCENT + DESCENT
    font.ascent = ASCENT
    font.descent = DESCENT
    # The missing-letter glyph is left empty, so a letter the game lacks shows as a gap and tests can see it.
    notdef = font.createChar(-1, ".notdef")
    notdef.width = ADVANCE
    for char, rows in sorted(glyphs.items()):
        glyph = font.createChar(ord(char), fontforge.nameFromUnicode(ord(char)))
        pen = glyph.glyphPen()
        for row, cells in enumerate(rows):
            for column, cell in enumerate(cells):
                if cell == "#":
                    draw_square(pen, column * PIXEL, (ROWS_ABOVE_BASELINE - 1 - row) * PIXEL)
        pen = None
        glyph.removeOverlap()
        glyph.correctDirection()
        glyph.width = ADVANCE
    return font


def main(argv):
    output = argv[1] if len(argv) > 1 else DEFAULT_OUTPUT
    os.environ.setdefault("SOURCE_DATE_EPOCH", BUILD_EPOCH)
    try:
        glyphs = read_glyphs(GLYPH_FILE)
    except (OSError, ValueError) as fault:
        print("make_font: %s" % fault, file=sys.stderr)
        return 2
    os.makedirs(os.path.dirname(os.path.abspath(output)), exist_ok=True)
    build_font(glyphs).generate(output)
    print("wrote %d glyphs to %s" % (len(glyphs), output))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
