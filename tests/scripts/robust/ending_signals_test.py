#!/usr/bin/env python3
"""A signal that ends the run (SIGINT, SIGTERM, SIGHUP, SIGQUIT) first puts
what PRINT # wrote on disk, and the process ends with the status a shell
shows for that signal (128 + its number; SIGQUIT without a core dump).

Runs ending_signals_loop.tvs in batch mode, waits until it has spent CPU
time in its endless loop (its thousand lines are written by then, but only
into the channel's buffer), sends the signal and checks the status and the
file: all thousand lines.

Usage: ending_signals_test.py TARVEL
"""
import os
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from process_support import fixture_path, report, scratch_folder, tarvel_path, wait_for_cpu_time

DEADLINE_S = 30
# CPU time after which the script is surely in its endless loop.
LOOP_CPU_S = 0.3
EXPECTED = b"".join(b"line%d\r\n" % n for n in range(1, 1001))
SIGNALS = (signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT)


def reset_signals():
    # A test runner may start us with some of these ignored; the run must
    # see them as a shell would.
    for s in SIGNALS:
        signal.signal(s, signal.SIG_DFL)


def check_signal(tarvel, work, sig):
    proc = subprocess.Popen([tarvel, "--batch", "ending_signals_loop.tvs"], cwd=work,
                            stdout=subprocess.DEVNULL, stdin=subprocess.DEVNULL,
                            preexec_fn=reset_signals)
    wait_for_cpu_time(proc.pid, LOOP_CPU_S, time.monotonic() + DEADLINE_S)
    proc.send_signal(sig)
    try:
        proc.wait(timeout=DEADLINE_S)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
        return ["the run did not end"]
    failures = []
    if proc.returncode != 128 + sig:
        failures.append("exit status %r, expected %d" % (proc.returncode, 128 + sig))
    with open(os.path.join(work, "lines.txt"), "rb") as f:
        text = f.read()
    if text != EXPECTED:
        failures.append("%d bytes on disk, expected the %d of all lines" % (len(text), len(EXPECTED)))
    return failures


def main():
    tarvel = tarvel_path()
    failures = []
    for sig in SIGNALS:
        with scratch_folder(fixture_path(__file__, "ending_signals_loop.tvs")) as work:
            failures += ["%s: %s" % (sig.name, f) for f in check_signal(tarvel, work, sig)]
    return report(failures)


if __name__ == "__main__":
    sys.exit(main())
