#!/usr/bin/env python3
"""Draws the search window's bitmaps (standard library only) into the folder given, with the drawing helpers
of make-images.py: search-start.bmp, a magnifier with a green mark, and search-stop.bmp, a magnifier with a
red square; 16 x 16 on grey 0xC0C0C0, the transparent colour.
"""
import importlib.util
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
spec = importlib.util.spec_from_file_location("make_images", os.path.join(here, "make-images.py"))
images = importlib.util.module_from_spec(spec)
spec.loader.exec_module(images)

GREY = (0xC0, 0xC0, 0xC0)


def magnifier(mark):
    c = images.Canvas(16, 16, GREY + (255,))
    c.disc(6.5, 6.5, 5.5, (0x30, 0x40, 0x70), inner=3.8)
    c.disc(6.5, 6.5, 3.8, (0xE8, 0xF0, 0xFF))
    c.line(10.5, 10.5, 14.5, 14.5, (0x30, 0x40, 0x70), 2.6)
    if mark == "start":
        c.poly([(4.5, 4), (9.5, 6.5), (4.5, 9)], (0x20, 0xA0, 0x20))
    else:
        c.rect(4, 4, 9, 9, (0xD0, 0x20, 0x20))
    return c


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else here
    os.makedirs(out, exist_ok=True)
    for mark in ("start", "stop"):
        with open(os.path.join(out, "search-%s.bmp" % mark), "wb") as f:
            f.write(images.bmp24(magnifier(mark)))


if __name__ == "__main__":
    main()
