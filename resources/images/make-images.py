#!/usr/bin/env python3
"""Draws the program's bitmaps, icons and cursor (standard library only) into the folder given.

Tool-bar strips: 7 images of 42 x 42 pixels side by side, background 0xC0C0C0 (the mask colour);
normal, disabled (grey) and hot (brighter) forms. Icons: the program icon and the tray icon frames.
Download status images: 16 x 16 each, on the same mask colour.
"""
import math
import os
import struct
import sys

MASK = (0xC0, 0xC0, 0xC0)


class Canvas:
    def __init__(self, w, h, bg=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.px = [[bg for _ in range(w)] for _ in range(h)]

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            if len(c) == 3:
                c = c + (255,)
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c):
        for y in range(int(y0), int(y1)):
            for x in range(int(x0), int(x1)):
                self.put(x, y, c)

    def disc(self, cx, cy, r, c, inner=0.0):
        for y in range(self.h):
            for x in range(self.w):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                if inner <= d <= r:
                    self.put(x, y, c)

    def poly(self, pts, c):
        for y in range(self.h):
            for x in range(self.w):
                if inside(pts, x + 0.5, y + 0.5):
                    self.put(x, y, c)

    def line(self, x0, y0, x1, y1, c, width=2.0):
        for y in range(self.h):
            for x in range(self.w):
                px, py = x + 0.5, y + 0.5
                dx, dy = x1 - x0, y1 - y0
                l2 = dx * dx + dy * dy or 1
                t = max(0.0, min(1.0, ((px - x0) * dx + (py - y0) * dy) / l2))
                if math.hypot(px - (x0 + t * dx), py - (y0 + t * dy)) <= width / 2:
                    self.put(x, y, c)


def inside(pts, x, y):
    n, res = len(pts), False
    j = n - 1
    for i in range(n):
        xi, yi = pts[i]
        xj, yj = pts[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            res = not res
        j = i
    return res


def arrow(c, s, col, dy=0.0):
    """A download arrow scaled to a square of side s."""
    k = s / 42.0
    pts = [(15, 5), (27, 5), (27, 20), (35, 20), (21, 35), (7, 20), (15, 20)]
    c.poly([(x * k, (y + dy) * k) for x, y in pts], col)


def draw_button(i, s=42):
    c = Canvas(s, s, MASK + (255,))
    if i == 0:    # new download
        arrow(c, s, (0x20, 0x90, 0x30))
        c.rect(6, 36, 36, 39, (0x20, 0x60, 0x20))
    elif i == 1:  # traffic mode
        c.disc(21, 24, 16, (0x20, 0x50, 0xB0))
        c.disc(21, 24, 12, (0xF0, 0xF0, 0xFF))
        c.line(21, 24, 30, 14, (0xC0, 0x20, 0x20), 3)
    elif i == 2:  # dial-up
        c.rect(8, 26, 34, 36, (0x30, 0x30, 0x30))
        c.disc(21, 20, 13, (0x30, 0x30, 0x30), inner=9)
        c.rect(4, 18, 38, 26, MASK + (255,))
        c.rect(6, 16, 14, 22, (0x30, 0x30, 0x30))
        c.rect(28, 16, 36, 22, (0x30, 0x30, 0x30))
    elif i == 3:  # turn off when finished
        c.disc(21, 22, 15, (0xC0, 0x20, 0x20), inner=11)
        c.rect(18, 4, 24, 18, MASK + (255,))
        c.rect(19, 5, 23, 22, (0xC0, 0x20, 0x20))
    elif i == 4:  # basket
        c.poly([(6, 18), (36, 18), (31, 36), (11, 36)], (0xA0, 0x60, 0x20))
        c.disc(21, 18, 12, (0x70, 0x40, 0x10), inner=10)
        c.rect(4, 15, 38, 18, MASK + (255,))
        c.rect(5, 16, 37, 19, (0x70, 0x40, 0x10))
    elif i == 5:  # options
        for a in range(8):
            ang = a * math.pi / 4
            c.disc(21 + 13 * math.cos(ang), 21 + 13 * math.sin(ang), 4, (0x60, 0x60, 0x70))
        c.disc(21, 21, 12, (0x60, 0x60, 0x70))
        c.disc(21, 21, 5, MASK + (255,))
    else:         # scheduler
        c.disc(21, 21, 16, (0x20, 0x20, 0x20))
        c.disc(21, 21, 14, (0xFF, 0xFF, 0xF0))
        c.line(21, 21, 21, 10, (0x20, 0x20, 0x20), 3)
        c.line(21, 21, 29, 25, (0x20, 0x20, 0x20), 3)
    return c


# Download status images, by file name: 16 x 16, background the mask colour.
RED, DARK_RED = (0xD0, 0x20, 0x20), (0x80, 0x10, 0x10)
GREEN, DARK_GREEN = (0x20, 0xA0, 0x30), (0x10, 0x60, 0x18)
BLUE, DARK_BLUE = (0x20, 0x50, 0xC0), (0x10, 0x28, 0x70)
YELLOW, ORANGE = (0xF0, 0xC0, 0x20), (0xF0, 0x80, 0x10)
WHITE, BLACK, GREY = (0xFF, 0xFF, 0xFF), (0x20, 0x20, 0x20), (0x70, 0x70, 0x70)
PAPER = (0xFF, 0xFF, 0xF4)


def paper(c, x0, y0, x1, y1):
    """A sheet of paper with an outline."""
    c.rect(x0, y0, x1, y1, GREY)
    c.rect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, PAPER)


def folder(c, col=(0xE0, 0xB0, 0x40), edge=(0x90, 0x68, 0x10)):
    c.rect(1, 4, 7, 6, edge)
    c.rect(1, 5, 15, 14, edge)
    c.rect(2, 6, 14, 13, col)


def mark_x(c, cx, cy, r, col, width=2.0):
    c.line(cx - r, cy - r, cx + r, cy + r, col, width)
    c.line(cx - r, cy + r, cx + r, cy - r, col, width)


def exclamation(c, cx, col):
    c.rect(cx - 1, 3, cx + 1, 10, col)
    c.rect(cx - 1, 11, cx + 1, 13, col)


def question(c, col):
    c.rect(5, 3, 11, 5, col)
    c.rect(10, 4, 12, 8, col)
    c.rect(7, 7, 11, 9, col)
    c.rect(7, 8, 9, 10, col)
    c.rect(7, 11, 9, 13, col)


def clock(c, rim, face):
    c.disc(8, 8, 7.5, rim)
    c.disc(8, 8, 6, face)
    c.line(8, 8, 8, 3.5, BLACK, 1.4)
    c.line(8, 8, 11.5, 9.5, BLACK, 1.4)


def draw_status(name):
    c = Canvas(16, 16, MASK + (255,))
    if name == "finished":
        c.line(2.5, 8.5, 6.5, 12.5, GREEN, 3)
        c.line(6.5, 12.5, 13.5, 3.5, GREEN, 3)
    elif name == "error":
        c.disc(8, 8, 7.5, DARK_RED)
        c.disc(8, 8, 6.5, RED)
        mark_x(c, 8, 8, 3, WHITE)
    elif name == "paused":
        c.rect(3, 2, 7, 14, DARK_BLUE)
        c.rect(9, 2, 13, 14, DARK_BLUE)
        c.rect(4, 3, 6, 13, BLUE)
        c.rect(10, 3, 12, 13, BLUE)
    elif name == "waiting":
        clock(c, DARK_BLUE, WHITE)
    elif name == "looking":
        c.disc(6.5, 6.5, 5.5, BLACK)
        c.disc(6.5, 6.5, 4, (0xB0, 0xE0, 0xFF))
        c.line(10, 10, 14.5, 14.5, BLACK, 2.5)
    elif name == "redirecting":
        c.line(3, 14, 3, 6, ORANGE, 2.5)
        c.line(3, 6, 10, 6, ORANGE, 2.5)
        c.poly([(9, 1.5), (15, 6), (9, 10.5)], ORANGE)
    elif name == "none":
        pass
    elif name == "unauthorized":
        c.disc(8, 6, 4.5, (0x90, 0x70, 0x10), inner=2.5)
        c.rect(2, 7, 14, 15, (0x90, 0x70, 0x10))
        c.rect(3, 8, 13, 14, YELLOW)
        c.rect(7, 9, 9, 13, BLACK)
    elif name == "wait-for-user":
        c.disc(8, 8, 7.5, DARK_BLUE)
        c.disc(8, 8, 6.5, YELLOW)
        question(c, BLACK)
    elif name == "downloading":
        c.poly([(5, 1), (11, 1), (11, 7), (14.5, 7), (8, 14), (1.5, 7), (5, 7)], GREEN)
        c.rect(2, 14, 14, 16, DARK_GREEN)
    elif name == "connecting":
        c.line(3, 8, 13, 8, DARK_BLUE, 1)
        c.disc(3, 8, 2.2, BLUE)
        c.disc(8, 8, 2.2, BLUE)
        c.disc(13, 8, 2.2, (0xA0, 0xB8, 0xF0))
    elif name == "cant-connect":
        c.rect(1, 6, 6, 11, GREY)
        c.rect(10, 6, 15, 11, GREY)
        c.rect(6, 8, 7, 9, BLACK)
        c.rect(9, 8, 10, 9, BLACK)
        c.line(5, 14, 11, 2, RED, 2)
    elif name == "aborted":
        pts = [(5, 1), (11, 1), (15, 5), (15, 11), (11, 15), (5, 15), (1, 11), (1, 5)]
        c.poly(pts, DARK_RED)
        c.poly([(5.6, 2.4), (10.4, 2.4), (13.6, 5.6), (13.6, 10.4), (10.4, 13.6), (5.6, 13.6), (2.4, 10.4),
                (2.4, 5.6)], RED)
        c.rect(4, 7, 12, 9, WHITE)
    elif name == "not-available":
        c.disc(8, 8, 7.5, GREY, inner=5.5)
        c.line(3, 13, 13, 3, GREY, 2.2)
    elif name == "too-big":
        paper(c, 2, 4, 14, 16)
        c.poly([(8, 0), (13, 5), (10, 5), (10, 10), (6, 10), (6, 5), (3, 5)], RED)
    elif name == "deleted":
        c.rect(3, 3, 13, 5, GREY)
        c.rect(6, 1, 10, 3, GREY)
        c.rect(4, 5, 12, 15, GREY)
        for x in (6, 8, 10):
            c.rect(x, 7, x + 1, 13, (0xE8, 0xE8, 0xE8))
    elif name == "moving":
        folder(c)
        c.poly([(4, 8), (8, 8), (8, 5.5), (12.5, 9.5), (8, 13.5), (8, 11), (4, 11)], BLUE)
    elif name == "target-exists":
        paper(c, 2, 1, 12, 15)
        c.poly([(10, 6), (15.5, 15.5), (4.5, 15.5)], YELLOW)
        c.rect(9, 9, 11, 13, BLACK)
        c.rect(9, 14, 11, 15, BLACK)
    elif name == "relocation-failed":
        folder(c)
        mark_x(c, 8, 9.5, 3, RED)
    elif name == "temporarily-unavailable":
        clock(c, ORANGE, (0xFF, 0xF0, 0xD0))
    elif name == "duplicate":
        paper(c, 1, 1, 10, 12)
        paper(c, 6, 4, 15, 15)
        for y in (7, 9, 11):
            c.rect(8, y, 13, y + 1, GREY)
    else:
        raise ValueError(name)
    return c


STATUS_IMAGES = ("finished", "error", "paused", "waiting", "looking", "redirecting", "none", "unauthorized",
                 "wait-for-user", "downloading", "connecting", "cant-connect", "aborted", "not-available",
                 "too-big", "deleted", "moving", "target-exists", "relocation-failed",
                 "temporarily-unavailable", "duplicate")


def strip(kind):
    n, s = 7, 42
    out = Canvas(n * s, s, MASK + (255,))
    for i in range(n):
        b = draw_button(i, s)
        for y in range(s):
            for x in range(s):
                p = b.px[y][x]
                if p[:3] != MASK:
                    r, g, bl = p[:3]
                    if kind == "disabled":
                        v = (r * 30 + g * 59 + bl * 11) // 100
                        v = 0x80 + v // 4
                        p = (v, v, v, 255)
                    elif kind == "hot":
                        p = (min(255, r + 50), min(255, g + 50), min(255, bl + 50), 255)
                out.px[y][i * s + x] = p
    return out


def bmp24(c):
    row = (c.w * 3 + 3) & ~3
    data = bytearray()
    for y in range(c.h - 1, -1, -1):
        line = bytearray()
        for x in range(c.w):
            r, g, b = c.px[y][x][:3]
            line += bytes((b, g, r))
        line += b"\0" * (row - len(line))
        data += line
    header = struct.pack("<IiiHHIIiiII", 40, c.w, c.h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + 40 + len(data), 0, 0, 54) + header + data


def dib32(c):
    """The image part of an icon or cursor: a 32-bit DIB of double height plus its AND mask."""
    xor = bytearray()
    for y in range(c.h - 1, -1, -1):
        for x in range(c.w):
            r, g, b, a = c.px[y][x]
            xor += bytes((b, g, r, a))
    mrow = ((c.w + 31) // 32) * 4
    mask = bytearray()
    for y in range(c.h - 1, -1, -1):
        bits = bytearray(mrow)
        for x in range(c.w):
            if c.px[y][x][3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    header = struct.pack("<IiiHHIIiiII", 40, c.w, c.h * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    return header + xor + mask


def icon_file(canvases, cursor_hotspot=None):
    kind = 2 if cursor_hotspot else 1
    out = struct.pack("<HHH", 0, kind, len(canvases))
    images = [dib32(c) for c in canvases]
    offset = 6 + 16 * len(canvases)
    for c, img in zip(canvases, images):
        if cursor_hotspot:
            f1, f2 = cursor_hotspot
        else:
            f1, f2 = 1, 32
        out += struct.pack("<BBBBHHII", c.w % 256, c.h % 256, 0, 0, f1, f2, len(img), offset)
        offset += len(img)
    return out + b"".join(images)


def tray_icon(frame, size):
    """Frame -1: the idle icon; 0..9: the arrow moving down in the animation."""
    c = Canvas(size, size)
    k = size / 16.0
    c.disc(8 * k, 8 * k, 7.5 * k, (0x10, 0x40, 0x90))
    dy = 0.0 if frame < 0 else (frame % 10) * 1.6 - 6
    col = (0xF0, 0xF0, 0xF0) if frame < 0 else (0x60 + 15 * (frame % 10), 0xF0, 0x60)
    pts = [(6, 2), (10, 2), (10, 7), (13, 7), (8, 13), (3, 7), (6, 7)]
    clip = Canvas(size, size)
    clip.poly([(x * k, (y + dy) * k) for x, y in pts], col)
    for y in range(size):
        for x in range(size):
            if clip.px[y][x][3] and c.px[y][x][3]:
                c.px[y][x] = clip.px[y][x]
    return c


def hand_cursor():
    c = Canvas(32, 32)
    black, white = (0, 0, 0, 255), (255, 255, 255, 255)
    # pointing finger and hand
    c.rect(9, 1, 14, 16, black)
    c.rect(10, 2, 13, 16, white)
    c.rect(6, 13, 24, 27, black)
    c.rect(7, 14, 23, 26, white)
    for x in (14, 18, 22):
        c.rect(x, 11, x + 1, 20, black)
    return c


def column_cursor():
    """The column-sizing cursor: a bar with arrows to both sides."""
    c = Canvas(32, 32)
    black, white = (0, 0, 0, 255), (255, 255, 255, 255)
    c.rect(14, 6, 18, 26, white)
    c.rect(15, 7, 17, 25, black)
    for side in (-1, 1):
        tip = 16 + side * 12
        c.rect(min(16 + side * 3, tip), 15, max(16 + side * 3, tip), 17, black)
        for d in range(4):
            x = tip - side * d
            c.rect(x, 16 - d, x + 1, 17 + d, black)
    return c


def small_arrow(up, colour, w=11, h=11):
    """A filled triangle on white (white is left out when drawn)."""
    c = Canvas(w, h, (255, 255, 255, 255))
    for i in range(4):
        y = (3 + i) if not up else (7 - i)
        c.rect(2 + i, y, w - 2 - i, y + 1, colour)
    return c


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    os.makedirs(out, exist_ok=True)
    for name, kind in (("toolbar-normal.bmp", "normal"), ("toolbar-disabled.bmp", "disabled"),
                       ("toolbar-hot.bmp", "hot")):
        with open(os.path.join(out, name), "wb") as f:
            f.write(bmp24(strip(kind)))
    with open(os.path.join(out, "tarnwick.ico"), "wb") as f:
        big = Canvas(32, 32)
        big.disc(16, 16, 15.5, (0x10, 0x40, 0x90))
        arrow(big, 32, (0xF0, 0xF0, 0xF0))
        f.write(icon_file([big, tray_icon(-1, 16)]))
    with open(os.path.join(out, "tray-idle.ico"), "wb") as f:
        f.write(icon_file([tray_icon(-1, 16), tray_icon(-1, 32)]))
    for i in range(10):
        with open(os.path.join(out, "tray-%d.ico" % i), "wb") as f:
            f.write(icon_file([tray_icon(i, 16), tray_icon(i, 32)]))
    with open(os.path.join(out, "hand.cur"), "wb") as f:
        f.write(icon_file([hand_cursor()], cursor_hotspot=(11, 1)))
    for name in STATUS_IMAGES:
        with open(os.path.join(out, "status-%s.bmp" % name), "wb") as f:
            f.write(bmp24(draw_status(name)))
    with open(os.path.join(out, "column-size.cur"), "wb") as f:
        f.write(icon_file([column_cursor()], cursor_hotspot=(16, 16)))
    for name, up, colour in (("section-collapsed.bmp", False, (0x30, 0x30, 0x30, 255)),
                             ("section-expanded.bmp", True, (0x30, 0x30, 0x30, 255)),
                             ("combo-arrow.bmp", False, (0, 0, 0, 255)),
                             ("combo-arrow-disabled.bmp", False, (0xA3, 0xA3, 0xA3, 255))):
        with open(os.path.join(out, name), "wb") as f:
            f.write(bmp24(small_arrow(up, colour)))


if __name__ == "__main__":
    main()
