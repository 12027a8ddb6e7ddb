#!/usr/bin/env python3
"""citac.exe as a school's PC gets it: one file that needs no DLL beyond Windows' own (and loads
COM and MSAA only when an assistive technology asks, not with every start), with
Windows' hardening (addresses chosen at random, also above 4 GB; no code run from data),
stripped, a graphical program, with its icon, version information and manifest.

Usage: binary_test.py OBJDUMP CITAC_EXE BUILD_NINJA (the Windows build's, whose link lines must
carry none of the desktop build's ELF-only options)"""
import re
import subprocess
import sys

from checks import check, finish

# Windows' own DLLs, present on every Windows 10 and later, that a window with buttons needs.
windows_dlls = {'comctl32.dll', 'gdi32.dll', 'kernel32.dll', 'msvcrt.dll', 'user32.dll'}


def main():
    objdump, exe, ninja = sys.argv[1], sys.argv[2], sys.argv[3]
    rules = open(ninja, encoding='utf-8').read()
    check('relro' not in rules and '-z,now' not in rules,
          'the desktop build\'s ELF link options (-z relro -z now) are not in the Windows build')
    headers = subprocess.run([objdump, '-p', exe], check=True, stdout=subprocess.PIPE,
                             text=True).stdout
    dlls = {name.lower() for name in re.findall(r'DLL Name: (\S+)', headers)}
    check(dlls <= windows_dlls,
          f'it is loaded with only Windows\' own DLLs for a window: {sorted(dlls)}')
    for flag in ('DYNAMIC_BASE', 'NX_COMPAT', 'HIGH_ENTROPY_VA'):
        check(flag in headers, f'{flag} is set')
    check(re.search(r'Subsystem\s+00000002', headers) is not None,
          'it is a graphical program (no console window)')
    sections = subprocess.run([objdump, '-h', exe], check=True, stdout=subprocess.PIPE,
                              text=True).stdout
    check('.debug' not in sections, 'it is stripped')
    data = open(exe, 'rb').read()
    check('PerMonitorV2'.encode() in data and b'Microsoft.Windows.Common-Controls' in data
          and b'<activeCodePage' in data,
          'its manifest asks for per-monitor density, common controls 6 and UTF-8')
    check('040504b0'.encode('utf-16-le') in data and 'Čítač'.encode('utf-16-le') in data,
          'its version information is Czech and names "Čítač"')
    finish()


if __name__ == '__main__':
    main()
