#!/usr/bin/env python3
"""Ctrl+C on a terminal ends a running script at once.

Runs interrupt_loop.tvs (not in batch mode) on a pseudo-terminal, types
Ctrl+C once the script is in its endless loop, and checks: exit status 130, no
completion message and no key wait, the colours put back, and the line
written to the open channel flushed to its file.

Usage: interrupt_test.py TARVEL. Exits 77 (skipped) without a pty.
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from process_support import (SKIP, fixture_path, read_until, report, scratch_folder,
                             start_on_terminal, tarvel_path, wait_for_cpu_time)

DEADLINE_S = 30
LOOP_CPU_S = 0.3


def main():
    tarvel = tarvel_path()
    with scratch_folder(fixture_path(__file__, "interrupt_loop.tvs")) as work:
        started = start_on_terminal([tarvel, "interrupt_loop.tvs"], cwd=work)
        if started is None:
            return SKIP
        pid, fd = started
        # Console output on a terminal is buffered, so the script cannot
        # say that it is ready: wait until it has spent CPU time in its loop.
        if not wait_for_cpu_time(pid, LOOP_CPU_S, time.monotonic() + DEADLINE_S):
            os.kill(pid, 9)
            os.waitpid(pid, 0)
            print("script never started its loop")
            return 1
        os.write(fd, b"\x03")
        output = read_until(fd, b"\x00never", time.monotonic() + 5)
        _, status = os.waitpid(pid, 0)
        failures = []
        if not os.WIFEXITED(status) or os.WEXITSTATUS(status) != 130:
            failures.append("exit status %r, expected 130" % status)
        if b"Execution complete." in output:
            failures.append("completion message printed")
        if b"ready" not in output:
            failures.append("console output written before Ctrl+C lost")
        elif b"\x1b[0m" not in output[output.rfind(b"ready"):]:
            failures.append("colours not put back")
        kept = os.path.join(work, "kept.txt")
        text = open(kept, "rb").read() if os.path.exists(kept) else b""
        if b"written before Ctrl+C" not in text:
            failures.append("channel not flushed: %r" % text)
        return report(failures, output)


if __name__ == "__main__":
    sys.exit(main())
