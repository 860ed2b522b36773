#!/usr/bin/env python3
"""Draws the program's bitmaps, icons and cursor (standard library only) into the folder given.

Tool-bar strips: 7 images of 42 x 42 pixels side by side, background 0xC0C0C0 (the mask colour);
normal, disabled (grey) and hot (brighter) forms. Icons: the program icon and the tray icon frames.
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


def about_header(w=360, h=64):
    """The About box's header: a blue band fading to the right, the download arrow and an amber rule at
    the bottom edge; it covers its whole rectangle."""
    c = Canvas(w, h, MASK + (255,))
    for x in range(w):
        t = x / (w - 1)
        col = (int(0x10 + t * 0x60), int(0x40 + t * 0x70), int(0x90 + t * 0x60))
        for y in range(0, h - 2):
            c.px[y][x] = col + (255,)
    for y in range(h - 2, h):
        for x in range(w):
            c.px[y][x] = (0xF0, 0xA0, 0x20, 255)
    icon = Canvas(48, 48)
    arrow(icon, 48, (0xF0, 0xF0, 0xF0))
    for y in range(48):
        for x in range(48):
            if icon.px[y][x][3]:
                c.put(14 + x, 7 + y, icon.px[y][x])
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
    with open(os.path.join(out, "about-header.bmp"), "wb") as f:
        f.write(bmp24(about_header()))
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
