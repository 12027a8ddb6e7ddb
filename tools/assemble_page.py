#!/usr/bin/env python3
"""Puts the page together: the folder site (index.html with the program's script inside, beside
its wasm, the icons and the manifest that lets it be installed as an app) and the single file, in
which the wasm and the icon are inlined too so that it runs straight from disk. Each page carries a
Content-Security-Policy that allows only what it uses."""
import argparse
import base64
import hashlib
import json
import pathlib
import re

import bytes_as_text
import first_frame
from own_files import make_folder, replace_file

# The window colour, which an installed app shows around the page and in its title bar.
window_colour = "#d4d0c8"


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--page", type=pathlib.Path, required=True)
    parser.add_argument("--script", type=pathlib.Path, required=True)
    parser.add_argument("--wasm", type=pathlib.Path, required=True)
    # The window as it first opens: first_frame.py's JSON.
    parser.add_argument("--first-frame", type=pathlib.Path, required=True)
    # The desktop's icons: NxN/NAME.png and scalable/NAME.svg.
    parser.add_argument("--icons", type=pathlib.Path, required=True)
    parser.add_argument("--site", type=pathlib.Path, required=True)
    parser.add_argument("--single", type=pathlib.Path, required=True)
    # The names of the files this script wrote into the site, kept outside it for the next build.
    parser.add_argument("--record", type=pathlib.Path, required=True)
    args = parser.parse_args()

    template = (args.page / "index.html").read_text(encoding="utf-8")
    frame = json.loads(args.first_frame.read_text(encoding="utf-8"))
    style = compact_style((args.page / "page.css").read_text(encoding="utf-8")) + \
        first_frame.style(frame)
    # The page's script reads the buttons' face out of the first frame as it is parsed; the single
    # file carries it deflated, and its inflater with it.
    def page_script(names):
        return "\n".join(compact_script((args.page / name).read_text(encoding="utf-8"))
                         for name in names)
    theme = '<meta name="theme-color" content="%s">\n' % window_colour

    def page(program, early, sources, deflated):
        scripts = ("bytes.js", "inflate.js", "page.js") if deflated else (
            "bytes.js", "page.js", "after_first_paint.js")
        html = (template.replace("<!-- style -->", "<style>\n" + style + "</style>")
                .replace("<!-- page script -->", inline_script(page_script(scripts)))
                .replace("<!-- program -->", program)
                .replace("<!-- first frame -->", first_frame.markup(frame, deflated))
                .replace("<!-- early -->\n", theme + "".join(line + "\n" for line in early)))
        return html.replace("<!-- policy -->", policy(html, sources))

    # Opened from disk, the folder shows only a message: most browsers do not let it fetch the
    # wasm beside it, and the failure reaches no handler there; Firefox does, and the program must
    # not then run behind the message. So the program runs only over a server. Its script is
    # inside the page, so that it starts as soon as the page is parsed: a script of its own was
    # asked for only after the page's scripts had run, one more round trip before the wasm could
    # start compiling.
    program = args.script.read_text(encoding="utf-8")
    folder_program = inline_script("if (location.protocol === 'file:') {\n"
                                   "    citacProblem('disk');\n"
                                   "} else {\n" + program + "\n}") + "\n" + inline_script(
        compact_script((args.page / "offline.js").read_text(encoding="utf-8")))
    # The site holds this build's files and no others of an earlier build: its service worker
    # keeps them all. Only what an earlier build recorded is removed; the folder is a setting, and
    # whatever else it holds is not the build's to delete.
    make_folder(args.site)
    forget_earlier_build(args.record, args.site)
    icons = copy_icons(args.icons, args.site)
    # The app says of itself what the page says.
    description = re.search(r'<meta name="description" content="([^"]*)">', template).group(1)
    replace_file(args.site / "manifest.webmanifest", manifest(icons, description))
    # The manifest and the other icons are asked for after the first paint
    # (after_first_paint.js), as the wasm is; the scalable icon is inside the page, or the browser
    # would ask for a favicon.ico at once.
    svg = next((args.icons / "scalable").glob("*.svg")).read_bytes()
    inline_icon = ('<link rel="icon" href="data:image/svg+xml;base64,%s" type="image/svg+xml">'
                   % base64.b64encode(svg).decode("ascii"))
    late = ['<link rel="manifest" href="manifest.webmanifest">',
            # Where a browser takes no scalable icon.
            '<link rel="icon" href="icon-32.png" sizes="32x32" type="image/png">',
            '<link rel="apple-touch-icon" href="%s">' % icons[-1]["src"]]
    early = [inline_icon, '<template id="after-first-paint">' + "".join(late) + '</template>']
    # The icons and the manifest from the site itself; the program's wasm is fetched from there,
    # and its service worker too.
    # The first frame is inside the page.
    site_sources = {"img-src": "'self' data:", "connect-src": "'self'",
                    "manifest-src": "'self'", "worker-src": "'self'"}
    replace_file(args.site / "index.html", page(folder_program, early, site_sources, False))
    replace_file(args.site / "citac.wasm", args.wasm.read_bytes())

    faces = {weight: base64.b64decode(face) for weight, face in frame["faces"].items()}
    single_program = packed_wasm(args.page, args.wasm.read_bytes(), faces) + "\n" + program
    # Everything is inside the file: no network at all.
    single_sources = {"img-src": "data:"}
    single = page(inline_script(single_program), [inline_icon], single_sources, True)
    make_folder(args.single.parent)
    replace_file(args.single, single)
    # The folder, opened from disk, sends the user to the single file: it is in the folder too.
    replace_file(args.site / "citac.html", single)

    written = ["index.html", "citac.html", "citac.wasm", "manifest.webmanifest"] + [
        i["src"] for i in icons]
    make_folder(args.record.parent)
    replace_file(args.record, "".join(name + "\n" for name in sorted(written)))


def packed_wasm(page, wasm, faces):
    """The script that hands the program its wasm from inside the page, deflated by zopfli, as
    text of seven bits a character. The page carries the buttons' faces already: the wasm comes
    without their bytes, and the page writes them into its memory."""
    body, places = without_faces(wasm, faces)
    packed = first_frame.zopfli(body, "--zlib")
    return "\n".join([compact_script((page / "packed_wasm.js").read_text(encoding="utf-8")),
                      "citacUsePackedWasm('%s', %d, %s);" % (
                          bytes_as_text.encode(packed), len(body),
                          json.dumps(places, sort_keys=True))])


def without_faces(wasm, faces):
    """The wasm with the bytes of each face zeroed where its data puts them into memory, and
    where that is: {weight: [address, size]}. The linker splits the data at runs of zeros, so a
    face may lie in several pieces; it is looked for in the memory the data fills."""
    if not faces:
        return wasm, {}
    pieces = data_segments(wasm)
    memory = bytearray(max((address + size for address, _, size in pieces), default=0))
    for address, at, size in pieces:
        memory[address:address + size] = wasm[at:at + size]
    body = bytearray(wasm)
    places = {}
    for weight, face in faces.items():
        address = memory.find(face)
        if address < 0 or memory.find(face, address + 1) >= 0:
            raise SystemExit("assemble_page: the %s face is not once in the program's data" % weight)
        for start, at, size in pieces:
            low, high = max(start, address), min(start + size, address + len(face))
            if low < high:
                body[at + low - start:at + high - start] = bytes(high - low)
        places[weight] = [address, len(face)]
    return bytes(body), places


def data_segments(wasm):
    """The wasm's data: (address in memory, offset in the file, size) of each segment."""
    def number(at, signed=False):
        value = shift = 0
        while True:
            byte = wasm[at]
            at += 1
            value |= (byte & 0x7f) << shift
            shift += 7
            if byte < 0x80:
                if signed and byte & 0x40:
                    value -= 1 << shift
                return value, at

    at = 8
    while at < len(wasm):
        section, at = wasm[at], at + 1
        size, at = number(at)
        if section == 11:
            count, where = number(at)
            segments = []
            for _ in range(count):
                flags, where = number(where)
                # An active segment of memory 0 at a constant address (i32.const N, end).
                if flags != 0 or wasm[where] != 0x41:
                    raise SystemExit("assemble_page: the program's data is not at fixed addresses")
                address, where = number(where + 1, signed=True)
                if address < 0 or wasm[where] != 0x0B:
                    raise SystemExit("assemble_page: the program's data is not at fixed addresses")
                length, where = number(where + 1)
                segments.append((address, where, length))
                where += length
            return segments
        at += size
    return []


def forget_earlier_build(record, site):
    """Deletes the files of the site that the last build recorded, and no others."""
    if not record.exists():
        return
    for name in record.read_text(encoding="utf-8").split():
        path = site / name
        # A record holds plain names; anything else is not the build's.
        if "/" not in name and name not in (".", "..") and path.is_file():
            path.unlink()


def copy_icons(folder, site):
    """Copies the scalable icon and every PNG into the site; returns them for the manifest, the
    scalable one first and then from the smallest PNG to the largest."""
    icons = [{"src": "icon.svg", "sizes": "any", "type": "image/svg+xml"}]
    replace_file(site / "icon.svg", next((folder / "scalable").glob("*.svg")).read_bytes())
    pngs = sorted((int(png.parent.name.split("x")[0]), png) for png in folder.glob("*x*/*.png"))
    for size, png in pngs:
        name = "icon-%d.png" % size
        replace_file(site / name, png.read_bytes())
        icons.append({"src": name, "sizes": "%dx%d" % (size, size), "type": "image/png"})
    return icons


def manifest(icons, description):
    return json.dumps({
        "name": "Čítač",
        "short_name": "Čítač",
        "description": description,
        "lang": "cs",
        "dir": "ltr",
        "id": "./",
        "start_url": "./",
        "scope": "./",
        "display": "standalone",
        "theme_color": window_colour,
        "background_color": window_colour,
        "icons": icons,
    }, ensure_ascii=False, indent=2) + "\n"


def policy(html, sources):
    """The page's Content-Security-Policy: nothing but its own inline scripts and styles, each by
    its hash, WebAssembly compiled from its program, and `sources` for the rest."""
    def hashes(tag):
        return " ".join("'sha256-%s'" % base64.b64encode(
            hashlib.sha256(body.encode("utf-8")).digest()).decode("ascii")
            for body in re.findall(r"<%s>(.*?)</%s>" % (tag, tag), html, re.DOTALL))
    directives = {"default-src": "'none'", **sources,
                  "script-src": " ".join(filter(None, [sources.get("script-src"),
                                                       "'wasm-unsafe-eval'", hashes("script")])),
                  "style-src": hashes("style"), "base-uri": "'none'", "form-action": "'none'"}
    return ('<meta http-equiv="Content-Security-Policy" content="%s">' %
            "; ".join(name + " " + value for name, value in directives.items()))


def compact_script(source):
    """The page's own script without its comment lines and indents: the comments are for its
    readers, not for the browser, and the single file is kept small. A template literal could
    span lines, whose indents are its text: a script with one is refused."""
    kept = [line.strip() for line in source.splitlines()
            if line.strip() and not line.strip().startswith("//")]
    if any("`" in line for line in kept):
        raise SystemExit("assemble_page: a script to compact contains a template literal")
    return "\n".join(kept)


def compact_style(source):
    """The style sheet without its comments and indents."""
    return "\n".join(line.strip() for line in re.sub(r"/\*.*?\*/", "", source, flags=re.DOTALL)
                     .splitlines() if line.strip()) + "\n"


def inline_script(source):
    # The end tag of a script element may not appear inside it.
    if "</script" in source.lower():
        raise SystemExit("assemble_page: a script to inline contains '</script'")
    return "<script>\n" + source + "\n</script>"


if __name__ == "__main__":
    main()
