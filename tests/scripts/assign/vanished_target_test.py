#!/usr/bin/env python3
"""A statement whose target subscript calls a FUNCTION that erases, shrinks
or re-creates the target's array halts with the message the statement gives
for a missing array or a subscript out of range: it never writes where the
array used to be.

Each case is a small script run in batch mode; its standard output must be
exactly the expected text, and the run must end normally (no signal, no
sanitizer report). The FUNCTIONs below are shared by every case.

Usage: vanished_target_test.py TARVEL
"""
import os
import subprocess
import sys
import tempfile

DEADLINE_S = 30

FUNCTIONS = """
FUNCTION gone(n)
  ERASE a, t$, m
  DIM other1(100), other2(100), other3$(100)
  gone = n
END FUNCTION
FUNCTION shrink(n)
  REDIM PRESERVE a(3)
  shrink = n
END FUNCTION
FUNCTION flat(n)
  DIM m(4)
  flat = n
END FUNCTION
DIM a(10), t$(10), m(4, 4)
"""

# (statement, expected standard output)
CASES = [
    ("a(gone(1)) = 5", "Subscripted variable not dimensioned: a\n"),
    ("t$(gone(1)) = \"x\"", "Subscripted variable not dimensioned: t$\n"),
    ("m(gone(1), 3) = 5", "Subscripted variable not dimensioned: m\n"),
    ("m(1, gone(3)) = 5", "Subscripted variable not dimensioned: m\n"),
    ("m(1, flat(3)) = 5", "Wrong number of dimensions for array: m\n"),
    ("a(shrink(5)) = 1", "Subscript out of range: a\n"),
    ("a(gone(1)) += 5", "Array not dimensioned: a\n"),
    ("t$(gone(1)) &= \"x\"", "Array not dimensioned: t$\n"),
    ("a(shrink(5)) -= 1", "Subscript out of range: a\n"),
    ("INC a(gone(1))", "Invalid array in INC/DEC\n"),
    ("DEC a(shrink(5)), 2", "Subscript out of range in INC/DEC: a\n"),
    ("SWAP a(1), a(gone(2))", "Subscript out of range in SWAP: a\n"),
    ("SWAP a(5), b(shrink(1))", "Subscript out of range in SWAP: a\n"),
    ("SWAP t$(1), t$(gone(2))", "Subscript out of range in SWAP: t$\n"),
    ("READ a(gone(1))", "Runtime error: Undefined array in READ: a\n"),
]


def run_case(tarvel, work, statement):
    path = os.path.join(work, "case.tvs")
    with open(path, "w") as f:
        f.write(FUNCTIONS + "DIM b(10)\nDATA 1\n" + statement + "\nPRINT \"not reached\"\n")
    return subprocess.run([tarvel, "--batch", "case.tvs"], cwd=work, stdin=subprocess.DEVNULL,
                          capture_output=True, timeout=DEADLINE_S)


def main():
    tarvel = os.path.abspath(sys.argv[1])
    failures = []
    with tempfile.TemporaryDirectory() as work:
        for statement, expected in CASES:
            proc = run_case(tarvel, work, statement)
            out = proc.stdout.decode(errors="replace")
            err = proc.stderr.decode(errors="replace")
            if proc.returncode < 0 or proc.returncode >= 128 or "Sanitizer" in err:
                failures.append("%s: ended with status %d\n%s" % (statement, proc.returncode, err[-2000:]))
            elif out != expected:
                failures.append("%s: printed %r, expected %r" % (statement, out, expected))
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
