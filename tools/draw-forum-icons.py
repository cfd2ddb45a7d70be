#!/usr/bin/env python3
"""Draws the forum's small pictures into resources/images with the bar icons' helpers: the
up-vote thumb (grey and red), the reply-count bubble, the floating refresh and write buttons
and the board list's fold marks.

Run again after changing one.
"""

import math
import os
import runpy
import types

HERE = os.path.dirname(os.path.abspath(__file__))
# The bar icons' drawing helpers (their file name is no module name).
icons = types.SimpleNamespace(**runpy.run_path(os.path.join(HERE, "draw-bar-icons.py")))
strokes, arc, render = icons.strokes, icons.arc, icons.render

GREY = (150, 150, 150)
RED = (230, 60, 60)
BLUE = (33, 146, 255)


def thumb():
    # A raised thumb over a palm: the up vote.
    return strokes([(4, 10, 4, 18), (4, 18, 15, 18), (15, 18, 18, 11), (18, 11, 12, 10), (12, 10, 12, 5),
                    (12, 5, 10, 4), (10, 4, 7, 10), (7, 10, 4, 10)], 1.8)


def bubble():
    return strokes([(3, 4, 19, 4), (19, 4, 19, 14), (19, 14, 10, 14), (10, 14, 6, 18), (6, 18, 6, 14),
                    (6, 14, 3, 14), (3, 14, 3, 4)], 1.6)


def round_button(mark):
    # A filled blue disc with a white mark cut out of it.
    def shape(x, y):
        return math.hypot(x - 22.5, y - 22.5) <= 22 and not mark(x, y)
    return shape


def toggle(plus):
    bars = [(7, 12.5, 18, 12.5)] + ([(12.5, 7, 12.5, 18)] if plus else [])
    ring = strokes(arc(12.5, 12.5, 10, 0, 2 * math.pi, 40), 1.6)
    return lambda x, y: ring(x, y) or strokes(bars, 1.8)(x, y)


def main():
    render("ding_normal", (22, 22), thumb(), colour=GREY)
    render("ding_high", (22, 22), thumb(), colour=RED)
    render("bbs_comment", (22, 22), bubble(), colour=GREY)
    refresh = strokes(arc(22.5, 22.5, 10, -1.2, 4.4) + [(28.3, 13.2, 26.8, 17.6), (26.8, 17.6, 31.3, 18.6)], 2.6)
    render("bbs_refresh", (45, 45), round_button(refresh), colour=BLUE)
    pencil = strokes([(15, 30, 28, 17), (28, 17, 31, 20), (31, 20, 18, 33), (18, 33, 14, 34), (14, 34, 15, 30)], 2.2)
    render("bbs_bianji", (45, 45), round_button(pencil), colour=BLUE)
    render("toggle_subtract", (25, 25), toggle(False), colour=GREY)
    render("toggle_plus", (25, 25), toggle(True), colour=GREY)


if __name__ == "__main__":
    main()
