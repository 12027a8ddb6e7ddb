#!/usr/bin/env python3
"""How a press is read out where Windows' UI Automation has notifications (Windows 10 1709 and
later), which Wine's has not: a stand-in for the system's uiautomationcore.dll, put into this
Wine's system folder in place of Wine's own, writes down each call the program makes into it.
Every press is then one notification (an action completed, the most recent superseding the
others) with the state it made, also a reset that changes nothing, from the drawing's provider,
whose host is the drawing's window, and no live region's change besides; the drawing's MSAA
answers stay as they were. Where a notification fails, the press is a live region's change
instead. And where the system has no UI Automation at all, the program still starts and reads
each press out as a live region's change.

Usage: automation_test.py PROBE_EXE CITAC_EXE AUTOMATION_DOUBLE_DLL"""
import shutil
import sys

from checks import check, finish
from presses import START, STATES, heard_per_press, lines_after
from wine_session import WineSession

# Microsoft's values of NotificationKind_ActionCompleted and
# NotificationProcessing_ImportantMostRecent (uiautomationcore.h) and of the Image control type.
ACTION_COMPLETED, IMPORTANT_MOST_RECENT, IMAGE = '2', '1', '50006'


def main():
    probe, citac, double = sys.argv[1], sys.argv[2], sys.argv[3]
    with WineSession() as wine:
        out = wine.folder / 'run'
        out.mkdir()
        # The prefix is this test's own: Wine's file there, which wineboot wrote, is replaced.
        system_dll = (wine.folder / 'prefix' / 'drive_c' / 'windows' / 'system32'
                      / 'uiautomationcore.dll')
        if system_dll.is_symlink():
            system_dll.unlink()
        shutil.copyfile(double, system_dll)
        log = wine.folder / 'notifications.txt'
        overrides = wine.env['WINEDLLOVERRIDES']
        wine.env['WINEDLLOVERRIDES'] = overrides + ';uiautomationcore=n'
        wine.env['NOTIFICATION_LOG'] = wine.path(log)

        lines = wine.probe(probe, citac, out, 'texts', 'automation',
                           'click:0', 'click:0', 'click:0', 'key:space', 'key:enter',
                           'click:1', 'flash', 'click:1', 'flash', 'click:0',
                           'key:altf4', 'exit')
        drawing = next(l.split()[1] for l in lines if l.startswith('drawing '))
        texts = lines_after(lines, 'texts')
        name = next(l[len('name drawing '):] for l in texts if l.startswith('name drawing '))
        check('description drawing ' + START in texts and 'role drawing 40' in texts,
              "the drawing's MSAA object still says its state and that it is a graphic")

        asked = [l.split('\t') for l in lines_after(lines, 'automation')
                 if l.startswith('provider\t')]
        check(asked == [['provider', drawing, drawing, name, START, IMAGE]],
              'asked by UI Automation, the drawing returns one provider, hosted by its window, '
              f'with its name, its state as help text and the Image type: {asked}')

        heard = heard_per_press(lines, 'notification\t')
        check([len(h) for h in heard] == [1] * len(STATES),
              f'each of the {len(STATES)} presses is one notification: {heard}')
        fields = [h[0].split('\t')[1:] for h in heard if h]
        check([f[4] for f in fields] == STATES,
              'each notification says the state the press made (also a reset that changes nothing)')
        check(all(f[:4] == [ACTION_COMPLETED, IMPORTANT_MOST_RECENT, drawing, 'CounterState']
                  for f in fields) and len(fields) == len(STATES),
              'each is an action completed, the most recent superseding, with an activity id, '
              "from a provider whose host is the drawing's window")
        live = heard_per_press(lines, 'live ')
        check(live == [[]] * len(STATES),
              f'no press raises a live region\'s change besides: {live}')
        check('exit 0' in lines, 'Alt+F4 ends the program with exit code 0')
        check(f'released\t{drawing}' in lines_after(lines, 'exit'),
              'at its end the program lets UI Automation release the window\'s provider')

        # A UI Automation that refuses each notification: the press is still heard, once.
        wine.env['NOTIFICATION_FAILS'] = '1'
        log.unlink()
        lines = wine.probe(probe, citac, out, 'click:0', 'click:1', 'key:altf4', 'exit')
        del wine.env['NOTIFICATION_FAILS']
        check(heard_per_press(lines, 'live ') == [['live ' + STATES[0]], ['live ' + STATES[5]]],
              "where a notification fails, the press is read out as a live region's change")
        check('exit 0' in lines, 'and the program ends with exit code 0')

        # No UI Automation at all: the DLL is not there to load.
        wine.env['WINEDLLOVERRIDES'] = overrides + ';uiautomationcore='
        log.unlink(missing_ok=True)
        lines = wine.probe(probe, citac, out, 'click:0', 'click:1', 'key:altf4', 'exit')
        check(any(l.startswith('started ') for l in lines),
              'without a uiautomationcore.dll the program starts')
        check(heard_per_press(lines, 'live ') == [['live ' + STATES[0]], ['live ' + STATES[5]]],
              "and reads each press out once as a live region's change")
        check(not log.exists(), 'nothing is asked of UI Automation then')
        check('exit 0' in lines, 'and ends with exit code 0')
    finish()


if __name__ == '__main__':
    main()
