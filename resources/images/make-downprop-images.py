#!/usr/bin/env python3
"""Draws the icons of the download properties window (standard library only) into the folder given, with
the drawing helpers of make-images.py.

downprop-progress-N.ico (N 0..18): the notification-area icon at N/18 of the way, a round dial filling
clockwise in green from the top; downprop-failed.ico: the dial with a red cross; downprop-paused.ico: the
dial with two bars. downprop-one.ico and downprop-several.ico: the window icons for one download (a sheet
with a bar) and for several (two sheets), each 16 x 16 and 32 x 32.
"""
import importlib.util
import math
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
spec = importlib.util.spec_from_file_location("make_images", os.path.join(here, "make-images.py"))
images = importlib.util.module_from_spec(spec)
spec.loader.exec_module(images)

RING = (0x10, 0x40, 0x90)
EMPTY = (0xE8, 0xEC, 0xF4)
FILL = (0x20, 0xB0, 0x30)
RED = (0xD0, 0x20, 0x20)
DARK = (0x30, 0x30, 0x30)


def dial(size, fraction):
    c = images.Canvas(size, size)
    k = size / 16.0
    cx = cy = 8 * k
    c.disc(cx, cy, 7.5 * k, RING)
    for y in range(size):
        for x in range(size):
            dx, dy = x + 0.5 - cx, y + 0.5 - cy
            if math.hypot(dx, dy) > 6.2 * k:
                continue
            # the angle clockwise from the top, 0 .. 1
            a = (math.atan2(dx, -dy) / (2 * math.pi)) % 1.0
            c.put(x, y, FILL if a < fraction else EMPTY)
    return c


def failed(size):
    c = dial(size, 0.0)
    k = size / 16.0
    images.mark_x(c, 8 * k, 8 * k, 3.2 * k, RED, 2.2 * k)
    return c


def paused(size):
    c = dial(size, 0.0)
    k = size / 16.0
    c.rect(5 * k, 4.5 * k, 7 * k, 11.5 * k, DARK)
    c.rect(9 * k, 4.5 * k, 11 * k, 11.5 * k, DARK)
    return c


def sheet(c, x0, y0, x1, y1, k):
    c.rect(x0 * k, y0 * k, x1 * k, y1 * k, (0x70, 0x70, 0x70))
    c.rect((x0 + 1) * k, (y0 + 1) * k, (x1 - 1) * k, (y1 - 1) * k, (0xFF, 0xFF, 0xF4))


def one_download(size):
    c = images.Canvas(size, size)
    k = size / 16.0
    sheet(c, 2, 1, 14, 15, k)
    for y in (4, 6, 8):
        c.rect(4 * k, y * k, 12 * k, (y + 1) * k, (0x90, 0x90, 0x90))
    c.rect(4 * k, 11 * k, 12 * k, 13 * k, (0xA3, 0xA3, 0xA3))
    c.rect(4 * k, 11 * k, 9 * k, 13 * k, FILL)
    return c


def several_downloads(size):
    c = images.Canvas(size, size)
    k = size / 16.0
    sheet(c, 1, 1, 11, 12, k)
    sheet(c, 5, 4, 15, 15, k)
    c.rect(7 * k, 11 * k, 13 * k, 13 * k, (0xA3, 0xA3, 0xA3))
    c.rect(7 * k, 11 * k, 10 * k, 13 * k, FILL)
    return c


def write(out, name, draw):
    with open(os.path.join(out, name), "wb") as f:
        f.write(images.icon_file([draw(16), draw(32)]))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else here
    os.makedirs(out, exist_ok=True)
    for n in range(19):
        write(out, "downprop-progress-%d.ico" % n, lambda s, n=n: dial(s, n / 18.0))
    write(out, "downprop-failed.ico", failed)
    write(out, "downprop-paused.ico", paused)
    write(out, "downprop-one.ico", one_download)
    write(out, "downprop-several.ico", several_downloads)


if __name__ == "__main__":
    main()
