#!/usr/bin/env python3
"""A run whose console output goes to a pipe that its reader closes (as in
`tarvel x.tvs | head -1`) ends at once and still leaves what PRINT # wrote
on disk, whether SIGPIPE kills it or is ignored (`trap '' PIPE` in the
parent shell: then the write fails with EPIPE instead).

Runs closed_pipe_loop.tvs in batch mode with standard output on a pipe,
reads one line and closes the pipe, then checks: the status a shell shows
for a broken pipe (141), and a channel file of whole, consecutive lines.

Usage: closed_pipe_test.py TARVEL
"""
import os
import re
import signal
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from process_support import fixture_path, report, scratch_folder, tarvel_path

DEADLINE_S = 30
BROKEN_PIPE_STATUS = 128 + signal.SIGPIPE


def check_run(tarvel, work, sigpipe):
    """Failures of one run, with SIGPIPE at its default action or ignored."""
    def child_setup():
        signal.signal(signal.SIGPIPE, sigpipe)
    proc = subprocess.Popen([tarvel, "--batch", "closed_pipe_loop.tvs"], cwd=work,
                            stdout=subprocess.PIPE, stdin=subprocess.DEVNULL,
                            preexec_fn=child_setup)
    proc.stdout.readline()
    proc.stdout.close()
    try:
        proc.wait(timeout=DEADLINE_S)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
        return ["the run did not end when its output pipe closed"]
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
    return failures


def main():
    tarvel = tarvel_path()
    failures = []
    for name, disposition in (("SIGPIPE default", signal.SIG_DFL), ("SIGPIPE ignored", signal.SIG_IGN)):
        with scratch_folder(fixture_path(__file__, "closed_pipe_loop.tvs")) as work:
            failures += ["%s: %s" % (name, f) for f in check_run(tarvel, work, disposition)]
    return report(failures)


if __name__ == "__main__":
    sys.exit(main())
