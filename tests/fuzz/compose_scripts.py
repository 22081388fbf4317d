#!/usr/bin/env python3
"""Composes valid Tarvel scripts in which FUNCTIONs and SUBs with side
effects (erasing, re-creating and resizing arrays, clearing dictionaries,
closing and reopening channels, moving the DATA position, changing
variables and loop state) are called from every place that takes an
expression: subscripts of assignment, INC/DEC, SWAP and READ targets,
compound assignments, FOR bounds, FOR IN bodies, PRINT items, CASE tests,
list and dictionary statements. Byte-level fuzzing rarely writes such a
script; a statement that keeps a reference into script data across such a
call is what these scripts catch, under the sanitizer build.

  compose_scripts.py show SEED
      prints the script of that seed
  compose_scripts.py run TARVEL [--seconds S] [--count N] [--seed K] [--keep DIR]
      runs scripts of seeds K, K+1, ... (until N scripts or S seconds) and
      reports every run that ends with a signal, a sanitizer report or a
      time-out; --keep saves those scripts there. Exit status 1 when any.

A script's own runtime errors are fine (most scripts halt somewhere).
"""
import os
import random
import re
import subprocess
import sys
import tempfile
import time

TIME_LIMIT_S = 20
SANITIZER = re.compile(r"Sanitizer|\.(cpp|h):\d+:\d+: runtime error|terminate called")

NUM_ARRAYS = ["a", "b"]
TEXT_ARRAYS = ["t$", "u$"]
GRID = "m"
LOOP_ARRAY = "q"


class Composer:
    def __init__(self, seed):
        self.r = random.Random(seed)
        self.functions = []  # names of the numeric FUNCTIONs defined so far
        self.text_functions = []
        self.subs = []
        # Procedures that may run CLEAR (which also resets loop counters):
        # never called inside a loop, so that every loop ends.
        self.clearing = set()
        self.in_loop = False
        self.called = set()  # names called while composing a procedure body

    def pick(self, *choices):
        """One of the choices; a callable one is called (only the one picked)."""
        choice = self.r.choice(choices)
        return choice() if callable(choice) else choice

    def chance(self, p):
        return self.r.random() < p

    # ---- Expressions ----------------------------------------------------

    def small(self):
        if self.chance(0.05):
            return self.pick("-1", "2147483647", "-2147483648", "1E10", "0.5", "-0.5", "40")
        return str(self.r.randint(0, 6))

    def callable(self, names):
        return [n for n in names if not (self.in_loop and n in self.clearing)]

    def call(self, depth=0):
        """A call of a FUNCTION, or a small number when there is none."""
        names = self.callable(self.functions)
        if not names:
            return self.small()
        name = self.r.choice(names)
        self.called.add(name)
        return "%s(%s)" % (name, self.num(depth + 1))

    def num(self, depth=0):
        if depth > 2:
            return self.pick(self.small(), "n", "k")
        c = self.r.random()
        if c < 0.30:
            return self.small()
        if c < 0.50:
            return self.call(depth)
        if c < 0.58:
            return self.pick("n", "k", "i", "r.x")
        if c < 0.68:
            arr = self.r.choice(NUM_ARRAYS)
            return "%s(%s)" % (arr, self.subscript(arr, depth=depth + 1))
        if c < 0.72:
            return "%s(%s, %s)" % (GRID, self.subscript(GRID, 1, depth + 1), self.subscript(GRID, 2, depth + 1))
        if c < 0.84:
            d = depth + 1
            return self.pick(
                lambda: "UBOUND(%s)" % self.r.choice(NUM_ARRAYS + TEXT_ARRAYS),
                lambda: "LBOUND(%s)" % self.r.choice(NUM_ARRAYS),
                lambda: "LEN(%s)" % self.txt(d),
                "DLEN(d)",
                lambda: "DGET(d, %s, 1)" % self.txt(d),
                lambda: "FIND(%s, %s)" % (self.r.choice(NUM_ARRAYS), self.num(d)),
                lambda: "SUM(%s())" % self.r.choice(NUM_ARRAYS),
                lambda: "MIN(%s, %s)" % (self.num(d), self.num(d)),
                lambda: "IIF(%s, %s, %s)" % (self.cond(d), self.num(d), self.num(d)),
                lambda: "ABS(%s) MOD 7" % self.num(d),
                lambda: "VAL(%s)" % self.txt(d),
            )
        if c < 0.87:
            # A chain long enough to be walked in a loop.
            terms = [self.pick("1", "n", lambda: self.call(2)) for _ in range(self.r.randint(9, 40))]
            return "(" + " + ".join(terms) + ") MOD 7"
        op = self.pick("+", "-", "*", "MOD", "\\")
        return "(%s %s %s)" % (self.num(depth + 1), op, self.num(depth + 1))

    def txt(self, depth=0):
        if depth > 2:
            return self.pick('"ab"', "s$", '""')
        c = self.r.random()
        if c < 0.25:
            return self.pick('"ab"', '"x"', '""', '"key"', "s$")
        if c < 0.40 and self.callable(self.text_functions):
            name = self.r.choice(self.callable(self.text_functions))
            self.called.add(name)
            return "%s(%s)" % (name, self.num(depth + 1))
        if c < 0.55:
            arr = self.r.choice(TEXT_ARRAYS)
            return "%s(%s)" % (arr, self.subscript(arr, depth=depth + 1))
        if c < 0.65:
            return "STR$(%s)" % self.num(depth + 1)
        if c < 0.72:
            return "DGET$(d, %s, \"z\")" % self.txt(depth + 1)
        if c < 0.78:
            return "MID$(%s, %s, %s)" % (self.txt(depth + 1), self.num(depth + 1), self.num(depth + 1))
        if c < 0.82:
            return "r.s$"
        if c < 0.86:
            # A join longer than the result ring.
            return "(" + " + ".join(['"y"'] * self.r.randint(500, 700)) + ")"
        return "(%s + %s)" % (self.txt(depth + 1), self.txt(depth + 1))

    def cond(self, depth=0):
        return "%s %s %s" % (self.num(depth + 1), self.pick("<", ">", "=", "<>", ">="), self.num(depth + 1))

    def subscript(self, arr, dim=None, depth=0):
        """A subscript; mostly one kept within the array's bounds as they
        are before it is evaluated (a FUNCTION it calls may still change
        them), so that fewer runs halt on their first statements."""
        if self.chance(0.4) or depth > 2:
            return self.num(depth)
        bounds = "%s, %d" % (arr, dim) if dim else arr
        return "MIN(MAX(%s, LBOUND(%s)), UBOUND(%s))" % (self.num(depth), bounds, bounds)

    def element(self, arrays, between="("):
        """arr(subscript), or "arr, subscript" with between ", "."""
        arr = self.r.choice(arrays)
        return "%s%s%s%s" % (arr, between, self.subscript(arr), ")" if between == "(" else "")

    def num_target(self):
        if self.chance(0.2):
            return "%s(%s, %s)" % (GRID, self.subscript(GRID, 1), self.subscript(GRID, 2))
        arr = self.r.choice(NUM_ARRAYS)
        return "%s(%s)" % (arr, self.subscript(arr))

    def txt_target(self):
        arr = self.r.choice(TEXT_ARRAYS)
        return "%s(%s)" % (arr, self.subscript(arr))

    # ---- Side effects (procedure bodies) -----------------------------------

    def side_effect(self):
        arr = self.r.choice(NUM_ARRAYS)
        tarr = self.r.choice(TEXT_ARRAYS)
        any_arr = self.r.choice(NUM_ARRAYS + TEXT_ARRAYS + [GRID, LOOP_ARRAY])
        return self.r.choice([
            "ERASE %s" % any_arr,
            "ERASE %s: DIM %s(%d)" % (any_arr, any_arr, self.r.randint(0, 12)),
            "DIM %s(%d)" % (arr, self.r.randint(0, 12)),
            "DIM %s(%d TO %d)" % (arr, self.r.randint(-3, 3), self.r.randint(3, 12)),
            "DIM %s(%d)" % (tarr, self.r.randint(0, 12)),
            "DIM %s(%d, %d)" % (GRID, self.r.randint(0, 5), self.r.randint(0, 5)),
            "DIM %s(%d)" % (GRID, self.r.randint(0, 5)),
            "REDIM %s(%d)" % (arr, self.r.randint(0, 12)),
            "REDIM PRESERVE %s(%d)" % (self.r.choice([arr, tarr, LOOP_ARRAY]), self.r.randint(0, 12)),
            "REDIM PRESERVE %s(%d, %d)" % (GRID, self.r.randint(0, 5), self.r.randint(0, 5)),
            "PUSH %s, %d" % (arr, self.r.randint(0, 9)),
            # Bounded: a procedure called many times per pass of a FOR IN
            # over q would otherwise grow q, and the passes of the next
            # FOR IN over it, exponentially (a time-out, not a fault).
            "IF UBOUND(%s) < 12 THEN PUSH %s, %d" % (LOOP_ARRAY, LOOP_ARRAY, self.r.randint(0, 9)),
            "IF UBOUND(%s) >= LBOUND(%s) THEN POP %s" % ((self.r.choice([arr, LOOP_ARRAY]),) * 3),
            "IF UBOUND(%s) >= LBOUND(%s) THEN POP %s, k" % ((arr,) * 3),
            "INSERT %s, %d, 5" % (arr, self.r.randint(0, 3)),
            "DELETE %s, %d" % (self.r.choice([arr, LOOP_ARRAY]), self.r.randint(0, 3)),
            "SORT %s" % arr,
            "REVERSE %s" % tarr,
            "SWAP a, b",
            "SWAP t$, u$",
            'SPLIT "p,q,r,s,t,u,v", ",", %s' % tarr,
            "DICT d",
            'DSET d, "key", %d' % self.r.randint(0, 9),
            'DDEL d, "key"',
            "DCLEAR d",
            "DKEYS d, %s" % tarr,
            "CLOSE #1",
            'CLOSE #1: OPEN "chan.txt" FOR %s AS #1' % self.pick("OUTPUT", "APPEND", "BINARY"),
            "RESTORE",
            "RESTORE: READ k",
            "k = k + 1",
            's$ = "%s"' % ("w" * self.r.randint(0, 12)),
            "i = 99",
            "r.x = %d" % self.r.randint(0, 9),
            "DIM r AS Rec",
            "DIM rs(%d) AS Rec" % self.r.randint(0, 5),
            "ok = MXDIM(%s(), %d, %d)" % (GRID, self.r.randint(1, 4), self.r.randint(1, 4)),
            "ok = MXTRANS(%s(), %s())" % (GRID, GRID),
            "ok = MXPROD(%s(), %s(), %s())" % (GRID, GRID, GRID),
            "ok = MXADD(%s(), %s(), %s())" % (GRID, GRID, GRID),
            "ok = MXCOPY(%s(), %s())" % (GRID, self.pick(GRID, "a")),
            "CLEAR" if self.chance(0.1) else "n = n + 1",
        ])

    def procedures(self, count):
        out = []
        for p in range(count):
            kind = self.r.random()
            self.called = set()
            body = ["  " + self.side_effect() for _ in range(self.r.randint(1, 3))]
            if self.functions and self.chance(0.3):
                body.append("  n = %s" % self.call())
            clears = any("CLEAR" in line for line in body) or bool(self.called & self.clearing)
            if kind < 0.6:
                name = "f%d" % p
                result = self.pick("x", "x MOD 5", "%d" % self.r.randint(0, 6), "ABS(INT(x)) MOD 9")
                out += ["FUNCTION %s(x)" % name] + body + ["  %s = %s" % (name, result), "END FUNCTION"]
                self.functions.append(name)
                if clears:
                    self.clearing.add(name)
            elif kind < 0.8:
                name = "g%d$" % p
                out += ["FUNCTION %s(x)" % name] + body + ['  %s = "v" + STR$(x)' % name, "END FUNCTION"]
                self.text_functions.append(name)
                if clears:
                    self.clearing.add(name)
            else:
                name = "p%d" % p
                out += ["SUB %s(x)" % name] + body + ["END SUB"]
                self.subs.append(name)
                if clears:
                    self.clearing.add(name)
        return out

    # ---- Main program -----------------------------------------------------

    def loop_body(self, depth):
        outer, self.in_loop = self.in_loop, True
        body = [self.statement(depth + 1) for _ in range(self.r.randint(1, 3))]
        self.in_loop = outer
        return body

    def statement(self, depth=0):
        c = self.r.random()
        if depth < 2 and c < 0.10:
            counter = "ij"[depth]
            head = "FOR %s = MAX(%s, -2) TO MIN(%s, 4)" % (counter, self.num(), self.pick("2", "3", self.num))
            return "\n".join([head] + self.loop_body(depth) + ["NEXT"])
        if depth < 2 and c < 0.16:
            return "\n".join(["FOR v IN %s" % LOOP_ARRAY] + self.loop_body(depth) + ["NEXT"])
        if depth < 2 and c < 0.20:
            lines = ["SELECT CASE %s" % self.num()]
            for _ in range(self.r.randint(1, 3)):
                lines.append(self.pick("CASE %s" % self.num(), "CASE %s TO %s" % (self.num(), self.num()),
                                       "CASE IS > %s" % self.num()))
                lines.append(self.statement(depth + 1))
            lines += ["CASE ELSE", self.statement(depth + 1), "END SELECT"]
            return "\n".join(lines)
        if depth < 2 and c < 0.23:
            counter = "wx"[depth]
            return "\n".join(["%s = 0" % counter, "WHILE %s < 3 AND %s" % (counter, self.cond()),
                              "%s = %s + 1" % (counter, counter)] + self.loop_body(depth) + ["WEND"])
        return self.pick(
            lambda: "%s = %s" % (self.num_target(), self.num()),
            lambda: "%s %s %s" % (self.num_target(), self.pick("+=", "-=", "*=", "\\="), self.num()),
            lambda: "%s = %s" % (self.txt_target(), self.txt()),
            lambda: "%s &= %s" % (self.txt_target(), self.txt()),
            lambda: "%s(%s) += %s" % (self.r.choice(TEXT_ARRAYS), self.num(), self.txt()),
            lambda: "INC %s, %s" % (self.num_target(), self.num()),
            lambda: "DEC %s" % self.num_target(),
            lambda: "SWAP %s, %s" % (self.element(NUM_ARRAYS), self.element(NUM_ARRAYS)),
            lambda: "SWAP %s, %s" % (self.element(TEXT_ARRAYS), self.element(TEXT_ARRAYS)),
            lambda: "READ %s, %s" % (self.num_target(), self.txt_target()),
            lambda: "MID$(s$, %s, %s) = %s" % (self.num(), self.num(), self.txt()),
            lambda: "LEFT$(s$, %s) = %s" % (self.num(), self.txt()),
            lambda: "PRINT %s; %s, %s" % (self.num(), self.txt(), self.num()),
            lambda: "PRINT SPC(ABS(%s) MOD 9); TAB(ABS(%s) MOD 30); %s" % (self.num(), self.num(), self.txt()),
            lambda: "PRINT #1, %s; TAB(ABS(%s) MOD 30); %s" % (self.txt(), self.num(), self.num()),
            lambda: "PUSH %s, %s" % (self.r.choice(NUM_ARRAYS + [LOOP_ARRAY]), self.num()),
            lambda: "INSERT %s, %s, %s" % (self.r.choice(NUM_ARRAYS), self.num(), self.num()),
            lambda: "DELETE %s" % self.element(NUM_ARRAYS, ", "),
            lambda: "SORT %s, %s, %s" % (self.r.choice(NUM_ARRAYS), self.num(), self.num()),
            lambda: "DSET d, %s, %s" % (self.txt(), self.num()),
            lambda: "DIM %s(2 + ABS(%s) MOD 5) = {%s, %s, %s}" % (self.r.choice(NUM_ARRAYS), self.num(), self.num(), self.num(), self.num()),
            lambda: "REDIM PRESERVE %s(%s)" % (self.r.choice(NUM_ARRAYS), self.num()),
            lambda: "IF %s THEN %s = %s" % (self.cond(), self.num_target(), self.num()),
            lambda: "n = %s" % self.num(),
            lambda: "s$ = %s" % self.txt(),
            # CALL: "p (x) MOD 7" would pass (x) and leave MOD 7 over.
            lambda: "CALL %s(%s)" % (self.r.choice(self.callable(self.subs)), self.num()) if self.callable(self.subs) else "k = %s" % self.num(),
            lambda: "SEEK #1, 1 + ABS(%s) MOD 50" % self.num(),
            lambda: "r.x = %s" % self.num(),
            lambda: "rs(%s).x = %s" % (self.num(), self.num()),
            lambda: "ok = MXSCALE(%s(), %s, %s())" % (GRID, self.num(), GRID),
            lambda: "PRINT #1, USING %s; %s" % (self.pick('"##.#"', '"&"', lambda: "MID$(\"###\", 1, %s)" % self.num()), self.num()),
            lambda: "rs(%s).x %s %s" % (self.num(), self.pick("+=", "-=", "*="), self.num()),
            lambda: "rs(%s).s$ = %s" % (self.num(), self.txt()),
            lambda: "DIM %s(%s TO %s)" % (self.r.choice(NUM_ARRAYS), self.num(), self.num()),
            lambda: "s$ = JOIN$(%s, %s)" % (self.r.choice(TEXT_ARRAYS), self.txt()),
            lambda: "n = %s(%s, %s)" % (self.pick("UBOUND", "LBOUND"), GRID, self.num()),
            lambda: "DDEL d, %s" % self.txt(),
            lambda: "SPLIT %s, \",\", %s" % (self.txt(), self.r.choice(TEXT_ARRAYS)),
        )

    def script(self):
        lines = ["TYPE Rec", "  x", "  s$", "END TYPE"]
        lines += self.procedures(self.r.randint(3, 8))
        lines += [
            "DIM a(8), b(8), t$(8), u$(8), m(4, 4), q(5)",
            "DIM r AS Rec",
            "DIM rs(4) AS Rec",
            "DICT d",
            'OPEN "chan.txt" FOR OUTPUT AS #1',
            "DATA 1, 2, \"three\", 4, 5, 6, 7, 8",
            "n = 1: k = 2: s$ = \"hello\"",
        ]
        lines += [self.statement() for _ in range(self.r.randint(5, 25))]
        return "\n".join(lines) + "\n"


def run_one(tarvel, work, script):
    with open(os.path.join(work, "case.tvs"), "w") as f:
        f.write(script)
    env = dict(os.environ)
    env.setdefault("ASAN_OPTIONS", "detect_leaks=1")
    env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1")
    try:
        proc = subprocess.run([tarvel, "--batch", "case.tvs"], cwd=work, stdin=subprocess.DEVNULL,
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=TIME_LIMIT_S, env=env)
    except subprocess.TimeoutExpired:
        return "time-out"
    err = proc.stderr.decode(errors="replace")
    if SANITIZER.search(err):
        return "sanitizer report:\n" + err[-3000:]
    if proc.returncode < 0 or proc.returncode >= 128:
        return "ended with status %d\n%s" % (proc.returncode, err[-1000:])
    return None


def run(args):
    tarvel = os.path.abspath(args[0])
    opts = {"--seconds": "0", "--count": "0", "--seed": "1", "--keep": ""}
    for k in range(1, len(args) - 1, 2):
        opts[args[k]] = args[k + 1]
    seconds, count, seed = float(opts["--seconds"]), int(opts["--count"]), int(opts["--seed"])
    start = time.monotonic()
    done = 0
    findings = 0
    with tempfile.TemporaryDirectory() as work:
        while (count == 0 or done < count) and (seconds == 0 or time.monotonic() - start < seconds):
            script = Composer(seed + done).script()
            fault = run_one(tarvel, work, script)
            if fault:
                findings += 1
                print("seed %d: %s" % (seed + done, fault))
                if opts["--keep"]:
                    with open(os.path.join(opts["--keep"], "seed%d.tvs" % (seed + done)), "w") as f:
                        f.write(script)
            done += 1
    print("ran %d scripts (seeds %d to %d) in %.0f s, %d faulty" %
          (done, seed, seed + done - 1, time.monotonic() - start, findings))
    return 1 if findings else 0


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "show":
        sys.stdout.write(Composer(int(sys.argv[2])).script())
        return 0
    if len(sys.argv) >= 3 and sys.argv[1] == "run":
        return run(sys.argv[2:])
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main())
