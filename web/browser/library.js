// The browser page's terminal, seen from the interpreter: standard input
// and output are a terminal (the page's console, web/site/worker.js keeps
// its keys and line editing), standard error is a plain stream for the
// page's message list. A wait for keys or a pause (poll) gives the page's
// events their turn through Asyncify, so keys arrive while the script waits.
mergeInto(LibraryManager.library, {
  $TarvelTerminal__deps: ['$TTY', '$FS', '$Asyncify'],
  $TarvelTerminal__postset: 'Module["preRun"] = [].concat(Module["preRun"] || [], TarvelTerminal.attach);' +
                            'Module["endOfMain"] = TarvelTerminal.endOfMain;',
  $TarvelTerminal: {
    // Module.terminal (given by the page's worker): output(bytes),
    // error(bytes), read(buffer, offset, length) -> count, readable(),
    // backlogFull(), whenDrawn(done),
    // setRaw(on), wait(timeout_ms, done, for_keys), yieldDue().
    // Module.fileMirror (also the worker's): backlogFull(), whenStored(done).
    attach: function () {
      var page = Module['terminal'];
      var errorDevice = FS.makedev(6, 0);
      TTY.stream_ops.write = function (stream, buffer, offset, length) {
        var bytes = buffer.slice(offset, offset + length);
        if (stream.node.rdev === errorDevice) page.error(bytes); else page.output(bytes);
        return length;
      };
      TTY.stream_ops.read = function (stream, buffer, offset, length) {
        var count = page.read(buffer, offset, length);
        if (count === 0) throw new FS.ErrnoError({{{ cDefine('EAGAIN') }}});
        return count;
      };
      // Standard error is no terminal: its text goes to the page's list of
      // messages, not to the console screen.
      var open = TTY.stream_ops.open;
      TTY.stream_ops.open = function (stream) {
        open(stream);
        if (stream.node.rdev === errorDevice) stream.tty = undefined;
      };
      TTY.stream_ops.close = function () {};
      TTY.stream_ops.flush = function () {};
    },
    // After callMain: a main that waited (and so returned to callMain
    // early) ends the process when it really returns, as a main that never
    // waited does. Returns a promise of that end, or null.
    endOfMain: function () {
      if (!Asyncify.currData) return null;
      return Asyncify.whenDone().then(function (code) { exit(code); });
    },
    // Runs write() (which writes to fd) now, or after the wait the page's
    // backlog for fd asks for; returns the system call's result.
    write: function (fd, write) {
      function result() {
        try {
          write();
          return 0;
        } catch (e) {
          if (typeof FS == 'undefined' || !(e instanceof FS.ErrnoError)) throw e;
          return e.errno;
        }
      }
      if (Asyncify.state === Asyncify.State.Normal) {
        var behind = TarvelTerminal.behind(fd);
        if (!behind || !TarvelTerminal.mayWait()) return result();
        return Asyncify.handleSleep(function (wakeUp) { behind(function () { wakeUp(result()); }); });
      }
      return Asyncify.handleSleep(function () {});  // coming back: the result the wait ended with
    },
    // How to wait until the page has caught up with what fd was sent, or
    // null when it needs no wait.
    behind: function (fd) {
      if (fd === 1) {
        var page = Module['terminal'];
        return page.backlogFull() ? page.whenDrawn.bind(page) : null;
      }
      var mirror = Module['fileMirror'];
      if (fd > 2 && mirror && mirror.backlogFull()) return mirror.whenStored.bind(mirror);
      return null;
    },
    // Whether a wait can be made now: only in main (whose calls may pass
    // through other exports, the C++ exception wrappers), not in the exit
    // handlers that put the terminal back. Those run from exit(), after
    // main has returned or from inside it, where no wait can come back.
    mayWait: function () {
      var stack = Asyncify.exportCallStack;
      var asm = Module['asm'];
      if (stack.length === 0 || asm[stack[0]] !== Module['_main']) return false;
      for (var i = 1; i < stack.length; i++) {
        if (asm[stack[i]] === Module['___funcs_on_exit']) return false;
      }
      return true;
    },
    // The poll() result for the requests now: the keyboard is ready when
    // a key (or an edited line) can be read.
    ready: function (fds, nfds) {
      var nonzero = 0;
      for (var i = 0; i < nfds; i++) {
        var pollfd = fds + {{{ C_STRUCTS.pollfd.__size__ }}} * i;
        var fd = {{{ makeGetValue('pollfd', C_STRUCTS.pollfd.fd, 'i32') }}};
        var events = {{{ makeGetValue('pollfd', C_STRUCTS.pollfd.events, 'i16') }}};
        var mask = {{{ cDefine('POLLNVAL') }}};
        var stream = FS.getStream(fd);
        if (stream) {
          mask = SYSCALLS.DEFAULT_POLLMASK;
          if (fd === 0) mask = {{{ cDefine('POLLOUT') }}} | (Module['terminal'].readable() ? {{{ cDefine('POLLIN') }}} : 0);
        }
        mask &= events | {{{ cDefine('POLLERR') }}} | {{{ cDefine('POLLHUP') }}};
        if (mask) nonzero++;
        {{{ makeSetValue('pollfd', C_STRUCTS.pollfd.revents, 'mask', 'i16') }}};
      }
      return nonzero;
    },
  },

  __syscall_poll__deps: ['$TarvelTerminal', '$Asyncify'],
  __syscall_poll: function (fds, nfds, timeout) {
    if (Asyncify.state === Asyncify.State.Normal) {
      var ready = TarvelTerminal.ready(fds, nfds);
      if (ready > 0 || (timeout === 0 && !Module['terminal'].yieldDue())) return ready;
    }
    var keys = false;
    for (var i = 0; i < nfds; i++) {
      var pollfd = fds + {{{ C_STRUCTS.pollfd.__size__ }}} * i;
      if ({{{ makeGetValue('pollfd', C_STRUCTS.pollfd.fd, 'i32') }}} === 0) keys = true;
    }
    return Asyncify.handleSleep(function (wakeUp) {
      Module['terminal'].wait(timeout, function () { wakeUp(TarvelTerminal.ready(fds, nfds)); }, keys);
    });
  },

  // A write waits while the page is behind with what it was sent before:
  // console output (standard output) while it has not drawn much of it
  // (Module.terminal.backlogFull()), a file's write while it has not taken
  // in the writes to files before (Module.fileMirror.backlogFull()). A
  // script that prints or writes without end must not flood the page,
  // which would then be slow to take the Stop button, keep drawing after
  // it, or hold unbounded file data in its queue.
  fd_write__deps: ['$TarvelTerminal', '$Asyncify'],
  fd_write: function (fd, iov, iovcnt, pnum) {
    return TarvelTerminal.write(fd, function () {
      var stream = SYSCALLS.getStreamFromFD(fd);
      var num = SYSCALLS.doWritev(stream, iov, iovcnt);
      {{{ makeSetValue('pnum', 0, 'num', 'i32') }}};
    });
  },
  // pwrite: how the channels' files are written.
  fd_pwrite__deps: ['$TarvelTerminal', '$Asyncify'],
  fd_pwrite: function (fd, iov, iovcnt, {{{ defineI64Param('offset') }}}, pnum) {
    {{{ receiveI64ParamAsI32s('offset') }}}
    return TarvelTerminal.write(fd, function () {
      var stream = SYSCALLS.getStreamFromFD(fd);
      var num = SYSCALLS.doWritev(stream, iov, iovcnt, offset_low);
      {{{ makeSetValue('pnum', 0, 'num', 'i32') }}};
    });
  },

  // The terminal's modes: standard input and output are the console,
  // 80 columns by 25 rows; raw (key) mode is what a cleared ICANON asks.
  __syscall_ioctl__deps: ['$TarvelTerminal'],
  __syscall_ioctl: function (fd, op, varargs) {
    var stream = FS.getStream(fd);
    if (!stream) return -{{{ cDefine('EBADF') }}};
    if (!stream.tty || fd > 1) return -{{{ cDefine('ENOTTY') }}};
    SYSCALLS.varargs = varargs;
    var argp = SYSCALLS.get();
    switch (op) {
      case {{{ cDefine('TCGETS') }}}:
        {{{ makeSetValue('argp', 0, '0x100', 'i32') }}};  // c_iflag: ICRNL
        {{{ makeSetValue('argp', 4, '0', 'i32') }}};
        {{{ makeSetValue('argp', 8, '0', 'i32') }}};
        // c_lflag: ISIG | ICANON | ECHO, or none in raw mode
        {{{ makeSetValue('argp', 12, 'Module["terminal"].raw ? 0 : 0xb', 'i32') }}};
        return 0;
      case {{{ cDefine('TCSETS') }}}:
      case {{{ cDefine('TCSETSW') }}}:
      case {{{ cDefine('TCSETSF') }}}:
        Module['terminal'].setRaw(({{{ makeGetValue('argp', 12, 'i32') }}} & 2) === 0);
        return 0;
      case {{{ cDefine('TIOCGWINSZ') }}}:
        {{{ makeSetValue('argp', 0, '25', 'i16') }}};
        {{{ makeSetValue('argp', 2, '80', 'i16') }}};
        {{{ makeSetValue('argp', 4, '0', 'i16') }}};
        {{{ makeSetValue('argp', 6, '0', 'i16') }}};
        return 0;
      default:
        return 0;
    }
  },
});
