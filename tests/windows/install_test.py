#!/usr/bin/env python3
"""The installer under Wine: it installs per machine into Program Files with a Start menu entry,
the program starts from there, and the uninstall leaves nothing behind.

Usage: install_test.py PROBE_EXE CITAC_MSI CITAC_EXE"""
import pathlib
import subprocess
import sys

from checks import check, finish
from wine_session import WineSession

# What Windows itself writes while programs run and install: not the installer's to remove.
churn = ('windows/', 'users/')


def files(drive):
    return {str(p.relative_to(drive)) + ('/' if p.is_dir() else '')
            for p in drive.rglob('*')
            if not str(p.relative_to(drive)).lower().startswith(churn)}


def registry_has(wine, key):
    result = subprocess.run(['wine', 'reg', 'query', key], env=wine.env, stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, check=False)
    return result.returncode == 0


def main():
    probe, msi, exe = sys.argv[1], sys.argv[2], sys.argv[3]
    with WineSession() as wine:
        drive = wine.folder / 'prefix' / 'drive_c'
        before = files(drive)
        installed = subprocess.run(['wine', 'msiexec', '/i', wine.path(msi), '/qn'], env=wine.env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                   timeout=180, check=False)
        check(installed.returncode == 0, f'msiexec /i ends with 0 ({installed.returncode})')
        program = drive / 'Program Files' / 'Čítač' / 'citac.exe'
        check(program.is_file() and program.read_bytes() == pathlib.Path(exe).read_bytes(),
              'citac.exe is in C:\\Program Files\\Čítač, the same bytes as built')
        # A per-machine package puts it into the menu of all users. Wine 8 resolves the menu
        # folder to the installing user's own even then (its msi does not switch the folder
        # for ALLUSERS=1), so either is taken, and which one is said.
        menus = {'all users': drive / 'ProgramData' / 'Microsoft' / 'Windows' / 'Start Menu',
                 'the installing user': next(drive.glob('users/*/AppData/Roaming/Microsoft/'
                                                        'Windows/Start Menu'), drive / 'none')}
        found = [(whose, menu / 'Programs' / 'Čítač.lnk') for whose, menu in menus.items()
                 if (menu / 'Programs' / 'Čítač.lnk').is_file()]
        check(len(found) == 1, 'the Start menu has the entry "Čítač" once' +
              (f', in the menu of {found[0][0]}' if found else ''))
        if found:
            # Wine writes the link's target in the ANSI code page as well, where "Čítač" is
            # lost, so only the ASCII parts of the path are looked for.
            data = found[0][1].read_bytes()
            check(all(part in data for part in (b'Program Files', b'\\citac.exe')),
                  'the entry points at citac.exe in Program Files')
        check(registry_has(wine, r'HKLM\Software\Citac'), 'the entry\'s registry value is there')

        out = wine.folder / 'run'
        out.mkdir()
        lines = wine.probe(probe, program, out, 'texts', 'click:0', 'key:altf4', 'exit')
        check('title Čítač' in lines, 'the installed program starts with its window "Čítač"')
        check(any(l.startswith('live Vstup in: 1.') for l in lines),
              'the installed program answers a click')
        check('exit 0' in lines, 'and ends with exit code 0 on Alt+F4')

        removed = subprocess.run(['wine', 'msiexec', '/x', wine.path(msi), '/qn'], env=wine.env,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                 timeout=180, check=False)
        check(removed.returncode == 0, f'msiexec /x ends with 0 ({removed.returncode})')
        after = files(drive)
        check(not any(path.is_file() for _, path in found), 'the Start menu entry is gone')
        check(after == before, 'the uninstall leaves no file or folder behind' +
              (f': added {sorted(after - before)}, gone {sorted(before - after)}'
               if after != before else ''))
        check(not registry_has(wine, r'HKLM\Software\Citac'),
              'the uninstall leaves no registry key of its own')
    finish()


if __name__ == '__main__':
    main()
