#!/usr/bin/env python3
"""The window as it first opens, for the page to show with its first paint: runs the first_frame
tool (the compositor every host paints with), writes each scale's drawing as a PNG and keeps the
buttons, all in one JSON file. assemble_page.py puts them into the page as a picture and buttons
that need no script; the program then takes over the same pixels."""
import argparse
import base64
import html
import json
import pathlib
import struct
import subprocess
import tempfile
import zlib

import bytes_as_text

scales = (1, 2)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    # How to run the tool: the command and its arguments before the scales.
    parser.add_argument("--tool", nargs="+", required=True)
    parser.add_argument("--output", type=pathlib.Path, required=True)
    args = parser.parse_args()
    made = json.loads(subprocess.run(args.tool + [str(scale) for scale in scales], check=True,
                                     stdout=subprocess.PIPE).stdout)
    images = {}
    for frame in made.pop("frames"):
        rgb = base64.b64decode(frame["rgb"])
        images[str(frame["scale"])] = "data:image/png;base64," + base64.b64encode(
            png(frame["width"], frame["height"], rgb)).decode("ascii")
    made["images"] = images
    args.output.parent.mkdir(parents=True, exist_ok=True)
    args.output.write_text(json.dumps(made), encoding="utf-8")


def png(width, height, rgb):
    """A PNG of RGB pixels: with a palette where there are no more than 256 colours (the drawing's
    smoothed texts have a few more), with whichever choice of row filters packs smallest. It has no
    colour space of its own, so browsers show its values as they are, as they show the canvas'."""
    pixels = [rgb[i:i + 3] for i in range(0, len(rgb), 3)]
    colours = sorted(set(pixels))
    if len(colours) <= 256:
        index = {colour: i for i, colour in enumerate(colours)}
        depth = 8 if len(colours) > 16 else 4
        rows = []
        for y in range(height):
            line = [index[p] for p in pixels[y * width:(y + 1) * width]]
            if depth == 4:
                line += [0] * (len(line) % 2)
                line = [line[i] << 4 | line[i + 1] for i in range(0, len(line), 2)]
            rows.append(bytes(line))
        header = struct.pack(">IIBBBBB", width, height, depth, 3, 0, 0, 0)
        chunks = [(b"IHDR", header), (b"PLTE", b"".join(colours))]
    else:
        rows = [rgb[y * width * 3:(y + 1) * width * 3] for y in range(height)]
        chunks = [(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))]
    # The filters are chosen by zlib's size, the data then packed by zopfli, which packs tighter.
    data = min((filtered(rows, kinds) for kinds in (none, up, up_where_repeated)),
               key=lambda d: len(zlib.compress(d, 9)))
    chunks.append((b"IDAT", zopfli(data, "--zlib")))
    chunks.append((b"IEND", b""))
    return b"\x89PNG\r\n\x1a\n" + b"".join(
        struct.pack(">I", len(body)) + kind + body +
        struct.pack(">I", zlib.crc32(kind + body) & 0xffffffff) for kind, body in chunks)


def zopfli(data, form):
    """`data` deflated by zopfli, in `form`: --zlib or --deflate (no header)."""
    with tempfile.TemporaryDirectory() as folder:
        unpacked = pathlib.Path(folder) / "data"
        unpacked.write_bytes(data)
        return subprocess.run(["zopfli", form, "-c", str(unpacked)], stdout=subprocess.PIPE,
                              check=True).stdout


# PNG's row filters: a row as it is (0), or its difference to the row above (2), which makes a row
# that repeats the one above all zeros; for a drawing at two device pixels per pixel that is every
# other row outside the texts.
def none(row, above):
    return 0


def up(row, above):
    return 2


def up_where_repeated(row, above):
    return 2 if row == above else 0


def filtered(rows, kinds):
    """The rows, each with the filter that `kinds` chooses for it and the row above."""
    out = bytearray()
    above = bytes(len(rows[0]))
    for row in rows:
        kind = kinds(row, above)
        out.append(kind)
        out += row if kind == 0 else bytes((a - b) & 0xff for a, b in zip(row, above))
        above = row
    return bytes(out)


def markup(frame, deflated):
    """The window's face before the program runs: the picture at every scale and the buttons
    with their first captions. The picture for a screen is chosen by its resolution: a density
    alone in a srcset lets Chromium take the densest picture it holds already, which for pictures
    inside the page is always the densest."""
    images = frame["images"]
    sources = "".join('<source media="(min-resolution: %sdppx)" srcset="%s %sx">' % (
        float(scale) - 0.5, images[scale], scale)
        for scale in sorted(images, key=int, reverse=True) if scale != "1")
    picture = '<picture>%s<img alt="" width="%d" height="%d" src="%s"></picture>' % (
        sources, frame["width"], frame["height"], images["1"])
    buttons = "".join('<button type="button" id="%s">%s</button>' % (
        button["name"], button["caption"]) for button in frame["buttons"])
    # The buttons' face, the bytes the program draws with, for the page's script to add at once
    # (a font in the style sheet would need the policy's font-src, and Chromium refuses it there),
    # as text of seven bits a character. `deflated` (for the single file, whose size counts more
    # than the few milliseconds inflating it takes as the page is parsed): deflated, with its size.
    faces = ' data-family="%s"' % html.escape(frame["family"])
    for weight, face in sorted(frame["faces"].items()):
        body = base64.b64decode(face)
        if deflated:
            faces += ' data-face-%s="%s" data-face-%s-size="%d"' % (
                weight, bytes_as_text.encode(zopfli(body, "--deflate")), weight, len(body))
        else:
            faces += ' data-face-%s="%s"' % (weight, bytes_as_text.encode(body))
    return '<div class="face"%s>' % faces + picture + buttons + "</div>"


def style(frame):
    """Where the window and its buttons are before the program places them itself, in the same
    place: the window at its layout size, each button over its rectangle in its face. Written
    without spaces: the single file's size counts."""
    width, height = frame["width"], frame["height"]
    # Until the program places it, the window stands in the middle of the viewport without its
    # scroll bars (the initial containing block), on whole CSS pixels, where the program will
    # place it at a whole device pixel ratio; a browser without round() takes the middle as it is.
    x, y = "50%% - %gpx" % (width / 2), "50%% - %gpx" % (height / 2)
    rules = ["#window,#window .face,#window .face img{width:%dpx;height:%dpx}" % (width, height),
             "html:not([data-ready]) #window{position:absolute;left:max(0px,%s);top:max(0px,%s);"
             "left:max(0px,round(down,%s,1px));top:max(0px,round(down,%s,1px))}" % (x, y, x, y)]
    for button in frame["buttons"]:
        # As the page's script sets them on the button itself, over the style sheet's.
        rules.append('#window #%s{left:%dpx;top:%dpx;width:%dpx;height:%dpx;'
                     'font:%s%dpx "%s","DejaVu Sans",sans-serif}' % (
                         button["name"], button["x"], button["y"], button["width"],
                         button["height"], "bold " if button["bold"] else "",
                         button["pixelHeight"], frame["family"]))
    return "\n".join(rules) + "\n"


if __name__ == "__main__":
    main()
