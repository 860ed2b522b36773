#!/usr/bin/env python3
"""Draws the main view's bitmaps (standard library only) into the folder given, with the drawing helpers of
make-images.py.

trafficbar-close.bmp: the traffic bar's close button, a dark cross on white (white is transparent), 9 x 9.
mode-fast/medium/slow/stopped.bmp: the traffic-mode marks drawn in the bar's corner, 16 x 16 on pure blue
(the transparent colour): a green double arrow, a yellow arrow, a red slow arrow, a red stop square.
log-normal/disabled/hot.bmp: the log page's tool bar strip (Save, Clear, Autoscroll, Disable), 24 x 24 per
button, grey 0xC0C0C0 as the mask colour.
"""
import importlib.util
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
spec = importlib.util.spec_from_file_location("make_images", os.path.join(here, "make-images.py"))
images = importlib.util.module_from_spec(spec)
spec.loader.exec_module(images)

WHITE = (255, 255, 255)
BLUE = (0, 0, 255)
GREY = (0xC0, 0xC0, 0xC0)


def close_button():
    c = images.Canvas(9, 9, WHITE + (255,))
    for i in range(9):
        for d in (0, 1):
            if i + d < 9:
                c.put(i + d, i, (0x20, 0x20, 0x20))
                c.put(8 - i - d, i, (0x20, 0x20, 0x20))
    return c


def mode_mark(kind):
    c = images.Canvas(16, 16, BLUE + (255,))
    if kind == "fast":
        col = (0, 0xE0, 0)
        c.poly([(1, 3), (8, 8), (1, 13)], col)
        c.poly([(7, 3), (14, 8), (7, 13)], col)
    elif kind == "medium":
        col = (0xF0, 0xE0, 0)
        c.rect(2, 6, 8, 11, col)
        c.poly([(8, 3), (14, 8.5), (8, 14)], col)
    elif kind == "slow":
        col = (0xF0, 0x20, 0x20)
        c.rect(3, 7, 8, 10, col)
        c.poly([(8, 5), (12, 8.5), (8, 12)], col)
    else:
        c.rect(3, 3, 13, 13, (0xF0, 0x20, 0x20))
    return c


def log_button(i, state):
    s = 24
    c = images.Canvas(s, s, GREY + (255,))
    ink = {"normal": (0x20, 0x40, 0x90), "hot": (0x10, 0x60, 0xE0), "disabled": (0x80, 0x80, 0x80)}[state]
    paper = (0xFF, 0xFF, 0xFF) if state != "disabled" else (0xD8, 0xD8, 0xD8)
    if i == 0:      # save: a disk
        c.rect(4, 4, 20, 20, ink)
        c.rect(7, 5, 17, 11, paper)
        c.rect(8, 14, 16, 20, paper)
    elif i == 1:    # clear: a sheet with a cross
        c.rect(5, 3, 17, 21, paper)
        c.line(8, 9, 20, 21, ink, 2.5)
        c.line(20, 9, 8, 21, ink, 2.5)
    elif i == 2:    # autoscroll: lines and a down arrow
        c.rect(3, 3, 14, 21, paper)
        for y in (6, 10, 14, 18):
            c.rect(5, y, 12, y + 2, ink)
        c.rect(17, 4, 20, 15, ink)
        c.poly([(14, 14), (23, 14), (18.5, 21)], ink)
    else:           # disable: a sheet with a no-entry sign
        c.rect(3, 3, 15, 21, paper)
        c.disc(16, 15, 7, (0xD0, 0x20, 0x20) if state != "disabled" else ink, inner=0.6)
        c.line(11, 10, 21, 20, (0xD0, 0x20, 0x20) if state != "disabled" else ink, 2.0)
    return c


def log_strip(state):
    n, s = 4, 24
    strip = images.Canvas(n * s, s, GREY + (255,))
    for i in range(n):
        b = log_button(i, state)
        for y in range(s):
            for x in range(s):
                strip.px[y][i * s + x] = b.px[y][x]
    return strip


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else here
    os.makedirs(out, exist_ok=True)
    files = {"trafficbar-close.bmp": close_button()}
    for kind in ("fast", "medium", "slow", "stopped"):
        files["mode-%s.bmp" % kind] = mode_mark(kind)
    for state in ("normal", "disabled", "hot"):
        files["log-%s.bmp" % state] = log_strip(state)
    for name, canvas in files.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(images.bmp24(canvas))


if __name__ == "__main__":
    main()
