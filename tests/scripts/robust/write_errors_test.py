#!/usr/bin/env python3
"""A write that fails is told, never lost without a word: a file channel's
(the language's message line "Cannot write file: NAME (reason)", with
FILE:LINE on standard error where a statement caused it) and standard
output's (on standard error), and the exit status is 1.

Each case is a small script run in batch mode in a scratch folder;
/dev/full refuses every write with "No space left on device", and a
position of 2^62 is beyond what any file system takes.

Usage: write_errors_test.py TARVEL
"""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from process_support import report, scratch_folder, tarvel_path

DEADLINE_S = 30
FULL = "No space left on device"

# name, script, standard output to /dev/full?, expected standard output
# and standard error (regular expressions of the whole text; None: not
# looked at), exit status
CASES = [
    ("failed at CLOSE",
     'OPEN "/dev/full" FOR OUTPUT AS #1\nPRINT #1, "hello"\nCLOSE #1\nPRINT "not reached"\n', False,
     r"Cannot write file: /dev/full \(%s\)\n" % FULL,
     r"t\.tvs:3: Cannot write file: /dev/full \(%s\)\n" % FULL, 1),
    ("failed at the PRINT # that filled the buffer",
     'OPEN "/dev/full" FOR OUTPUT AS #1\nFOR i = 1 TO 100\n  PRINT #1, STRING$(1000, "x")\nNEXT\n'
     'PRINT "not reached"\n', False,
     r"Cannot write file: /dev/full \(%s\)\n" % FULL,
     r"t\.tvs:3: Cannot write file: /dev/full \(%s\)\n" % FULL, 1),
    ("failed when the run's end closed the file",
     'OPEN "big.dat" FOR BINARY AS #1\nSEEK #1, 2^62\nPRINT #1, "x"\nPRINT "end"\n', False,
     r"end\nCannot write file: big\.dat \([^)]+\)\n", r"Cannot write file: big\.dat \([^)]+\)\n", 1),
    ("failed at the SEEK that wrote the buffer",
     'OPEN "big.dat" FOR BINARY AS #1\nSEEK #1, 2^62\nPRINT #1, "x"\nSEEK #1, 1\nPRINT "not reached"\n',
     False, r"Cannot write file: big\.dat \([^)]+\)\n",
     r"t\.tvs:4: Cannot write file: big\.dat \([^)]+\)\n", 1),
    ("failed at SYSTEM, which keeps a code of its own",
     'OPEN "/dev/full" FOR OUTPUT AS #1\nPRINT #1, "hello"\nSYSTEM 3\n', False,
     r"Cannot write file: /dev/full \(%s\)\n" % FULL,
     r"t\.tvs:3: Cannot write file: /dev/full \(%s\)\n" % FULL, 3),
    ("failed at SYSTEM without a code",
     'OPEN "/dev/full" FOR OUTPUT AS #1\nPRINT #1, "hello"\nSYSTEM\n', False,
     r"Cannot write file: /dev/full \(%s\)\n" % FULL,
     r"t\.tvs:3: Cannot write file: /dev/full \(%s\)\n" % FULL, 1),
    ("standard output full at the end",
     'PRINT "hello"\n', True, None, r"Cannot write standard output \(%s\)\n" % FULL, 1),
    ("standard output full while a loop prints for ever",
     'DO\n  PRINT "again"\nLOOP\n', True, None,
     r"t\.tvs:2: Cannot write standard output \(%s\)\n" % FULL, 1),
    ("written data stays untold",
     'OPEN "ok.txt" FOR OUTPUT AS #1\nPRINT #1, "hello"\nCLOSE #1\nPRINT "done"\n', False,
     r"done\n", "", 0),
]


def run_case(tarvel, work, script, to_full):
    with open(os.path.join(work, "t.tvs"), "w") as f:
        f.write(script)
    out = open("/dev/full", "wb") if to_full else subprocess.PIPE
    try:
        proc = subprocess.run([tarvel, "--batch", "t.tvs"], cwd=work, stdout=out,
                              stderr=subprocess.PIPE, stdin=subprocess.DEVNULL,
                              timeout=DEADLINE_S)
    finally:
        if to_full:
            out.close()
    stdout = proc.stdout.decode() if proc.stdout is not None else None
    return proc.returncode, stdout, proc.stderr.decode()


def main():
    tarvel = tarvel_path()
    failures = []
    for name, script, to_full, want_out, want_err, want_status in CASES:
        with scratch_folder() as work:
            try:
                status, out, err = run_case(tarvel, work, script, to_full)
            except subprocess.TimeoutExpired:
                failures.append("%s: the run did not end" % name)
                continue
            if status != want_status:
                failures.append("%s: exit status %d, expected %d" % (name, status, want_status))
            if want_out is not None and not re.fullmatch(want_out, out):
                failures.append("%s: standard output %r, expected /%s/" % (name, out, want_out))
            if not re.fullmatch(want_err, err):
                failures.append("%s: standard error %r, expected /%s/" % (name, err, want_err))
    return report(failures)


if __name__ == "__main__":
    sys.exit(main())
