"""PASS and FAIL lines for tests that check many facts in one run, and the
exit status they add up to."""

import sys

failures = []


def expect(ok, what):
    print(("PASS " if ok else "FAIL ") + what)
    if not ok:
        failures.append(what)


def finish():
    sys.exit(1 if failures else 0)
