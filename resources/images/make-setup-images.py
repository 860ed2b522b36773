#!/usr/bin/env python3
"""Draws the set-up's icons into the folder given: the wizard's header icon (setup-header.ico, built into the
program) and the five default category icons the installation folder carries (DefConfig*.ico)."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import importlib.util

_spec = importlib.util.spec_from_file_location(
    "twimages", os.path.join(os.path.dirname(os.path.abspath(__file__)), "make-images.py"))
tw = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(tw)


def header(size):
    c = tw.Canvas(size, size)
    k = size / 32.0
    c.rect(4 * k, 20 * k, 28 * k, 29 * k, (0x60, 0x60, 0x70))          # the drive
    c.rect(6 * k, 23 * k, 18 * k, 26 * k, (0x30, 0x30, 0x38))
    c.disc(24 * k, 24.5 * k, 1.5 * k, (0x40, 0xE0, 0x40))
    pts = [(13, 2), (19, 2), (19, 10), (24, 10), (16, 18), (8, 10), (13, 10)]
    c.poly([(x * k, y * k) for x, y in pts], (0x10, 0x50, 0xB0))      # the arrow into it
    return c


def category(kind, size):
    c = tw.Canvas(size, size)
    k = size / 16.0
    colours = {"Audio": (0xB0, 0x30, 0x90), "Video": (0x20, 0x70, 0xC0), "Picture": (0x20, 0x90, 0x40),
               "Soft": (0xC0, 0x70, 0x10), "Doc": (0x70, 0x70, 0x70)}
    c.rect(2 * k, 1 * k, 14 * k, 15 * k, (0xF8, 0xF8, 0xF0))
    c.rect(2 * k, 1 * k, 14 * k, 2 * k, (0x40, 0x40, 0x40))
    c.rect(2 * k, 14 * k, 14 * k, 15 * k, (0x40, 0x40, 0x40))
    c.rect(2 * k, 1 * k, 3 * k, 15 * k, (0x40, 0x40, 0x40))
    c.rect(13 * k, 1 * k, 14 * k, 15 * k, (0x40, 0x40, 0x40))
    c.disc(8 * k, 8 * k, 4 * k, colours[kind])
    return c


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "setup-header.ico"), "wb") as f:
        f.write(tw.icon_file([header(32), header(16)]))
    for kind in ("Audio", "Video", "Picture", "Soft", "Doc"):
        with open(os.path.join(out, "DefConfig%s.ico" % kind), "wb") as f:
            f.write(tw.icon_file([category(kind, 16), category(kind, 32)]))


if __name__ == "__main__":
    main()
