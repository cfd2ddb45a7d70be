#!/usr/bin/env python3
"""Draws the mall's small pictures into resources/images with the bar-icon helpers of
draw-bar-icons.py (standard library only): the corner badge, the ticket mark and its text
ground (day and night), the sort arrow, the history's clear button, the floating order and cart
buttons and the feedback button, the product page's shop mark and comment bubble, and the orders
page's menu button and switch-account mark.

Run again after changing one.
"""

import math
import os
import runpy
import types

HERE = os.path.dirname(os.path.abspath(__file__))
# The bar icons' drawing helpers (their file name is no module name).
icons = types.SimpleNamespace(**runpy.run_path(os.path.join(HERE, "draw-bar-icons.py")))


def rounded_box(x0, y0, x1, y1, radius):
    def inside(x, y):
        cx = min(max(x, x0 + radius), x1 - radius)
        cy = min(max(y, y0 + radius), y1 - radius)
        return math.hypot(x - cx, y - cy) <= radius
    return inside


def ring_box(x0, y0, x1, y1, radius, width):
    outer = rounded_box(x0, y0, x1, y1, radius)
    inner = rounded_box(x0 + width, y0 + width, x1 - width, y1 - width, max(0.0, radius - width))
    return lambda x, y: outer(x, y) and not inner(x, y)


def ticket(x, y):
    # A ticket: a rounded box with a notch on each side and a dashed fold.
    body = rounded_box(2, 6, 23, 19, 2)(x, y)
    notch = math.hypot(x - 2, y - 12.5) < 2.5 or math.hypot(x - 23, y - 12.5) < 2.5
    fold = abs(x - 16) < 0.6 and int(y) % 3 != 0 and 7 < y < 18
    return body and not notch and not fold


def triangle(x, y):
    # Pointing down, 10 x 6 points.
    return 0.5 <= y <= 5.5 and abs(x - 5) <= (5.5 - y) * 0.9


def main():
    red, night_red, white = (230, 50, 40), (133, 61, 64), (255, 255, 255)
    icons.render("icon_recommend", (30, 14), rounded_box(0, 0, 30, 14, 3), colour=(255, 90, 40))
    icons.render("icon_ticket_mall", (25, 25), ticket, colour=red)
    icons.render("icon_ticket_mall_night", (25, 25), ticket, colour=night_red)
    icons.render("ticket_content_bg", (20, 25), ring_box(0, 6, 20, 19, 1, 1), colour=red, ground=(255, 238, 236, 255))
    icons.render("ticket_content_bg_night", (20, 25), ring_box(0, 6, 20, 19, 1, 1), colour=night_red,
                 ground=(60, 40, 42, 255))
    icons.render("icon_triangular_black", (10, 6), triangle, colour=(0, 0, 0))
    bin_lines = [(14, 7, 26, 7), (16, 7, 17, 18), (17, 18, 23, 18), (23, 18, 24, 7), (18, 5, 22, 5)]
    icons.render("btn_clear", (40, 24), icons.strokes(bin_lines, 1.4), colour=(140, 140, 140), ground=(242, 242, 242, 255))
    order = [(7, 5, 18, 5), (18, 5, 18, 20), (18, 20, 7, 20), (7, 20, 7, 5), (10, 9, 15, 9), (10, 12.5, 15, 12.5),
             (10, 16, 13, 16)]
    icons.render("icon_shop_order", (25, 25), icons.strokes(order, 1.6), colour=white)
    cart = [(3, 5, 6, 5), (6, 5, 8, 15), (8, 15, 19, 15), (19, 15, 21, 8), (21, 8, 7, 8)]
    icons.render("icon_shop_car", (25, 25),
                 lambda x, y: icons.strokes(cart, 1.6)(x, y) or icons.dots([(9.5, 19), (17.5, 19)], 1.6)(x, y),
                 colour=white)
    bubble = icons.arc(11, 10, 7, 0, 2 * math.pi) + [(6, 15, 4, 19), (4, 19, 9, 16.5)]
    # Dark grey: the navigation bar shows it in its tint, the orders page's menu as it is.
    icons.render("icon_feedback_access", (22, 22),
                 lambda x, y: icons.strokes(bubble, 1.8)(x, y) or icons.dots([(8, 10), (11, 10), (14, 10)], 1.1)(x, y),
                 colour=(90, 90, 90))
    # The product page's bar: the shop mark kept when a product names no shop icon, and the
    # comment button's bubble.
    icons.render("icon_ticket", (20, 20), lambda x, y: ticket(x * 1.25, y * 1.25), colour=(255, 113, 36))
    comment = icons.arc(10, 9, 6.5, 0, 2 * math.pi) + [(6, 14, 4, 17.5), (4, 17.5, 9, 15.3)]
    icons.render("icon_pinglun", (20, 20), icons.strokes(comment, 1.4), colour=(120, 120, 120))
    # The orders page: its menu button and the menu's switch-account mark.
    icons.render("icon_plus_white", (22, 22), icons.strokes([(11, 4, 11, 18), (4, 11, 18, 11)], 2), colour=white)
    person = icons.arc(9, 7, 3.5, 0, 2 * math.pi) + icons.arc(9, 19, 7, math.pi, 2 * math.pi)
    arrows = [(15, 6, 20, 6), (18, 4, 20, 6), (20, 10, 15, 10), (17, 12, 15, 10)]
    icons.render("icon_user_switch", (22, 22), icons.strokes(person + arrows, 1.4), colour=(90, 90, 90))


if __name__ == "__main__":
    main()
