#!/usr/bin/env python3
"""Draws the sample forum's pictures into the picture host's "forum" folder (standard library
only): a square icon per board, the boards' wide banners (960 x 150), and the topics' pictures,
full size and as "small" thumbnails. Plain coloured grounds with a white mark each.

Run again after changing one.
"""

import math
import os
import runpy
import types

HERE = os.path.dirname(os.path.abspath(__file__))
# The bar icons' drawing helpers (their file name is no module name).
icons = types.SimpleNamespace(**runpy.run_path(os.path.join(HERE, "..", "draw-bar-icons.py")))
OUT = os.path.join(HERE, "content", "img.qvcdn.quorvex.test", "forum")

BOARDS = {12: (232, 120, 40), 13: (200, 90, 60), 14: (170, 110, 50),
          21: (40, 150, 80), 22: (30, 120, 140), 23: (60, 90, 170)}
PICTURES = [(90, 140, 200), (200, 150, 60), (120, 170, 90), (180, 90, 130)]


def picture(path, width, height, ground, mark):
    rows = []
    for y in range(height):
        row = bytearray()
        for x in range(width):
            shade = 0.85 + 0.15 * (y / max(1, height - 1))
            colour = (255, 255, 255) if mark(x, y) else tuple(round(c * shade) for c in ground)
            row += bytes(colour) + b"\xff"
        rows.append(bytes(row))
    icons.write_png(path, width, height, rows)


def ball(cx, cy, r):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) < max(2, r / 8)


def main():
    os.makedirs(os.path.join(OUT, "small"), exist_ok=True)
    for fid, colour in BOARDS.items():
        picture(os.path.join(OUT, "board-%d.png" % fid), 120, 120, colour, ball(60, 60, 34))
    for fid in (12, 21):
        stripes = lambda x, y: (x + y) % 160 < 6 or abs(math.hypot(x - 480, y - 75) - 50) < 5
        picture(os.path.join(OUT, "banner-%d.png" % fid), 960, 150, BOARDS[fid], stripes)
    for index, colour in enumerate(PICTURES, start=1):
        picture(os.path.join(OUT, "p%d.png" % index), 480, 480, colour, ball(240, 240, 120 - index * 15))
        picture(os.path.join(OUT, "small", "p%d.png" % index), 160, 160, colour, ball(80, 80, 40 - index * 5))


if __name__ == "__main__":
    main()
