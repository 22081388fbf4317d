#!/usr/bin/env python3
"""Ctrl+C on a terminal ends a running script at once.

Runs interrupt_loop.tvs (not in batch mode) on a pseudo-terminal, types
Ctrl+C once the script is in its endless loop, and checks: exit status 130, no
completion message and no key wait, the colours put back, and the line
written to the open channel flushed to its file.

Usage: interrupt_test.py TARVEL. Exits 77 (skipped) without a pty.
"""
import os
import select
import shutil
import sys
import tempfile
import time

SKIP = 77
DEADLINE_S = 30
LOOP_CPU_S = 0.3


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


def wait_for_cpu_time(pid, seconds, deadline):
    """Waits until the process has used that much CPU time; without /proc
    it just waits a while. False when the deadline passes first."""
    stat = "/proc/%d/stat" % pid
    if not os.path.exists(stat):
        time.sleep(2)
        return True
    ticks = os.sysconf("SC_CLK_TCK")
    while time.monotonic() < deadline:
        with open(stat) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        if (int(fields[11]) + int(fields[12])) / ticks >= seconds:
            return True
        time.sleep(0.05)
    return False


def main():
    try:
        import pty
    except ImportError:
        return SKIP
    tarvel = os.path.abspath(sys.argv[1])
    here = os.path.dirname(os.path.abspath(__file__))
    work = tempfile.mkdtemp()
    try:
        shutil.copy(os.path.join(here, "interrupt_loop.tvs"), work)
        try:
            pid, fd = pty.fork()
        except OSError:
            return SKIP
        if pid == 0:
            os.chdir(work)
            os.execv(tarvel, [tarvel, "interrupt_loop.tvs"])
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
        for f in failures:
            print(f)
        if failures:
            print("output:", output)
        return 1 if failures else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
