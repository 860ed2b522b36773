#!/usr/bin/env python3
"""Draws the bitmaps of the content option pages (standard library only) into the folder given, with the
drawing helpers of make-images.py.

explore.bmp: the "..." button of the category dialog, an open folder on red (the transparent colour),
16 x 14 pixels. play.bmp: the play button of the sounds page, a green triangle on white (the transparent
colour), 12 x 12 pixels.
"""
import importlib.util
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
spec = importlib.util.spec_from_file_location("make_images", os.path.join(here, "make-images.py"))
images = importlib.util.module_from_spec(spec)
spec.loader.exec_module(images)

RED = (255, 0, 0)
WHITE = (255, 255, 255)


def explore_button():
    c = images.Canvas(16, 14, RED + (255,))
    outline, back, front = (0x80, 0x60, 0x10), (0xD8, 0xA8, 0x38), (0xF8, 0xD8, 0x70)
    c.rect(1, 2, 7, 4, outline)
    c.rect(1, 3, 14, 13, outline)
    c.rect(2, 4, 13, 12, back)
    c.poly([(4, 6), (16, 6), (13, 13), (1, 13)], outline)
    c.poly([(5, 7), (14.5, 7), (12.3, 12), (2.5, 12)], front)
    return c


def play_button():
    c = images.Canvas(12, 12, WHITE + (255,))
    c.poly([(2, 0.5), (11, 6), (2, 11.5)], (0x10, 0x60, 0x10))
    c.poly([(3, 2.5), (9, 6), (3, 9.5)], (0x30, 0xC0, 0x30))
    return c


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else here
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "explore.bmp"), "wb") as f:
        f.write(images.bmp24(explore_button()))
    with open(os.path.join(out, "play.bmp"), "wb") as f:
        f.write(images.bmp24(play_button()))


if __name__ == "__main__":
    main()
