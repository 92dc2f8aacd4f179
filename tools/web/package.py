#!/usr/bin/python3
"""Packages the browser build: the assets in packs (each file once, fonts subset), the program under
content-hashed names, the page with its scripts and styles written in, the icons and manifest, the
service worker, and brotli and gzip copies of every file that compresses, for the server to send as
they are.

    tools/web/package.py --program DIR --out build-web [--label TEXT]

DIR holds Emscripten's glimmospecial.js and .wasm. --label is folded into the build's id, so two
packagings of the same files can be told apart (the update test serves one over the other).
"""
import argparse
import gzip
import brotli
import hashlib
import math
import json
import os
import re
import shutil
import sys
import tempfile
import threading

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)
import codes  # noqa: E402
import font_subset  # noqa: E402

LANGUAGES = ["zh", "en"]
DEFAULT_LANGUAGE = "zh"
FIRST_PACK = "menu"
# The order in which the page fetches packs nobody waits for yet, by the pack of the screen the player
# is on: the games that screen leads to, the one a player most often opens first (the star game, the
# menu's big button) ahead. A pack missing from a list comes after it.
FETCH_NEXT = {
    "menu": ["glimmo", "game3", "game2"],
    "glimmo": ["game3", "game2"],
    "game2": ["game3", "glimmo"],
    "game3": ["game2", "glimmo"],
}
NOT_PACKED = "-"
HASH_LENGTH = 12
# Kinds of file worth compressed copies (brotli and gzip); a copy is kept only when it saves this share
# of the bytes.
COMPRESSIBLE = (".js", ".wasm", ".css", ".html", ".webmanifest", ".pack", ".json")
WORTH_COMPRESSING = 0.02
BROTLI_QUALITY = 11
ICON_SIZES = [192, 512]
# Pictures travel as PNGs of 64, 128 or 256 colours, the smallest (the game decodes PNG itself), when it is this
# close to the original: the peak signal to noise ratio of the colours as drawn (each pixel's colour
# times its opacity, and the opacity), in dB. Above about 40 dB no difference shows on a phone's screen;
# a picture that does not reach it travels as it is.
PICTURE_MIN_PSNR_DB = 42.0
PICTURE_COLOURS = (64, 128, 256)
NAME = "GlimmoSpecial"
SHORT_NAME = "Glimmo"
# The page's scripts and styles: every local one that web/index.html names (in web/ or a folder of it:
# web/page/ holds the page's parts, web/storage/ the store's) is written into the page.
PAGE_SCRIPT = re.compile(r'<script src="((?:[\w-]+/)?[\w.-]+\.js)"></script>')
PAGE_STYLE = re.compile(r'<link rel="stylesheet" href="([\w.-]+\.css)">')
# The program's files, by their names in Emscripten's output.
PROGRAM_FILES = ["glimmospecial.js", "glimmospecial.wasm"]


def without_comment_lines(script):
    """A script without its lines that hold only a // comment: the page's bytes are mostly its scripts'
    comments. A script with a template literal (whose lines may start with //) is left as it is."""
    if "`" in script:
        return script
    return re.sub(r"(?m)^[ \t]*//[^\n]*\n", "", script)


def pattern_regex(pattern):
    out = ""
    i = 0
    while i < len(pattern):
        if pattern.startswith("**", i):
            out += ".*"
            i += 2
        elif pattern[i] == "*":
            out += "[^/]*"
            i += 1
        else:
            out += re.escape(pattern[i])
            i += 1
    return re.compile(out + r"\Z")


def read_table(path):
    rules = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            words = line.split("#", 1)[0].split()
            if not words:
                continue
            if len(words) < 2:
                sys.exit(f"{path}:{number}: a pack name and at least one pattern")
            rules.extend((words[0], pattern_regex(p)) for p in words[1:])
    return rules


def game_rules(path):
    """After the table's lines: each game of games.txt has a pack of its folder's name holding that folder."""
    rules = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            words = line.split("#", 1)[0].split()
            if words:
                rules.append((words[0], pattern_regex(words[0] + "/**")))
    return rules


def asset_files(assets):
    found = []
    for root, _dirs, files in os.walk(assets):
        for f in files:
            found.append(os.path.relpath(os.path.join(root, f), assets).replace(os.sep, "/"))
    return sorted(found)


def base_path(path):
    """The file a language's version stands in for: lang/en/glimmo/x.png -> (en, glimmo/x.png)."""
    parts = path.split("/")
    if len(parts) > 2 and parts[0] == "lang":
        return parts[1], "/".join(parts[2:])
    return None, path


def assign(files, rules):
    """The pack of every asset's base path; stops on a file no rule names."""
    packs = {}
    for path in files:
        _language, base = base_path(path)
        pack = next((name for name, regex in rules if regex.match(base)), None)
        if pack is None:
            sys.exit(f"package: assets/{path} is in no pack of tools/web/packs.txt")
        packs[path] = pack
    return packs


def short_hash(data):
    return hashlib.sha256(data).hexdigest()[:HASH_LENGTH]


def hashed_name(name, data):
    stem, ext = os.path.splitext(name)
    return f"{stem}.{short_hash(data)}{ext}"


def picture_psnr(original, copy):
    """Peak signal to noise ratio, in dB, of copy against original (two RGBA pictures of one size), over the
    colours as drawn (premultiplied by opacity) and the opacity."""
    from PIL import ImageChops, ImageStat

    difference = ImageChops.difference(original.convert("RGBa"), copy.convert("RGBa"))
    stat = ImageStat.Stat(difference)
    pixels = original.size[0] * original.size[1]
    mse = sum(stat.sum2) / (len(stat.sum2) * pixels)
    return 99.0 if mse == 0 else 10 * math.log10(255 * 255 / mse)


def lighter_png(data):
    """A PNG that draws like data and is smaller on the wire, or data itself: the smallest copy in one of
    PICTURE_COLOURS colours that stays within PICTURE_MIN_PSNR_DB of the original, else the original."""
    import io
    from PIL import Image

    try:
        original = Image.open(io.BytesIO(data))
        original.load()
        if original.mode == "P" or original.size[0] * original.size[1] == 0:
            return data
        rgba = original.convert("RGBA")
    except Exception:  # a picture Pillow cannot read travels as it is; the game reports it
        return data
    best = data
    for colours in PICTURE_COLOURS:
        for dither in (Image.Dither.FLOYDSTEINBERG, Image.Dither.NONE):
            quantized = rgba.quantize(colours, method=Image.Quantize.LIBIMAGEQUANT, dither=dither)
            buffer = io.BytesIO()
            quantized.save(buffer, "PNG", optimize=True)
            copy = buffer.getvalue()
            if len(copy) < len(best) and \
                    picture_psnr(rgba, Image.open(io.BytesIO(copy)).convert("RGBA")) >= PICTURE_MIN_PSNR_DB:
                best = copy
    return best


class PictureCache:
    """lighter_png's answers kept by the source's hash, so packaging again costs nothing."""

    def __init__(self, folder):
        self.folder = folder
        self.lock = threading.Lock()
        if folder:
            os.makedirs(folder, exist_ok=True)

    def lighter(self, data):
        key = hashlib.sha256(data + f"{PICTURE_MIN_PSNR_DB}/{PICTURE_COLOURS}".encode()).hexdigest()
        path = os.path.join(self.folder, key + ".png") if self.folder else None
        if path and os.path.exists(path):
            with open(path, "rb") as f:
                return f.read()
        result = lighter_png(data)
        if path:
            with open(path + ".part", "wb") as f:
                f.write(result)
            os.replace(path + ".part", path)
        return result


def write(out, name, data):
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)


def build_packs(assets, fonts, out, packs, pictures):
    """One pack per pack name and language; the index the loader reads."""
    index = {}
    for language in LANGUAGES:
        for pack in sorted(set(packs.values()) - {NOT_PACKED}):
            # The files the game reads in this language: a language's version where there is one.
            chosen = []
            for path, name in sorted(packs.items()):
                file_language, base = base_path(path)
                if name != pack:
                    continue
                if file_language is None:
                    override = f"lang/{language}/{path}"
                    if language != DEFAULT_LANGUAGE and override in packs:
                        continue
                    chosen.append(path)
                elif file_language == language:
                    chosen.append(path)
            blob = bytearray()
            entries, links, seen = [], [], {}
            for path in chosen:
                source = os.path.join(fonts, path)
                if not os.path.exists(source):
                    source = os.path.join(assets, path)
                with open(source, "rb") as f:
                    data = f.read()
                if path.endswith(".png"):
                    data = pictures.lighter(data)
                digest = hashlib.sha256(data).digest()
                if digest in seen:
                    # The same bytes at another path: stored once, linked at every other path.
                    links.append([path, seen[digest]])
                    continue
                seen[digest] = path
                entries.append([path, len(blob), len(data)])
                blob += data
            name = hashed_name(f"{pack}-{language}.pack", bytes(blob))
            write(out, name, bytes(blob))
            index.setdefault(pack, {})[language] = {"file": name, "bytes": len(blob), "files": entries,
                                                    "links": links}
    return index


def draw_icons(assets, out):
    """Four of the game's stars on the star menu's night sky."""
    from PIL import Image

    sky = Image.open(os.path.join(assets, "glimmo/background.png")).convert("RGB")
    side = min(sky.size)
    sky = sky.crop(((sky.size[0] - side) // 2, (sky.size[1] - side) // 2,
                    (sky.size[0] + side) // 2, (sky.size[1] + side) // 2))
    stars = [Image.open(os.path.join(assets, f"glimmo/block_{c}.png")).convert("RGBA")
             for c in ("red", "yellow", "blue", "green")]
    names = {}
    for size in ICON_SIZES:
        icon = sky.resize((size, size), Image.LANCZOS).convert("RGBA")
        # The stars fill the middle, inside the safe circle that launchers may mask to.
        cell = int(size * 0.3)
        origin = (size - 2 * cell) // 2
        for i, star in enumerate(stars):
            picture = star.resize((cell, cell), Image.LANCZOS)
            icon.alpha_composite(picture, (origin + (i % 2) * cell, origin + (i // 2) * cell))
        path = os.path.join(tempfile.gettempdir(), f"glimmo-icon-{os.getpid()}-{size}.png")
        icon.convert("RGB").save(path, optimize=True)
        with open(path, "rb") as f:
            data = f.read()
        os.remove(path)
        names[size] = hashed_name(f"icon-{size}.png", data)
        write(out, names[size], data)
    return names


def first_screen_colour(assets):
    """The star menu's sky: its average colour and that of its top edge, as #rrggbb."""
    from PIL import Image

    sky = Image.open(os.path.join(assets, "glimmo/background.png")).convert("RGB")
    hex_of = lambda rgb: "#%02x%02x%02x" % rgb  # noqa: E731
    top = sky.crop((0, 0, sky.size[0], max(1, sky.size[1] // 20))).resize((1, 1), Image.BOX).getpixel((0, 0))
    return hex_of(top), hex_of(sky.resize((1, 1), Image.BOX).getpixel((0, 0)))


def compress(out, only=None):
    for name in sorted(only if only is not None else os.listdir(out)):
        path = os.path.join(out, name)
        if not os.path.isfile(path) or not name.endswith(COMPRESSIBLE):
            continue
        with open(path, "rb") as f:
            data = f.read()
        for suffix, packed in ((".gz", gzip.compress(data, compresslevel=9, mtime=0)),
                               (".br", brotli.compress(data, quality=BROTLI_QUALITY))):
            if len(packed) <= len(data) * (1 - WORTH_COMPRESSING):
                write(out, name + suffix, packed)


def wire_bytes(out, name):
    """What a browser that takes brotli receives."""
    for suffix in (".br", ".gz", ""):
        if os.path.exists(os.path.join(out, name + suffix)):
            return os.path.getsize(os.path.join(out, name + suffix))
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--assets", default=os.path.join(ROOT, "assets"))
    parser.add_argument("--web", default=os.path.join(ROOT, "web"))
    parser.add_argument("--label", default="")
    parser.add_argument("--picture-cache", default=None,
                        help="a folder that keeps the lighter pictures between packagings (default DIR/lighter-pictures)")
    args = parser.parse_args()
    if args.picture_cache is None:
        args.picture_cache = os.path.join(args.program, "lighter-pictures")
    out = args.out
    os.makedirs(out, exist_ok=True)
    # What an earlier packaging left, but the compiler's folders.
    for name in os.listdir(out):
        path = os.path.join(out, name)
        if os.path.isfile(path) or name == "licences":
            (shutil.rmtree if os.path.isdir(path) else os.remove)(path)

    files = asset_files(args.assets)
    packs = assign(files, read_table(os.path.join(HERE, "packs.txt")) + game_rules(os.path.join(ROOT, "games.txt")))
    with tempfile.TemporaryDirectory() as fonts:
        font_subset.subset_all(args.assets, fonts, font_subset.needed_text(args.assets))
        index = build_packs(args.assets, fonts, out, packs, PictureCache(args.picture_cache))
    os.makedirs(os.path.join(out, "licences"))
    for path, pack in packs.items():
        if pack == NOT_PACKED:
            shutil.copy(os.path.join(args.assets, path), os.path.join(out, "licences", os.path.basename(path)))

    names = {}
    for name in PROGRAM_FILES:
        with open(os.path.join(args.program, name), "rb") as f:
            data = f.read()
        names[name] = hashed_name(name, data)
        write(out, names[name], data)
    icons = draw_icons(args.assets, out)
    theme, background = first_screen_colour(args.assets)

    manifest = {
        "name": NAME, "short_name": SHORT_NAME, "id": "./", "start_url": "./", "scope": "./",
        "display": "fullscreen", "display_override": ["fullscreen", "standalone"],
        "orientation": "portrait", "theme_color": theme, "background_color": background,
        "icons": [{"src": icons[s], "sizes": f"{s}x{s}", "type": "image/png", "purpose": "any"}
                  for s in ICON_SIZES],
    }
    write(out, "manifest.webmanifest", json.dumps(manifest, indent=1).encode())

    hashed = sorted(list(names.values()) + list(icons.values()) +
                    [p["file"] for languages in index.values() for p in languages.values()])
    build_id = short_hash(("\n".join(hashed) + "\n" + args.label).encode())
    compress(out)
    build = {
        "id": build_id, "files": names, "firstPack": FIRST_PACK, "packs": index, "next": FETCH_NEXT,
        "icons": [icons[s] for s in ICON_SIZES],
        "wire": {name: wire_bytes(out, name) for name in hashed},
        "bytes": {name: os.path.getsize(os.path.join(out, name)) for name in hashed},
    }
    # Every page file of this build the service worker may keep, and the few it keeps as it installs:
    # the page and the program. The packs (of the page's language only) and the icons are kept as the
    # page fetches them, in its own order.
    keep = ["./", "manifest.webmanifest"] + hashed
    core = ["./", "manifest.webmanifest"] + [names[n] for n in PROGRAM_FILES]

    with open(os.path.join(args.web, "index.html"), encoding="utf-8") as f:
        page = f.read()
    # The page's own scripts and styles are small: written into the page, they cost no round trip.
    def written_in(tag):
        def replace(match):
            if match.group(1) == codes.MODULE:
                # The game's key and host codes, from the C++ headers that define them.
                text = codes.module_text(ROOT)
            else:
                with open(os.path.join(args.web, match.group(1)), encoding="utf-8") as f:
                    text = f.read()
            if "</script" in text or "</style" in text:
                sys.exit(f"package: web/{match.group(1)} holds a closing tag and cannot be written into the page")
            if tag == "script":
                text = without_comment_lines(text)
            return f"<{tag}>\n{text}</{tag}>"
        return replace

    page = PAGE_SCRIPT.sub(written_in("script"), page)
    page = PAGE_STYLE.sub(written_in("style"), page)
    head = (f'<meta name="theme-color" content="{theme}">\n'
            f'<link rel="manifest" href="manifest.webmanifest">\n'
            f'<link rel="icon" type="image/png" sizes="192x192" href="{icons[192]}">\n'
            f'<link rel="apple-touch-icon" href="{icons[192]}">\n'
            f'<script>window.glimmoBuild = {json.dumps(build, separators=(",", ":"))};</script>\n')
    page = page.replace("</head>", head + "</head>", 1)
    write(out, "index.html", page.encode())

    with open(os.path.join(args.web, "sw.js"), encoding="utf-8") as f:
        worker = f.read()
    worker = (f"// Build {build_id}.\nconst BUILD_ID = {json.dumps(build_id)};\n"
              f"const BUILD_FILES = {json.dumps(keep)};\nconst CORE_FILES = {json.dumps(core)};\n" + worker)
    write(out, "sw.js", worker.encode())
    compress(out, ["index.html", "sw.js", "manifest.webmanifest"])

    first = sum(build["wire"][names[n]] for n in PROGRAM_FILES) + build["wire"][index[FIRST_PACK]["zh"]["file"]]
    print(f"package: build {build_id}, {len(hashed)} hashed files; before the first menu "
          f"{first / 1e6:.2f} MB on the wire (program and the first pack), page files aside")
    return 0


if __name__ == "__main__":
    sys.exit(main())
