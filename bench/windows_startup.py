#!/usr/bin/env python3
"""Times the Windows program's start under Wine beside the floor (bench/windows_floor.cpp), in
one private Wine, alternating: from CreateProcess until the program first waits for input
(WaitForInputIdle), which it does only once its window and buttons are painted. Prints the
median and the quartiles of each, their ratio, and the sizes of citac.exe and citac.msi.

Usage: bench/windows_startup.py [RUNS]   (after scripts/windows.sh build; RUNS 25 by default)"""
import pathlib
import statistics
import sys

root = pathlib.Path(__file__).resolve().parent.parent
sys.path.insert(0, str(root / 'tests' / 'windows'))
from wine_session import WineSession  # noqa: E402


def started(wine, probe, program, out):
    lines = [l for l in wine.probe(probe, program, out, 'key:altf4', 'exit', quiet=True)]
    if 'exit 0' not in lines:
        raise SystemExit(f'{program} did not end with 0')
    return float(next(l for l in lines if l.startswith('started ')).split()[1])


def main():
    runs = int(sys.argv[1]) if len(sys.argv) > 1 else 25
    build = root / 'build-windows'
    probe = build / 'tests' / 'windows_probe.exe'
    programs = {'citac.exe': build / 'citac.exe', 'floor': build / 'tests' / 'windows_floor.exe'}
    times = {name: [] for name in programs}
    with WineSession() as wine:
        out = wine.folder / 'out'
        out.mkdir()
        # One start of each first, so that neither pays for the prefix's first use.
        for program in programs.values():
            started(wine, probe, program, out)
        for _ in range(runs):
            for name, program in programs.items():
                times[name].append(started(wine, probe, program, out))
    for name, values in times.items():
        q = statistics.quantiles(values, n=4)
        print(f'{name:10} median {statistics.median(values):6.1f} ms  quartiles {q[0]:6.1f} '
              f'{q[2]:6.1f} ms  ({len(values)} runs)')
    ratio = statistics.median(times['citac.exe']) / statistics.median(times['floor'])
    print(f'citac.exe / floor: {ratio:.2f}')
    for name in ('citac.exe', 'citac.msi'):
        print(f'{name}: {(build / name).stat().st_size} bytes')


if __name__ == '__main__':
    main()
