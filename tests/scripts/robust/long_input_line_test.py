#!/usr/bin/env python3
"""LINE INPUT from standard input takes a line of any length in time that
grows with the line, not with its square: a 128 MB line read in 4 KB pieces
must not be searched for its end again from the start after every piece.

Runs a script that reads one 128 MB line from a pipe and prints its length.
Looking at every byte once takes seconds even on a loaded machine or in the
sanitizer build; searching again after each piece took minutes.

Usage: long_input_line_test.py TARVEL
"""
import os
import shutil
import subprocess
import sys
import tempfile

DEADLINE_S = 90
LINE_BYTES = 128 << 20
SCRIPT = 'LINE INPUT a$\nPRINT LEN(a$)\n'


def main():
    tarvel = os.path.abspath(sys.argv[1])
    work = tempfile.mkdtemp()
    try:
        with open(os.path.join(work, "t.tvs"), "w") as f:
            f.write(SCRIPT)
        # Not in batch mode: there INPUT reads nothing.
        # The echoed line goes to a file, not into this process's memory.
        out_path = os.path.join(work, "out.txt")
        try:
            with open(out_path, "wb") as out:
                subprocess.run([tarvel, "t.tvs"], cwd=work, input=b"x" * LINE_BYTES + b"\n",
                               stdout=out, timeout=DEADLINE_S)
        except subprocess.TimeoutExpired:
            print("reading a %d-byte line took more than %d s" % (LINE_BYTES, DEADLINE_S))
            return 1
        with open(out_path, "rb") as f:
            lines = f.read().split(b"\n")
        if str(LINE_BYTES).encode() not in lines:
            print("the length %d is not among the output lines %r"
                  % (LINE_BYTES, [l[:40] for l in lines]))
            return 1
        return 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
