#!/usr/bin/python3
"""Writes the page's copy of the game's codes from the C++ headers that define them, so that both
languages read one table: the key codes (engine/input/KeyCode.h's KeyCode) and the host's answer codes
(host/HostCode.h's HostCode). The page gets them as window.GlimmoCodes.KEY and .HOST, by the
enumerators' names; tools/web/package.py writes the script into the page as web/index.html's codes.js.

    tools/web/codes.py [--root DIR]   prints the script
"""
import argparse
import json
import os
import re
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
# The script's name in web/index.html.
MODULE = "codes.js"
# Each table: its name in the page, the header and the enum it is read from.
TABLES = [
    ("KEY", "engine/input/KeyCode.h", "KeyCode"),
    ("HOST", "host/HostCode.h", "HostCode"),
]
NAME = re.compile(r"[A-Za-z_]\w*\Z")
NUMBER = re.compile(r"(0[xX][0-9a-fA-F]+|\d+)\Z")


def without_comments(text):
    text = re.sub(r"/\*.*?\*/", " ", text, flags=re.S)
    return re.sub(r"//[^\n]*", " ", text)


def enum_values(text, enum):
    """The enumerators of `enum class ENUM [: type] { ... };` in text, in order, with the values C++
    gives them: a number, an earlier enumerator's name, or one more than the one before."""
    body = re.search(r"\benum\s+class\s+" + re.escape(enum) + r"\b[^{;]*\{(.*?)\}", without_comments(text), re.S)
    if not body:
        raise ValueError(f"no enum class {enum}")
    values = {}
    following = 0
    for entry in body.group(1).split(","):
        entry = entry.strip()
        if not entry:
            continue
        name, _, given = (part.strip() for part in entry.partition("="))
        if not NAME.match(name) or name in values:
            raise ValueError(f"enum class {enum}: cannot read the enumerator {entry!r}")
        if not given:
            value = following
        elif NUMBER.match(given):
            value = int(given, 0)
        elif given in values:
            value = values[given]
        else:
            raise ValueError(f"enum class {enum}: cannot read the value of {entry!r}")
        values[name] = value
        following = value + 1
    if not values:
        raise ValueError(f"enum class {enum} has no enumerators")
    return values


def tables(root=ROOT):
    out = {}
    for name, header, enum in TABLES:
        with open(os.path.join(root, header), encoding="utf-8") as f:
            try:
                out[name] = enum_values(f.read(), enum)
            except ValueError as error:
                raise ValueError(f"{header}: {error}") from None
    return out


def module_text(root=ROOT):
    sources = " and ".join(header for _name, header, _enum in TABLES)
    return (f"// Written by tools/web/codes.py from {sources}.\n"
            "(function () {\n  'use strict';\n\n"
            f"  window.GlimmoCodes = {json.dumps(tables(root), separators=(',', ':'))};\n"
            "})();\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=ROOT)
    args = parser.parse_args()
    try:
        sys.stdout.write(module_text(args.root))
    except (OSError, ValueError) as error:
        sys.exit(f"codes: {error}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
