#!/usr/bin/python3
"""The pictures the browser build sends: each comes back from tools/web/package.py's lighter_png as a
PNG the game's decoder reads, of the same size, never larger than the source, and within the packager's
PSNR of it (colours as drawn and opacity); a picture that would show a difference (a smooth gradient in
256 colours) and bytes that are no picture travel as they are.

    LighterPicturesTest.py --assets DIR
"""
import argparse
import io
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "web"))
import package  # noqa: E402
from PIL import Image  # noqa: E402

# Pictures of each kind the game has: an opaque sky, soft-edged titles and buttons, small pieces.
ASSET_PICTURES = ["glimmo/background.png", "glimmo/title_glimmo.png", "game2/menu/menu_logo.png",
                  "glimmo/block_red.png", "game2/toast_bg.png", "lang/en/glimmo/combo_cool.png", "2048bg.png"]


def png(image):
    buffer = io.BytesIO()
    image.save(buffer, "PNG")
    return buffer.getvalue()


def gradient():
    """A three-way gradient of colours and a soft alpha, with a little grain that makes it large as a PNG:
    far more than 256 colours, all of which show."""
    import random

    grain = random.Random(7)
    image = Image.new("RGBA", (256, 256))
    image.putdata([(x, y, (x * 7 + y * 3) % 256, 255 - y // 2 + grain.randint(-2, 0))
                   for y in range(256) for x in range(256)])
    return png(image)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--assets", required=True)
    args = parser.parse_args()
    failures = []

    def check(ok, message):
        if not ok:
            failures.append(message)

    cases = []
    for name in ASSET_PICTURES:
        with open(os.path.join(args.assets, name), "rb") as f:
            cases.append((name, f.read()))
    cases.append(("a smooth gradient", gradient()))
    smaller = 0
    for name, data in cases:
        out = package.lighter_png(data)
        check(len(out) <= len(data), f"{name}: {len(out)} bytes from {len(data)}")
        source = Image.open(io.BytesIO(data)).convert("RGBA")
        sent = Image.open(io.BytesIO(out))
        check(sent.format == "PNG", f"{name}: sent as {sent.format}")
        sent = sent.convert("RGBA")
        check(sent.size == source.size, f"{name}: {sent.size} from {source.size}")
        psnr = package.picture_psnr(source, sent)
        check(psnr >= package.PICTURE_MIN_PSNR_DB, f"{name}: {psnr:.1f} dB from its source")
        smaller += len(out) < len(data)
        print(f"{name}: {len(data)} -> {len(out)} bytes, {psnr:.1f} dB")
    # The gradient cannot be shown in 256 colours without a visible step: it travels as it is.
    check(package.lighter_png(cases[-1][1]) == cases[-1][1], "the gradient was sent changed")
    # The game's own pictures do get lighter (else the packaging would have silently stopped working).
    check(smaller >= len(ASSET_PICTURES) - 1, f"only {smaller} of {len(ASSET_PICTURES)} pictures got lighter")
    for name, data in [("no picture", b"not a png at all"), ("a cut PNG", cases[1][1][:200]), ("nothing", b"")]:
        check(package.lighter_png(data) == data, f"{name}: changed")
    palette = Image.new("P", (8, 8))
    palette_png = png(palette)
    check(package.lighter_png(palette_png) == palette_png, "a palette picture was changed")

    for failure in failures:
        print("FAIL: " + failure)
    print(f"{len(cases) + 4} pictures, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
