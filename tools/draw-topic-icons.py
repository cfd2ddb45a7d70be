#!/usr/bin/env python3
"""Draws the topic page's small pictures into resources/images with the bar icons' helpers:
the down-vote thumb (grey and red), the head post's up, down and report marks, the reply order
marks and the board link's arrow.

Run again after changing one.
"""

import math
import os
import runpy
import types

HERE = os.path.dirname(os.path.abspath(__file__))
icons = types.SimpleNamespace(**runpy.run_path(os.path.join(HERE, "draw-bar-icons.py")))
strokes, arc, dots, render = icons.strokes, icons.arc, icons.dots, icons.render

GREY = (150, 150, 150)
RED = (230, 60, 60)
WHITE = (255, 255, 255)

THUMB = [(4, 10, 4, 18), (4, 18, 15, 18), (15, 18, 18, 11), (18, 11, 12, 10), (12, 10, 12, 5),
         (12, 5, 10, 4), (10, 4, 7, 10), (7, 10, 4, 10)]


def thumb(scale=1.0, down=False, size=22):
    segments = []
    for x1, y1, x2, y2 in THUMB:
        if down:
            y1, y2 = 22 - y1, 22 - y2
        segments.append((x1 * scale, y1 * scale, x2 * scale, y2 * scale))
    return strokes(segments, 1.8 * scale)


def warning():
    # A triangle with an exclamation mark: report.
    triangle = strokes([(15, 4, 27, 26), (27, 26, 3, 26), (3, 26, 15, 4)], 2.0)
    mark = strokes([(15, 11, 15, 19)], 2.4)
    return lambda x, y: triangle(x, y) or mark(x, y) or dots([(15, 22.5)], 1.4)(x, y)


def order(ascending):
    # Three bars growing (or shrinking) downwards and an arrow beside them, on the blue button.
    lengths = [6, 10, 14] if ascending else [14, 10, 6]
    bars = [(12, 5 + 5 * i, 12 + length, 5 + 5 * i) for i, length in enumerate(lengths)]
    tip = (38, 16) if ascending else (38, 4)
    arrow = [(38, 4, 38, 16), (tip[0], tip[1], 35, tip[1] + (-3 if ascending else 3)),
             (tip[0], tip[1], 41, tip[1] + (-3 if ascending else 3))]
    return strokes(bars + arrow, 1.6)


def main():
    render("cai_normal", (22, 22), thumb(down=True), colour=GREY)
    render("cai_high", (22, 22), thumb(down=True), colour=RED)
    render("bbs_zan", (30, 30), thumb(scale=30 / 22), colour=GREY)
    render("bbs_cai", (30, 30), thumb(scale=30 / 22, down=True), colour=GREY)
    render("jubao", (30, 30), warning(), colour=GREY)
    blue = (103, 178, 250, 255)
    render("bbs_paixu_asc", (50, 20), order(True), colour=WHITE, ground=blue)
    render("bbs_paixu_desc", (50, 20), order(False), colour=WHITE, ground=blue)
    render("next", (16, 16), strokes([(6, 3, 11, 8), (11, 8, 6, 13)], 1.8), colour=WHITE)


if __name__ == "__main__":
    main()
