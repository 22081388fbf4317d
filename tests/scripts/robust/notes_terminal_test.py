#!/usr/bin/env python3
"""On a terminal, notes never disturb the screen a script draws.

Runs notes_screen.tvs (not in batch mode) on a pseudo-terminal, where
standard output and standard error are the same terminal. The script
divides by zero while it draws; the note must not appear among the drawing
but after the script's last output, once, with its count, dimmed, before
the final key wait (which a key then ends).

Usage: notes_terminal_test.py TARVEL. Exits 77 (skipped) without a pty.
"""
import os
import select
import shutil
import sys
import tempfile
import time

SKIP = 77
DEADLINE_S = 30
NOTE = b"notes_screen.tvs:5: note: division by zero gives 0"
DIM_ON = b"\x1b[2m"
DIM_OFF = b"\x1b[22m"


def read_until(fd, needle, deadline):
    seen = b""
    while needle not in seen and time.monotonic() < deadline:
        ready, _, _ = select.select([fd], [], [], 0.2)
        if ready:
            try:
                chunk = os.read(fd, 4096)
            except OSError:
                break
            if not chunk:
                break
            seen += chunk
    return seen


def main():
    try:
        import pty
    except ImportError:
        return SKIP
    tarvel = os.path.abspath(sys.argv[1])
    here = os.path.dirname(os.path.abspath(__file__))
    work = tempfile.mkdtemp()
    try:
        shutil.copy(os.path.join(here, "notes_screen.tvs"), work)
        try:
            pid, fd = pty.fork()
        except OSError:
            return SKIP
        if pid == 0:
            os.chdir(work)
            os.execv(tarvel, [tarvel, "notes_screen.tvs"])
        deadline = time.monotonic() + DEADLINE_S
        output = read_until(fd, b"Execution complete.", deadline)
        time.sleep(0.3)  # the final wait has begun; a key ends it
        os.write(fd, b"x")
        output += read_until(fd, b"\x00never", time.monotonic() + 3)
        _, status = os.waitpid(pid, 0)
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
            dim = output.rfind(DIM_ON, 0, note)
            if dim < drawn:
                failures.append("the note is not dimmed")
            if output.find(DIM_OFF, note) < 0:
                failures.append("the dim text is not ended")
            complete = output.find(b"Execution complete.")
            if complete >= 0 and complete < note:
                failures.append("the note came after the completion message")
        for f in failures:
            print(f)
        if failures:
            print("output:", output)
        return 1 if failures else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
