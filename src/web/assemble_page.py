#!/usr/bin/env python3
"""Puts the page together: the folder site (index.html beside the program's script and its wasm)
and the single file, in which the script and the wasm are inlined so that it runs straight from
disk."""
import argparse
import pathlib
import shutil


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--page", type=pathlib.Path, required=True)
    parser.add_argument("--script", type=pathlib.Path, required=True)
    parser.add_argument("--wasm", type=pathlib.Path, required=True)
    parser.add_argument("--single-script", type=pathlib.Path, required=True)
    parser.add_argument("--site", type=pathlib.Path, required=True)
    parser.add_argument("--single", type=pathlib.Path, required=True)
    args = parser.parse_args()

    template = (args.page / "index.html").read_text(encoding="utf-8")
    style = (args.page / "page.css").read_text(encoding="utf-8")
    page_script = (args.page / "page.js").read_text(encoding="utf-8")

    def page(style_text, program):
        return (template.replace("<!-- style -->", "<style>\n" + style_text + "</style>")
                .replace("<!-- page script -->", inline_script(page_script))
                .replace("<!-- program -->", program))

    # A missing or broken script must leave a message, not a blank page. Opened from disk, the
    # folder shows only the message: most browsers do not let it fetch the wasm beside it, and
    # the failure reaches no handler there; Firefox does, and the program must not then run
    # behind the message. So the program's script is asked for only over a server.
    folder_program = """<script>
if (location.protocol === 'file:') {
    citacProblem('disk');
} else {
    const program = document.createElement('script');
    program.src = 'citac.js';
    program.onerror = () => citacProblem('load');
    document.body.appendChild(program);
}
</script>"""
    # The wasm is fetched by the script; asked for at once, it comes while the page and the
    # script load.
    early = ('<link rel="preload" href="citac.wasm" as="fetch" type="application/wasm" '
             'crossorigin>')
    args.site.mkdir(parents=True, exist_ok=True)
    (args.site / "index.html").write_text(
        page(style, folder_program).replace("<!-- early -->", early), encoding="utf-8")
    shutil.copyfile(args.script, args.site / "citac.js")
    shutil.copyfile(args.wasm, args.site / "citac.wasm")

    single_program = args.single_script.read_text(encoding="utf-8")
    args.single.parent.mkdir(parents=True, exist_ok=True)
    args.single.write_text(
        page(style, inline_script(single_program)).replace("<!-- early -->\n", ""),
        encoding="utf-8")


def inline_script(source):
    # The end tag of a script element may not appear inside it.
    if "</script" in source.lower():
        raise SystemExit("assemble_page: a script to inline contains '</script'")
    return "<script>\n" + source + "\n</script>"


if __name__ == "__main__":
    main()
