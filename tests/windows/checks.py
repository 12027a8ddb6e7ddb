"""The Windows tests' verdicts: each check printed as it is made, and the test's exit code."""
import sys

failures = []


def check(condition, what):
    print(('ok   ' if condition else 'FAIL ') + what)
    if not condition:
        failures.append(what)


def finish():
    if failures:
        print(f'{len(failures)} failed')
        sys.exit(1)
