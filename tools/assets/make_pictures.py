#!/usr/bin/python3
# Draws every picture the games load, in Chinese (the default set) and in English (assets/lang/en/).
"""Picture generator.

Run with Debian's python3-pil:  /usr/bin/python3 tools/assets/make_pictures.py [ASSETS_DIR]

Every picture is drawn at SUPERSAMPLE times its size and scaled down, which gives smooth edges.
Pictures that carry words are drawn once per language; the English copy goes to lang/en/<same path>.
Pictures the code tints (the 2048 boxes, the particle) are white so the tint gives the exact colour.
"""

import math
import os
import random
import sys

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "..", "assets"))
CJK_FONT = os.path.join(ASSETS, "fonts", "minijz.ttf")
DIGIT_FONT = os.path.join(ASSETS, "fonts", "ClearSans-Bold.ttf")
SUPERSAMPLE = 4
LANGS = ("zh", "en")

# ---------------------------------------------------------------------------------------------
# Drawing helpers. Coordinates passed to them are in final pixels; they multiply by SUPERSAMPLE.


def hex_rgb(code):
    code = code.lstrip("#")
    return tuple(int(code[i:i + 2], 16) for i in (0, 2, 4))


def rgba(code, alpha=255):
    return hex_rgb(code) + (alpha,)


def mix(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def darker(code, amount):
    return "#%02x%02x%02x" % mix(hex_rgb(code), (0, 0, 0), amount)


def lighter(code, amount):
    return "#%02x%02x%02x" % mix(hex_rgb(code), (255, 255, 255), amount)


class Canvas:
    """An RGBA picture drawn at SUPERSAMPLE resolution."""

    def __init__(self, width, height):
        self.width, self.height = width, height
        self.image = Image.new("RGBA", (width * SUPERSAMPLE, height * SUPERSAMPLE), (0, 0, 0, 0))

    @staticmethod
    def px(value):
        return int(round(value * SUPERSAMPLE))

    def box(self, x0, y0, x1, y1):
        return [self.px(x0), self.px(y0), self.px(x1) - 1, self.px(y1) - 1]

    def mask(self):
        return Image.new("L", self.image.size, 0)

    def rounded_mask(self, x0, y0, x1, y1, radius):
        m = self.mask()
        ImageDraw.Draw(m).rounded_rectangle(self.box(x0, y0, x1, y1), radius=self.px(radius), fill=255)
        return m

    def ellipse_mask(self, x0, y0, x1, y1):
        m = self.mask()
        ImageDraw.Draw(m).ellipse(self.box(x0, y0, x1, y1), fill=255)
        return m

    def polygon_mask(self, points):
        m = self.mask()
        ImageDraw.Draw(m).polygon([(self.px(x), self.px(y)) for x, y in points], fill=255)
        return m

    def gradient(self, top, bottom, y0=0, y1=None):
        """A full-canvas vertical gradient from colour top (at y0) to bottom (at y1)."""
        y1 = self.height if y1 is None else y1
        h = self.image.size[1]
        column = Image.new("RGBA", (1, h))
        a, b = rgba(top) if isinstance(top, str) else top, rgba(bottom) if isinstance(bottom, str) else bottom
        for y in range(h):
            t = min(1.0, max(0.0, (y / SUPERSAMPLE - y0) / max(1e-6, (y1 - y0))))
            column.putpixel((0, y), mix(a, b, t))
        return column.resize(self.image.size)

    def fill(self, mask, paint, opacity=1.0):
        """Paints the masked area with a colour string, an RGBA tuple or a full-canvas image."""
        if isinstance(paint, str):
            paint = rgba(paint)
        layer = Image.new("RGBA", self.image.size, paint) if isinstance(paint, tuple) else paint.copy()
        alpha = ImageChops.multiply(layer.getchannel("A"), mask)
        if opacity < 1.0:
            alpha = alpha.point(lambda v: int(v * opacity))
        layer.putalpha(alpha)
        self.image.alpha_composite(layer)

    def shadow(self, mask, dx, dy, blur, colour="#000000", opacity=0.35):
        moved = ImageChops.offset(mask, self.px(dx), self.px(dy))
        self.fill(moved.filter(ImageFilter.GaussianBlur(self.px(blur))), colour, opacity)

    def save(self, path):
        out = self.image.resize((self.width, self.height), Image.LANCZOS)
        save_png(out, path)


def save_png(image, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    image.save(path, optimize=True)


def font(size, digits=False):
    return ImageFont.truetype(DIGIT_FONT if digits else CJK_FONT, max(1, int(size)))


def text_mask(canvas, text, cx, cy, size, max_width=None, digits=False, stroke=0):
    """A mask of text centred on (cx, cy), shrunk until it fits max_width; returns (mask, size used)."""
    size = float(size)
    while True:
        f = font(canvas.px(size), digits)
        st = canvas.px(stroke)
        x0, y0, x1, y1 = f.getbbox(text, stroke_width=st)
        if max_width is None or (x1 - x0) <= canvas.px(max_width) or size < 6:
            break
        size *= 0.95
    # Centre vertically on the line's capital and ideograph height, not on the ink, so words with and
    # without descenders sit on the same line.
    _, ry0, _, ry1 = f.getbbox("H" if digits else "H中", stroke_width=st)
    m = canvas.mask()
    ox = canvas.px(cx) - (x0 + x1) / 2
    oy = canvas.px(cy) - (ry0 + ry1) / 2
    ImageDraw.Draw(m).text((ox, oy), text, font=f, fill=255, stroke_width=st, stroke_fill=255)
    return m, size


def draw_text(canvas, text, cx, cy, size, colour="#ffffff", outline=None, outline_width=0,
              max_width=None, digits=False, shadow=True, weight=0.0):
    """Text with an optional outline and a soft shadow; weight thickens the glyphs (in final pixels)."""
    if outline:
        outer, size = text_mask(canvas, text, cx, cy, size, max_width, digits, outline_width + weight)
        if shadow:
            canvas.shadow(outer, 0, size * 0.06, size * 0.05, opacity=0.35)
        canvas.fill(outer, outline)
    body, _ = text_mask(canvas, text, cx, cy, size, None, digits, weight)
    if shadow and not outline:
        canvas.shadow(body, 0, size * 0.05, size * 0.04, opacity=0.3)
    canvas.fill(body, colour)
    return body


def star_points(cx, cy, outer, inner, points=5, rotation=-90.0):
    result = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = math.radians(rotation + i * 180.0 / points)
        result.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return result


def heart_points(cx, cy, size):
    result = []
    for i in range(120):
        t = 2 * math.pi * i / 120
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        result.append((cx + x * size / 32, cy - y * size / 32 - size * 0.05))
    return result


def glossy_block(canvas, x0, y0, x1, y1, radius, colour, shadow=True):
    """A rounded block in colour with a soft gradient, a rim and a gloss on its upper half."""
    body = canvas.rounded_mask(x0, y0, x1, y1, radius)
    if shadow:
        canvas.shadow(body, 0, (y1 - y0) * 0.03, (y1 - y0) * 0.03, opacity=0.35)
    canvas.fill(body, canvas.gradient(lighter(colour, 0.25), darker(colour, 0.12), y0, y1))
    rim = ImageChops.subtract(body, canvas.rounded_mask(x0 + 3, y0 + 3, x1 - 3, y1 - 3, max(1, radius - 3)))
    canvas.fill(rim, darker(colour, 0.25), 0.6)
    h = y1 - y0
    gloss = canvas.rounded_mask(x0 + h * 0.08, y0 + h * 0.06, x1 - h * 0.08, y0 + h * 0.48, radius * 0.8)
    canvas.fill(gloss, canvas.gradient((255, 255, 255, 150), (255, 255, 255, 20), y0, y0 + h * 0.48))
    return body


# ---------------------------------------------------------------------------------------------
# Shared pieces of the look: buttons, titles, tiles.

BUTTON_COLOURS = {
    "orange": "#ff8a3d",
    "blue": "#3b9dff",
    "green": "#3fbf6a",
    "pink": "#ff5f8f",
    "purple": "#8f5cf0",
    "grey": "#9a9aa6",
    "teal": "#1fb5a8",
}


def button(path, width, height, text, colour, pressed=False):
    """A pill button with a 3-D lower edge and white words; pressed buttons sit lower and darker."""
    c = Canvas(width, height)
    base = BUTTON_COLOURS[colour]
    radius = height * 0.42
    pad = height * 0.06
    edge = height * 0.09
    lift = edge if pressed else 0.0
    if pressed:
        base = darker(base, 0.12)
    outer = c.rounded_mask(pad, pad + lift, width - pad, height - pad, radius)
    c.shadow(outer, 0, height * 0.03, height * 0.04, opacity=0.4)
    c.fill(outer, darker(base, 0.35))
    top, bottom = pad + lift, height - pad - edge + lift
    if pressed:
        bottom = height - pad
    body = c.rounded_mask(pad, top, width - pad, bottom, radius)
    c.fill(body, c.gradient(lighter(base, 0.3), base, top, bottom))
    gloss = c.rounded_mask(pad + height * 0.12, top + height * 0.06, width - pad - height * 0.12,
                           top + (bottom - top) * 0.48, radius * 0.7)
    c.fill(gloss, c.gradient((255, 255, 255, 120), (255, 255, 255, 15), top, top + (bottom - top) * 0.5))
    draw_text(c, text, width / 2, (top + bottom) / 2, (bottom - top) * 0.5, "#ffffff",
              outline=darker(base, 0.4), outline_width=height * 0.035, max_width=width * 0.78,
              weight=height * 0.008)
    c.save(path)


def title(path, width, height, text, subtitle=None, colours=("#fff27a", "#ffb020"),
          outline="#4b2a8a", decoration=None):
    """A big word picture: warm gradient letters, a thick dark outline and a soft shadow."""
    c = Canvas(width, height)
    if decoration:
        decoration(c)
    main_h = height * (0.62 if subtitle else 0.78)
    cy = height * (0.40 if subtitle else 0.5)
    size = main_h * 0.9
    outer, size = text_mask(c, text, width / 2, cy, size, width * 0.9, stroke=main_h * 0.09)
    c.shadow(outer, 0, main_h * 0.06, main_h * 0.05, opacity=0.45)
    c.fill(outer, outline)
    body, _ = text_mask(c, text, width / 2, cy, size, None, stroke=main_h * 0.012)
    c.fill(body, c.gradient(colours[0], colours[1], cy - size * 0.45, cy + size * 0.45))
    # A light band across the upper half of the letters.
    band = ImageChops.multiply(body, c.polygon_mask([(0, 0), (width, 0), (width, cy - size * 0.08),
                                                     (0, cy - size * 0.02)]))
    c.fill(band, "#ffffff", 0.35)
    if subtitle:
        draw_text(c, subtitle, width / 2, height * 0.83, height * 0.17, "#ffffff", outline=outline,
                  outline_width=height * 0.022, max_width=width * 0.8)
    c.save(path)


def words(lang, zh, en):
    return zh if lang == "zh" else en


def lang_path(lang, rel):
    return os.path.join(ASSETS, rel) if lang == "zh" else os.path.join(ASSETS, "lang", "en", rel)


def for_each_lang(rel, draw):
    """Draws a picture that carries words once per language."""
    for lang in LANGS:
        draw(lang_path(lang, rel), lang)


# ---------------------------------------------------------------------------------------------
# Star game.

STAR_SIZE_PX = 128
STAR_COLOURS = {
    "red": "#f2456a",
    "blue": "#2fa4f5",
    "yellow": "#ffbe0b",
    "green": "#4cc23a",
    "purple": "#a94cf0",
}


def star_symbol(c, name, cx, cy, s):
    """Each colour has its own white symbol, so stars are told apart without colour."""
    if name == "red":
        return c.polygon_mask(heart_points(cx, cy, s * 1.02))
    if name == "blue":
        return c.polygon_mask([(cx, cy - s * 0.5), (cx + s * 0.38, cy), (cx, cy + s * 0.5), (cx - s * 0.38, cy)])
    if name == "yellow":
        return c.polygon_mask(star_points(cx, cy + s * 0.04, s * 0.52, s * 0.22))
    if name == "green":
        m = c.mask()
        r = s * 0.2
        for dx, dy in ((0, -0.2), (-0.21, 0.07), (0.21, 0.07)):
            m = ImageChops.lighter(m, c.ellipse_mask(cx + dx * s - r, cy + dy * s - r, cx + dx * s + r,
                                                     cy + dy * s + r))
        stem = c.polygon_mask([(cx - s * 0.05, cy), (cx + s * 0.05, cy), (cx + s * 0.1, cy + s * 0.48),
                               (cx - s * 0.02, cy + s * 0.48)])
        return ImageChops.lighter(m, stem)
    # purple: a crescent moon
    r = s * 0.46
    full = c.ellipse_mask(cx - r, cy - r, cx + r, cy + r)
    bite = c.ellipse_mask(cx - r + s * 0.3, cy - r - s * 0.14, cx + r + s * 0.3, cy + r - s * 0.14)
    return ImageChops.subtract(full, bite)


def star_block(name):
    size = STAR_SIZE_PX
    c = Canvas(size, size)
    colour = STAR_COLOURS[name]
    m = 5
    glossy_block(c, m, m, size - m, size - m, 24, colour, shadow=False)
    symbol = star_symbol(c, name, size / 2, size / 2, size * 0.62)
    c.shadow(symbol, 0, 2.5, 2.5, colour=darker(colour, 0.5), opacity=0.55)
    c.fill(symbol, "#ffffff")
    c.save(os.path.join(ASSETS, "glimmo", "block_%s.png" % name))


def block_select():
    """A glowing white frame with sparkles, the size of a star, transparent inside."""
    size = STAR_SIZE_PX
    c = Canvas(size, size)
    outer = c.rounded_mask(2, 2, size - 2, size - 2, 26)
    inner = c.rounded_mask(11, 11, size - 11, size - 11, 18)
    ring = ImageChops.subtract(outer, inner)
    c.fill(ring.filter(ImageFilter.GaussianBlur(c.px(3))), "#fff6a8", 0.9)
    c.fill(ring, "#ffffff")
    for cx, cy, r in ((14, 14, 12), (size - 16, size - 18, 9)):
        sparkle = c.polygon_mask(star_points(cx, cy, r, r * 0.25, points=4, rotation=0))
        c.fill(sparkle, "#fffbe0")
    c.save(os.path.join(ASSETS, "glimmo", "block_select.png"))


def particle():
    """A soft white sparkle; the pop tints it with the star's colour."""
    size = 64
    c = Canvas(size, size)
    glow = c.ellipse_mask(8, 8, size - 8, size - 8).filter(ImageFilter.GaussianBlur(c.px(7)))
    c.fill(glow, "#ffffff", 0.9)
    core = c.polygon_mask(star_points(size / 2, size / 2, size * 0.42, size * 0.12, points=4, rotation=0))
    c.fill(core, "#ffffff")
    c.fill(c.ellipse_mask(size / 2 - 9, size / 2 - 9, size / 2 + 9, size / 2 + 9), "#ffffff")
    c.save(os.path.join(ASSETS, "glimmo", "particle.png"))


def night_background(path, width, height, top, bottom, seed, stars=140):
    """A calm vertical gradient with faint stars; drawn at full size, it compresses well."""
    image = Image.new("RGBA", (width, height))
    a, b = hex_rgb(top), hex_rgb(bottom)
    draw = ImageDraw.Draw(image)
    for y in range(height):
        draw.line([(0, y), (width, y)], fill=mix(a, b, y / (height - 1)) + (255,))
    rnd = random.Random(seed)
    layer = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    ld = ImageDraw.Draw(layer)
    for _ in range(stars):
        x, y = rnd.uniform(0, width), rnd.uniform(0, height * 0.8)
        r = rnd.choice((1.5, 2, 2, 3, 4))
        alpha = rnd.randint(60, 170)
        ld.ellipse([x - r, y - r, x + r, y + r], fill=(255, 255, 255, alpha))
    for _ in range(3):
        x, y = rnd.uniform(0, width), rnd.uniform(height * 0.1, height * 0.7)
        r = rnd.uniform(width * 0.25, width * 0.45)
        ld.ellipse([x - r, y - r, x + r, y + r], fill=(180, 140, 255, 18))
    layer = layer.filter(ImageFilter.GaussianBlur(1.2))
    image.alpha_composite(layer)
    save_png(image.convert("RGB"), path)


def round_icon_button(path, size, colour, symbol):
    c = Canvas(size, size)
    m = size * 0.06
    body = c.ellipse_mask(m, m, size - m, size - m)
    c.shadow(body, 0, size * 0.03, size * 0.03, opacity=0.4)
    c.fill(body, c.gradient(lighter(colour, 0.3), darker(colour, 0.1), m, size - m))
    rim = ImageChops.subtract(body, c.ellipse_mask(m + size * 0.04, m + size * 0.04, size - m - size * 0.04,
                                                   size - m - size * 0.04))
    c.fill(rim, "#ffffff", 0.85)
    gloss = c.ellipse_mask(size * 0.2, size * 0.12, size * 0.8, size * 0.48)
    c.fill(gloss, c.gradient((255, 255, 255, 110), (255, 255, 255, 0), size * 0.12, size * 0.48))
    symbol(c, size)
    c.save(path)


def pause_symbol(c, size):
    for x in (0.36, 0.56):
        c.fill(c.rounded_mask(size * x, size * 0.3, size * (x + 0.09), size * 0.7, size * 0.03), "#ffffff")


def speaker(c, size, enabled):
    cone = c.polygon_mask([(size * 0.24, size * 0.41), (size * 0.36, size * 0.41), (size * 0.52, size * 0.27),
                           (size * 0.52, size * 0.73), (size * 0.36, size * 0.59), (size * 0.24, size * 0.59)])
    c.fill(cone, "#ffffff")
    d = ImageDraw.Draw(c.image)
    w = c.px(size * 0.055)
    if enabled:
        for r in (0.12, 0.22):
            box = [c.px(size * (0.5 - r)), c.px(size * (0.5 - r * 1.2)), c.px(size * (0.56 + r)),
                   c.px(size * (0.5 + r * 1.2))]
            d.arc(box, -45, 45, fill=(255, 255, 255, 255), width=w)
    else:
        for (x0, y0, x1, y1) in ((0.6, 0.38, 0.8, 0.62), (0.6, 0.62, 0.8, 0.38)):
            d.line([c.px(size * x0), c.px(size * y0), c.px(size * x1), c.px(size * y1)],
                   fill=(255, 255, 255, 255), width=w)


def praise(path, text, colours, outline):
    """The praise picture: the word in the middle of a wide, mostly transparent picture (shown at 1.2 W)."""
    width, height = 1200, 360

    def sparkles(c):
        rnd = random.Random(text)
        for _ in range(7):
            x = rnd.uniform(width * 0.2, width * 0.8)
            y = rnd.uniform(height * 0.12, height * 0.88)
            r = rnd.uniform(14, 26)
            c.fill(c.polygon_mask(star_points(x, y, r, r * 0.3, points=4, rotation=0)), "#fffbe0", 0.9)

    c = Canvas(width, height)
    sparkles(c)
    outer, size = text_mask(c, text, width / 2, height / 2, height * 0.62, width * 0.62, stroke=height * 0.06)
    c.shadow(outer, 0, 8, 8, opacity=0.5)
    c.fill(outer, outline)
    body, _ = text_mask(c, text, width / 2, height / 2, size, None, stroke=height * 0.01)
    c.fill(body, c.gradient(colours[0], colours[1], height / 2 - size * 0.45, height / 2 + size * 0.45))
    c.save(path)


def link_icon(path, colour, draw_inside):
    """A 240 px square link into another game: a glossy rounded tile with the game's emblem."""
    size = 240
    c = Canvas(size, size)
    glossy_block(c, 12, 10, size - 12, size - 14, 44, colour)
    draw_inside(c, size)
    c.save(path)


def zinq_inside(c, size):
    draw_text(c, "2048", size / 2, size / 2, size * 0.34, "#ffffff", outline="#b8860b",
              outline_width=size * 0.02, max_width=size * 0.78, digits=True)


def path_inside(c, size):
    cell = size * 0.17
    x0, y0 = size * 0.24, size * 0.2
    trail = [(0, 0), (1, 0), (1, 1), (2, 1), (2, 2)]
    for i in range(3):
        for j in range(3):
            colour = "#ffffff" if (j, i) in trail else "#c9d0ff"
            alpha = 1.0 if (j, i) in trail else 0.45
            x, y = x0 + j * (cell + 6), y0 + i * (cell + 6)
            c.fill(c.rounded_mask(x, y, x + cell, y + cell, 8), colour, alpha)
    draw_text(c, "×2", x0 + cell / 2, y0 + cell / 2, cell * 0.62, "#3340c9", shadow=False, digits=True)
    draw_text(c, "2ⁿ", size * 0.5, size * 0.84, size * 0.13, "#ffffff", shadow=False)


def star_link_inside(c, size):
    shape = c.polygon_mask(star_points(size / 2, size * 0.53, size * 0.36, size * 0.16))
    c.shadow(shape, 0, 4, 4, opacity=0.4)
    c.fill(shape, c.gradient("#fff27a", "#ffb020", size * 0.2, size * 0.85))
    for cx, cy, r in ((size * 0.24, size * 0.26, 16), (size * 0.78, size * 0.72, 12)):
        c.fill(c.polygon_mask(star_points(cx, cy, r, r * 0.3, points=4, rotation=0)), "#ffffff")


def title_stars(c):
    w, h = c.width, c.height
    for (x, y, r, name) in ((0.06, 0.22, 46, "yellow"), (0.94, 0.2, 40, "blue"), (0.92, 0.78, 30, "red"),
                            (0.08, 0.8, 34, "green")):
        shape = c.polygon_mask(star_points(w * x, h * y, r, r * 0.45))
        c.fill(shape, STAR_COLOURS[name])


def star_game():
    for name in STAR_COLOURS:
        star_block(name)
    block_select()
    particle()
    night_background(os.path.join(ASSETS, "glimmo", "background.png"), 1080, 1920, "#1a1340", "#3b2a78", 7)
    for_each_lang("glimmo/title_glimmo.png", lambda p, lang: title(
        p, 1000, 300, words(lang, "闪闪星光", "GLIMMO"), words(lang, "GLIMMO · 消除星星", "pop the stars"),
        decoration=title_stars))
    menu = (("menu_start.png", "开始游戏", "New Game", "orange"),
            ("menu_restore_game.png", "继续游戏", "Continue", "blue"),
            ("menu_restore_game_black.png", "继续游戏", "Continue", "grey"),
            ("menu_quit.png", "退出游戏", "Quit", "pink"),
            ("cancel_game.png", "返回菜单", "Menu", "pink"),
            ("continue_game.png", "继续游戏", "Resume", "green"),
            ("restart_game.png", "重新开始", "Restart", "orange"))
    for file, zh, en, colour in menu:
        for_each_lang("glimmo/" + file, lambda p, lang, zh=zh, en=en, colour=colour:
                      button(p, 480, 150, words(lang, zh, en), colour))
    round_icon_button(os.path.join(ASSETS, "glimmo", "option_button.png"), 72, "#8f5cf0", pause_symbol)
    round_icon_button(os.path.join(ASSETS, "glimmo", "button_music.png"), 128, "#3fbf6a",
                      lambda c, s: speaker(c, s, True))
    round_icon_button(os.path.join(ASSETS, "glimmo", "button_music_disabled.png"), 128, "#8a8a96",
                      lambda c, s: speaker(c, s, False))
    combos = (("combo_good.png", "不错！", "Good!", ("#d8ff9a", "#5ccf3a"), "#1f5a1a"),
              ("combo_awesome.png", "真棒！", "Awesome!", ("#b8ecff", "#3b9dff"), "#123a75"),
              ("combo_cool.png", "太酷了！", "Cool!", ("#f0c8ff", "#a94cf0"), "#3d1470"),
              ("combo_fantastic.png", "无敌了！", "Fantastic!", ("#fff27a", "#ff8a1a"), "#7a2a00"))
    for file, zh, en, colours, outline in combos:
        for_each_lang("glimmo/" + file, lambda p, lang, zh=zh, en=en, colours=colours, outline=outline:
                      praise(p, words(lang, zh, en), colours, outline))
    link_icon(os.path.join(ASSETS, "glimmo", "zinq.png"), "#edc22e", zinq_inside)
    link_icon(os.path.join(ASSETS, "glimmo", "zinq2.png"), "#4f5fe8", path_inside)


# ---------------------------------------------------------------------------------------------
# Number-path game.

TILE_PX = 200
OPERATOR_TILES = {
    # file: (symbol, superscript, colour, ink)
    "jia2": ("+2", None, "#7fdca0", "#145232"),
    "jian2": ("−2", None, "#ff9aa6", "#6e1526"),
    "cheng2": ("×2", None, "#ffc66b", "#6b3500"),
    "chengn": ("×n", None, "#ffc66b", "#6b3500"),
    "chu2": ("÷2", None, "#8fcbff", "#0c3866"),
    "xde2": ("x", "2", "#c9a8ff", "#35156e"),
    "xden": ("x", "n", "#c9a8ff", "#35156e"),
    "gx": ("√x", None, "#86e6dc", "#0a4a45"),
}


def tile_base(c, colour):
    m = 6
    glossy_block(c, m, m, TILE_PX - m, TILE_PX - m, 30, colour)


def operator_tile(name):
    symbol, superscript, colour, ink = OPERATOR_TILES[name]
    c = Canvas(TILE_PX, TILE_PX)
    tile_base(c, colour)
    if superscript:
        draw_text(c, symbol, TILE_PX * 0.44, TILE_PX * 0.54, TILE_PX * 0.5, ink, shadow=False, digits=True)
        draw_text(c, superscript, TILE_PX * 0.68, TILE_PX * 0.32, TILE_PX * 0.3, ink, shadow=False, digits=True)
    else:
        draw_text(c, symbol, TILE_PX / 2, TILE_PX * 0.5, TILE_PX * 0.46, ink, shadow=False, digits=True,
                  max_width=TILE_PX * 0.74)
    c.save(os.path.join(ASSETS, "game2", "game", name + ".png"))


def start_tile():
    c = Canvas(TILE_PX, TILE_PX)
    tile_base(c, "#3fbf6a")
    pole = c.rounded_mask(TILE_PX * 0.34, TILE_PX * 0.24, TILE_PX * 0.4, TILE_PX * 0.78, 3)
    flag = c.polygon_mask([(TILE_PX * 0.4, TILE_PX * 0.25), (TILE_PX * 0.72, TILE_PX * 0.36),
                           (TILE_PX * 0.4, TILE_PX * 0.49)])
    shape = ImageChops.lighter(pole, flag)
    c.shadow(shape, 0, 3, 3, opacity=0.35)
    c.fill(shape, "#ffffff")
    c.save(os.path.join(ASSETS, "game2", "game", "start.png"))


def end_tile():
    """The goal: crimson with a gold ring; the target number is written over its middle."""
    c = Canvas(TILE_PX, TILE_PX)
    tile_base(c, "#d8304f")
    ring = ImageChops.subtract(c.ellipse_mask(22, 22, TILE_PX - 22, TILE_PX - 22),
                               c.ellipse_mask(32, 32, TILE_PX - 32, TILE_PX - 32))
    c.fill(ring, "#ffd54a", 0.85)
    c.save(os.path.join(ASSETS, "game2", "game", "end.png"))


def value_tile():
    """The tile the player moves: deep indigo so the white number on it stands out."""
    c = Canvas(TILE_PX, TILE_PX)
    m = 4
    body = c.rounded_mask(m, m, TILE_PX - m, TILE_PX - m, 32)
    glow = ImageChops.subtract(body, c.rounded_mask(m + 8, m + 8, TILE_PX - m - 8, TILE_PX - m - 8, 26))
    c.fill(body, c.gradient("#6b7bff", "#2b35b8", m, TILE_PX - m))
    c.fill(glow, "#dfe4ff", 0.95)
    gloss = c.rounded_mask(20, 16, TILE_PX - 20, TILE_PX * 0.45, 22)
    c.fill(gloss, c.gradient((255, 255, 255, 90), (255, 255, 255, 0), 16, TILE_PX * 0.45))
    c.save(os.path.join(ASSETS, "game2", "game", "normaltile.png"))


def marker(path, text, colour):
    """A ribbon with a pointer, shown above the start or end tile (1.05 tile widths wide)."""
    width, height = 220, 100
    c = Canvas(width, height)
    ribbon = c.rounded_mask(8, 6, width - 8, height * 0.72, 24)
    pointer = c.polygon_mask([(width / 2 - 16, height * 0.7), (width / 2 + 16, height * 0.7),
                              (width / 2, height - 4)])
    shape = ImageChops.lighter(ribbon, pointer)
    c.shadow(shape, 0, 3, 4, opacity=0.45)
    c.fill(shape, darker(colour, 0.3))
    inner = c.rounded_mask(12, 9, width - 12, height * 0.72 - 4, 20)
    c.fill(inner, c.gradient(lighter(colour, 0.25), colour, 9, height * 0.7))
    draw_text(c, text, width / 2, height * 0.39, height * 0.4, "#ffffff", outline=darker(colour, 0.4),
              outline_width=2.5, max_width=width * 0.8)
    c.save(path)


def top_band(path, width, height):
    """The top decoration: night blue fading out, with a few soft glows below the header's line."""
    c = Canvas(width, height)
    band = c.rounded_mask(-40, -40, width + 40, height, 0)
    c.fill(band, c.gradient((40, 48, 120, 230), (40, 48, 120, 0), 0, height))
    rnd = random.Random(5)
    for _ in range(6):
        x, y, r = rnd.uniform(0, width), rnd.uniform(height * 0.55, height * 0.85), rnd.uniform(20, 46)
        glow = c.ellipse_mask(x - r, y - r, x + r, y + r).filter(ImageFilter.GaussianBlur(c.px(r * 0.4)))
        c.fill(glow, "#7f8fff", 0.25)
    c.save(path)


def bottom_band(path, width, height):
    """The bottom decoration: two soft waves in teal and indigo."""
    c = Canvas(width, height)
    for colour, base, amp, phase, alpha in (("#3a4bd8", 0.35, 0.1, 0.0, 0.55), ("#1fb5a8", 0.55, 0.08, 1.7, 0.6)):
        points = [(0, height)]
        for i in range(0, 41):
            x = width * i / 40
            points.append((x, height * (base + amp * math.sin(2 * math.pi * i / 40 * 1.5 + phase))))
        points.append((width, height))
        c.fill(c.polygon_mask(points), c.gradient(lighter(colour, 0.2), darker(colour, 0.3), height * 0.3,
                                                  height), alpha)
    c.save(path)


def key(path, text, colour, digits=True):
    size = 160
    c = Canvas(size, size)
    glossy_block(c, 8, 6, size - 8, size - 10, 30, colour)
    draw_text(c, text, size / 2, size / 2 - 2, size * (0.5 if digits else 0.3), "#ffffff",
              outline=darker(colour, 0.4), outline_width=3, digits=digits, max_width=size * 0.78)
    c.save(path)


def value_box(path):
    width, height = 160, 110
    c = Canvas(width, height)
    body = c.rounded_mask(6, 6, width - 6, height - 6, 22)
    c.shadow(body, 0, 3, 4, opacity=0.4)
    c.fill(body, c.gradient("#2b3370", "#1b2150", 6, height - 6))
    rim = ImageChops.subtract(body, c.rounded_mask(11, 11, width - 11, height - 11, 17))
    c.fill(rim, "#8fa0ff")
    c.save(path)


def toast(path, lang):
    """The invitation to the star game; its right end is left clear for the close button."""
    width, height = 900, 150
    c = Canvas(width, height)
    body = c.rounded_mask(6, 6, width - 6, height - 10, 40)
    c.shadow(body, 0, 4, 6, opacity=0.45)
    c.fill(body, c.gradient("#ffb84d", "#ff7a3d", 6, height - 10))
    c.fill(ImageChops.subtract(body, c.rounded_mask(12, 12, width - 12, height - 16, 34)), "#fff1c9", 0.9)
    shape = c.polygon_mask(star_points(78, height / 2 - 2, 46, 20))
    c.shadow(shape, 0, 3, 3, opacity=0.4)
    c.fill(shape, c.gradient("#fff8a0", "#ffd21a", 30, 120))
    draw_text(c, words(lang, "来玩星星游戏吧！", "Try the star game!"),
              (140 + width - 120) / 2, height / 2 - 2, 62, "#ffffff", outline="#a8431a", outline_width=4,
              max_width=width - 290)
    c.save(path)


def close_button(path):
    size = 100
    c = Canvas(size, size)
    body = c.ellipse_mask(14, 14, size - 14, size - 14)
    c.fill(body, "#ffffff")
    c.fill(c.ellipse_mask(20, 20, size - 20, size - 20), "#d0522a")
    d = ImageDraw.Draw(c.image)
    w = c.px(7)
    for (x0, y0, x1, y1) in ((36, 36, 64, 64), (36, 64, 64, 36)):
        d.line([c.px(x0), c.px(y0), c.px(x1), c.px(y1)], fill=(255, 255, 255, 255), width=w)
    c.save(path)


def menu_symbol(c, size):
    for y in (0.36, 0.48, 0.6):
        c.fill(c.rounded_mask(size * 0.3, size * y, size * 0.7, size * (y + 0.07), size * 0.03), "#ffffff")


def logo_tiles(c):
    w, h = c.width, c.height
    for i, (glyph, colour) in enumerate((("×2", "#ffc66b"), ("+2", "#7fdca0"), ("÷2", "#8fcbff"),
                                         ("x²", "#c9a8ff"))):
        x = w * (0.2 + 0.2 * i)
        size = 96
        glossy_block(c, x - size / 2, h * 0.78 - size / 2, x + size / 2, h * 0.78 + size / 2, 18, colour)
        draw_text(c, glyph, x, h * 0.78, 46, darker(colour, 0.7), shadow=False, digits=True)


def logo(path, lang):
    width, height = 900, 420
    c = Canvas(width, height)
    logo_tiles(c)
    text = words(lang, "数字之路", "Number Path")
    outer, size = text_mask(c, text, width / 2, height * 0.34, 190, width * 0.92, stroke=16)
    c.shadow(outer, 0, 8, 7, opacity=0.5)
    c.fill(outer, "#23307a")
    body, _ = text_mask(c, text, width / 2, height * 0.34, size, None, stroke=2)
    c.fill(body, c.gradient("#ffffff", "#9fe8ff", height * 0.34 - size / 2, height * 0.34 + size / 2))
    c.save(path)


def game2():
    for name in OPERATOR_TILES:
        operator_tile(name)
    start_tile()
    end_tile()
    value_tile()
    for_each_lang("game2/game/start_tip.png", lambda p, lang: marker(p, words(lang, "起点", "START"), "#3fbf6a"))
    for_each_lang("game2/game/end_tip.png", lambda p, lang: marker(p, words(lang, "终点", "GOAL"), "#d8304f"))
    top_band(os.path.join(ASSETS, "game2", "background_top.png"), 1080, 420)
    bottom_band(os.path.join(ASSETS, "game2", "background_bottom.png"), 1080, 360)
    for_each_lang("game2/menu/menu_logo.png", logo)
    for file, zh, en, colour in (("menu_start", "开始游戏", "Start", "orange"), ("menu_quit", "退出游戏", "Quit", "pink")):
        for pressed in (False, True):
            rel = "game2/menu/%s%s.png" % (file, "_pressed" if pressed else "")
            for_each_lang(rel, lambda p, lang, zh=zh, en=en, colour=colour, pressed=pressed:
                          button(p, 480, 150, words(lang, zh, en), colour, pressed))
    link_icon(os.path.join(ASSETS, "game2", "menu", "glimmo.png"), "#7a3ff0", star_link_inside)
    for digit in range(10):
        key(os.path.join(ASSETS, "game2", "nvalue", "num%d.png" % digit), str(digit), "#4f5fe8")
    for_each_lang("game2/nvalue/num11.png", lambda p, lang: key(p, words(lang, "清除", "Clear"), "#ff5f8f", False))
    for_each_lang("game2/nvalue/num12.png", lambda p, lang: key(p, words(lang, "确定", "OK"), "#3fbf6a", False))
    value_box(os.path.join(ASSETS, "game2", "nvalue", "value.png"))
    for_each_lang("game2/nvalue/n_value_selector_title.png", lambda p, lang: title(
        p, 900, 170, words(lang, "输入 n 的值", "Choose n"), colours=("#ffffff", "#bfe6ff"), outline="#23307a"))
    small = (("pause/continue.png", "继续", "Resume", "green", 240, 84),
             ("pause/goback.png", "返回菜单", "Menu", "pink", 240, 84),
             ("pause/replay.png", "重玩", "Replay", "orange", 240, 84),
             ("result/goback.png", "返回", "Back", "pink", 170, 72),
             ("result/next.png", "下一关", "Next", "green", 170, 72),
             ("result/replay.png", "重玩", "Replay", "orange", 170, 72),
             ("chance_use_up/confirm.png", "确定", "OK", "blue", 170, 72))
    for file, zh, en, colour, w, h in small:
        for_each_lang("game2/" + file, lambda p, lang, zh=zh, en=en, colour=colour, w=w, h=h:
                      button(p, w, h, words(lang, zh, en), colour))
    titles = (("result/win.png", "过关啦！", "Level Clear!", 900, 300, ("#fff27a", "#ffb020"), "#7a3a00"),
              ("result/gameover.png", "挑战失败", "Level Failed", 900, 300, ("#ffd0d8", "#ff5f7f"), "#5a1020"),
              ("result/game_finished.png", "全部通关！", "All Levels Clear!", 900, 360, ("#fff27a", "#ff9a1a"),
               "#23307a"),
              ("chance_use_up/chance_use_up_title.png", "机会用完了", "No Chances Left", 1000, 300,
               ("#e0e6ff", "#8fa0ff"), "#23307a"))
    for file, zh, en, w, h, colours, outline in titles:
        for_each_lang("game2/" + file, lambda p, lang, zh=zh, en=en, w=w, h=h, colours=colours, outline=outline:
                      title(p, w, h, words(lang, zh, en), colours=colours, outline=outline))
    for_each_lang("game2/toast_bg.png", toast)
    close_button(os.path.join(ASSETS, "game2", "close_x.png"))
    round_icon_button(os.path.join(ASSETS, "game2", "top", "top_menu.png"), 72, "#4f5fe8", menu_symbol)


# ---------------------------------------------------------------------------------------------
# 2048: white rounded boxes, tinted by the code.


def white_box(rel, width, height, radius):
    c = Canvas(width, height)
    c.fill(c.rounded_mask(0, 0, width, height, radius), "#ffffff")
    c.save(os.path.join(ASSETS, rel))


def game3():
    white_box("background.png", 1080, 1080, 20)
    white_box("item.png", 240, 240, 14)
    white_box("2048bg.png", 300, 360, 16)
    white_box("scorebg.png", 320, 170, 14)
    white_box("menubg.png", 320, 80, 12)


if __name__ == "__main__":
    star_game()
    game2()
    game3()
