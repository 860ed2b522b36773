#!/usr/bin/env python3
"""Draws the scheduler page's bitmaps (standard library only) into the folder given, with the drawing
helpers of make-images.py.

step-above.bmp, step-below.bmp: a step bar with a green plus above or below it (16 x 16, white transparent).
remove.bmp: a red cross (16 x 16, white transparent), for removing a task, a step, an entry or a URL.
scheduler-off.bmp, scheduler-on.bmp: a clock face, grey with a red bar (the button that deactivates) or
with a green arrow (the button that activates), 16 x 16 on 0xC0C0C0 (transparent).
"""
import importlib.util
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
spec = importlib.util.spec_from_file_location("make_images", os.path.join(here, "make-images.py"))
images = importlib.util.module_from_spec(spec)
spec.loader.exec_module(images)

WHITE = (255, 255, 255)
SILVER = (0xC0, 0xC0, 0xC0)
GREEN = (0x20, 0x90, 0x30)
RED = (0xC8, 0x20, 0x20)
BAR = (0x50, 0x70, 0xA8)


def plus(c, x, y):
    c.rect(x + 2, y, x + 4, y + 6, GREEN)
    c.rect(x, y + 2, x + 6, y + 4, GREEN)


def step_button(above):
    c = images.Canvas(16, 16, WHITE + (255,))
    top = 9 if above else 2
    c.rect(1, top, 15, top + 5, BAR)
    c.rect(2, top + 1, 14, top + 4, (0xA8, 0xC0, 0xE8))
    plus(c, 5, 1 if above else 9)
    return c


def remove_button():
    c = images.Canvas(16, 16, WHITE + (255,))
    for i in range(3, 13):
        c.rect(i, i, i + 2, i + 2, RED)
        c.rect(15 - i - 1, i, 15 - i + 1, i + 2, RED)
    return c


def clock(on):
    c = images.Canvas(16, 16, SILVER + (255,))
    for y in range(16):
        for x in range(16):
            d = (x - 7.5) ** 2 + (y - 7.5) ** 2
            if d <= 49:
                c.rect(x, y, x + 1, y + 1, (0x30, 0x30, 0x30) if d > 36 else WHITE)
    c.rect(7, 3, 9, 8, (0, 0, 0))
    c.rect(7, 7, 12, 9, (0, 0, 0))
    if on:
        c.rect(3, 11, 13, 14, RED)
    else:
        c.rect(10, 10, 12, 16, GREEN)
        c.rect(12, 11, 14, 15, GREEN)
        c.rect(14, 12, 15, 14, GREEN)
    return c


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else here
    os.makedirs(out, exist_ok=True)
    for name, canvas in (("step-above.bmp", step_button(True)), ("step-below.bmp", step_button(False)),
                         ("remove.bmp", remove_button()), ("scheduler-off.bmp", clock(True)),
                         ("scheduler-on.bmp", clock(False))):
        with open(os.path.join(out, name), "wb") as f:
            f.write(images.bmp24(canvas))


if __name__ == "__main__":
    main()
