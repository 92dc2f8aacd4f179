#!/usr/bin/python3
# Lays the headless screenshots out as contact sheets and writes docs/screens/ with its README.
"""Usage: compose_contact_sheet.py SHOTS_DIR OUT_DIR SCRIPTS_DIR

SHOTS_DIR holds one folder per language and size (zh-480x800, en-720x1280, ...) of full-size screenshots.
Each shot is kept (palette-reduced, so the folder stays small) and every folder becomes one sheet.
"""

import os
import sys

from PIL import Image, ImageDraw, ImageFont

SHOTS, OUT, SCRIPTS = sys.argv[1], sys.argv[2], sys.argv[3]
HERE = os.path.dirname(os.path.abspath(__file__))
CAPTION_FONT = os.path.join(HERE, "..", "..", "assets", "fonts", "minijz.ttf")
THUMB_WIDTH_PX = 240
COLUMNS = 5
CAPTION_PX = 28
MARGIN_PX = 12
LANG_NAMES = {"zh": "Chinese", "en": "English"}


def description(name):
    """The first comment line of the screen's script."""
    with open(os.path.join(SCRIPTS, name + ".txt"), encoding="utf-8") as script:
        first = script.readline().strip()
    return first.lstrip("# ").rstrip(".") if first.startswith("#") else name


def palette(image):
    return image.convert("RGB").quantize(colors=256, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)


def sheet(folder, names):
    shots = [Image.open(os.path.join(SHOTS, folder, n + ".png")).convert("RGB") for n in names]
    scale = THUMB_WIDTH_PX / shots[0].width
    thumb_h = round(shots[0].height * scale)
    rows = (len(shots) + COLUMNS - 1) // COLUMNS
    width = COLUMNS * (THUMB_WIDTH_PX + MARGIN_PX) + MARGIN_PX
    height = rows * (thumb_h + CAPTION_PX + MARGIN_PX) + MARGIN_PX
    page = Image.new("RGB", (width, height), (36, 36, 48))
    draw = ImageDraw.Draw(page)
    font = ImageFont.truetype(CAPTION_FONT, 15)
    for i, (name, shot) in enumerate(zip(names, shots)):
        x = MARGIN_PX + (i % COLUMNS) * (THUMB_WIDTH_PX + MARGIN_PX)
        y = MARGIN_PX + (i // COLUMNS) * (thumb_h + CAPTION_PX + MARGIN_PX)
        page.paste(shot.resize((THUMB_WIDTH_PX, thumb_h), Image.LANCZOS), (x, y))
        draw.text((x, y + thumb_h + 5), name, font=font, fill=(230, 230, 240))
    return page


def main():
    os.makedirs(OUT, exist_ok=True)
    folders = sorted(os.listdir(SHOTS))
    folders = [f for f in folders if os.path.isdir(os.path.join(SHOTS, f)) and not f.startswith("data-")]
    lines = ["<!-- Contact sheet of every screen and overlay, made by tools/assets/contact-sheet.sh. -->",
             "# Screens", "",
             "Headless screenshots of every screen and overlay (`tools/assets/contact-sheet.sh`), at 480x800 and",
             "720x1280, in Chinese (the default) and English (`--lang en`). Full-size shots are in the folders.",
             ""]
    order = sorted(folders, key=lambda f: (f.split("-", 1)[1] != "480x800", f.split("-", 1)[0] != "zh"))
    for folder in order:
        names = sorted(n[:-4] for n in os.listdir(os.path.join(SHOTS, folder)) if n.endswith(".png"))
        target = os.path.join(OUT, folder)
        os.makedirs(target, exist_ok=True)
        for n in names:
            palette(Image.open(os.path.join(SHOTS, folder, n + ".png"))).save(os.path.join(target, n + ".png"),
                                                                               optimize=True)
        palette(sheet(folder, names)).save(os.path.join(OUT, "sheet-%s.png" % folder), optimize=True)
        lang, size = folder.split("-", 1)
        lines += ["## %s, %s" % (LANG_NAMES.get(lang, lang), size), "",
                  "![%s %s](sheet-%s.png)" % (LANG_NAMES.get(lang, lang), size, folder), ""]
    lines += ["| Shot | Screen |", "|---|---|"]
    for n in sorted(n[:-4] for n in os.listdir(os.path.join(SHOTS, order[0])) if n.endswith(".png")):
        lines.append("| `%s` | %s |" % (n, description(n)))
    lines.append("")
    with open(os.path.join(OUT, "README.md"), "w", encoding="utf-8") as readme:
        readme.write("\n".join(lines))


if __name__ == "__main__":
    main()
