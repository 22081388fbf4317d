"""What the tests that run tarvel as a process share: reading a
pseudo-terminal until some text has come, waiting until a run is busy in its
loop, a scratch folder holding fixtures, and the failure report."""
import contextlib
import os
import select
import shutil
import sys
import tempfile
import time

# The exit status with which CTest counts a test as skipped.
SKIP = 77


def read_until(fd, needle, deadline):
    """Reads fd until needle has come (None: until the end of output) or the
    deadline (a time.monotonic() value) passes; returns all it read."""
    seen = b""
    while (needle is None or needle not in seen) and time.monotonic() < deadline:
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


def cpu_seconds(pid):
    """CPU time (user + system) the process has used so far."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def wait_for_cpu_time(pid, seconds, deadline):
    """Waits until the process has used that much CPU time, so that it is
    surely in its loop; without /proc it just waits a while. False when the
    deadline passes first."""
    if not os.path.exists("/proc/%d/stat" % pid):
        time.sleep(2)
        return True
    while time.monotonic() < deadline:
        if cpu_seconds(pid) >= seconds:
            return True
        time.sleep(0.02)
    return False


def fixture_path(test_file, name):
    """A fixture that lives beside the test script."""
    return os.path.join(os.path.dirname(os.path.abspath(test_file)), name)


@contextlib.contextmanager
def scratch_folder(*fixtures):
    """A new folder holding copies of the fixtures (paths), removed after."""
    work = tempfile.mkdtemp()
    try:
        for path in fixtures:
            shutil.copy(path, work)
        yield work
    finally:
        shutil.rmtree(work, ignore_errors=True)


def report(failures, output=None):
    """Prints the failures (and the output that shows them); the exit status."""
    for f in failures:
        print(f)
    if failures and output is not None:
        print("output:", output)
    return 1 if failures else 0


def tarvel_path():
    return os.path.abspath(sys.argv[1])


def terminal_env(settings):
    """This process's environment without NO_COLOR and TERM, then with the
    settings given (a terminal case chooses both itself)."""
    env = {k: v for k, v in os.environ.items() if k not in ("NO_COLOR", "TERM")}
    env.update(settings)
    return env


def start_on_terminal(argv, cwd=None, env=None):
    """Starts argv[0] with argv on a new pseudo-terminal, in cwd; returns
    (pid, fd of the terminal's other side), or None where the system has no
    pseudo-terminals."""
    try:
        import pty
        pid, fd = pty.fork()
    except (ImportError, OSError):
        return None
    if pid == 0:
        if cwd is not None:
            os.chdir(cwd)
        os.execve(argv[0], argv, os.environ if env is None else env)
    return pid, fd
