#!/usr/bin/env python3
"""Packs the desktop's icon PNGs into one Windows icon file, each size as its PNG."""
import argparse
import pathlib
import struct


def png_size(data: bytes) -> tuple[int, int]:
    if data[:8] != b'\x89PNG\r\n\x1a\n' or data[12:16] != b'IHDR':
        raise SystemExit('write_ico: not a PNG')
    return struct.unpack('>II', data[16:24])


def main() -> None:
    parser = argparse.ArgumentParser()
    parser.add_argument('--output', required=True)
    parser.add_argument('pngs', nargs='+')
    args = parser.parse_args()
    images = [pathlib.Path(name).read_bytes() for name in args.pngs]
    header = struct.pack('<HHH', 0, 1, len(images))
    offset = len(header) + 16 * len(images)
    entries = b''
    for data in images:
        width, height = png_size(data)
        if width != height or width > 256:
            raise SystemExit(f'write_ico: a {width} x {height} icon does not fit')
        # 256 is written as 0: the entry has one byte for it.
        entries += struct.pack('<BBBBHHII', width % 256, height % 256, 0, 0, 1, 32, len(data),
                               offset)
        offset += len(data)
    pathlib.Path(args.output).write_bytes(header + entries + b''.join(images))


if __name__ == '__main__':
    main()
