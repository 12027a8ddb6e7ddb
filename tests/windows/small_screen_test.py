#!/usr/bin/env python3
"""The Windows program under Wine on a screen smaller than its window (640 x 480): the window
lies whole on the screen, the drawing scrolls under a vertical scroll bar, and what the window
shows at the top and, scrolled by the mouse wheel, at the bottom is the Qt host's drawing.

Usage: small_screen_test.py PROBE_EXE CITAC_EXE DESKTOP_REFERENCE"""
import sys

from checks import check, finish
from drawings import compare, references
from wine_session import WineSession


def main():
    probe, citac, reference = sys.argv[1:4]
    with WineSession(screen='640x480x24') as wine:
        out = wine.folder / 'captures'
        out.mkdir()
        lines = wine.probe(probe, citac, out, 'view:top', 'wheel:-20', 'view:bottom',
                           'key:altf4', 'exit')
        frame = next(l for l in lines if l.startswith('frame ')).split()[1:]
        left, top, right, bottom = map(int, frame)
        check(left >= 0 and top >= 0 and right <= 640 and bottom <= 480,
              f'the window lies whole on the 640 x 480 screen: {frame}')
        check('scroll bars -v' in lines, 'the drawing scrolls under a vertical scroll bar alone')
        views = {l.split()[1]: tuple(map(int, l.split()[2:])) for l in lines
                 if l.startswith('view ')}
        width, height, x, y = views['bottom']
        check(views['top'][2:] == (0, 0) and y == height - 545 and x == 0,
              f'the wheel scrolls the drawing to its bottom: {views}')
        drawing = references(reference, ['load'], 1)[0]
        for name, view in views.items():
            compare(f'the {name}', drawing, (out / f'{name}.rgb').read_bytes(), 1, view)
        check('exit 0' in lines, 'Alt+F4 ends it with exit code 0')
    finish()


if __name__ == '__main__':
    main()
