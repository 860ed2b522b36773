#!/usr/bin/env python3
"""Draws the options dialog's images (standard library only) into the folder given, with the drawing helpers
of make-images.py.

options-pages.bmp: the page list's two images, 24 x 16 each on pure red (the mask colour): a sheet for a
page, and the same sheet with a blue arrow for the page shown now.
proxy-check-1..5.ico: the proxy check's animation, 32 x 32: a computer and a server with a green dot on its
way between them (frame 1 at the computer, frame 5 at the server).
"""
import importlib.util
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
spec = importlib.util.spec_from_file_location("make_images", os.path.join(here, "make-images.py"))
images = importlib.util.module_from_spec(spec)
spec.loader.exec_module(images)

RED = (0xFF, 0, 0)
INK = (0x40, 0x40, 0x40)
PAPER = (0xFF, 0xFF, 0xFF)
BLUE = (0x10, 0x50, 0xC0)


def page_image(current):
    c = images.Canvas(24, 16, RED + (255,))
    x0 = 11 if current else 6
    c.rect(x0, 1, x0 + 10, 15, INK)
    c.rect(x0 + 1, 2, x0 + 9, 14, PAPER)
    for y in (4, 7, 10):
        c.rect(x0 + 2, y, x0 + 8, y + 1, (0x90, 0x90, 0x90))
    if current:
        c.poly([(1, 4), (6, 8), (1, 12)], BLUE)
        c.rect(0, 7, 2, 9, BLUE)
    return c


def page_strip():
    strip = images.Canvas(48, 16, RED + (255,))
    for i in range(2):
        img = page_image(i == 1)
        for y in range(16):
            for x in range(24):
                strip.px[y][i * 24 + x] = img.px[y][x]
    return strip


def check_frame(n):
    c = images.Canvas(32, 32)
    # the computer: a screen on a foot
    c.rect(1, 8, 12, 17, INK)
    c.rect(2, 9, 11, 16, (0x60, 0xA0, 0xE0))
    c.rect(5, 17, 8, 20, INK)
    c.rect(3, 20, 10, 22, INK)
    # the server: a tower with two drive slots
    c.rect(22, 5, 31, 25, INK)
    c.rect(23, 6, 30, 24, (0xC8, 0xC8, 0xC8))
    c.rect(24, 9, 29, 11, INK)
    c.rect(24, 13, 29, 15, INK)
    # the wire and the dot on it
    c.rect(12, 14, 22, 15, (0x80, 0x80, 0x80))
    cx = 13.5 + (n - 1) * 1.75
    c.disc(cx, 14.5, 2.6, (0x10, 0xB0, 0x20))
    return c


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else here
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "options-pages.bmp"), "wb") as f:
        f.write(images.bmp24(page_strip()))
    for n in range(1, 6):
        with open(os.path.join(out, "proxy-check-%d.ico" % n), "wb") as f:
            f.write(images.icon_file([check_frame(n)]))


if __name__ == "__main__":
    main()
