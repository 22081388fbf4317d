#!/usr/bin/env python3
"""Runs a command on an 80x25 pseudo-terminal and writes what it showed
(the bytes the terminal got: text, colours, cursor moves) to a file.
  pty_run.py OUTPUT_FILE COMMAND [ARGUMENTS...]"""
import fcntl
import os
import pty
import struct
import sys
import termios


def main():
    output_file, command = sys.argv[1], sys.argv[2:]
    pid, fd = pty.fork()
    if pid == 0:
        os.execvp(command[0], command)
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    shown = bytearray()
    while True:
        try:
            chunk = os.read(fd, 65536)
        except OSError:  # the other side closed: the run ended
            break
        if not chunk:
            break
        shown += chunk
    _, status = os.waitpid(pid, 0)
    with open(output_file, "wb") as f:
        f.write(shown)
    sys.exit(os.waitstatus_to_exitcode(status))


if __name__ == "__main__":
    main()
