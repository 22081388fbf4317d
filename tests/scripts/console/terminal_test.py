#!/usr/bin/env python3
"""What a terminal user sees around a run, by environment.

Runs terminal_screen.tvs (not in batch mode) on a pseudo-terminal with
several environments and checks: colours only without NO_COLOR and with a
TERM other than dumb; cursor moves (LOCATE, CLS) except with TERM=dumb; the
final key wait shows "(press any key)" on standard error, dim where colours
are allowed, and erases it when the key comes; the exit status is 0.

Usage: terminal_test.py TARVEL. Exits 77 (skipped) without a pty.
"""
import os
import re
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from process_support import (SKIP, fixture_path, read_until, report, scratch_folder,
                             start_on_terminal, tarvel_path, terminal_env)

DEADLINE_S = 20
HINT = b"(press any key)"
BACK = b"\b" * len(HINT)
COLOUR = b"\x1b[93;44m"  # COLOR 14, 1
LOCATE = b"\x1b[3;5H"
CLS = b"\x1b[2J"

# name, environment additions, colours shown, cursor moves sent,
# the hint as shown, its erasure
CASES = [
    ("xterm", {"TERM": "xterm"}, True, True,
     b"\x1b[2m" + HINT + b"\x1b[22m", BACK + b"\x1b[K"),
    ("NO_COLOR=1", {"TERM": "xterm", "NO_COLOR": "1"}, False, True,
     HINT, BACK + b"\x1b[K"),
    ("NO_COLOR empty", {"TERM": "xterm", "NO_COLOR": ""}, False, True,
     HINT, BACK + b"\x1b[K"),
    ("TERM=dumb", {"TERM": "dumb"}, False, False,
     HINT, BACK + b" " * len(HINT) + BACK),
]


def run_case(tarvel, work, extra_env):
    env = terminal_env(extra_env)
    started = start_on_terminal([tarvel, "terminal_screen.tvs"], cwd=work, env=env)
    if started is None:
        return None
    pid, fd = started
    before = read_until(fd, HINT, time.monotonic() + DEADLINE_S)
    # The hint's own end (the dim-off sequence) may come in a later read.
    before += read_until(fd, b"\x1b[22m", time.monotonic() + 0.3) if b"\x1b[2m" in before else b""
    os.write(fd, b"x")
    after = read_until(fd, None, time.monotonic() + DEADLINE_S)
    _, status = os.waitpid(pid, 0)
    os.close(fd)
    return before, after, status


def main():
    tarvel = tarvel_path()
    failures = []
    with scratch_folder(fixture_path(__file__, "terminal_screen.tvs")) as work:
        for name, env, colours, moves, hint, erase in CASES:
            ran = run_case(tarvel, work, env)
            if ran is None:
                return SKIP
            before, after, status = ran
            problems = []
            if not os.WIFEXITED(status) or os.WEXITSTATUS(status) != 0:
                problems.append("exit status %r" % status)
            if b"placed" not in before or b"Execution complete." not in before:
                problems.append("the run's output is missing")
            if (COLOUR in before) != colours:
                problems.append("colours %s" % ("missing" if colours else "sent"))
            if not colours and re.search(rb"\x1b\[[0-9;]*m", before + after):
                problems.append("a colour or style sequence was sent")
            if (LOCATE in before and CLS in before) != moves:
                problems.append("cursor moves %s" % ("missing" if moves else "sent"))
            if not moves and b"\x1b" in before + after:
                problems.append("an escape sequence was sent")
            if not before.endswith(hint):
                problems.append("hint shown as %r" % before[-40:])
            if not after.startswith(erase):
                problems.append("hint erased as %r" % after[:40])
            failures += ["%s: %s" % (name, p) for p in problems]
            if problems:
                print("%s output: %r | %r" % (name, before, after))
    return report(failures)


if __name__ == "__main__":
    sys.exit(main())
