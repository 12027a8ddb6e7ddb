"""The Qt host's drawing of states (tests/web/desktop_reference.cpp) and the comparison of a
capture from Wine with it, outside the two buttons."""
import base64
import json
import subprocess

from checks import check

# The layout's buttons: BitBtn1 at (40, 256) 25 x 25, Button1 at (80, 256) 75 x 25.
BUTTONS = [(40, 256, 25, 25), (80, 256, 75, 25)]


def references(desktop_reference, states, scale):
    """The Qt host's drawing of each state (steps from start-up, as desktop_reference takes them)."""
    result = subprocess.run([desktop_reference, *[f'{s}@{scale}' for s in states]], check=True,
                            stdout=subprocess.PIPE,
                            env={'QT_QPA_PLATFORM': 'offscreen', 'PATH': '/usr/bin:/bin'})
    return [json.loads(line) for line in result.stdout.decode().splitlines()]


def compare(name, drawing, shot, scale, view=None):
    """Checks that `shot` (RGB rows) shows `drawing` outside the buttons. Without `view` the shot
    is the whole drawing; with view = (width, height, x, y) it is a window's client area of that
    size in which the drawing lies at (x, y)."""
    width, height = drawing['width'], drawing['height']
    expected = base64.b64decode(drawing['rgb'])
    shot_width, shot_height, left, top = view or (width, height, 0, 0)
    if len(shot) != shot_width * shot_height * 3:
        check(False, f'{name}: {len(shot) // 3} pixels captured, not {shot_width} x {shot_height}')
        return
    masks = [(x * scale, y * scale, w * scale, h * scale) for x, y, w, h in BUTTONS]
    differing = []
    for sy in range(shot_height):
        y = sy - top
        if not 0 <= y < height:
            continue
        row, expected_row = sy * shot_width * 3, y * width * 3
        for sx in range(shot_width):
            x = sx - left
            if not 0 <= x < width:
                continue
            if any(mx <= x < mx + mw and my <= y < my + mh for mx, my, mw, mh in masks):
                continue
            got = shot[row + sx * 3:row + sx * 3 + 3]
            want = expected[expected_row + x * 3:expected_row + x * 3 + 3]
            if got != want:
                differing.append((x, y, tuple(got), tuple(want)))
    check(not differing, f'{name} ({drawing["steps"]}): the drawing equals the Qt host\'s outside '
          f'the buttons' + (f'; {len(differing)} pixels differ, first {differing[:3]}'
                            if differing else ''))
