#!/usr/bin/env python3
"""Draws the sample site's small activity pictures (standard library only).

Each picture is a banner of two colour bands with a ball-like disc; written as 8-bit RGB PNG.
Run again after changing one.
"""

import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "content", "img.qvcdn.quorvex.test", "activities")
AD_OUT = os.path.join(HERE, "content", "img.qvcdn.quorvex.test", "ad")


def png(path, width, height, pixel):
    rows = b""
    for y in range(height):
        rows += b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n"
    data += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(rows, 9))
    data += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def banner(top, bottom, disc, centre):
    def pixel(x, y):
        dx, dy = x - centre[0], y - centre[1]
        if dx * dx + dy * dy <= 22 * 22:
            return disc
        return top if y < 60 - x // 8 else bottom
    return pixel


def stripes(colours, disc, centre, radius, band):
    """Diagonal bands of the colours with a disc: the ads' pictures."""
    def pixel(x, y):
        dx, dy = x - centre[0], y - centre[1]
        if dx * dx + dy * dy <= radius * radius:
            return disc
        return colours[((x + y) // band) % len(colours)]
    return pixel


def main():
    os.makedirs(OUT, exist_ok=True)
    png(os.path.join(OUT, "winter-cup.png"), 160, 80, banner((28, 92, 170), (16, 58, 112), (250, 250, 250), (120, 40)))
    png(os.path.join(OUT, "fan-day.png"), 160, 80, banner((214, 64, 52), (150, 36, 30), (255, 214, 90), (40, 40)))
    os.makedirs(AD_OUT, exist_ok=True)
    png(os.path.join(AD_OUT, "launch-snow.png"), 300, 460,
        stripes([(28, 92, 170), (40, 110, 190), (230, 240, 250)], (250, 200, 60), (150, 200), 60, 46))
    png(os.path.join(AD_OUT, "pop-jersey.png"), 200, 200,
        stripes([(214, 64, 52), (240, 240, 240)], (30, 60, 120), (100, 100), 40, 25))
    png(os.path.join(AD_OUT, "list-ticket.png"), 320, 48,
        stripes([(16, 58, 112), (28, 92, 170)], (255, 214, 90), (280, 24), 16, 20))
    png(os.path.join(AD_OUT, "list-fans.png"), 320, 48,
        stripes([(150, 36, 30), (214, 64, 52)], (250, 250, 250), (40, 24), 16, 20))


if __name__ == "__main__":
    main()
