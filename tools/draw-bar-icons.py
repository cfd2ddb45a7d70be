#!/usr/bin/env python3
"""Draws the program's small bar-button pictures and the match page's first-run guide into
resources/images (standard library only): white line icons on a clear ground, at @2x.

Run again after changing one.
"""

import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "resources", "images")


def write_png(path, width, height, rgba_rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + row for row in rgba_rows)
    data = b"\x89PNG\r\n\x1a\n"
    data += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9))
    data += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length = dx * dx + dy * dy
    t = 0.0 if length == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length))
    cx, cy = ax + t * dx, ay + t * dy
    return math.hypot(px - cx, py - cy)


def strokes(segments, width):
    """Round-capped lines of `width`, in picture points."""
    def inside(x, y):
        return any(segment_distance(x, y, *s) <= width / 2 for s in segments)
    return inside


def arc(cx, cy, r, start, end, steps=24):
    points = [(cx + r * math.cos(start + (end - start) * i / steps), cy + r * math.sin(start + (end - start) * i / steps))
              for i in range(steps + 1)]
    return [(a[0], a[1], b[0], b[1]) for a, b in zip(points, points[1:])]


def dots(centres, radius):
    def inside(x, y):
        return any(math.hypot(x - cx, y - cy) <= radius for cx, cy in centres)
    return inside


def render(name, size, shape, colour=(255, 255, 255), ground=(0, 0, 0, 0), samples=4):
    """`shape(x, y)` in a 0..size[0] x 0..size[1] point square; written at @2x."""
    width, height = size[0] * 2, size[1] * 2
    rows = []
    for py in range(height):
        row = bytearray()
        for px in range(width):
            hits = 0
            for sy in range(samples):
                for sx in range(samples):
                    x = (px + (sx + 0.5) / samples) / 2
                    y = (py + (sy + 0.5) / samples) / 2
                    hits += shape(x, y)
            cover = hits / (samples * samples)
            alpha = cover * 255 + (1 - cover) * ground[3]
            if alpha <= 0:
                row += b"\x00\x00\x00\x00"
                continue
            mix = [(c * cover * 255 + g * (1 - cover) * ground[3]) / alpha for c, g in zip(colour, ground[:3])]
            row += bytes([round(mix[0]), round(mix[1]), round(mix[2]), round(alpha)])
        rows.append(bytes(row))
    write_png(os.path.join(OUT, name + "@2x.png"), width, height, rows)


def guide_shape(x, y):
    # A ring where the finger taps, and arrows to the sides: the pages swipe left and right.
    ring = 30 <= math.hypot(x - 187.5, y - 300) <= 34
    arrows = strokes([(92, 300, 140, 300), (92, 300, 108, 284), (92, 300, 108, 316),
                      (235, 300, 283, 300), (283, 300, 267, 284), (283, 300, 267, 316)], 5)(x, y)
    return ring or arrows


def main():
    os.makedirs(OUT, exist_ok=True)
    render("菜单0", (22, 22), strokes([(3, 5, 19, 5), (3, 11, 19, 11), (3, 17, 19, 17)], 2.2))
    render("navc_back", (22, 22), strokes([(14, 3, 6, 11), (6, 11, 14, 19)], 2.4))
    render("web_back", (25, 25), strokes([(15, 5, 8, 12.5), (8, 12.5, 15, 20)], 2.2))
    render("web_go", (25, 25), strokes([(10, 5, 17, 12.5), (17, 12.5, 10, 20)], 2.2))
    render("refreshBar", (25, 25),
           lambda x, y: strokes(arc(12.5, 12.5, 7, -1.2, 4.4) + [(16.5, 3.5, 15.3, 6.7), (15.3, 6.7, 18.6, 7.6)], 2)(x, y))
    render("btn_navigationbar_more", (25, 25), dots([(5.5, 12.5), (12.5, 12.5), (19.5, 12.5)], 2.2))
    bag = [(4, 8, 18, 8), (18, 8, 17, 19), (17, 19, 5, 19), (5, 19, 4, 8)] + arc(11, 8, 3.5, math.pi, 2 * math.pi)
    render("icon_mall_rightbtn", (22, 22), strokes(bag, 1.8))
    render("neiye_default_guide", (375, 667), guide_shape, ground=(0, 0, 0, 150), samples=1)


if __name__ == "__main__":
    main()
