#!/usr/bin/env python3
"""On a terminal, notes never disturb the screen a script draws.

Runs notes_screen.tvs (not in batch mode) on a pseudo-terminal, where
standard output and standard error are the same terminal. The script
divides by zero while it draws; the note must not appear among the drawing
but after the script's last output, once, with its count, dimmed, before
the final key wait (which a key then ends). With NO_COLOR or TERM=dumb the
note comes the same way without the dim escapes (with TERM=dumb nothing
the run writes holds an escape sequence).

Usage: notes_terminal_test.py TARVEL. Exits 77 (skipped) without a pty.
"""
import os
import re
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from process_support import (SKIP, fixture_path, read_until, report, scratch_folder,
                             start_on_terminal, tarvel_path, terminal_env)

DEADLINE_S = 30
NOTE = b"notes_screen.tvs:5: note: division by zero gives 0"
DIM_ON = b"\x1b[2m"
DIM_OFF = b"\x1b[22m"


SGR = re.compile(rb"\x1b\[[0-9;]*m")

# name, environment additions, whether colours (and so dim) are shown,
# whether cursor moves are sent
CASES = [
    ("TERM=xterm", {"TERM": "xterm"}, True, True),
    ("NO_COLOR", {"TERM": "xterm", "NO_COLOR": "1"}, False, True),
    ("TERM=dumb", {"TERM": "dumb"}, False, False),
]


def run_case(tarvel, work, extra_env):
    env = terminal_env(extra_env)
    started = start_on_terminal([tarvel, "notes_screen.tvs"], cwd=work, env=env)
    if started is None:
        return None
    pid, fd = started
    deadline = time.monotonic() + DEADLINE_S
    output = read_until(fd, b"Execution complete.", deadline)
    time.sleep(0.3)  # the final wait has begun; a key ends it
    os.write(fd, b"x")
    output += read_until(fd, b"\x00never", time.monotonic() + 3)
    _, status = os.waitpid(pid, 0)
    return status, output


def check_output(status, output, colours, moves):
    failures = []
    if not os.WIFEXITED(status) or os.WEXITSTATUS(status) != 0:
        failures.append("exit status %r, expected 0" % status)
    drawn = output.find(b"drawn")
    note = output.find(NOTE)
    if drawn < 0:
        failures.append("the script's output is missing")
    if note < 0:
        failures.append("the note is missing")
    elif note < drawn:
        failures.append("the note came while the script was drawing")
    else:
        if output.count(NOTE) != 1:
            failures.append("the note is told more than once")
        line_end = output.find(b"\n", note)
        line = output[note:line_end]
        if b"(3 times)" not in line:
            failures.append("the count is missing: %r" % line)
        if colours:
            dim = output.rfind(DIM_ON, 0, note)
            if dim < drawn:
                failures.append("the note is not dimmed")
            if output.find(DIM_OFF, note) < 0:
                failures.append("the dim text is not ended")
        elif SGR.search(output):
            failures.append("a colour or dim escape without colours")
        if not moves and b"\x1b" in output:
            failures.append("an escape sequence with TERM=dumb")
        complete = output.find(b"Execution complete.")
        if complete >= 0 and complete < note:
            failures.append("the note came after the completion message")
    return failures


def main():
    tarvel = tarvel_path()
    failures = []
    shown = None
    with scratch_folder(fixture_path(__file__, "notes_screen.tvs")) as work:
        for name, env, colours, moves in CASES:
            ran = run_case(tarvel, work, env)
            if ran is None:
                return SKIP
            problems = check_output(ran[0], ran[1], colours, moves)
            failures += ["%s: %s" % (name, p) for p in problems]
            if problems and shown is None:
                shown = ran[1]
    return report(failures, shown)

if __name__ == "__main__":
    sys.exit(main())
