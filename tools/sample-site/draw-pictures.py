#!/usr/bin/python3
"""Draws the sample site's small pictures (the PNGs with the standard library only).

The activity pictures are banners of two colour bands with a ball-like disc, the ads' pictures
diagonal stripes with a disc, the live day's team logos round crests in the club's two colours;
all written as 8-bit PNG (RGB, the crests RGBA). The picture channel's album covers and pictures
are drawn with Debian's python3-pil (JPEG and the animated GIF). Run again after changing one.
"""

import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "content", "img.qvcdn.quorvex.test", "activities")
AD_OUT = os.path.join(HERE, "content", "img.qvcdn.quorvex.test", "ad")
LOGO_OUT = os.path.join(HERE, "content", "img.qvcdn.quorvex.test", "logo")
NEWS_OUT = os.path.join(HERE, "content", "img.qvcdn.quorvex.test", "news")
AVATAR_OUT = os.path.join(HERE, "content", "img.qvcdn.quorvex.test", "avatar")
MALL_OUT = os.path.join(HERE, "content", "img.qvcdn.quorvex.test", "mall")

# The news pictures: list pictures per sport, the top sliders' pictures (16:9) and body pictures.
NEWS_PICTURES = [
    ("nba-1.png", 120, 90, (16, 58, 112), (90, 190, 230), (250, 120, 40)),
    ("nba-2.png", 120, 90, (220, 70, 30), (250, 200, 60), (250, 250, 250)),
    ("zuqiu-1.png", 120, 90, (40, 130, 80), (20, 90, 50), (250, 250, 250)),
    ("zuqiu-2.png", 120, 90, (28, 92, 170), (250, 214, 90), (240, 240, 240)),
    ("top-nba-1.png", 320, 180, (16, 58, 112), (40, 90, 150), (250, 120, 40)),
    ("top-nba-2.png", 320, 180, (120, 40, 40), (170, 60, 50), (250, 200, 60)),
    ("top-nba-3.png", 320, 180, (60, 40, 120), (90, 70, 160), (250, 210, 60)),
    ("top-zuqiu-1.png", 320, 180, (40, 130, 80), (30, 100, 60), (250, 250, 250)),
    ("top-zuqiu-2.png", 320, 180, (28, 92, 170), (20, 70, 140), (250, 214, 90)),
    ("top-zuqiu-3.png", 320, 180, (190, 60, 40), (150, 40, 30), (240, 240, 240)),
    # The two pictures in the body of today's football report (news item 103).
    ("body-zuqiu-1.png", 200, 120, (40, 130, 80), (28, 92, 170), (250, 214, 90)),
    ("body-zuqiu-2.png", 200, 120, (90, 96, 104), (40, 130, 80), (214, 64, 52)),
]

# The live day's clubs (tools/sample-site/LiveDay.cpp): logo file name, main colour, second colour.
TEAM_LOGOS = {
    "football": [
        ("fb_jdlx", (28, 92, 170), (250, 214, 90)), ("fb_sytw", (90, 96, 104), (214, 64, 52)),
        ("fb_lhlj", (20, 120, 160), (240, 240, 240)), ("fb_dwhy", (200, 40, 60), (240, 240, 240)),
        ("fb_blbl", (240, 240, 240), (40, 130, 80)), ("fb_sggc", (60, 60, 70), (230, 150, 40)),
        ("fb_lxhs", (190, 60, 40), (250, 190, 80)), ("fb_xlsy", (110, 80, 50), (230, 230, 220)),
    ],
    "basketball": [
        ("bk_hcfs", (16, 58, 112), (90, 190, 230)), ("bk_ylxb", (230, 230, 240), (80, 90, 140)),
        ("bk_jghf", (220, 70, 30), (250, 200, 60)), ("bk_hyzm", (120, 40, 40), (230, 200, 150)),
        ("bk_qcmm", (70, 90, 60), (200, 200, 180)), ("bk_bshy", (240, 220, 180), (30, 100, 150)),
        ("bk_nhjr", (40, 150, 120), (250, 250, 250)), ("bk_dclm", (60, 40, 120), (250, 210, 60)),
    ],
}


def png(path, width, height, pixel, alpha=False):
    rows = b""
    for y in range(height):
        rows += b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n"
    data += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6 if alpha else 2, 0, 0, 0))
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


def crest(main_colour, second_colour, size):
    """A round crest: the main colour with a band of the second across it and a white ring, on a
    transparent square (RGBA pixels)."""
    centre = (size - 1) / 2

    def pixel(x, y):
        dx, dy = x - centre, y - centre
        distance = (dx * dx + dy * dy) ** 0.5
        if distance > size / 2 - 1:
            return (0, 0, 0, 0)
        if distance > size / 2 - 5:
            return (255, 255, 255, 255)
        return (second_colour if abs(dy) < size / 8 else main_colour) + (255,)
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
    os.makedirs(NEWS_OUT, exist_ok=True)
    for name, width, height, top, bottom, disc in NEWS_PICTURES:
        png(os.path.join(NEWS_OUT, name), width, height,
            stripes([top, bottom], disc, (width * 2 // 3, height // 2), height // 4, height // 3))
    for sport, teams in TEAM_LOGOS.items():
        os.makedirs(os.path.join(LOGO_OUT, sport), exist_ok=True)
        for name, main_colour, second_colour in teams:
            png(os.path.join(LOGO_OUT, sport, name + ".png"), 64, 64, crest(main_colour, second_colour, 64), alpha=True)
    draw_avatars()
    draw_smileys()
    draw_album_pictures()
    draw_picture_site_placeholder()
    draw_mall()


ALBUM_OUT = os.path.join(HERE, "content", "img.qvcdn.quorvex.test", "pic")

# The picture channel's files: covers (4:3) and album pictures (480 x 320): name, sky, ground, ball.
ALBUM_COVERS = [
    ("cover-nba-1.jpg", (16, 58, 112), (200, 120, 60), (250, 120, 40)),
    ("cover-nba-2.jpg", (60, 40, 120), (190, 110, 60), (250, 210, 60)),
    ("cover-nba-3.jpg", (120, 40, 40), (180, 100, 50), (250, 250, 250)),
    ("cover-zuqiu-1.jpg", (28, 92, 170), (40, 130, 80), (250, 250, 250)),
    ("cover-zuqiu-2.jpg", (90, 96, 104), (30, 110, 60), (250, 214, 90)),
    ("cover-other-1.png", (40, 150, 120), (230, 230, 220), (214, 64, 52)),
]
ALBUM_PHOTOS = [
    ("court-1.jpg", (16, 58, 112), (200, 120, 60), (250, 120, 40)),
    ("court-2.png", (60, 40, 120), (190, 110, 60), (250, 210, 60)),
    ("court-3.jpg", (120, 40, 40), (180, 100, 50), (250, 250, 250)),
    ("court-4.jpg", (30, 30, 60), (170, 90, 40), (250, 160, 40)),
    ("pitch-1.jpg", (28, 92, 170), (40, 130, 80), (250, 250, 250)),
    ("pitch-2.png", (90, 96, 104), (30, 110, 60), (250, 214, 90)),
    ("track-1.jpg", (40, 150, 120), (190, 70, 50), (250, 250, 250)),
]


def scene(size, sky, ground, ball, ball_x):
    """A sky over a field with a line and a ball, drawn with the imaging library."""
    from PIL import Image, ImageDraw
    width, height = size
    picture = Image.new("RGB", size, sky)
    draw = ImageDraw.Draw(picture)
    draw.rectangle([0, height * 3 // 5, width, height], fill=ground)
    draw.line([0, height * 3 // 5, width, height * 3 // 5], fill=(250, 250, 250), width=max(2, height // 80))
    radius = height // 8
    centre = (ball_x, height * 3 // 5 - radius)
    draw.ellipse([centre[0] - radius, centre[1] - radius, centre[0] + radius, centre[1] + radius], fill=ball,
                 outline=(20, 20, 20))
    return picture


def save_scene(picture, path):
    if path.endswith(".png"):
        picture.save(path, "PNG", optimize=True)
    else:
        picture.save(path, "JPEG", quality=80)


def draw_album_pictures():
    os.makedirs(ALBUM_OUT, exist_ok=True)
    for name, sky, ground, ball in ALBUM_COVERS:
        save_scene(scene((160, 120), sky, ground, ball, 100), os.path.join(ALBUM_OUT, name))
    for name, sky, ground, ball in ALBUM_PHOTOS:
        save_scene(scene((480, 320), sky, ground, ball, 300), os.path.join(ALBUM_OUT, name))
    # The animated picture: three frames of a ball rolling across the court.
    frames = [scene((480, 320), (16, 58, 112), (200, 120, 60), (250, 120, 40), x) for x in (120, 240, 360)]
    frames[0].save(os.path.join(ALBUM_OUT, "rolling.gif"), save_all=True, append_images=frames[1:], duration=300,
                   loop=0)


def draw_picture_site_placeholder():
    """The picture web site's stand-in for a picture still loading: grey with a lighter disc."""
    def pixel(x, y):
        inside = (x - 60) ** 2 + (y - 40) ** 2 <= 18 ** 2
        return (225, 225, 225) if inside else (190, 190, 190)
    png(os.path.join(ALBUM_OUT, "imageClick@2x.png"), 120, 80, pixel)


def draw_mall():
    """The mall's carousel, promotion, product, banner and mark pictures."""
    os.makedirs(MALL_OUT, exist_ok=True)
    blue, navy, red, gold, white = (28, 92, 170), (16, 58, 112), (214, 64, 52), (250, 214, 90), (245, 245, 245)
    for name, colours, disc in (("focus-1.png", [blue, navy], gold), ("focus-2.png", [red, (150, 36, 30)], white),
                                ("focus-3.png", [(40, 130, 80), (20, 90, 50)], gold)):
        png(os.path.join(MALL_OUT, name), 220, 90, stripes(colours, disc, (160, 45), 26, 30))
    png(os.path.join(MALL_OUT, "promo-1.png"), 160, 80, banner(red, (150, 36, 30), gold, (120, 40)))
    png(os.path.join(MALL_OUT, "promo-2.png"), 160, 80, banner((250, 120, 40), (200, 80, 20), white, (40, 40)))
    for index, (colour, disc) in enumerate(((blue, gold), (red, white), ((40, 130, 80), gold), ((90, 96, 104), red))):
        png(os.path.join(MALL_OUT, "product-%d.png" % (index + 1)), 80, 80, stripes([colour, white], disc, (40, 40), 18, 14))
    png(os.path.join(MALL_OUT, "ad-tuan.png"), 320, 54, stripes([(250, 120, 40), (240, 90, 30)], white, (280, 27), 18, 20))
    png(os.path.join(MALL_OUT, "topic-banner.png"), 300, 100, stripes([navy, blue], gold, (60, 50), 30, 26))
    png(os.path.join(MALL_OUT, "pop-mall.png"), 200, 200, stripes([red, white], navy, (100, 100), 40, 25))
    png(os.path.join(MALL_OUT, "source-icon.png"), 30, 30, crest((250, 120, 40), white, 30), alpha=True)
    png(os.path.join(MALL_OUT, "search-mark.png"), 24, 24, crest(red, white, 24), alpha=True)


SMILEY_OUT = os.path.join(HERE, "content", "cimg.qvcdn.quorvex.test", "smilies", "smile")


def smiley(face, mark, size):
    """A round face with two eyes and a mouth (the comment smileys), transparent around it."""
    def pixel(x, y):
        cx, cy = x - size / 2 + 0.5, y - size / 2 + 0.5
        if cx * cx + cy * cy > (size / 2 - 0.5) ** 2:
            return (0, 0, 0, 0)
        for ex in (-size * 0.18, size * 0.18):
            if (cx - ex) ** 2 + (cy + size * 0.12) ** 2 <= (size * 0.07) ** 2:
                return mark + (255,)
        if cy > size * 0.08 and size * 0.16 <= (cx * cx + cy * cy) ** 0.5 <= size * 0.26:
            return mark + (255,)
        return face + (255,)
    return pixel


def draw_smileys():
    os.makedirs(SMILEY_OUT, exist_ok=True)
    png(os.path.join(SMILEY_OUT, "haha.png"), 20, 20, smiley((250, 204, 60), (120, 60, 20), 20), alpha=True)
    png(os.path.join(SMILEY_OUT, "zan.png"), 20, 20, smiley((120, 200, 90), (30, 80, 30), 20), alpha=True)


def avatar(background, face, size):
    """A head and shoulders in the face colour on a background square (the user centre's avatars)."""
    def pixel(x, y):
        hx, hy = x - size / 2, y - size * 0.4
        if hx * hx + hy * hy <= (size * 0.18) ** 2:
            return face
        sx, sy = x - size / 2, y - size * 0.95
        if sx * sx + sy * sy <= (size * 0.36) ** 2:
            return face
        return background
    return pixel


def draw_avatars():
    os.makedirs(AVATAR_OUT, exist_ok=True)
    for name, background, face in (("kantai-laozhang.png", (28, 92, 170), (250, 230, 200)),
                                   ("fan-member.png", (214, 64, 52), (250, 240, 220)),
                                   ("qiuyou-ajie.png", (40, 150, 120), (250, 240, 220))):
        png(os.path.join(AVATAR_OUT, name), 96, 96, avatar(background, face, 96))


if __name__ == "__main__":
    main()
