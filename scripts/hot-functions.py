#!/usr/bin/env python3
"""Writes cmake/hot-functions.txt: the code sections of the functions that
the bench workloads and the examples run, most shared first.

    scripts/hot-functions.py [TARVEL]

TARVEL is a Release build of the interpreter (default build-release/tarvel).
Each program runs once under valgrind's callgrind; a function counts when it
ran at all, however little. The functions that more programs run come
first; among those that the same number run, the busier ones (instructions
of their own, over all the programs) come first, so the code a loop keeps
running sits together. The link (CMakeLists.txt) lays these sections
out first and side by side, so that a run maps a few pages of code instead
of pieces of nearly every page of the binary: the kernel maps a file's pages
around each one touched, so scattered code costs memory.

Run it again after large changes; a name that no longer exists is ignored
by the linker, and a function missing from the list is only placed among
the others.
"""
import collections
import pathlib
import re
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUT = ROOT / "cmake" / "hot-functions.txt"


def programs():
    for path in sorted((ROOT / "bench").glob("*.tvs")):
        yield path
    for path in sorted((ROOT / "examples").glob("*.tvs")):
        yield path


def functions_run(profile, binary):
    """The functions of BINARY that a callgrind profile ran: mangled name ->
    the instructions they ran themselves."""
    objects, names, found = {}, {}, collections.Counter()
    current = None
    function = None  # the function whose costs the lines below give, if it counts
    call_cost = False  # the next cost line is a call's, not the function's own
    for line in profile.read_text(errors="replace").splitlines():
        if line.startswith("calls="):
            call_cost = True
            continue
        cost = re.match(r"[+\-*]?\d*\s+(\d+)", line)
        if cost:
            if function and not call_cost:
                found[function] += int(cost.group(1))
            call_cost = False
            continue
        m = re.match(r"(c?ob)=\((\d+)\)(?: (.*))?$", line)
        if m:  # an object is named where it first appears, as caller or callee
            if m.group(3):
                objects[m.group(2)] = m.group(3)
            if m.group(1) == "ob":
                current = objects.get(m.group(2))
            continue
        m = re.match(r"(c?fn)=\((\d+)\)(?: (.*))?$", line)
        if not m:
            continue
        if m.group(3):
            names[m.group(2)] = m.group(3)
        if m.group(1) == "fn":
            name = re.sub(r"'\d+$", "", names[m.group(2)])  # recursion marks
            function = name if current == binary and re.fullmatch(r"[A-Za-z_][\w.$]*", name) else None
            if function:
                found[function] += 0
    return found


def section_names(name):
    """The sections GCC may have put the function in (-ffunction-sections):
    its own, its cold or hot part, the start-up code; a complete-object
    constructor or destructor (C1, D1) is an alias of the base one (C2, D2)."""
    base = name[: -len(".cold")] if name.endswith(".cold") else name
    bases = [base]
    alias = re.sub(r"([CD])1(E|I)", r"\g<1>2\2", base, count=1)
    if alias != base:
        bases.append(alias)
    for b in bases:
        for prefix in (".text.", ".text.unlikely.", ".text.hot.", ".text.startup."):
            yield prefix + b


def main():
    binary = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ROOT / "build-release" / "tarvel").resolve()
    counts = collections.Counter()  # programs that run the function
    costs = collections.Counter()   # its own instructions in all of them
    with tempfile.TemporaryDirectory() as work:
        for program in programs():
            profile = pathlib.Path(work) / (program.stem + ".out")
            subprocess.run(
                ["valgrind", "--tool=callgrind", "--demangle=no", f"--callgrind-out-file={profile}",
                 str(binary), "--batch", program.name],
                cwd=program.parent, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                stderr=subprocess.DEVNULL, check=False, timeout=900)
            run = functions_run(profile, str(binary))
            counts.update(run.keys())
            costs.update(run)
    ordered = sorted(counts, key=lambda n: (-counts[n], -costs[n], n))
    lines = [s for name in ordered for s in section_names(name)]
    OUT.write_text("".join(line + "\n" for line in dict.fromkeys(lines)))
    print(f"{OUT.relative_to(ROOT)}: {len(ordered)} functions")


if __name__ == "__main__":
    main()
