#!/usr/bin/env python3
"""Writes the folder site's service worker: it keeps every file of the site, under a cache name
made from their contents, so that a new build replaces the copy a browser holds."""
import argparse
import hashlib
import json
import pathlib

from own_files import replace_file


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--template", type=pathlib.Path, required=True)
    parser.add_argument("--site", type=pathlib.Path, required=True)
    # The files the page's build wrote into the site: only they are kept, whatever else the
    # folder holds.
    parser.add_argument("--record", type=pathlib.Path, required=True)
    args = parser.parse_args()

    worker = args.site / args.template.name
    names = sorted(args.record.read_text(encoding="utf-8").split())
    digest = hashlib.sha256()
    for name in names:
        data = (args.site / name).read_bytes()
        digest.update(b"%s\0%d\0" % (name.encode("utf-8"), len(data)))
        digest.update(data)
    # The page is asked for by its folder's address as well as by its name.
    files = ["./"] + names
    source = (args.template.read_text(encoding="utf-8")
              .replace("@HASH@", digest.hexdigest()[:16])
              .replace("@FILES@", json.dumps(files)))
    replace_file(worker, source)


if __name__ == "__main__":
    main()
