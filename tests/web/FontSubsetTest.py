#!/usr/bin/python3
"""The browser build's subset fonts hold every glyph a screen can ask for, in both languages.

Checks, against the subsets tools/web/font_subset.py writes:
  - every text of every string table (Chinese and English) and printable ASCII, in each font path;
  - every label text the headless runner shows on every contact-sheet screen, in both languages;
  - every text the page's scripts quote (its notes, views and loading screen, both languages), which the
    page sets in the game's font;
  - that the same font and text give the same bytes at another moment (the build's names are hashes of them);
  - that the check itself catches a subset made without one of the tables' characters, or without the
    page's.
    FontSubsetTest.py --assets assets --program build-ci/glimmospecial --screens tools/assets/screens
"""
import argparse
import json
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "web"))
import font_subset  # noqa: E402
from fontTools.ttLib import TTFont  # noqa: E402

TEXT_FONTS = ["fonts/minijz.ttf", "glimmo/minijz.ttf", "game2/fonts/minijz.ttf"]
NUMBER_FONT = "fonts/ClearSans-Bold.ttf"
# The screens are shot on the contact sheet's clock and seed.
RUN_OPTIONS = ["--seed", "1", "--epoch", "1750000000"]

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def characters(font_path):
    font = TTFont(font_path)
    return set(chr(code) for code in font.getBestCmap())


def missing(text, glyphs):
    return sorted(set(c for c in text if c.isprintable() and c not in glyphs))


PAGE_DIR = os.path.join(HERE, "..", "..", "web")
# A quoted string of a script: '...', "..." or `...`, without line breaks inside.
QUOTED = re.compile(r"""'((?:[^'\\\n]|\\.)*)'|"((?:[^"\\\n]|\\.)*)"|`((?:[^`\\]|\\.)*)`""")


def page_quotes():
    """Every quoted text of the page's scripts that holds more than ASCII, by script."""
    quotes = {}
    for name in sorted(os.listdir(PAGE_DIR)):
        if not name.endswith(".js"):
            continue
        with open(os.path.join(PAGE_DIR, name), encoding="utf-8") as f:
            found = ["".join(groups) for groups in QUOTED.findall(f.read())]
        quotes[name] = [text for text in found if any(ord(c) > 0x7F for c in text)]
    return quotes


def labels(node, out):
    if node.get("class") == "Label" and node.get("text"):
        out.append(node["text"])
    for child in node.get("children", []):
        labels(child, out)
    return out


def screen_texts(program, screens, language):
    """Every label text of every contact-sheet screen, by screen name."""
    texts = {}
    for name in sorted(os.listdir(screens)):
        if not name.endswith(".txt"):
            continue
        with tempfile.TemporaryDirectory() as data, open(os.path.join(screens, name)) as script:
            options = [program, "--headless", "--data-dir", data] + RUN_OPTIONS
            if language == "en":
                options += ["--lang", "en"]
            run = subprocess.run(options, input=script.read() + "\ndump\n", capture_output=True, text=True,
                                 check=True)
        dump = json.loads(run.stdout.strip().splitlines()[-1])
        texts[name] = labels(dump["scene"], [])
    return texts


def check_subset(out, assets, program, screens):
    text_glyphs = {path: characters(os.path.join(out, path)) for path in TEXT_FONTS}
    for table in font_subset.string_tables(assets):
        for text in font_subset.table_texts(table):
            for path, glyphs in text_glyphs.items():
                lost = missing(text, glyphs)
                check(not lost, f"{os.path.relpath(table, assets)}: '{text}' needs {lost}, not in {path}")
    for path, glyphs in text_glyphs.items():
        lost = missing(font_subset.PRINTABLE_ASCII, glyphs)
        check(not lost, f"{path} lacks printable ASCII {lost}")
    page_shown = 0
    for script, texts in page_quotes().items():
        for text in texts:
            page_shown += 1
            for path in TEXT_FONTS:
                lost = missing(text, text_glyphs[path])
                check(not lost, f"web/{script}: '{text}' needs {lost}, not in {path}")
    check(page_shown > 0, "no text beyond ASCII in the page's scripts: the page's texts were not found")
    full_numbers = characters(os.path.join(assets, NUMBER_FONT))
    kept = "".join(c for c in font_subset.PRINTABLE_ASCII if c in full_numbers)
    lost = missing(kept, characters(os.path.join(out, NUMBER_FONT)))
    check(not lost, f"{NUMBER_FONT} lost {lost}")
    if program:
        for language in ("zh", "en"):
            shown = 0
            for screen, texts in screen_texts(program, screens, language).items():
                for text in texts:
                    shown += 1
                    lost = missing(text, text_glyphs[TEXT_FONTS[0]])
                    check(not lost, f"{screen} ({language}) shows '{text}', which needs {lost}")
            check(shown > 0, f"no label on any screen in {language}: the screens did not run")


def same_bytes_later(assets):
    """Subsets one font twice, the clock moved a day between: the bytes must not differ."""
    import fontTools.ttLib.tables._h_e_a_d as head

    now = head.timestampNow
    source = os.path.join(assets, NUMBER_FONT)
    made = []
    try:
        with tempfile.TemporaryDirectory() as out:
            for day in (0, 1):
                head.timestampNow = lambda day=day: now() + day * 86400
                target = os.path.join(out, f"{day}.ttf")
                font_subset.subset_font(source, target, "0123456789")
                with open(target, "rb") as f:
                    made.append(f.read())
    finally:
        head.timestampNow = now
    return check(made[0] == made[1], f"{NUMBER_FONT}'s subset differs when made a day later")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--assets", required=True)
    parser.add_argument("--program")
    parser.add_argument("--screens")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as out:
        font_subset.subset_all(args.assets, out, font_subset.needed_text(args.assets))
        check_subset(out, args.assets, args.program, args.screens)
        same_bytes_later(args.assets)
        good = not failures
        for failure in failures:
            print("FAIL: " + failure)
        # The check must notice a subset that lacks a character of a table.
        failures.clear()
        table_only = [c for c in font_subset.needed_text(args.assets) if ord(c) > 0x7F]
        dropped = table_only[len(table_only) // 2]
        with tempfile.TemporaryDirectory() as short:
            font_subset.subset_all(args.assets, short, font_subset.needed_text(args.assets).replace(dropped, ""))
            check_subset(short, args.assets, None, None)
        caught = any(dropped in failure for failure in failures)
        print(("ok" if caught else "FAIL") + f": a subset without '{dropped}' is caught")
        # And one made from the tables alone, without the page's characters.
        failures.clear()
        with tempfile.TemporaryDirectory() as short, tempfile.TemporaryDirectory() as no_page:
            font_subset.subset_all(args.assets, short, font_subset.needed_text(args.assets, no_page))
            check_subset(short, args.assets, None, None)
        page_caught = any(failure.startswith("web/") for failure in failures)
        print(("ok" if page_caught else "FAIL") + ": a subset without the page's characters is caught")
        caught = caught and page_caught
    print("ok: every text of both languages has its glyphs" if good else "the subset lacks glyphs")
    return 0 if good and caught else 1


if __name__ == "__main__":
    sys.exit(main())
