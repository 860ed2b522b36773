#!/usr/bin/env python3
"""Draws the bitmaps the toolkit tests read back pixel by pixel (standard library only), into this folder.

pattern.bmp  6 x 4: magenta (the transparent colour) where x + y is even, else (10 + 40 x, 20 + 50 y, 200).
wide.bmp     1210 x 3: magenta, except blue columns at x = 5, 1005 and 1205.
strip.bmp    3 images of 24 x 24 side by side on 0xC0C0C0 (the mask colour): red, green and blue squares.
"""
import os
import struct

here = os.path.dirname(os.path.abspath(__file__))
MAGENTA = (255, 0, 255)


def bmp24(w, h, pixel):
    row = (w * 3 + 3) & ~3
    data = bytearray()
    for y in range(h - 1, -1, -1):
        line = bytearray()
        for x in range(w):
            r, g, b = pixel(x, y)
            line += bytes((b, g, r))
        line += b"\0" * (row - len(line))
        data += line
    header = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + 40 + len(data), 0, 0, 54) + header + data


def pattern(x, y):
    return MAGENTA if (x + y) % 2 == 0 else (10 + 40 * x, 20 + 50 * y, 200)


def wide(x, y):
    return (0, 0, 255) if x in (5, 1005, 1205) else MAGENTA


def strip(x, y):
    colours = ((220, 30, 30), (30, 160, 30), (30, 60, 220))
    i, lx = divmod(x, 24)
    return colours[i] if 4 <= lx < 20 and 4 <= y < 20 else (0xC0, 0xC0, 0xC0)


for name, w, h, f in (("pattern.bmp", 6, 4, pattern), ("wide.bmp", 1210, 3, wide), ("strip.bmp", 72, 24, strip)):
    with open(os.path.join(here, name), "wb") as out:
        out.write(bmp24(w, h, f))
