#!/usr/bin/python3
"""Writes the fuzzer's seed level images into fuzz/corpus/: small pictures that hold every marker colour, the
skip cases, an alpha case, the pole's triple, plus the same markers in the other picture formats that the image
library reads, so the fuzzer starts from inputs that reach every branch of the loader. Uses only the standard
library; run it again after changing the colour table and commit the result."""

import os
import re
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "corpus")

TRANSPARENT = (0, 0, 0, 0)


def game_markers():
    """Every marker colour of the level image, in the loader's order, read from the game's own colour table (the
    rows of src/level/MarkerColour.h), so the seeds follow the table instead of a copy of it."""
    table = os.path.join(HERE, "..", "src", "level", "MarkerColour.h")
    with open(table, encoding="utf-8") as header:
        text = header.read()
    rows = re.findall(r'\{"[^"]+", \{(\d+), (\d+), (\d+), (\d+|kOpaque)\}, \w+, C::(\w+),', text)
    markers = [(int(r), int(g), int(b), 255 if a == "kOpaque" else int(a)) for r, g, b, a, creates in rows
               if creates != "Nothing"]
    if len(markers) < 2:
        raise SystemExit("cannot read the colour table from " + table)
    return markers


MARKERS = game_markers()


def blank(width, height):
    return [[TRANSPARENT] * width for _ in range(height)]


def png(pixels):
    height, width = len(pixels), len(pixels[0])

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + b"".join(bytes(p) for p in row) for row in pixels)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def bmp(pixels):
    height, width = len(pixels), len(pixels[0])
    rows = b"".join(b"".join(bytes((p[2], p[1], p[0], p[3])) for p in row) for row in reversed(pixels))
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 32, 0, len(rows), 2835, 2835, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + len(header) + len(rows), 0, 0, 14 + len(header)) + header + rows


def tga(pixels):
    height, width = len(pixels), len(pixels[0])
    header = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, width, height, 32, 0x28)
    return header + b"".join(b"".join(bytes((p[2], p[1], p[0], p[3])) for p in row) for row in pixels)


def every_marker():
    # One marker per row, so no skip hides another.
    pixels = blank(4, len(MARKERS))
    for row, colour in enumerate(MARKERS):
        pixels[row][1] = colour
    return pixels


def skips():
    # Blocks at 0 and 30 make one block, at 0 and 55 two; a pipe skips 109 more columns; rows are never skipped.
    pixels = blank(230, 3)
    pixels[0][0] = pixels[0][30] = pixels[0][55] = (0, 0, 0, 255)
    pixels[1][0] = (0, 255, 0, 255)
    pixels[1][100] = pixels[1][110] = (255, 255, 255, 255)
    pixels[2][0] = (0, 0, 0, 255)
    return pixels


def alpha_cases():
    # Named colours compare alpha, the others do not.
    pixels = blank(3, 2)
    pixels[0][0] = (0, 0, 0, 128)
    pixels[0][1] = (0, 255, 0, 0)
    pixels[1][2] = (0, 0, 255, 255)
    return pixels


def main():
    os.makedirs(CORPUS, exist_ok=True)
    seeds = {
        "one-pixel.png": png([[(0, 0, 0, 255)]]),
        "transparent.png": png(blank(8, 8)),
        "every-marker.png": png(every_marker()),
        "skips.png": png(skips()),
        "alpha.png": png(alpha_cases()),
        "every-marker.bmp": bmp(every_marker()),
        "every-marker.tga": tga(every_marker()),
    }
    for name, data in seeds.items():
        with open(os.path.join(CORPUS, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
