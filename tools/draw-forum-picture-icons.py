#!/usr/bin/env python3
"""Draws the pictures of the forum's picture areas into resources/images with the bar icons'
helpers: the reply bar's photo button, the add tile and the delete badge of a thumbnail.

Run again after changing one.
"""

import math
import os
import runpy
import types

HERE = os.path.dirname(os.path.abspath(__file__))
# The bar icons' drawing helpers (their file name is no module name).
icons = types.SimpleNamespace(**runpy.run_path(os.path.join(HERE, "draw-bar-icons.py")))
strokes, render = icons.strokes, icons.render

GREY = (150, 150, 150)
RED = (230, 60, 60)


def photo_button():
    # A framed landscape: a sun and a hill inside a rounded frame.
    frame = strokes([(7, 10, 31, 10), (31, 10, 31, 28), (31, 28, 7, 28), (7, 28, 7, 10)], 1.8)
    hill = strokes([(9, 26, 16, 18), (16, 18, 21, 23), (21, 23, 24, 20), (24, 20, 29, 26)], 1.6)
    return lambda x, y: frame(x, y) or hill(x, y) or math.hypot(x - 25, y - 15) <= 2.2


def add_tile():
    # A dashed-looking square outline with a plus in the middle.
    border = strokes([(2, 2, 68, 2), (68, 2, 68, 68), (68, 68, 2, 68), (2, 68, 2, 2)], 1.5)
    plus = strokes([(35, 22, 35, 48), (22, 35, 48, 35)], 2.5)
    return lambda x, y: border(x, y) or plus(x, y)


def delete_badge():
    cross = strokes([(6.5, 6.5, 13.5, 13.5), (13.5, 6.5, 6.5, 13.5)], 1.8)
    return lambda x, y: math.hypot(x - 10, y - 10) <= 9.5 and not cross(x, y)


def main():
    render("choice_pic_icon", (38, 38), photo_button(), colour=GREY)
    render("btn_add_photo_s", (70, 70), add_tile(), colour=GREY)
    render("posts_send_delete", (20, 20), delete_badge(), colour=RED)


if __name__ == "__main__":
    main()
