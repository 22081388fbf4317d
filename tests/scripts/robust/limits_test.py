#!/usr/bin/env python3
"""Limits that hold on any machine: a small native stack and a small address
space end a run or a check with a message, never with a signal or an
escaping exception.

- Stack: a recursive FUNCTION whose RETURN nests its call 100 levels deep,
  run under stack limits of 8 MiB down to 32 KiB: either it completes or
  it halts with "Runtime error: Expression too deeply nested" (the depth
  guard is sized from the real limit), and nothing after the halt runs;
  below 512 KiB the parser may already refuse the nesting, as the syntax
  error "Expression too deeply nested" (its guard is sized the same way).
- Columns: a console line and a file line of more than 2^31 characters
  (standard output and the file are /dev/null), with TAB and SPC past that
  column: the run ends normally, its column counters neither wrap nor
  build a run of blanks as long as the line.
- Memory: --check and a run of a script of a million statements, alone and
  through an import, under a 200 MB address-space limit: "Out of memory".
  Skipped where the binary cannot start under that limit (a sanitizer
  build reserves far more address space).

Usage: limits_test.py TARVEL
"""
import os
import resource
import subprocess
import sys
import tempfile

DEADLINE_S = 120
STACK_LIMITS_KIB = [8192, 4096, 1024, 512, 256, 128, 64, 32]
MEMORY_LIMIT = 200 * 1000 * 1000

DEEP_MESSAGE = "Runtime error: Expression too deeply nested"
DEEP_SYNTAX = ["Expression too deeply nested", "Execution aborted due to  1 syntax error(s)."]


def recursion_script():
    inner = "r(n - 1)"
    for _ in range(100):
        inner = "1 + (" + inner + ")"
    return ("FUNCTION r(n)\n  IF n <= 0 THEN RETURN 0\n  RETURN " + inner + "\nEND FUNCTION\n"
            "PRINT r(3)\nPRINT r(250)\nPRINT \"end\"\n")


def run(tarvel, work, args, limit=None):
    def set_limit():
        if limit:
            resource.setrlimit(limit[0], (limit[1], limit[1]))
    return subprocess.run([tarvel] + args, cwd=work, stdin=subprocess.DEVNULL, capture_output=True,
                          timeout=DEADLINE_S, preexec_fn=set_limit)


def check_stack(tarvel, work, failures):
    with open(os.path.join(work, "deep.tvs"), "w") as f:
        f.write(recursion_script())
    for kib in STACK_LIMITS_KIB:
        proc = run(tarvel, work, ["--batch", "deep.tvs"], (resource.RLIMIT_STACK, kib * 1024))
        lines = proc.stdout.decode(errors="replace").splitlines()
        where = "stack %d KiB" % kib
        if proc.returncode < 0 or proc.returncode >= 128:
            failures.append("%s: ended with status %d" % (where, proc.returncode))
        elif kib < 512 and lines == DEEP_SYNTAX:
            continue
        elif lines[:1] != ["300"]:
            failures.append("%s: printed %r" % (where, lines[:3]))
        elif lines[1:] != ["25000", "end"] and (len(lines) != 3 or lines[1] != DEEP_MESSAGE):
            failures.append("%s: printed %r" % (where, lines))


def check_columns(tarvel, work, failures):
    with open(os.path.join(work, "columns.tvs"), "w") as f:
        f.write('OPEN "/dev/null" FOR OUTPUT AS #1\n'
                'PRINT #1, SPC(2147483647); "xx"; TAB(3); "y"; SPC(2147483647); TAB(2147483647); "z"\n'
                'CLOSE #1\n'
                'PRINT SPC(2147483646); "xx"; TAB(5); "b"\n')
    with open(os.devnull, "wb") as null:
        proc = subprocess.run([tarvel, "--batch", "columns.tvs"], cwd=work, stdin=subprocess.DEVNULL,
                              stdout=null, stderr=subprocess.PIPE, timeout=DEADLINE_S)
    if proc.returncode != 0 or proc.stderr:
        failures.append("long lines: status %d\n%s" % (proc.returncode, proc.stderr[-500:]))


def check_memory(tarvel, work, failures):
    if run(tarvel, work, ["--version"], (resource.RLIMIT_AS, MEMORY_LIMIT)).returncode != 0:
        return False
    with open(os.path.join(work, "big.tvs"), "w") as f:
        f.write("x = 0\n" + "x = x + 1\n" * 1000000 + "PRINT x\n")
    with open(os.path.join(work, "main.tvs"), "w") as f:
        f.write('import "big.tvs"\nPRINT "main"\n')
    for args in (["--check", "big.tvs"], ["--check", "main.tvs"], ["--batch", "big.tvs"], ["--batch", "main.tvs"]):
        proc = run(tarvel, work, args, (resource.RLIMIT_AS, MEMORY_LIMIT))
        out = proc.stdout.decode(errors="replace")
        where = " ".join(args)
        if proc.returncode < 0 or proc.returncode >= 128:
            failures.append("%s: ended with status %d\n%s" % (where, proc.returncode, proc.stderr[-500:]))
        elif "Out of memory" not in out:
            failures.append("%s: printed %r" % (where, out[-200:]))
    return True


def main():
    tarvel = os.path.abspath(sys.argv[1])
    failures = []
    with tempfile.TemporaryDirectory() as work:
        check_stack(tarvel, work, failures)
        check_columns(tarvel, work, failures)
        memory_checked = check_memory(tarvel, work, failures)
    for f in failures:
        print(f)
    if not memory_checked:
        print("memory limits not checked: the binary does not start under %d bytes" % MEMORY_LIMIT)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
