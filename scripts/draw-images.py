#!/usr/bin/env python3
"""Draws the client's small interface pictures into resources/images (at 2x).

The pictures are simple shapes (strokes, arcs, rounded panels), so they are drawn here
from geometry instead of being kept as hand-made files; run this script again after
changing one. Only the standard library is used: shapes are sampled 4x4 per pixel and
written as 8-bit RGBA PNG files.
"""

import math
import os
import struct
import zlib

SCALE = 2
SAMPLES = 4
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "images")

GREY = (0x99, 0x99, 0x99, 255)
LIGHT_GREY = (0xBB, 0xBB, 0xBB, 255)
BLUE = (116, 181, 247, 255)
WHITE = (255, 255, 255, 255)


def capsule(ax, ay, bx, by, width):
    """A stroke from a to b with round ends (points)."""
    def inside(x, y):
        dx, dy = bx - ax, by - ay
        length = dx * dx + dy * dy
        t = 0 if length == 0 else max(0, min(1, ((x - ax) * dx + (y - ay) * dy) / length))
        px, py = ax + t * dx, ay + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= (width / 2) ** 2
    return inside


def polyline(points, width):
    strokes = [capsule(*points[i], *points[i + 1], width) for i in range(len(points) - 1)]
    return lambda x, y: any(s(x, y) for s in strokes)


def rounded_rect(x0, y0, x1, y1, radius):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + radius), x1 - radius)
        cy = min(max(y, y0 + radius), y1 - radius)
        return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2
    return inside


def arc(cx, cy, radius, width, start_deg, end_deg):
    """A ring segment, angles clockwise from the top."""
    def inside(x, y):
        d = math.hypot(x - cx, y - cy)
        if abs(d - radius) > width / 2:
            return False
        angle = math.degrees(math.atan2(x - cx, cy - y)) % 360
        return start_deg <= angle <= end_deg
    return inside


def polygon(points):
    def inside(x, y):
        hit = False
        for i in range(len(points)):
            (xa, ya), (xb, yb) = points[i], points[(i + 1) % len(points)]
            if (ya > y) != (yb > y) and x < (xb - xa) * (y - ya) / (yb - ya) + xa:
                hit = not hit
        return hit
    return inside


def render(width, height, layers, fill=None, samples=SAMPLES):
    """layers: (shape, colour) pairs drawn in order; fill(x, y) -> colour, for gradients."""
    w, h = int(width * SCALE), int(height * SCALE)
    rows = []
    for py in range(h):
        row = bytearray()
        for px in range(w):
            acc = [0.0, 0.0, 0.0, 0.0]  # premultiplied
            for sy in range(samples):
                for sx in range(samples):
                    x = (px + (sx + 0.5) / samples) / SCALE
                    y = (py + (sy + 0.5) / samples) / SCALE
                    colour = [0.0, 0.0, 0.0, 0.0]
                    sources = ([(lambda *_: True, fill(x, y))] if fill else []) + list(layers)
                    for shape, (r, g, b, a) in sources:
                        if not shape(x, y):
                            continue
                        alpha = a / 255
                        colour = [r / 255 * alpha + colour[0] * (1 - alpha), g / 255 * alpha + colour[1] * (1 - alpha),
                                  b / 255 * alpha + colour[2] * (1 - alpha), alpha + colour[3] * (1 - alpha)]
                    acc = [acc[i] + colour[i] for i in range(4)]
            n = samples * samples
            alpha = acc[3] / n
            if alpha == 0:
                row += bytes(4)
            else:
                row += bytes([round(acc[i] / n / alpha * 255) for i in range(3)] + [round(alpha * 255)])
        rows.append(bytes(row))
    return w, h, rows


def write_png(name, image, folder=OUT):
    w, h, rows = image
    raw = b"".join(b"\x00" + row for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(os.path.join(folder, name + "@2x.png"), "wb") as out:
        out.write(data)


def main():
    os.makedirs(OUT, exist_ok=True)
    # The channel bar's more button: a plus.
    write_png("plus", render(30, 30, [(capsule(15, 7, 15, 23, 2.5), GREY), (capsule(7, 15, 23, 15, 2.5), GREY)]))
    # The soft edge left of the more button.
    write_png("column_shadow", render(5, 40, [], fill=lambda x, y: (0, 0, 0, round(40 * x / 5))))
    # The label bar's fold-out button: a chevron pointing down.
    write_png("icon_display_more", render(20, 20, [(polyline([(5, 8), (10, 13), (15, 8)], 2), GREY)]))
    # The popover's check mark.
    write_png("pop_live_select_icon", render(14, 11, [(polyline([(1.5, 5.5), (5, 9), (12.5, 1.5)], 2), BLUE)]))
    # The popover's panel: a pointer at the top centre (towards the anchor) over a dark rounded
    # panel. The whole width stretches (so it is drawn about as wide as a popover, keeping the
    # pointer's shape), the top 20 points keep their height, and every row below the corners is
    # alike so that no stretched row shows as a seam.
    panel = (30, 30, 30, 235)
    write_png("live_pop_bg", render(120, 60, [(polygon([(60, 0), (68.5, 9), (51.5, 9)]), panel),
                                              (rounded_rect(0, 8, 120, 60, 5), panel)]))
    # The pull-to-refresh arrow, pointing down.
    write_png("arrow", render(23, 60, [(capsule(11.5, 4, 11.5, 52, 3), GREY),
                                       (polyline([(3, 44), (11.5, 55), (20, 44)], 3), GREY)]))
    # The loading spinners (turned by the overlay's animation).
    write_png("loading_ani0", render(40, 40, [(arc(20, 20, 15, 3.5, 0, 360), (0xDD, 0xDD, 0xDD, 255)),
                                              (arc(20, 20, 15, 3.5, 0, 100), BLUE)]))
    write_png("loading_ani1", render(40, 40, [(arc(20, 20, 15, 3.5, 0, 270), WHITE)]))
    # The no-network picture: a signal fan with a slash through it.
    fan = [(arc(40, 48, r, 5, 315, 360), LIGHT_GREY) for r in (12, 24, 36)] + \
          [(arc(40, 48, r, 5, 0, 45), LIGHT_GREY) for r in (12, 24, 36)] + \
          [(rounded_rect(36, 44, 44, 52, 4), LIGHT_GREY), (capsule(14, 10, 66, 56, 5), GREY)]
    write_png("NetworkError", render(80, 60, fan))
    # The toast's buttons (100 x 60, title from 10 points in): a light outlined pill to cancel,
    # a blue pill to confirm.
    write_png("toast_cancel", render(100, 60, [(rounded_rect(2, 14, 98, 46, 16), (255, 255, 255, 110)),
                                               (rounded_rect(3, 15, 97, 45, 15), (62, 66, 75, 255))]))
    write_png("toast_ok", render(100, 60, [(rounded_rect(2, 14, 98, 46, 16), BLUE)]))
    # Its close button: a cross.
    write_png("NetworkError_Close", render(20, 20, [(capsule(5, 5, 15, 15, 2), WHITE), (capsule(15, 5, 5, 15, 2), WHITE)]))
    # The launch screen's logo: a ball in a blue badge beside a bar of the brand colour.
    write_png("guide_logo", render(150, 44, [(rounded_rect(0, 2, 40, 42, 10), BLUE), (arc(20, 22, 11, 3, 0, 360), WHITE),
                                             (capsule(20, 11, 20, 33, 2), WHITE), (capsule(9, 22, 31, 22, 2), WHITE),
                                             (rounded_rect(50, 10, 146, 20, 5), BLUE),
                                             (rounded_rect(50, 26, 120, 34, 4), LIGHT_GREY)]))
    # The pop-up ad's close mark: a white ring with a cross.
    write_png("icon_close_banner", render(25, 25, [(arc(12.5, 12.5, 10.5, 2, 0, 360), WHITE),
                                                   (capsule(8.5, 8.5, 16.5, 16.5, 2), WHITE),
                                                   (capsule(16.5, 8.5, 8.5, 16.5, 2), WHITE)]))
    # The list ad's close button: a small grey cross.
    write_png("btn_close", render(14, 14, [(capsule(3, 3, 11, 11, 1.6), LIGHT_GREY), (capsule(11, 3, 3, 11, 1.6), LIGHT_GREY)]))
    # The place holder of list pictures: light grey with a faint ball in the middle.
    write_png("placehold1", render(320, 48, [(arc(160, 24, 12, 3, 0, 360), (0xDD, 0xDD, 0xDD, 255))],
                                   fill=lambda x, y: (0xF2, 0xF2, 0xF2, 255)))
    # The older ad row's text icon: a speech bubble.
    write_png("message", render(14, 14, [(rounded_rect(1, 1, 13, 10, 3), BLUE), (polygon([(3, 9), (7, 9), (3, 13)]), BLUE)]))
    # The match head's support buttons: a raised thumb, red for the home side, blue for the visitors.
    for name, colour in (("btn_host_praise", (255, 0, 80, 255)), ("btn_visit_praise", (0, 122, 247, 255))):
        write_png(name, render(50, 30, [(rounded_rect(15, 12, 21, 26, 1.5), colour),
                                        (rounded_rect(22, 12, 35, 26, 3), colour),
                                        (polygon([(22, 13), (27, 4), (30, 5), (29, 13)]), colour)]))
    # The channel button's play mark: a white triangle in a ring.
    write_png("live_text_channel_play", render(20, 20, [(arc(10, 10, 8, 1.6, 0, 360), WHITE),
                                                        (polygon([(8, 6), (14, 10), (8, 14)]), WHITE)]))
    draw_text_live_images()
    draw_news_images()
    draw_login_images()
    draw_profile_images()
    draw_football_images()
    draw_feedback_images()
    draw_barrage_images()
    draw_signal_images()
    draw_comment_images()
    draw_video_player_images()
    draw_download_menu_images()
    draw_coin_images()


def write_gif(path, width, height, frames):
    # A small animated GIF: two colours (light grey, blue), one byte per pixel, each frame
    # given as a function of (x, y) that answers 0 or 1.
    def lzw(pixels):
        # Uncompressed LZW: a clear code before every 2 pixels keeps the code size at 3 bits.
        bits, count, out = 0, 0, bytearray()
        def put(code):
            nonlocal bits, count
            bits |= code << count
            count += 3
            while count >= 8:
                out.append(bits & 0xFF)
                bits >>= 8
                count -= 8
        for i, pixel in enumerate(pixels):
            if i % 2 == 0:
                put(4)
            put(pixel)
        put(5)
        if count:
            out.append(bits & 0xFF)
        return bytes(out)
    data = b"GIF89a" + struct.pack("<HHBBB", width, height, 0x80, 0, 0)
    data += bytes((0xF2, 0xF2, 0xF2, 116, 181, 247))
    data += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"
    for frame in frames:
        pixels = [frame(x, y) for y in range(height) for x in range(width)]
        data += b"\x21\xF9\x04\x00\x0A\x00\x00\x00"
        data += b"\x2C" + struct.pack("<HHHHB", 0, 0, width, height, 0)
        stream = lzw(pixels)
        data += b"\x02"
        for start in range(0, len(stream), 255):
            block = stream[start:start + 255]
            data += bytes((len(block),)) + block
        data += b"\x00"
    data += b"\x3B"
    with open(path, "wb") as out:
        out.write(data)


def draw_signal_images():
    # The signal rows' play mark: a white triangle in a dark disc (40 x 40).
    write_png("video_play", render(40, 40, [(arc(20, 20, 9, 18, 0, 360), (0, 0, 0, 110)),
                                            (arc(20, 20, 17, 2, 0, 360), WHITE),
                                            (polygon([(16, 12), (28, 20), (16, 28)]), WHITE)]))
    # The web player's close button: a white cross.
    write_png("video_close", render(22, 22, [(capsule(5, 5, 17, 17, 2), WHITE), (capsule(17, 5, 5, 17, 2), WHITE)]))
    # A pressed signal row: light grey with rounded corners (stretched between caps of 10).
    write_png("cellSubBGNormal0", render(30, 30, [(rounded_rect(0, 0, 30, 30, 6), (0xE4, 0xE4, 0xE4, 255))]))
    # The news body's resources (beside its script, not among the named images): the picture
    # placeholders and the loading picture of a tapped picture.
    body = os.path.join(OUT, "..")
    for name in ("newsPlacehold1", "imageClick"):
        write_png(name, render(160, 90, [(arc(80, 45, 16, 4, 0, 360), (0xDD, 0xDD, 0xDD, 255))],
                               fill=lambda x, y: (0xF2, 0xF2, 0xF2, 255)), body)
    write_gif(os.path.join(body, "news_activity_waiting.gif"), 16, 16,
              [lambda x, y, k=k: 1 if (x // 4 + y // 4) % 4 == k else 0 for k in range(4)])


def draw_feedback_images():
    # The feedback chat's avatars (35 x 35): a white figure on a disc, the user's blue, the
    # support service's green.
    def avatar(name, colour):
        write_png(name, render(35, 35, [(arc(17.5, 17.5, 8.75, 17.5, 0, 360), colour), (arc(17.5, 13, 3.5, 7, 0, 360), WHITE),
                                        (rounded_rect(9.5, 19, 25.5, 31, 7), WHITE)]))

    avatar("user_default", BLUE)
    avatar("user_default1", (76, 175, 80, 255))
    # The chat bubbles (60 x 45, stretched past a left cap of 40 and a top cap of 30): a rounded
    # panel with its pointer near the top, on the right for the user, on the left for the service.
    edge = (0xD6, 0xD6, 0xD6, 255)
    write_png("feedback_user_box_bgV", render(60, 45, [(rounded_rect(0, 0, 52, 45, 8), (160, 207, 250, 255)),
                                                       (polygon([(51, 10), (59, 15), (51, 20)]), (160, 207, 250, 255))]))
    write_png("feedback_kefu_box_bgV", render(60, 45, [(polygon([(0.5, 15), (9, 9.5), (9, 20.5)]), edge),
                                                       (rounded_rect(8, 0, 60, 45, 8), edge),
                                                       (polygon([(2, 15), (10, 11), (10, 19)]), WHITE),
                                                       (rounded_rect(9, 1, 59, 44, 7), WHITE)]))


def draw_barrage_images():
    # The barrage band along the bottom of a match page (stretched to the page's width): a
    # light panel, and the soft shadow above it.
    write_png("barrage_bg", render(20, 70, [], fill=lambda x, y: (0xF7, 0xF7, 0xF7, 245)))
    write_png("barrage_bg_shadow", render(20, 15, [], fill=lambda x, y: (0, 0, 0, round(28 * y / 15))))
    # Its buttons: open (a blue disc with a speech bubble), close (a grey ring with a cross),
    # write (a pen in a ring) and the room button's house.
    write_png("barrage_open_icon", render(60, 60, [(arc(30, 30, 14, 28, 0, 360), BLUE),
                                                   (rounded_rect(18, 19, 42, 36, 5), WHITE),
                                                   (polygon([(22, 35), (29, 35), (21, 42)]), WHITE)]))
    write_png("barrage_close_icon", render(40, 40, [(arc(20, 20, 14, 2, 0, 360), GREY),
                                                    (capsule(15, 15, 25, 25, 2), GREY), (capsule(25, 15, 15, 25, 2), GREY)]))
    write_png("barrage_discuss_write", render(40, 40, [(arc(20, 20, 14, 2, 0, 360), GREY),
                                                       (capsule(14, 26, 25, 15, 3), GREY),
                                                       (polygon([(12, 28), (13, 23), (17, 27)]), GREY)]))
    write_png("barrage_house", render(16, 16, [(polygon([(8, 1.5), (15, 8), (1, 8)]), GREY),
                                               (rounded_rect(3, 7.5, 13, 14.5, 1), GREY),
                                               (rounded_rect(6.5, 10, 9.5, 14.5, 0.5), WHITE)]))
    # The reward mark in a room-3 bubble: a gold coin.
    gold = (0xF2, 0xB1, 0x2C, 255)
    write_png("icon_reward", render(20, 20, [(arc(10, 10, 4.5, 9, 0, 360), gold),
                                             (arc(10, 10, 6, 1.2, 0, 360), (255, 236, 170, 255))]))
    # The band's reward button: a gold coin in a ring.
    write_png("btn_reward", render(40, 40, [(arc(20, 20, 14, 2, 0, 360), gold), (arc(20, 20, 4.5, 9, 0, 360), gold),
                                            (arc(20, 20, 6, 1.2, 0, 360), (255, 236, 170, 255))]))
    # The barrage bubble menu's home button, normal and pressed.
    for name, colour in (("barrage_pop_normal", BLUE), ("barrage_pop_press", (70, 140, 215, 255))):
        write_png(name, render(40, 40, [(arc(20, 20, 9, 18, 0, 360), colour), (capsule(13, 20, 27, 20, 2.2), WHITE),
                                        (capsule(20, 13, 20, 27, 2.2), WHITE)]))
    # The page menu's pointers: a chevron down (closed) and up (open).
    write_png("neiyemenuDown", render(20, 20, [(polyline([(5, 8), (10, 13), (15, 8)], 2), WHITE)]))
    write_png("neiyemenuUp", render(20, 20, [(polyline([(5, 12), (10, 7), (15, 12)], 2), WHITE)]))


def draw_news_images():
    # The news tab's search button: a white magnifier.
    write_png("搜索0", render(22, 22, [(arc(9, 9, 6.5, 2, 0, 360), WHITE), (capsule(14, 14, 19.5, 19.5, 2.4), WHITE)]))
    # The play mark over a video's picture: a white triangle in a dark disc.
    write_png("news_video_play", render(30, 30, [(arc(15, 15, 7, 14, 0, 360), (0, 0, 0, 110)),
                                                 (arc(15, 15, 13, 1.6, 0, 360), WHITE),
                                                 (polygon([(12, 9), (21, 15), (12, 21)]), WHITE)]))
    # The comment count's icon: a grey speech bubble.
    write_png("news_comment_icon", render(14, 12, [(rounded_rect(1, 1, 13, 8.5, 2.5), LIGHT_GREY),
                                                   (polygon([(3, 8), (7, 8), (3, 11.5)]), LIGHT_GREY)]))


def draw_login_images():
    # The login page's platform buttons (300 x 57): a rounded panel in the platform's colour
    # with its white mark on the left.
    def button(name, colour, mark):
        write_png(name, render(300, 57, [(rounded_rect(0, 0, 300, 57, 8), colour)] + [(shape, WHITE) for shape in mark]))

    # QQ: a round head with two feet.
    button("login_qq", (18, 150, 219, 255), [arc(40, 24, 10, 3, 0, 360), rounded_rect(31, 36, 39, 44, 3),
                                              rounded_rect(41, 36, 49, 44, 3)])
    # Weibo: an eye-shaped ring with its pupil.
    button("login_sina", (226, 56, 54, 255), [arc(40, 28.5, 13, 3, 0, 360), arc(40, 28.5, 4, 4, 0, 360)])
    # WeChat: two overlapping speech bubbles.
    button("login_weixin", (26, 173, 25, 255), [rounded_rect(24, 14, 46, 32, 8), polygon([(28, 30), (34, 30), (27, 37)]),
                                                rounded_rect(38, 24, 58, 40, 7), polygon([(52, 38), (56, 38), (57, 44)])])


def draw_text_live_images():
    # The text-live speech bubble: a pointer on the left within the top 28 points, which keep
    # their height; the 14 points on the left keep their width.
    edge, inside = (0xDD, 0xDD, 0xDD, 255), (0xFF, 0xFF, 0xFF, 255)
    write_png("neiye_liveText_box_bgV", render(40, 40, [(polygon([(0, 14), (8, 9), (8, 19)]), edge),
                                                        (rounded_rect(7, 0, 40, 40, 6), edge),
                                                        (polygon([(1.6, 14), (9, 10.2), (9, 17.8)]), inside),
                                                        (rounded_rect(8, 1, 39, 39, 5), inside)]))
    # The answer's cup on a settled guess option.
    gold = (0xF2, 0xB1, 0x2C, 255)
    write_png("guess_cup", render(16, 16, [(rounded_rect(3, 1, 13, 9, 4), gold), (capsule(8, 8, 8, 12, 1.5), gold),
                                           (rounded_rect(4, 12, 12, 15, 1), gold),
                                           (arc(3, 4.5, 2.5, 1.2, 90, 270), gold), (arc(13, 4.5, 2.5, 1.2, 270, 450), gold)]))


def draw_profile_images():
    # The nickname pop-up's avatar: a white head and shoulders in a blue disc with a white ring.
    write_png("icon_user_avatar", render(60, 60, [(arc(30, 30, 28, 4, 0, 360), WHITE),
                                                  (arc(30, 30, 13, 26, 0, 360), BLUE),
                                                  (arc(30, 24, 4.5, 9, 0, 360), WHITE),
                                                  (rounded_rect(19, 35, 41, 46, 8), WHITE)]))
    # The city picker's close button: a dark grey cross.
    write_png("cancelBtn", render(22, 20, [(capsule(5, 4, 17, 16, 1.8), (54, 54, 54, 255)),
                                           (capsule(17, 4, 5, 16, 1.8), (54, 54, 54, 255))]))


def draw_football_images():
    red, yellow, green = (218, 40, 40, 255), (245, 200, 20, 255), (40, 170, 80, 255)
    dark = (70, 70, 70, 255)
    # The line-up page's pitch: mown stripes with the white lines, home goal at the top.
    line = (255, 255, 255, 200)
    marks = [(capsule(10, 10, 365, 10, 1.2), line), (capsule(10, 590, 365, 590, 1.2), line),
             (capsule(10, 10, 10, 590, 1.2), line), (capsule(365, 10, 365, 590, 1.2), line),
             (capsule(10, 300, 365, 300, 1.2), line), (arc(187.5, 300, 45, 2.4, 0, 360), line),
             (polyline([(97, 10), (97, 85), (278, 85), (278, 10)], 1.2), line),
             (polyline([(97, 590), (97, 515), (278, 515), (278, 590)], 1.2), line),
             (polyline([(150, 10), (150, 35), (225, 35), (225, 10)], 1.2), line),
             (polyline([(150, 590), (150, 565), (225, 565), (225, 590)], 1.2), line)]
    stripes = lambda x, y: (52, 140, 70, 255) if int(y // 50) % 2 == 0 else (46, 128, 63, 255)
    write_png("football_field_bg", render(375, 600, marks, fill=stripes, samples=1))

    # The shirts of the pitch: red for the home team, blue for the visitors.
    def shirt(colour):
        return render(30, 30, [(polygon([(9, 3), (21, 3), (29, 9), (25, 14), (22, 12), (22, 28), (8, 28), (8, 12),
                                         (5, 14), (1, 9)]), colour)])
    write_png("icon_host_shirt", shirt((214, 45, 45, 255)))
    write_png("icon_guest_shirt", shirt((40, 110, 210, 255)))

    # The timeline's event marks (20 x 20).
    ball = [arc(10, 10, 7, 1.6, 0, 360), arc(10, 10, 2.5, 5, 0, 360)]
    card = lambda colour, x=6: (rounded_rect(x, 3, x + 8, 17, 1.5), colour)
    events = {
        "gaol": [(shape, dark) for shape in ball],
        "joy": [(shape, red) for shape in ball],
        "shemen": [(arc(10, 10, 7, 1.6, 0, 360), dark), (capsule(3, 17, 9, 11, 1.4), dark)],
        "shepian": [(arc(10, 10, 7, 1.6, 0, 360), LIGHT_GREY), (capsule(12, 8, 18, 2, 1.4), LIGHT_GREY)],
        "pujiu": [(rounded_rect(3, 6, 17, 16, 4), BLUE), (capsule(5, 6, 5, 2, 1.3), BLUE), (capsule(15, 6, 15, 2, 1.3), BLUE)],
        "yellow": [card(yellow)],
        "read": [card(red)],
        "red_yellow": [card(yellow, 3), card(red, 9)],
        "go": [(polygon([(10, 2), (17, 10), (13, 10), (13, 18), (7, 18), (7, 10), (3, 10)]), green)],
        "back": [(polygon([(10, 18), (17, 10), (13, 10), (13, 2), (7, 2), (7, 10), (3, 10)]), red)],
        "hurt": [(capsule(10, 3, 10, 17, 2.4), red), (capsule(3, 10, 17, 10, 2.4), red)],
        "point_ball": [(arc(10, 10, 2.8, 5.6, 0, 360), dark), (arc(10, 10, 7.5, 1.2, 0, 360), GREY)],
        "zhugong": [(polyline([(3, 15), (10, 5), (17, 15)], 1.6), BLUE), (arc(17, 15, 1.5, 3, 0, 360), BLUE)],
        "unknown": [(arc(10, 10, 7, 1.6, 0, 360), LIGHT_GREY), (arc(10, 10, 1.6, 3.2, 0, 360), LIGHT_GREY)],
        "start": [(polygon([(6, 3), (16, 10), (6, 17)]), green)],
        "end": [(rounded_rect(4, 4, 16, 16, 2), dark)],
    }
    for name, layers in events.items():
        write_png("football_event_" + name, render(20, 20, layers))

    # The statistics rows' icons (24 x 24), drawn in one grey.
    icon = (150, 150, 150, 255)
    goal = [polyline([(3, 20), (3, 5), (21, 5), (21, 20)], 1.6)]
    counts = {
        "total_scoring_att": goal + [arc(12, 16, 3, 6, 0, 360)],
        "ontarget_scoring_att": goal + [arc(12, 11, 3, 6, 0, 360)],
        "post_scoring_att": goal + [arc(5.5, 9, 2.5, 5, 0, 360)],
        "total_pass": [arc(5, 17, 2.5, 5, 0, 360), polyline([(8, 15), (19, 7)], 1.6), polygon([(20, 4), (21, 10), (15, 7)])],
        "total_through_ball": [capsule(4, 20, 20, 4, 1.6), polygon([(21, 3), (20, 10), (14, 4)]), capsule(4, 8, 10, 8, 1.2),
                               capsule(14, 16, 20, 16, 1.2)],
        "total_offside": [capsule(12, 3, 12, 21, 1.4), polygon([(12, 3), (21, 6), (12, 9)])],
        "total_tackle": [capsule(3, 18, 15, 12, 2.2), arc(18, 9, 3, 6, 0, 360)],
        "fk_foul_won": [arc(7, 17, 3, 6, 0, 360), rounded_rect(14, 4, 17, 21, 1), rounded_rect(18, 4, 21, 21, 1)],
        "fk_foul_lost": [rounded_rect(8, 3, 16, 21, 2)],
        "pass_percentage": [arc(12, 12, 8, 2, 0, 250), polyline([(8, 12), (11, 15), (16, 9)], 1.6)],
        "cross_percentage": [arc(12, 12, 8, 2, 0, 250), capsule(8, 8, 16, 16, 1.4), capsule(16, 8, 8, 16, 1.4)],
        "tackle_percentage": [arc(12, 12, 8, 2, 0, 250), capsule(7, 15, 15, 11, 1.8)],
        "aerial_percentage": [arc(12, 12, 8, 2, 0, 250), arc(12, 10, 2.5, 5, 0, 360)],
        "possession_percentage": [arc(12, 12, 9, 2, 0, 360), polygon([(12, 12), (12, 3), (20, 8)])],
        "won_corners": [capsule(5, 21, 5, 4, 1.4), polygon([(5, 4), (15, 7), (5, 10)]), arc(18, 19, 2.5, 5, 0, 360)],
    }
    for name, shapes in counts.items():
        write_png("football_count_" + name, render(24, 24, [(shape, icon) for shape in shapes]))


def draw_comment_images():
    # The comment bar's more button: three grey dots.
    write_png("更多", render(44, 29, [(arc(x, 14.5, 1.6, 3.2, 0, 360), GREY) for x in (14, 22, 30)]))
    # The older bar's voice button: a grey microphone on its stand.
    write_png("qvcomment_yuyin", render(44, 29, [(rounded_rect(18.5, 4, 25.5, 17, 3.5), GREY),
                                                 (arc(22, 13, 7, 1.6, 0, 180), GREY), (capsule(22, 20, 22, 25, 1.6), GREY)]))
    # The vote buttons: a thumb up and a thumb down, grey, and red once voted.
    red = (222, 70, 60, 255)
    for name, colour in (("neiye_ding", GREY), ("neiye_dinged", red)):
        write_png(name, render(15, 25, [(rounded_rect(2, 11, 5, 19, 1), colour), (rounded_rect(6, 10, 13, 19, 2), colour),
                                        (polygon([(6, 11), (8.5, 5), (10.5, 6), (9.5, 11)]), colour)]))
    for name, colour in (("neiye_cai", GREY), ("neiye_caied", red)):
        write_png(name, render(15, 25, [(rounded_rect(2, 6, 5, 14, 1), colour), (rounded_rect(6, 6, 13, 15, 2), colour),
                                        (polygon([(6, 14), (8.5, 20), (10.5, 19), (9.5, 14)]), colour)]))


def draw_video_player_images():
    # The recorded player's play/pause button (34 x 34): two white bars while playing, a white
    # triangle while paused.
    write_png("play_zanting", render(34, 34, [(rounded_rect(10, 8, 14.5, 26, 1.5), WHITE),
                                              (rounded_rect(19.5, 8, 24, 26, 1.5), WHITE)]))
    write_png("play_bofang", render(34, 34, [(polygon([(11, 7), (27, 17), (11, 27)]), WHITE)]))
    # The web video page's play button is the signal rows' "video_play" (drawn with them).


def draw_download_menu_images():
    # The my-downloads menu's videos row (20 x 20, the grey of the drawer's row marks): a screen
    # frame with a play mark in it. The pictures row takes the drawer's "setLeft_pic".
    grey = (216, 216, 216, 255)
    frame = polyline([(2.5, 4), (17.5, 4), (17.5, 16), (2.5, 16), (2.5, 4)], 1.6)
    write_png("setLeft_video", render(20, 20, [(frame, grey), (polygon([(8, 7), (13.5, 10), (8, 13)]), grey)]))



def draw_coin_images():
    # The tipping pages' coin (20 x 25): a gold disc with a lighter rim and a raised bar.
    gold = (246, 178, 38, 255)
    light = (255, 222, 120, 255)
    write_png("icon_coin", render(20, 25, [(arc(10, 12.5, 4.5, 9, 0, 360), gold), (arc(10, 12.5, 7.5, 1.2, 0, 360), light),
                                            (capsule(10, 9, 10, 16, 1.8), light)]))
    # A tip row's mark (30 x 30): a red round badge holding a white coin.
    red = (255, 70, 70, 255)
    write_png("icon_shang", render(30, 30, [(arc(15, 15, 7, 14, 0, 360), red), (arc(15, 15, 6, 1.6, 0, 360), WHITE),
                                             (capsule(15, 11.5, 15, 18.5, 1.8), WHITE)]))
    # The top-up success page (120 x 120): a blue ring around a check mark.
    write_png("topUpSucess", render(120, 120, [(arc(60, 60, 52, 6, 0, 360), BLUE),
                                               (polyline([(34, 62), (53, 80), (88, 42)], 8), BLUE)]))
    draw_top_up_order_images()


def draw_top_up_order_images():
    # A top-up order's state (20 x 20): unpaid an orange disc with "!", being paid a blue disc
    # with clock hands, done a green disc with a check mark.
    disc = arc(10, 10, 4.75, 9.5, 0, 360)
    write_png("icon_issue", render(20, 20, [(disc, (245, 166, 35, 255)), (capsule(10, 5, 10, 11.5, 2), WHITE),
                                             (capsule(10, 14.8, 10, 14.8, 2.2), WHITE)]))
    write_png("icon_wait", render(20, 20, [(disc, (103, 178, 250, 255)), (polyline([(10, 5), (10, 10.5), (14, 12.5)], 1.8), WHITE)]))
    write_png("icon_correct", render(20, 20, [(disc, (76, 175, 80, 255)), (polyline([(5.5, 10.5), (8.8, 13.6), (14.5, 7)], 2), WHITE)]))


if __name__ == "__main__":
    main()
