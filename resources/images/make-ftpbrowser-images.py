#!/usr/bin/env python3
"""Draws the FTP browser's bitmaps (standard library only) into the folder given, with the drawing helpers of
make-images.py.

ftpnav-normal/disabled/hot.bmp: the navigation bar (Download, Upload, Create Folder, Delete, Rename,
Properties), 24 x 24 per button, grey 0xC0C0C0 as the mask colour.
ftpbrowse-normal/disabled/hot.bmp: the browse bar (Start, Stop, Refresh, Up, Folder Tree, FTP Log, Surfer
Options), the same way.
ftptree.bmp: the folder tree's images, 16 x 13 each on pure green (the mask colour): open folder, closed
folder, the two frames of a folder being listed, a folder that failed, a folder without permission.
"""
import importlib.util
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
spec = importlib.util.spec_from_file_location("make_images", os.path.join(here, "make-images.py"))
images = importlib.util.module_from_spec(spec)
spec.loader.exec_module(images)

GREY = (0xC0, 0xC0, 0xC0)
GREEN = (0, 0xFF, 0)
FOLDER = (0xE8, 0xB8, 0x48)
FOLDER_EDGE = (0x90, 0x68, 0x10)
RED = (0xD0, 0x20, 0x20)


def colours(state):
    ink = {"normal": (0x20, 0x40, 0x90), "hot": (0x10, 0x60, 0xE0), "disabled": (0x80, 0x80, 0x80)}[state]
    paper = (0xFF, 0xFF, 0xFF) if state != "disabled" else (0xD8, 0xD8, 0xD8)
    folder = FOLDER if state != "disabled" else (0xB0, 0xB0, 0xB0)
    edge = FOLDER_EDGE if state != "disabled" else (0x70, 0x70, 0x70)
    red = RED if state != "disabled" else (0x70, 0x70, 0x70)
    green = (0x20, 0xA0, 0x20) if state != "disabled" else (0x70, 0x70, 0x70)
    return ink, paper, folder, edge, red, green


def big_folder(c, folder, edge):
    c.rect(2, 6, 10, 9, edge)
    c.rect(2, 8, 21, 20, edge)
    c.rect(3, 9, 20, 19, folder)


def nav_button(i, state):
    c = images.Canvas(24, 24, GREY + (255,))
    ink, paper, folder, edge, red, green = colours(state)
    if i == 0:      # download: an arrow down onto a tray
        c.poly([(9, 2), (15, 2), (15, 10), (19, 10), (12, 17), (5, 10), (9, 10)], green)
        c.rect(3, 18, 21, 21, ink)
    elif i == 1:    # upload: an arrow up from a tray
        c.poly([(12, 2), (19, 9), (15, 9), (15, 16), (9, 16), (9, 9), (5, 9)], ink)
        c.rect(3, 18, 21, 21, ink)
    elif i == 2:    # create folder: a folder with a star
        big_folder(c, folder, edge)
        c.rect(15, 1, 17, 9, green)
        c.rect(12, 4, 20, 6, green)
    elif i == 3:    # delete: a red cross
        c.line(5, 5, 19, 19, red, 3.0)
        c.line(19, 5, 5, 19, red, 3.0)
    elif i == 4:    # rename: a text field with a caret
        c.rect(2, 7, 22, 17, ink)
        c.rect(3, 8, 21, 16, paper)
        c.rect(5, 10, 13, 14, ink)
        c.rect(16, 5, 17, 19, (0, 0, 0) if state != "disabled" else ink)
    else:           # properties: a sheet with lines
        c.rect(5, 2, 19, 22, ink)
        c.rect(6, 3, 18, 21, paper)
        for y in (6, 10, 14, 18):
            c.rect(8, y, 16, y + 2, ink)
    return c


def browse_button(i, state):
    c = images.Canvas(24, 24, GREY + (255,))
    ink, paper, folder, edge, red, green = colours(state)
    if i == 0:      # start: a green play mark
        c.poly([(6, 3), (20, 12), (6, 21)], green)
    elif i == 1:    # stop: a red square
        c.rect(5, 5, 19, 19, red)
    elif i == 2:    # refresh: a ring with an arrow head
        c.disc(12, 12, 8, ink, inner=5.5)
        c.rect(13, 1, 24, 11, GREY)
        c.poly([(13, 2), (21, 6), (13, 10)], ink)
    elif i == 3:    # up: a folder with an arrow up
        big_folder(c, folder, edge)
        c.poly([(12, 1), (18, 7), (14, 7), (14, 15), (10, 15), (10, 7), (6, 7)], ink)
    elif i == 4:    # folder tree: three linked nodes
        c.rect(4, 3, 6, 19, ink)
        c.rect(4, 9, 12, 11, ink)
        c.rect(4, 17, 12, 19, ink)
        c.rect(2, 2, 9, 7, folder)
        c.rect(12, 7, 21, 13, folder)
        c.rect(12, 15, 21, 21, folder)
    elif i == 5:    # ftp log: a sheet with coloured lines
        c.rect(3, 2, 21, 22, ink)
        c.rect(4, 3, 20, 21, paper)
        for n, y in enumerate((6, 10, 14, 18)):
            c.rect(6, y, 18, y + 2, (green, ink, red, ink)[n])
    else:           # surfer options: a person and a filter
        c.disc(8, 7, 4, ink)
        c.poly([(1, 21), (3, 13), (13, 13), (15, 21)], ink)
        c.poly([(13, 4), (23, 4), (19, 11), (19, 19), (17, 19), (17, 11)], green)
    return c


def strip(draw, n, state):
    s = 24
    out = images.Canvas(n * s, s, GREY + (255,))
    for i in range(n):
        b = draw(i, state)
        for y in range(s):
            for x in range(s):
                out.px[y][i * s + x] = b.px[y][x]
    return out


def tree_image(i):
    c = images.Canvas(16, 13, GREEN + (255,))
    if i == 0:      # open folder
        c.rect(1, 1, 6, 3, FOLDER_EDGE)
        c.rect(1, 2, 13, 12, FOLDER_EDGE)
        c.rect(2, 3, 12, 11, FOLDER)
        c.poly([(3, 6), (15, 6), (13, 12), (1, 12)], (0xF8, 0xD8, 0x78))
    else:
        c.rect(1, 1, 6, 3, FOLDER_EDGE)
        c.rect(1, 2, 15, 12, FOLDER_EDGE)
        c.rect(2, 3, 14, 11, FOLDER)
        if i == 2:
            c.disc(12, 9, 3, (0x20, 0x60, 0xE0))
        elif i == 3:
            c.disc(12, 9, 3, (0xA0, 0xC8, 0xFF))
        elif i == 4:
            c.line(8, 5, 14, 11, RED, 2.0)
            c.line(14, 5, 8, 11, RED, 2.0)
        elif i == 5:
            c.rect(9, 7, 15, 12, (0x50, 0x50, 0x50))
            c.disc(12, 6, 2.5, (0x50, 0x50, 0x50), inner=1.3)
    return c


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else here
    os.makedirs(out, exist_ok=True)
    files = {}
    for state in ("normal", "disabled", "hot"):
        files["ftpnav-%s.bmp" % state] = strip(nav_button, 6, state)
        files["ftpbrowse-%s.bmp" % state] = strip(browse_button, 7, state)
    tree = images.Canvas(16 * 6, 13, GREEN + (255,))
    for i in range(6):
        t = tree_image(i)
        for y in range(13):
            for x in range(16):
                tree.px[y][i * 16 + x] = t.px[y][x]
    files["ftptree.bmp"] = tree
    for name, canvas in files.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(images.bmp24(canvas))


if __name__ == "__main__":
    main()
