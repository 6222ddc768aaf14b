#!/usr/bin/env python3
"""Draws the program's small icons and bitmaps as PNG files (run once; the PNGs are committed).

Plain Python, no libraries: a few shape primitives on an RGBA grid and a minimal PNG writer.
"""
import struct
import zlib
from pathlib import Path

OUT = Path(__file__).parent / "images"
CLEAR = (0, 0, 0, 0)


class Canvas:
    def __init__(self, w, h, fill=CLEAR):
        self.w, self.h = w, h
        self.px = [[fill] * w for _ in range(h)]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c):  # inclusive corners
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        for x in range(x0, x1 + 1):
            self.set(x, y0, c)
            self.set(x, y1, c)
        for y in range(y0, y1 + 1):
            self.set(x0, y, c)
            self.set(x1, y, c)

    def triangle(self, pts, c):
        (ax, ay), (bx, by), (cx, cy) = pts

        def side(px, py, qx, qy, rx, ry):
            return (qx - px) * (ry - py) - (qy - py) * (rx - px)

        for y in range(self.h):
            for x in range(self.w):
                s1 = side(ax, ay, bx, by, x + 0.5, y + 0.5)
                s2 = side(bx, by, cx, cy, x + 0.5, y + 0.5)
                s3 = side(cx, cy, ax, ay, x + 0.5, y + 0.5)
                if (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0):
                    self.set(x, y, c)

    def line(self, x0, y0, x1, y1, c):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            self.set(round(x0 + (x1 - x0) * i / n), round(y0 + (y1 - y0) * i / n), c)

    def disc(self, cx, cy, r, c):
        for y in range(self.h):
            for x in range(self.w):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                    self.set(x, y, c)

    def save(self, name):
        raw = b"".join(b"\0" + b"".join(bytes(p) for p in row) for row in self.px)

        def chunk(kind, data):
            return (struct.pack(">I", len(data)) + kind + data +
                    struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

        header = struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0)
        (OUT / name).write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                                 chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


BLUE = (30, 90, 200, 255)
DARK = (20, 40, 90, 255)
WHITE = (255, 255, 255, 255)
GREEN = (0, 150, 60, 255)
GRAY = (128, 128, 128, 255)
YELLOW = (240, 200, 60, 255)


def arrows(name, bar_left, bar_right, pointing_left):
    c = Canvas(16, 16)
    if pointing_left:
        c.triangle([(12, 2), (12, 14), (4, 8)], BLUE)
    else:
        c.triangle([(4, 2), (4, 14), (12, 8)], BLUE)
    if bar_left:
        c.rect(2, 2, 3, 13, DARK)
    if bar_right:
        c.rect(12, 2, 13, 13, DARK)
    c.save(name)


def main():
    OUT.mkdir(exist_ok=True)
    arrows("icon135.png", True, False, True)    # first page
    arrows("icon136.png", False, True, False)   # last page
    arrows("icon137.png", False, False, False)  # next page
    arrows("icon138.png", False, False, True)   # previous page

    speaker = Canvas(16, 16)  # 139: the speaker
    speaker.rect(2, 6, 4, 10, DARK)
    speaker.triangle([(4, 8), (9, 2), (9, 14)], DARK)
    for r, x0 in ((4, 11), (6, 13)):
        for y in range(8 - r + 1, 8 + r):
            speaker.set(x0 if abs(y - 8) < r - 1 else x0 - 1, y, BLUE)
    speaker.save("icon139.png")

    ticked = Canvas(16, 16)  # 145: a ticked box
    ticked.rect(2, 2, 13, 13, WHITE)
    ticked.frame(2, 2, 13, 13, DARK)
    for i in range(3):
        ticked.line(4, 7 + i, 6, 9 + i, GREEN)
        ticked.line(6, 9 + i, 11, 4 + i, GREEN)
    ticked.save("icon145.png")

    empty = Canvas(16, 16)  # 146: the same box empty
    empty.rect(2, 2, 13, 13, WHITE)
    empty.frame(2, 2, 13, 13, DARK)
    empty.save("icon146.png")

    page = Canvas(16, 16)  # 147: a page of text
    page.rect(3, 1, 12, 14, WHITE)
    page.frame(3, 1, 12, 14, GRAY)
    for y in (4, 6, 8, 10, 12):
        page.line(5, y, 10 if y != 12 else 8, y, DARK)
    page.save("icon147.png")

    folder = Canvas(16, 16)  # 148: an open folder
    folder.rect(1, 4, 6, 5, YELLOW)
    folder.rect(1, 5, 12, 13, (200, 160, 40, 255))
    folder.triangle([(3, 8), (15, 8), (12, 14)], YELLOW)
    folder.triangle([(3, 8), (12, 14), (1, 14)], YELLOW)
    folder.frame(1, 5, 12, 13, (120, 90, 20, 255))
    folder.save("icon148.png")

    app = Canvas(32, 32)  # 128: the program, a blue book with a white V
    app.rect(4, 3, 27, 28, BLUE)
    app.frame(4, 3, 27, 28, DARK)
    app.rect(6, 28, 27, 29, WHITE)
    app.frame(5, 27, 28, 30, DARK)
    for i in range(3):
        app.line(10 + i, 8, 16, 22, WHITE)
        app.line(22 - i, 8, 16, 22, WHITE)
    app.save("icon128.png")

    search = Canvas(200, 24, (0, 0, 0, 0))  # 143: the search box background
    search.rect(0, 0, 199, 23, (212, 208, 200, 255))
    search.rect(2, 2, 197, 21, WHITE)
    search.frame(1, 1, 198, 22, (127, 157, 185, 255))
    search.disc(9, 10, 5, DARK)
    search.disc(9, 10, 3, WHITE)
    search.line(12, 13, 16, 18, DARK)
    search.line(13, 13, 17, 18, DARK)
    search.save("bitmap143.png")


if __name__ == "__main__":
    main()
