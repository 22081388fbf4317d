#!/usr/bin/env python3
"""The interactive mode on a terminal, as a user sees it.

Drives `tarvel -i` on a pseudo-terminal with HOME in a scratch folder and
checks: the prompt, Tab completion of a keyword and of a variable defined
earlier, Ctrl+C dropping a half-typed line or an unfinished block and
stopping an endless loop or an INPUT with the state kept, history recalled
with the Up key in a second run (XDG_STATE_HOME respected, no history
without HOME), and the terminal modes put back after Ctrl+D.

Usage: terminal_test.py TARVEL. Exits 77 (skipped) without a pty.
"""
import os
import shutil
import sys
import tempfile
import termios
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from process_support import SKIP, cpu_seconds, read_until, start_on_terminal

STEP_S = 10
LOOP_CPU_S = 0.3
PROMPT = b"tarvel> "


class Session:
    def __init__(self, tarvel, env):
        self.pid, self.fd = start_on_terminal([tarvel, "-i"], env=env)
        self.seen = b""

    def read_until(self, needle):
        """Reads until needle appears after what was read before; returns
        the text read meanwhile, or None after STEP_S seconds."""
        text = read_until(self.fd, needle, time.monotonic() + STEP_S)
        self.seen += text
        return text if needle in text else None

    def type(self, keys):
        os.write(self.fd, keys)

    def entry(self, keys):
        """Types a line and returns what was shown up to the next prompt."""
        self.type(keys)
        return self.read_until(PROMPT)

    def cpu_seconds(self):
        return cpu_seconds(self.pid)

    def finish(self):
        """Ctrl+D at an empty prompt; returns (exit status, terminal modes)."""
        self.type(b"\x04")
        self.read_until(b"\n")
        deadline = time.monotonic() + STEP_S
        while time.monotonic() < deadline:
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid:
                break
            time.sleep(0.05)
        else:
            os.kill(self.pid, 9)
            os.waitpid(self.pid, 0)
            return None, None
        try:
            modes = termios.tcgetattr(self.fd)
        except termios.error:
            modes = None
        os.close(self.fd)
        return status, modes


def check(failures, condition, message, session):
    if not condition:
        failures.append("%s; output so far: %r" % (message, session.seen[-300:]))


def first_run(tarvel, env, failures):
    s = Session(tarvel, env)
    check(failures, s.read_until(PROMPT) is not None, "no prompt", s)
    s.entry(b"answer = 6 * 7\r")
    shown = s.entry(b"ans\t\r")  # a variable defined earlier
    check(failures, shown is not None and b"answer" in shown and b"42" in shown,
          "Tab did not complete the variable", s)
    shown = s.entry(b"PRI\t\"kw\"\r")  # a keyword
    check(failures, shown is not None and b"PRINT" in shown and b"kw\r\n" in shown,
          "Tab did not complete the keyword", s)
    s.type(b"PRINT \"dropped\"")
    shown = s.read_until(b"dropped\"")
    s.type(b"\x03")
    shown = s.read_until(PROMPT)
    check(failures, shown is not None and b"dropped\r\n" not in shown,
          "Ctrl+C did not drop the half-typed line", s)
    s.type(b"FOR i = 1 TO 3\r")
    s.read_until(b"...> ")
    s.type(b"PRINT \"in block\"\r")
    s.read_until(b"...> ")
    s.type(b"\x03")
    s.read_until(PROMPT)
    shown = s.entry(b"PRINT \"after the block\"\r")
    check(failures, shown is not None and b"after the block\r\n" in shown and b"in block\r\n" not in shown,
          "Ctrl+C did not drop the unfinished block", s)
    s.type(b"DO\r")
    s.read_until(b"...> ")
    s.type(b"LOOP\r")
    deadline = time.monotonic() + STEP_S
    while s.cpu_seconds() < LOOP_CPU_S and time.monotonic() < deadline:
        time.sleep(0.05)
    s.type(b"\x03")
    shown = s.read_until(PROMPT)
    check(failures, shown is not None and b"Stopped by Ctrl+C" in shown,
          "Ctrl+C did not stop the endless loop", s)
    shown = s.entry(b"answer\r")
    check(failures, shown is not None and b"42" in shown, "state lost after Ctrl+C", s)
    s.type(b"INPUT \"number\"; n: PRINT \"not stopped\"\r")
    s.read_until(b"number? ")  # INPUT's own prompt, not the echo of the entry
    s.type(b"12\x03")
    shown = s.read_until(PROMPT)
    check(failures, shown is not None and b"Stopped by Ctrl+C" in shown and b"not stopped" not in shown,
          "Ctrl+C did not stop an INPUT", s)
    s.entry(b"marker = 99\r")
    status, modes = s.finish()
    check(failures, status is not None and os.WIFEXITED(status) and os.WEXITSTATUS(status) == 0,
          "Ctrl+D did not end the session with status 0 (%r)" % (status,), s)
    if modes is not None:
        lflag = modes[3]
        check(failures, lflag & termios.ICANON and lflag & termios.ECHO,
              "terminal modes not put back", s)


def second_run(tarvel, env, failures):
    s = Session(tarvel, env)
    s.read_until(PROMPT)
    shown = s.entry(b"\x1b[A\r")  # Up: the last line of the first run
    check(failures, shown is not None and b"marker = 99" in shown,
          "Up did not recall the last line of the first run", s)
    shown = s.entry(b"marker\r")
    check(failures, shown is not None and b"99" in shown, "recalled line did not run", s)
    s.finish()


def homeless_run(tarvel, env, failures):
    s = Session(tarvel, env)
    check(failures, s.read_until(PROMPT) is not None, "no prompt without HOME", s)
    shown = s.entry(b"1 + 1\r")
    check(failures, shown is not None and b"2" in shown, "no answer without HOME", s)
    status, _ = s.finish()
    check(failures, status is not None and os.WIFEXITED(status) and os.WEXITSTATUS(status) == 0,
          "bad exit without HOME", s)


def main():
    try:
        import pty  # noqa: F401
    except ImportError:
        return SKIP
    if not os.path.exists("/proc/self/stat"):
        return SKIP
    tarvel = os.path.abspath(sys.argv[1])
    home = tempfile.mkdtemp()
    failures = []
    try:
        env = {k: v for k, v in os.environ.items() if k not in ("XDG_STATE_HOME", "INPUTRC")}
        env.update(HOME=home, TERM="xterm", INPUTRC="/dev/null")
        first_run(tarvel, env, failures)
        history = os.path.join(home, ".local", "state", "tarvel", "history")
        check_file = os.path.exists(history) and b"answer = 6 * 7" in open(history, "rb").read()
        if not check_file:
            failures.append("no history file at %s" % history)
        second_run(tarvel, env, failures)

        state = os.path.join(home, "state")
        os.mkdir(state)
        xdg_env = dict(env, XDG_STATE_HOME=state)
        s = Session(tarvel, xdg_env)
        s.read_until(PROMPT)
        s.entry(b"xdg = 1\r")
        s.finish()
        if not os.path.exists(os.path.join(state, "tarvel", "history")):
            failures.append("XDG_STATE_HOME not used for the history")

        homeless = {k: v for k, v in env.items() if k != "HOME"}
        before = sorted(os.listdir(home))
        homeless_run(tarvel, homeless, failures)
        if sorted(os.listdir(home)) != before:
            failures.append("files made without HOME")
    finally:
        shutil.rmtree(home, ignore_errors=True)
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
