#!/usr/bin/env python3
"""Draws the downloads page's tool bar strips (standard library only) into the folder given, with the drawing
helpers of make-images.py.

downloads-normal/disabled/hot.bmp: 13 buttons of 24 x 24, grey 0xC0C0C0 as the mask colour, in the order of
the bar's buttons: Properties, Launch/Open, Delete, Resume, Pause, Retry, Authorize, Change location,
Explore, Find, Move down, Move up, Wrap long URLs.
"""
import importlib.util
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
spec = importlib.util.spec_from_file_location("make_images", os.path.join(here, "make-images.py"))
images = importlib.util.module_from_spec(spec)
spec.loader.exec_module(images)

GREY = (0xC0, 0xC0, 0xC0)
COUNT = 13


def button(i, state):
    s = 24
    c = images.Canvas(s, s, GREY + (255,))
    off = state == "disabled"
    ink = {"normal": (0x20, 0x40, 0x90), "hot": (0x10, 0x60, 0xE0), "disabled": (0x80, 0x80, 0x80)}[state]
    paper = (0xD8, 0xD8, 0xD8) if off else (0xFF, 0xFF, 0xFF)
    red = ink if off else (0xD0, 0x20, 0x20)
    green = ink if off else (0x10, 0xA0, 0x30)
    yellow = ink if off else (0xE0, 0xB0, 0x30)
    if i == 0:      # properties: a sheet with lines
        c.rect(4, 2, 19, 22, paper)
        for y in (6, 10, 14, 18):
            c.rect(7, y, 16, y + 2, ink)
    elif i == 1:    # launch/open: a sheet and an arrow out of it
        c.rect(3, 7, 15, 22, paper)
        c.line(9, 15, 20, 4, green, 2.5)
        c.poly([(14, 3), (21, 3), (21, 10)], green)
    elif i == 2:    # delete: a red cross
        c.line(5, 5, 19, 19, red, 3.5)
        c.line(19, 5, 5, 19, red, 3.5)
    elif i == 3:    # resume: a green triangle
        c.poly([(6, 4), (19, 12), (6, 20)], green)
    elif i == 4:    # pause: two bars
        c.rect(6, 4, 10, 20, ink)
        c.rect(14, 4, 18, 20, ink)
    elif i == 5:    # retry: a round arrow
        c.disc(12, 12, 8, green, inner=0.6)
        c.rect(12, 2, 22, 12, GREY)
        c.poly([(11, 1), (18, 5), (11, 9)], green)
    elif i == 6:    # authorize: a key
        c.disc(8, 12, 5, yellow, inner=0.4)
        c.rect(12, 11, 21, 14, yellow)
        c.rect(17, 14, 19, 18, yellow)
    elif i == 7:    # change location: a folder and an arrow
        c.rect(2, 8, 16, 20, yellow)
        c.rect(2, 6, 8, 8, yellow)
        c.line(12, 14, 20, 6, ink, 2.5)
        c.poly([(15, 4), (22, 4), (22, 11)], ink)
    elif i == 8:    # explore: an open folder
        c.rect(2, 7, 20, 20, yellow)
        c.rect(2, 5, 9, 7, yellow)
        c.poly([(6, 12), (23, 12), (20, 20), (2, 20)], paper)
    elif i == 9:    # find: a magnifier
        c.disc(10, 10, 6, ink, inner=0.6)
        c.line(14, 14, 21, 21, ink, 3.0)
    elif i == 10:   # move down
        c.rect(9, 3, 15, 13, ink)
        c.poly([(4, 12), (20, 12), (12, 21)], ink)
    elif i == 11:   # move up
        c.rect(9, 11, 15, 21, ink)
        c.poly([(4, 12), (20, 12), (12, 3)], ink)
    else:           # wrap long URLs: lines with a return arrow
        c.rect(3, 5, 20, 7, ink)
        c.rect(3, 11, 14, 13, ink)
        c.rect(18, 7, 20, 17, ink)
        c.rect(10, 16, 20, 18, ink)
        c.poly([(11, 13), (11, 21), (6, 17)], ink)
    return c


def strip(state):
    s = 24
    out = images.Canvas(COUNT * s, s, GREY + (255,))
    for i in range(COUNT):
        b = button(i, state)
        for y in range(s):
            for x in range(s):
                out.px[y][i * s + x] = b.px[y][x]
    return out


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else here
    os.makedirs(out, exist_ok=True)
    for state in ("normal", "disabled", "hot"):
        with open(os.path.join(out, "downloads-%s.bmp" % state), "wb") as f:
            f.write(images.bmp24(strip(state)))


if __name__ == "__main__":
    main()
