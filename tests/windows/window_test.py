#!/usr/bin/env python3
"""The Windows program under Wine as a user meets it, at one density: the window, the mouse and
the keys, the reset's flash, what a screen reader is told, Alt+F4's exit code, and the drawing
of each state equal pixel for pixel, outside the two buttons, to the Qt host's drawing of it.

Usage: window_test.py DPI PROBE_EXE CITAC_EXE DESKTOP_REFERENCE"""
import sys

from checks import check, finish
from drawings import BUTTONS, compare, references
from presses import START, STATES, heard_per_press, lines_after
from wine_session import WineSession


def main():
    dpi, probe, citac, reference = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
    scale = dpi // 96
    # Each captured state, with the steps from start-up that make it for the Qt host.
    states = {'load': 'load', 'c1': 'c1', 'c3': 'c3', 'c4': 'c4', 'c5': 'c5', 'reset': 'c5,r',
              'flashed': 'c5,r,t', 'c6': 'c5,r,t,c1'}
    steps = ['texts', 'focus', 'capture:load',
             'click:0', 'capture:c1', 'click:0', 'click:0', 'capture:c3',
             'key:space', 'capture:c4', 'key:enter', 'capture:c5',
             'key:tab', 'focus', 'key:shifttab', 'focus', 'key:right', 'focus', 'key:left',
             'focus', 'key:down', 'focus', 'key:up', 'focus',
             'key:esc', 'focus', 'capture:esc',
             'click:1', 'capture:reset', 'flash', 'capture:flashed',
             'click:1', 'flash', 'click:0', 'capture:c6',
             'key:altf4', 'exit']
    with WineSession(dpi=dpi) as wine:
        out = wine.folder / 'captures'
        out.mkdir()
        lines = wine.probe(probe, citac, out, *steps)

        width, height = 609 * scale, 545 * scale
        check('title Čítač' in lines, 'the title is "Čítač"')
        check('resizable no' in lines and 'maximise no' in lines,
              'the window is neither resizable nor maximisable')
        check(f'client {width} {height}' in lines, f'the client area is {width} x {height}')
        for index, (x, y, w, h) in enumerate(BUTTONS):
            caption = ['0', 'NULOVÁNÍ'][index]
            check(f'button {index} {x * scale} {y * scale} {w * scale} {h * scale} {caption}'
                  in lines, f'button {index} "{caption}" at its layout rectangle')

        texts = lines_after(lines, 'texts')
        check('name 0 Vstup 0' in texts and 'name 1 Nulování' in texts,
              'the buttons are named "Vstup 0" and "Nulování"')
        check(any(t.startswith('description 0 Vstup in: 0.') and 'Stisk přepne' in t
                  for t in texts), "the input button's description says the state and the press")
        check('description drawing ' + START in texts, "the drawing's description is its state")
        check('role drawing 40' in texts, 'the drawing is a graphic (ROLE_SYSTEM_GRAPHIC)')
        check(lines_after(lines, 'focus')[0] == 'focus 0', 'the focus starts on the input button')

        # Every press is announced exactly once, with the state it made: Wine's own UI
        # Automation has no notification, so as a live region's change.
        heard = heard_per_press(lines, 'live ')
        check([len(h) for h in heard] == [1] * len(STATES),
              f'each of the {len(STATES)} presses announced once: {heard}')
        check([h[0][len('live '):] if h else None for h in heard] == STATES,
              'each announcement says the state the press made (also a reset that changes nothing)')

        focus = [l for l in lines if l.startswith('focus ')]
        check(focus == ['focus 0', 'focus 1', 'focus 0', 'focus 1', 'focus 0', 'focus 1',
                        'focus 0', 'focus 0'],
              f'Tab, Shift+Tab and the arrows move the focus between the buttons: {focus}')
        esc = lines_after(lines, 'key:esc')
        check(not any(l.startswith('live ') for l in esc), 'Esc presses nothing')

        flashes = [l for l in lines if l.startswith('flash ')]
        check(flashes.count('flash lit red') == 2, 'after each reset the reset bus is lit')
        times = [float(l.split()[1]) for l in flashes if l.split()[1] not in ('lit',)]
        # The timer's interval is 500 ms; Wine's timers and this probe's polling add a little.
        check(len(times) == 2 and all(480 <= t <= 1500 for t in times),
              f'the reset bus goes dark one 500 ms tick after the reset: {times} ms')
        check('exit 0' in lines, 'Alt+F4 ends the program with exit code 0')

        # The drawing of each state against the Qt host's.
        names = list(states)
        drawings = references(reference, [states[n] for n in names], scale)
        for name, drawing in zip(names, drawings):
            compare(name, drawing, (out / f'{name}.rgb').read_bytes(), scale)
        compare('esc', drawings[names.index('c5')], (out / 'esc.rgb').read_bytes(), scale)
    finish()



if __name__ == '__main__':
    main()
