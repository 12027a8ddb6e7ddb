#!/usr/bin/env python3
"""Builds an installer with wixl from a source whose names are Czech. wixl 0.101 writes a string
that is not ASCII as nothing (or crashes on it), so each such text goes to wixl as an ASCII
stand-in of the same length in code page 1250, and the stand-ins are then replaced by the
texts' code page 1250 bytes in the package's string data and summary, whose sizes stay the
same; the string pool is marked as code page 1250."""
import argparse
import pathlib
import re
import struct
import subprocess
import sys
import tempfile

import olefile

CODEPAGE = 1250
ALPHABET = '0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz._'


def stream_name(encoded):
    """A package's stream name as Windows Installer stores it, decoded."""
    name = ''
    for char in encoded:
        code = ord(char)
        if 0x3800 <= code < 0x4800:
            code -= 0x3800
            name += ALPHABET[code & 0x3f] + ALPHABET[code >> 6]
        elif 0x4800 <= code < 0x4840:
            name += ALPHABET[code - 0x4800]
        elif code == 0x4840:
            name += '!'
        else:
            name += char
    return name


def stand_ins(source):
    """Each distinct attribute value that is not ASCII, with its ASCII stand-in."""
    texts = sorted(set(v for v in re.findall(r'"([^"]*)"', source) if not v.isascii()))
    chosen = {}
    for number, text in enumerate(texts):
        length = len(text.encode('cp1250'))
        stand_in = f'QZ{number:02d}'.ljust(length, 'q')
        if length < 4 or len(stand_in) != length:
            sys.exit(f'wixl_czech: no stand-in for {text!r}')
        chosen[text] = stand_in
    return chosen


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--wixl', default='wixl')
    parser.add_argument('--arch', default='x64')
    parser.add_argument('--output', required=True)
    parser.add_argument('source')
    args = parser.parse_args()
    source_path = pathlib.Path(args.source)
    source = source_path.read_text(encoding='utf-8')
    chosen = stand_ins(source)
    for text, stand_in in chosen.items():
        source = source.replace(f'"{text}"', f'"{stand_in}"')
    # Beside the source, as wixl finds the files it names relative to it.
    with tempfile.NamedTemporaryFile('w', suffix='.wxs', dir=source_path.parent,
                                     encoding='utf-8', delete=False) as ascii_source:
        ascii_source.write(source)
    try:
        subprocess.run([args.wixl, '-a', args.arch, '-o', args.output, ascii_source.name],
                       check=True)
    finally:
        pathlib.Path(ascii_source.name).unlink()

    package = olefile.OleFileIO(args.output, write_mode=True)
    streams = {stream_name(entry[-1]): entry for entry in package.listdir()}
    pool = bytearray(package.openstream(streams['!_StringPool']).read())
    struct.pack_into('<H', pool, 0, CODEPAGE)
    package.write_stream(streams['!_StringPool'], bytes(pool))
    for name in ('!_StringData', '\x05SummaryInformation'):
        data = package.openstream(streams[name]).read()
        for text, stand_in in chosen.items():
            data = data.replace(stand_in.encode('ascii'), text.encode('cp1250'))
        package.write_stream(streams[name], data)
    package.close()
    # Every stand-in must have been replaced.
    package = olefile.OleFileIO(args.output)
    for entry in package.listdir():
        data = package.openstream(entry).read()
        left = [s for s in chosen.values() if s.encode('ascii') in data]
        if left:
            sys.exit(f'wixl_czech: {left} left in {stream_name(entry[-1])!r}')
    package.close()


if __name__ == '__main__':
    main()
