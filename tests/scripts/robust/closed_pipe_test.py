#!/usr/bin/env python3
"""A run whose console output goes to a pipe that its reader closes (as in
`tarvel x.tvs | head -1`) still leaves what PRINT # wrote on disk.

Runs closed_pipe_loop.tvs in batch mode with standard output on a pipe,
reads one line and closes the pipe, then checks: the status a shell shows
for a broken pipe (141), and a channel file of whole, consecutive lines.

Usage: closed_pipe_test.py TARVEL
"""
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile

DEADLINE_S = 30
BROKEN_PIPE_STATUS = 128 + signal.SIGPIPE


def main():
    tarvel = os.path.abspath(sys.argv[1])
    here = os.path.dirname(os.path.abspath(__file__))
    work = tempfile.mkdtemp()
    try:
        shutil.copy(os.path.join(here, "closed_pipe_loop.tvs"), work)
        # The child starts with SIGPIPE at its default action, as from a shell.
        proc = subprocess.Popen([tarvel, "--batch", "closed_pipe_loop.tvs"], cwd=work,
                                stdout=subprocess.PIPE, stdin=subprocess.DEVNULL,
                                restore_signals=True)
        proc.stdout.readline()
        proc.stdout.close()
        try:
            proc.wait(timeout=DEADLINE_S)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
            print("the run did not end when its output pipe closed")
            return 1
        failures = []
        if proc.returncode != BROKEN_PIPE_STATUS:
            failures.append("exit status %r, expected %d" % (proc.returncode, BROKEN_PIPE_STATUS))
        with open(os.path.join(work, "lines.txt"), "rb") as f:
            text = f.read()
        lines = text.split(b"\r\n")
        if not text.endswith(b"\r\n"):
            failures.append("last line cut short: %r" % text[-40:])
        numbers = [int(m.group(1)) for m in (re.fullmatch(rb"line(\d+)", l) for l in lines[:-1]) if m]
        if not numbers or numbers != list(range(1, len(lines))):
            failures.append("lines missing or out of order (%d lines)" % (len(lines) - 1))
        for f in failures:
            print(f)
        return 1 if failures else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
