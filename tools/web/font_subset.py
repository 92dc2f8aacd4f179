#!/usr/bin/python3
"""Subsets the game's fonts to the characters its screens can show, for the browser build.

The characters are every text of every string table (both languages), printable ASCII, which covers
the digits, signs and separators of the scores, levels, targets and counters the games format at run
time (their code holds no other text), and every character of the page's own scripts (web/*.js,
web/page/*.js and web/storage/*.js), whose notes, views and loading texts are set in the game's font too.

    tools/web/font_subset.py --assets assets --out DIR   writes DIR/<font path> for every font
"""
import argparse
import logging
import os
import plistlib
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

# The kinds of font file the games load.
FONT_SUFFIXES = (".ttf", ".ttc", ".otf")
PRINTABLE_ASCII = "".join(chr(c) for c in range(0x20, 0x7F))
STRING_TABLE_NAME = "chinesestring.xml"
# The page's scripts, whose texts (both languages) the page shows in the game's font.
PAGE_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "web")


def fonts(assets):
    """Every font under the assets folder (the games' own folders and the shared fonts/), by its path
    there, sorted."""
    found = []
    for root, _dirs, files in os.walk(assets):
        found.extend(os.path.relpath(os.path.join(root, f), assets).replace(os.sep, "/")
                     for f in files if f.lower().endswith(FONT_SUFFIXES))
    return sorted(found)


def string_tables(assets):
    """Every string table under the assets folder, in both languages, sorted."""
    found = []
    for root, _dirs, files in os.walk(assets):
        found.extend(os.path.join(root, f) for f in files if f == STRING_TABLE_NAME)
    return sorted(found)


def table_texts(path):
    """The texts of one string table (its values; the keys are never shown)."""
    with open(path, "rb") as f:
        table = plistlib.load(f)
    return [value for value in table.values() if isinstance(value, str)]


def page_scripts(page_dir=PAGE_DIR):
    """The page's own scripts (and its parts in page/ and storage/), sorted."""
    found = []
    for folder in (page_dir, os.path.join(page_dir, "page"), os.path.join(page_dir, "storage")):
        if os.path.isdir(folder):
            found.extend(os.path.join(folder, f) for f in os.listdir(folder) if f.endswith(".js"))
    return sorted(found)


def page_text(page_dir=PAGE_DIR):
    """Every printable character of the page's scripts: the texts of its notes, views and loading screen
    in both languages (the rest is ASCII, which the fonts keep anyway)."""
    chars = set()
    for script in page_scripts(page_dir):
        with open(script, encoding="utf-8") as f:
            chars.update(c for c in f.read() if c.isprintable())
    return chars


def needed_text(assets, page_dir=PAGE_DIR):
    """Every character the games and the page can show, as one string without repeats."""
    chars = set(PRINTABLE_ASCII)
    for table in string_tables(assets):
        for text in table_texts(table):
            chars.update(c for c in text if c.isprintable())
    chars.update(page_text(page_dir))
    return "".join(sorted(chars))


# The library's notes on tables it drops or mends are not the build's business.
logging.getLogger("fontTools").setLevel(logging.ERROR)


def subset_font(source, target, text):
    options = subset.Options()
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.legacy_kern = True
    options.layout_features = ["*"]
    # A collection gives its first face, the one the game's text engines load.
    with open(source, "rb") as f:
        collection = f.read(4) == b"ttcf"
    # The source's own date stays in the subset, so the same fonts give the same bytes (and the same
    # hashed names) every build, and a rebuilt but unchanged page is not a new one to the worker.
    face = {"fontNumber": 0} if collection else {}
    font = TTFont(source, recalcTimestamp=False, **face)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=text)
    subsetter.subset(font)
    os.makedirs(os.path.dirname(target), exist_ok=True)
    font.save(target)


def subset_all(assets, out, text):
    """Writes every font's subset to text under out, at the font's path."""
    done = {}
    for font in fonts(assets):
        source = os.path.join(assets, font)
        with open(source, "rb") as f:
            content = f.read()
        target = os.path.join(out, font)
        # Copies of one font give one subset, written once per path (the packer stores it once).
        if content in done:
            os.makedirs(os.path.dirname(target), exist_ok=True)
            with open(done[content], "rb") as f, open(target, "wb") as copy:
                copy.write(f.read())
            continue
        subset_font(source, target, text)
        done[content] = target
        print(f"font-subset: {font} {len(content)} -> {os.path.getsize(target)} bytes", file=sys.stderr)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--assets", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    subset_all(args.assets, args.out, needed_text(args.assets))
    return 0


if __name__ == "__main__":
    sys.exit(main())
