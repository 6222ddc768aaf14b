#!/usr/bin/env python3
"""Draws the program's icons, skin and pictures as PNG files (run once; the PNGs are committed).

Plain Python, no libraries: a few shape primitives on an RGBA grid and a minimal PNG writer.
Everything is drawn pixel by pixel at its final size, without smoothing, so it stays crisp at 100 %.
Letters are small pixel patterns (GLYPHS), not a font.
"""
import math
import struct
import zlib
from pathlib import Path

OUT = Path(__file__).parent / "images"
CLEAR = (0, 0, 0, 0)

# One palette for everything: a teal-blue frame, paper for pages and cards, amber as the one warm
# accent. Magenta marks the skin's see-through corner pixels.
INK = (22, 50, 72, 255)
FRAME_DEEP = (28, 66, 92, 255)
FRAME_DARK = (34, 80, 110, 255)
FRAME = (44, 102, 136, 255)
FRAME_LIGHT = (70, 136, 168, 255)
FRAME_SHINE = (112, 172, 198, 255)
FRAME_PALE = (150, 196, 212, 255)
SKY = (226, 240, 244, 255)
PAPER = (252, 248, 236, 255)
PAPER_SHADE = (222, 212, 188, 255)
AMBER = (236, 150, 40, 255)
AMBER_LIGHT = (252, 204, 102, 255)
AMBER_DARK = (172, 96, 22, 255)
GREEN = (24, 146, 88, 255)
WHITE = (255, 255, 255, 255)
FACE = (212, 208, 200, 255)  # the dialogs' button-face colour
MAGENTA = (255, 0, 255, 255)


def lerp(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(4))


class Canvas:
    def __init__(self, w, h, fill=CLEAR):
        self.w, self.h = w, h
        self.px = [[fill] * w for _ in range(h)]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def get(self, x, y):
        return self.px[y][x]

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

    def round_rect(self, x0, y0, x1, y1, c):  # inclusive, the four corner pixels left out
        self.rect(x0 + 1, y0, x1 - 1, y1, c)
        self.rect(x0, y0 + 1, x1, y1 - 1, c)

    def round_frame(self, x0, y0, x1, y1, c):
        self.rect(x0 + 1, y0, x1 - 1, y0, c)
        self.rect(x0 + 1, y1, x1 - 1, y1, c)
        self.rect(x0, y0 + 1, x0, y1 - 1, c)
        self.rect(x1, y0 + 1, x1, y1 - 1, c)

    def vgradient(self, x0, y0, x1, y1, top, bottom):  # one flat colour per row
        for y in range(y0, y1 + 1):
            self.rect(x0, y, x1, y, lerp(top, bottom, (y - y0) / max(y1 - y0, 1)))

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

    def outline(self, c):
        """Rings every opaque area with a one-pixel line of c on the transparent pixels beside it."""
        ring = [(x, y) for y in range(self.h) for x in range(self.w)
                if self.px[y][x][3] == 0 and any(
                    0 <= x + dx < self.w and 0 <= y + dy < self.h and self.px[y + dy][x + dx][3]
                    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))]
        for x, y in ring:
            self.set(x, y, c)

    def glyph(self, name, x0, y0, c, scale=1):
        for row, bits in enumerate(GLYPHS[name]):
            for col, bit in enumerate(bits):
                if bit == "#":
                    self.rect(x0 + col * scale, y0 + row * scale,
                              x0 + col * scale + scale - 1, y0 + row * scale + scale - 1, c)

    def paste(self, other, x0, y0, scale=1):  # opaque pixels of other, each as a scale x scale block
        for y in range(other.h):
            for x in range(other.w):
                p = other.px[y][x]
                if p[3]:
                    self.rect(x0 + x * scale, y0 + y * scale,
                              x0 + x * scale + scale - 1, y0 + y * scale + scale - 1, p)

    def crop(self, x0, y0, w, h):
        piece = Canvas(w, h)
        piece.px = [row[x0:x0 + w] for row in self.px[y0:y0 + h]]
        return piece

    def save(self, name):
        raw = b"".join(b"\0" + b"".join(bytes(p) for p in row) for row in self.px)

        def chunk(kind, data):
            return (struct.pack(">I", len(data)) + kind + data +
                    struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

        header = struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0)
        (OUT / name).write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                                 chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


GLYPHS = {
    "A": ["..#..",
          ".#.#.",
          "#...#",
          "#...#",
          "#####",
          "#...#",
          "#...#"],
    "B": ["####.",
          "#...#",
          "#...#",
          "####.",
          "#...#",
          "#...#",
          "####."],
    "C": [".###.",
          "#...#",
          "#....",
          "#....",
          "#....",
          "#...#",
          ".###."],
    "small A": [".#.",
                "#.#",
                "###",
                "#.#"],
    "wen": [".....#.....",  # the character for "writing", 11 x 11
            ".....#.....",
            "###########",
            "..#.....#..",
            "..##...##..",
            "...##.##...",
            "....###....",
            "...##.##...",
            "..##...##..",
            ".##.....##.",
            "##.......##"],
    "heart": ["..###...###..",
              ".#####.#####.",
              "#############",
              "#############",
              "#############",
              ".###########.",
              "..#########..",
              "...#######...",
              "....#####....",
              ".....###.....",
              "......#......"],
}


# --- Page buttons, speaker, check boxes, archive buttons, search box (16 x 16 and 200 x 24) ---

def arrows(name, bar_left, bar_right, pointing_left):
    c = Canvas(16, 16)
    if pointing_left:
        c.triangle([(12, 2), (12, 14), (4, 8)], FRAME)
    else:
        c.triangle([(4, 2), (4, 14), (12, 8)], FRAME)
    if bar_left:
        c.rect(2, 2, 3, 13, INK)
    if bar_right:
        c.rect(12, 2, 13, 13, INK)
    c.save(name)


def small_icons():
    arrows("icon135.png", True, False, True)    # first page
    arrows("icon136.png", False, True, False)   # last page
    arrows("icon137.png", False, False, False)  # next page
    arrows("icon138.png", False, False, True)   # previous page

    speaker = Canvas(16, 16)  # 139: the speaker
    speaker.rect(2, 6, 4, 10, INK)
    speaker.triangle([(4, 8), (9, 2), (9, 14)], INK)
    for r, x0 in ((4, 11), (6, 13)):
        for y in range(8 - r + 1, 8 + r):
            speaker.set(x0 if abs(y - 8) < r - 1 else x0 - 1, y, FRAME_LIGHT)
    speaker.save("icon139.png")

    ticked = Canvas(16, 16)  # 145: a ticked box
    ticked.rect(2, 2, 13, 13, WHITE)
    ticked.frame(2, 2, 13, 13, INK)
    for i in range(3):
        ticked.line(4, 7 + i, 6, 9 + i, GREEN)
        ticked.line(6, 9 + i, 11, 4 + i, GREEN)
    ticked.save("icon145.png")

    empty = Canvas(16, 16)  # 146: the same box empty
    empty.rect(2, 2, 13, 13, WHITE)
    empty.frame(2, 2, 13, 13, INK)
    empty.save("icon146.png")

    page = Canvas(16, 16)  # 147: a page of text
    page.rect(3, 1, 12, 14, WHITE)
    page.frame(3, 1, 12, 14, FRAME_LIGHT)
    for y in (4, 6, 8, 10, 12):
        page.line(5, y, 10 if y != 12 else 8, y, INK)
    page.save("icon147.png")

    folder = Canvas(16, 16)  # 148: an open folder
    folder.rect(1, 4, 6, 5, AMBER_LIGHT)
    folder.rect(1, 5, 12, 13, AMBER)
    folder.triangle([(3, 8), (15, 8), (12, 14)], AMBER_LIGHT)
    folder.triangle([(3, 8), (12, 14), (1, 14)], AMBER_LIGHT)
    folder.frame(1, 5, 12, 13, AMBER_DARK)
    folder.save("icon148.png")

    # 143: the search box background; 168 wide, so that the box ends before the page status
    # line of the word library view (the box sits at the category menu's edge, x 147).
    search = Canvas(168, 24)
    search.rect(0, 0, 167, 23, FACE)
    search.rect(2, 2, 165, 21, WHITE)
    search.frame(1, 1, 166, 22, FRAME_LIGHT)
    search.disc(9, 10, 5, INK)
    search.disc(9, 10, 3, WHITE)
    search.line(12, 13, 16, 18, INK)
    search.line(13, 13, 17, 18, INK)
    search.save("bitmap143.png")


# --- The program's mark: an open book under an amber V on a teal tile ---

def mark():
    """The 32 x 32 mark. Its big shapes lie on a 2-pixel grid so that it halves cleanly to 16."""
    c = Canvas(32, 32)
    c.rect(2, 0, 29, 31, FRAME)   # the tile, corners cut by two pixels
    c.rect(0, 2, 31, 29, FRAME)
    c.rect(2, 0, 29, 1, FRAME_LIGHT)
    c.rect(0, 2, 1, 29, FRAME_LIGHT)
    c.rect(2, 30, 29, 31, FRAME_DEEP)
    c.rect(30, 2, 31, 29, FRAME_DEEP)
    # the open book: two pages whose outer corners rise, meeting at a spine
    for x in range(4, 28):
        top = 18 - int(abs(x - 15.5)) // 3  # up to 3 pixels higher towards the outer edges
        c.rect(x, top, x, 25, PAPER)
        c.rect(x, 26, x, 27, PAPER_SHADE)
    c.rect(15, 18, 16, 27, PAPER_SHADE)  # spine
    for y in (20, 22, 24):                # lines of text on each page
        c.rect(6, y + (0 if y > 20 else 1), 12, y + (0 if y > 20 else 1), FRAME_PALE)
        c.rect(19, y + (0 if y > 20 else 1), 25, y + (0 if y > 20 else 1), FRAME_PALE)
    # the V, two pixels thick per stroke, its point resting on the spine
    for i in range(7):
        y = 4 + 2 * i
        c.rect(7 + i, y, 10 + i, y + 1, AMBER)
        c.rect(21 - i, y, 24 - i, y + 1, AMBER)
    c.rect(14, 18, 17, 19, AMBER)
    for i in range(7):  # a lighter left edge and a darker right edge on each stroke
        y = 4 + 2 * i
        c.rect(7 + i, y, 7 + i, y + 1, AMBER_LIGHT)
        c.rect(24 - i, y, 24 - i, y + 1, AMBER_DARK)
    return c


# --- The main window's skin ---

SKIN_SIDE = 6       # width of the left and right edges
SKIN_BAND = 30      # height of the top band (and of its corners)
SKIN_BOTTOM = 26    # height of the bottom band (and of its corners): the views' area is 708 x 544,
                    # so that the word grid shows a page of ten 25-pixel rows under its header
SKIN_CORNER = 30    # width of the corners
SKIN_TILE = 16      # length of one tile of an edge
ROUND = 5           # radius of the cut corners, inside the 5 x 5 squares the window shape looks at


def skin_frame(w, h):
    """Draws a whole frame of w x h; the eight pieces are cut out of it."""
    c = Canvas(w, h)
    inner = (SKIN_SIDE, SKIN_BAND, w - SKIN_SIDE - 1, h - SKIN_BOTTOM - 1)  # the views' area

    def outer_depth(x, y):  # rings counted from the rounded outline inwards
        cx = ROUND if x < ROUND else w - ROUND if x >= w - ROUND else None
        cy = ROUND if y < ROUND else h - ROUND if y >= h - ROUND else None
        if cx is not None and cy is not None:
            d = ROUND - ((x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2) ** 0.5
            return -1 if d < 0 else int(d)
        return min(x, y, w - 1 - x, h - 1 - y)

    def inner_distance(x, y):  # 1 on the ring around the views' area
        dx = max(inner[0] - x, x - inner[2], 0)
        dy = max(inner[1] - y, y - inner[3], 0)
        return max(dx, dy)

    for y in range(h):
        for x in range(w):
            o = outer_depth(x, y)
            i = inner_distance(x, y)
            if i == 0:
                colour = PAPER
            elif o < 0:
                colour = MAGENTA
            elif o == 0:
                colour = INK
            elif i == 1:
                colour = INK
            elif i == 2:
                colour = FRAME_PALE
            elif o == 1:
                colour = FRAME_SHINE
            elif y < SKIN_BAND:
                colour = lerp(FRAME_LIGHT, FRAME, min(y / (SKIN_BAND - 4), 1))
            elif y >= h - SKIN_BOTTOM:
                colour = lerp(FRAME, FRAME_DEEP, (y - (h - SKIN_BOTTOM)) / (SKIN_BOTTOM - 1))
            else:
                colour = FRAME
            c.set(x, y, colour)

    # An amber thread under the caption band.
    for x in range(w):
        if c.get(x, inner[1] - 3) not in (INK, MAGENTA, FRAME_SHINE):
            c.set(x, inner[1] - 3, AMBER)
    # A sunken well at the top right for the button that hides the window (client (W-24, 6) to
    # (W-5, 23)).
    c.round_rect(w - 26, 4, w - 4, 24, FRAME_DARK)
    c.rect(w - 25, 4, w - 5, 4, FRAME_DEEP)
    c.rect(w - 26, 5, w - 26, 23, FRAME_DEEP)
    c.rect(w - 25, 24, w - 5, 24, FRAME_LIGHT)
    c.rect(w - 4, 5, w - 4, 23, FRAME_LIGHT)
    return c


def skin():
    w, h = 2 * SKIN_CORNER + 2 * SKIN_TILE, SKIN_BAND + SKIN_BOTTOM + 2 * SKIN_TILE
    f = skin_frame(w, h)
    pieces = {
        139: f.crop(0, 0, SKIN_CORNER, SKIN_BAND),                               # top left
        138: f.crop(SKIN_CORNER, 0, SKIN_TILE, SKIN_BAND),                       # top edge
        140: f.crop(w - SKIN_CORNER, 0, SKIN_CORNER, SKIN_BAND),                 # top right
        135: f.crop(0, SKIN_BAND, SKIN_SIDE, SKIN_TILE),                         # left edge
        136: f.crop(w - SKIN_SIDE, SKIN_BAND, SKIN_SIDE, SKIN_TILE),             # right edge
        133: f.crop(0, h - SKIN_BOTTOM, SKIN_CORNER, SKIN_BOTTOM),               # bottom left
        132: f.crop(SKIN_CORNER, h - SKIN_BOTTOM, SKIN_TILE, SKIN_BOTTOM),       # bottom edge
        134: f.crop(w - SKIN_CORNER, h - SKIN_BOTTOM, SKIN_CORNER, SKIN_BOTTOM), # bottom right
    }
    for id_, piece in pieces.items():
        piece.save(f"bitmap{id_}.png")


# --- The main window's buttons: 16 x 16, drawn light so that they read on the dark frame ---

def window_buttons():
    book = Canvas(16, 16)  # 131: the word library, an open book
    for x in range(1, 15):
        top = 3 if x in (1, 2, 13, 14) else 4 if x in (3, 4, 11, 12) else 5
        book.rect(x, top, x, 12, PAPER)
    book.rect(7, 5, 8, 13, PAPER_SHADE)
    book.rect(1, 13, 14, 13, PAPER_SHADE)
    for y in (7, 9, 11):
        book.rect(3, y, 5, y, FRAME_LIGHT)
        book.rect(10, y, 12, y, FRAME_LIGHT)
    book.rect(11, 4, 12, 9, AMBER)  # a ribbon marking the page
    book.set(12, 9, PAPER)
    book.outline(INK)
    book.save("icon131.png")

    study = Canvas(16, 16)  # 133: learning words, a word card and a pencil
    study.rect(1, 3, 11, 13, PAPER)
    study.glyph("small A", 3, 5, FRAME)
    study.rect(3, 11, 8, 11, FRAME_LIGHT)
    for i in range(7):  # the pencil, from its point at the lower left to the top right
        study.rect(7 + i, 9 - i, 8 + i, 10 - i, AMBER)
        study.set(8 + i, 9 - i, AMBER_LIGHT)
    study.rect(14, 2, 14, 3, PAPER_SHADE)
    study.set(13, 2, PAPER_SHADE)
    study.set(6, 11, INK)
    study.outline(INK)
    study.save("icon133.png")

    heart = Canvas(16, 16)  # 132: sponsors, a heart
    heart.glyph("heart", 1, 3, AMBER)
    heart.rect(3, 4, 4, 4, AMBER_LIGHT)
    heart.rect(2, 5, 2, 6, AMBER_LIGHT)
    for x, y in ((8, 12), (9, 11), (10, 10), (11, 9), (12, 8)):  # shade on the lower right
        heart.set(x, y, AMBER_DARK)
    heart.outline(INK)
    heart.save("icon132.png")

    hide = Canvas(16, 16)  # 141: hide the window to the notification area
    for i in range(4):  # a chevron pointing down ...
        hide.rect(3 + i, 4 + i, 4 + i, 5 + i, PAPER)
        hide.rect(11 - i, 4 + i, 12 - i, 5 + i, PAPER)
    hide.rect(7, 8, 8, 9, PAPER)
    hide.rect(3, 12, 12, 13, AMBER)  # ... onto a bar
    hide.save("icon141.png")


# --- The About box's picture ---

def about_picture():
    """300 x 100: the mark at twice its size on a light sky over a teal shelf of letter tiles."""
    w, h = 300, 100
    c = Canvas(w, h)
    c.vgradient(0, 0, w - 1, h - 1, SKY, PAPER)
    c.rect(0, h - 10, w - 1, h - 1, FRAME)
    c.rect(0, h - 10, w - 1, h - 10, FRAME_LIGHT)
    c.rect(0, h - 2, w - 1, h - 1, FRAME_DARK)
    c.rect(0, h - 12, w - 1, h - 11, AMBER)
    c.paste(mark(), 20, 14, 2)
    tiles = [("A", PAPER, INK), ("wen", AMBER, PAPER), ("B", PAPER, INK), ("C", PAPER, INK)]
    x = 114
    for name, face, ink in tiles:
        size = 30
        y = h - 12 - size
        c.rect(x + 2, y + 2, x + size + 1, y + size - 1, PAPER_SHADE if face == PAPER else AMBER_DARK)
        c.round_rect(x, y, x + size - 1, y + size - 1, face)
        c.round_frame(x, y, x + size - 1, y + size - 1, INK)
        gw = len(GLYPHS[name][0]) * 2
        gh = len(GLYPHS[name]) * 2
        c.glyph(name, x + (size - gw) // 2, y + (size - gh) // 2, ink, 2)
        x += size + 12
    c.frame(0, 0, w - 1, h - 1, FRAME_DARK)
    c.save("bitmap155.png")


# --- The desktop's icons: the mark at the hicolor theme's sizes, and as a scalable picture ---

DESKTOP_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)


def scaled(c, size):
    """c at size x size. Whole multiples repeat each pixel, so the mark stays crisp; other sizes
    average the area each new pixel covers (colours weighted by their opacity)."""
    out = Canvas(size, size)
    if size % c.w == 0:
        out.paste(c, 0, 0, size // c.w)
        return out
    step = c.w / size
    for oy in range(size):
        y0, y1 = oy * step, (oy + 1) * step
        for ox in range(size):
            x0, x1 = ox * step, (ox + 1) * step
            sums = [0.0, 0.0, 0.0, 0.0]
            for sy in range(int(y0), min(c.h, math.ceil(y1))):
                wy = min(y1, sy + 1) - max(y0, sy)
                for sx in range(int(x0), min(c.w, math.ceil(x1))):
                    w = wy * (min(x1, sx + 1) - max(x0, sx))
                    r, g, b, a = c.px[sy][sx]
                    sums[0] += r * a * w
                    sums[1] += g * a * w
                    sums[2] += b * a * w
                    sums[3] += a * w
            if sums[3] > 0:
                out.px[oy][ox] = (round(sums[0] / sums[3]), round(sums[1] / sums[3]),
                                  round(sums[2] / sums[3]), round(sums[3] / (step * step)))
    return out


def svg(c, name):
    """c as a scalable picture: one rectangle per run of equal pixels in a row."""
    rects = []
    for y, row in enumerate(c.px):
        x = 0
        while x < c.w:
            end = x
            while end < c.w and row[end] == row[x]:
                end += 1
            r, g, b, a = row[x]
            if a:
                opacity = "" if a == 255 else f' fill-opacity="{a / 255:.3f}"'
                rects.append(f'<rect x="{x}" y="{y}" width="{end - x}" height="1" '
                             f'fill="#{r:02x}{g:02x}{b:02x}"{opacity}/>')
            x = end
    text = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{c.w * 8}" height="{c.h * 8}" '
            f'viewBox="0 0 {c.w} {c.h}" shape-rendering="crispEdges">\n' +
            "\n".join(rects) + "\n</svg>\n")
    (OUT / name).write_text(text)


def desktop_icons():
    (OUT / "desktop").mkdir(exist_ok=True)
    for size in DESKTOP_SIZES:
        scaled(mark(), size).save(f"desktop/vocabrix-{size}.png")
    svg(mark(), "desktop/vocabrix.svg")


def main():
    OUT.mkdir(exist_ok=True)
    small_icons()
    mark().save("icon128.png")
    desktop_icons()
    skin()
    window_buttons()
    about_picture()


if __name__ == "__main__":
    main()
