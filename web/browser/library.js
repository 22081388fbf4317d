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

  // Console output waits while the page has not drawn what it was sent
  // before (more than Module.terminal.backlogFull() tells): a script that
  // prints without end must not flood the page, which would then be slow
  // to take the Stop button and keep drawing after it.
  fd_write__deps: ['$TarvelTerminal', '$Asyncify'],
  fd_write: function (fd, iov, iovcnt, pnum) {
    function write() {
      try {
        var stream = SYSCALLS.getStreamFromFD(fd);
        var num = SYSCALLS.doWritev(stream, iov, iovcnt);
        {{{ makeSetValue('pnum', 0, 'num', 'i32') }}};
        return 0;
      } catch (e) {
        if (typeof FS == 'undefined' || !(e instanceof FS.ErrnoError)) throw e;
        return e.errno;
      }
    }
    if (Asyncify.state === Asyncify.State.Normal && !(fd === 1 && Module['terminal'].backlogFull())) {
      return write();
    }
    return Asyncify.handleSleep(function (wakeUp) {
      Module['terminal'].whenDrawn(function () { wakeUp(write()); });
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
