#!/usr/bin/env python3
"""The errors under Wine. The one error the program can meet in its window, a reset whose timer
cannot start: the program built with a timer backend that refuses every timer shows the error in
a message box, and once the box is closed the window goes on as before. And a start without the
memory for the window: a Czech box says so, and the exit code is 1.

Usage: error_test.py PROBE_EXE TIMER_SHORTAGE_EXE START_FAILURE_EXE"""
import sys

from checks import check, finish
from wine_session import WineSession

def main():
    probe, program, start_failure = sys.argv[1], sys.argv[2], sys.argv[3]
    with WineSession() as wine:
        out = wine.folder / 'run'
        out.mkdir()
        lines = wine.probe(probe, program, out, 'click:0', 'click:1:nowait', 'box',
                           'capture:failed', 'click:0', 'key:altf4', 'exit')
        check('box Čítač | Not enough timers available' in lines,
              'the reset\'s error is shown in a box titled "Čítač" with the error\'s text')
        check('box closed' in lines, 'the box closes with its OK button')
        # The reset got as far as lighting its line; the rest kept its state (input 1, no
        # pulse counted), and that is what the press announces.
        before = 'live Vstup in: 1. Výstupy d c b a: 0 0 0 0. Počet impulzů: 0.'
        box = lines.index('step box')
        check(before in lines[box:lines.index('step capture:failed')],
              'the failed reset is announced with the state it kept')
        shot = (out / 'failed.rgb').read_bytes()

        def pixel(x, y):
            return tuple(shot[(y * 609 + x) * 3:(y * 609 + x) * 3 + 3])
        check(pixel(200, 242) == (255, 0, 0) and pixel(60, 178) == (255, 0, 0),
              'behind the box the reset line is lit and the input wire still live')
        last = lines[lines.index('step click:0', box):]
        check('live Vstup in: 0. Výstupy d c b a: 0 0 0 1. Počet impulzů: 1.' in last,
              'the window goes on: the next click counts the first pulse')
        check('exit 0' in lines, 'and the program ends with exit code 0')

        lines = wine.probe(probe, start_failure, out, 'nowindow')
        check('box Čítač | Čítač nelze spustit: není dost paměti.' in lines,
              'a start without memory shows a Czech box titled "Čítač"')
        check('exit 1' in lines, 'and ends with exit code 1')
    finish()


if __name__ == '__main__':
    main()
