#!/usr/bin/env python3
"""Draws the toolkit's bitmaps (standard library only) into the folder given, with the drawing helpers of
make-images.py.

browse.bmp: the image of the small browse button at the right end of a path field, a folder with three
dots on a white background (white is the transparent colour), 12 x 10 pixels.
"""
import importlib.util
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
spec = importlib.util.spec_from_file_location("make_images", os.path.join(here, "make-images.py"))
images = importlib.util.module_from_spec(spec)
spec.loader.exec_module(images)

WHITE = (255, 255, 255)


def browse_button():
    c = images.Canvas(12, 10, WHITE + (255,))
    outline, fill = (0x80, 0x60, 0x10), (0xF0, 0xC8, 0x50)
    c.rect(0, 1, 5, 3, outline)
    c.rect(0, 2, 12, 10, outline)
    c.rect(1, 3, 11, 9, fill)
    for x in (2, 5, 8):
        c.rect(x, 6, x + 2, 8, (0, 0, 0))
    return c


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else here
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "browse.bmp"), "wb") as f:
        f.write(images.bmp24(browse_button()))


if __name__ == "__main__":
    main()
