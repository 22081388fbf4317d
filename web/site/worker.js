// One run of the interpreter, in a Web Worker of its own so that the page
// stays responsive and Stop can end any run at once (the page ends the
// worker). The page sends:
//   {type: 'run', wasm, script, args, files, port}
//                                             files: {name: Uint8Array};
//                                             port: for the files (below)
//   {type: 'keys', data}                      what the console was typed
//   {type: 'drawn', count}                    console output bytes drawn
// and gets back:
//   {type: 'output', bytes}   console output (colours, cursor moves)
//   {type: 'error', text}     standard error (FILE:LINE messages)
//   {type: 'waiting', what}   the run waits for 'a key' or 'a line', or no more
//   {type: 'exit', code}
'use strict';
importScripts('tarvel-web.js');

const encoder = new TextEncoder();
const decoder = new TextDecoder();
const HOME = '/home/web_user';
const SCRIPT = 'main.tvs';

// ---- The terminal: keys in, the line discipline, output out ----------

// In raw mode (the interpreter's key mode) keys reach the interpreter as
// typed; otherwise lines are edited here first, as a terminal's line
// discipline does, with left/right, Home/End, Backspace, Delete and a
// history of the lines entered before (up/down).
const terminal = {
  raw: false,
  readableBytes: [],   // bytes the interpreter can read now
  line: [],            // the line being edited (code points as texts)
  cursor: 0,           // where in it
  history: [],
  historyAt: 0,
  draft: null,         // the line being typed while the history is browsed
  pendingKeys: '',     // a key sequence split between two messages
  waiter: null,
  lastYield: 0,

  // Console output not yet drawn by the page (it tells with 'drawn').
  undrawn: 0,
  drawnWaiter: null,
  output(bytes) {
    this.undrawn += bytes.length;
    postMessage({ type: 'output', bytes }, [bytes.buffer]);
  },
  backlogFull() { return this.undrawn > 65536; },
  whenDrawn(done) { this.drawnWaiter = done; },
  drawn(count) {
    this.undrawn -= count;
    if (this.drawnWaiter && !this.backlogFull()) {
      const done = this.drawnWaiter;
      this.drawnWaiter = null;
      this.lastYield = Date.now();
      done();
    }
  },
  error(bytes) { postMessage({ type: 'error', text: decoder.decode(bytes) }); },
  echo(text) { this.output(encoder.encode(text)); },

  read(buffer, offset, length) {
    const count = Math.min(length, this.readableBytes.length);
    for (let i = 0; i < count; i++) buffer[offset + i] = this.readableBytes[i];
    this.readableBytes.splice(0, count);
    return count;
  },
  readable() { return this.readableBytes.length > 0; },
  // Going raw, a terminal hands over a line typed ahead as it stands.
  setRaw(on) {
    this.raw = on;
    if (on && this.line.length > 0) {
      this.deliver(this.line.join(''));
      this.line = [];
      this.cursor = 0;
    }
  },

  // A look without waiting (INKEY$, the keyboard polls of a busy loop)
  // yields now and then, so that keys typed meanwhile are taken in.
  yieldDue() { return Date.now() - this.lastYield >= 15; },
  // A wait for keys (not a pause, not a quick look) is told to the page.
  wait(timeout, done, forKeys) {
    const told = forKeys && timeout !== 0;
    if (told) postMessage({ type: 'waiting', what: this.raw ? 'a key' : 'a line' });
    const finish = () => {
      if (this.waiter !== finish) return;
      this.waiter = null;
      clearTimeout(timer);
      this.lastYield = Date.now();
      if (told) postMessage({ type: 'waiting', what: null });
      done();
    };
    this.waiter = finish;
    const timer = timeout >= 0 ? setTimeout(finish, timeout) : undefined;
  },
  wake() { if (this.waiter && this.readable()) this.waiter(); },

  deliver(text) { for (const b of encoder.encode(text)) this.readableBytes.push(b); },

  keys(data) {
    if (this.raw && this.pendingKeys === '' && this.line.length === 0) {
      this.deliver(data);
    } else {
      this.edit(this.pendingKeys + data);
    }
    this.wake();
  },

  // Line editing: each key of the text changes the line and its echo.
  edit(text) {
    let i = 0;
    this.pendingKeys = '';
    while (i < text.length) {
      if (this.raw && this.line.length === 0) {  // key mode came back
        this.deliver(text.slice(i));
        return;
      }
      const c = text[i];
      if (c === '\x1b') {
        const m = /^\x1b(?:\[[0-9;]*[A-Za-z~]|O[A-Za-z])/.exec(text.slice(i));
        if (!m) {
          if (text.length - i < 3) { this.pendingKeys = text.slice(i); return; }
          i++;
          continue;
        }
        this.editKey(m[0]);
        i += m[0].length;
        continue;
      }
      const cp = text.codePointAt(i);
      const ch = String.fromCodePoint(cp);
      i += ch.length;
      if (c === '\r' || c === '\n') this.enter();
      else if (c === '\x7f' || c === '\b') this.backspace();
      else if (cp >= 32) this.insert(ch);
    }
  },
  editKey(seq) {
    const final = seq[seq.length - 1];
    if (final === 'D' && this.cursor > 0) { this.cursor--; this.echo('\b'); }
    else if (final === 'C' && this.cursor < this.line.length) { this.echo(this.line[this.cursor]); this.cursor++; }
    else if (final === 'H' || seq === '\x1b[1~') { this.moveTo(0); }
    else if (final === 'F' || seq === '\x1b[4~') { this.moveTo(this.line.length); }
    else if (seq === '\x1b[3~') { this.deleteAt(this.cursor); }
    else if (final === 'A') { this.browse(-1); }
    else if (final === 'B') { this.browse(1); }
  },
  moveTo(position) {
    if (position < this.cursor) this.echo('\b'.repeat(this.cursor - position));
    else this.echo(this.line.slice(this.cursor, position).join(''));
    this.cursor = position;
  },
  // Writes the line from the cursor on, blanks `extra` columns after it and
  // puts the cursor back.
  redrawTail(extra) {
    const tail = this.line.slice(this.cursor);
    this.echo(tail.join('') + ' '.repeat(extra) + '\b'.repeat(tail.length + extra));
  },
  insert(ch) {
    this.line.splice(this.cursor, 0, ch);
    this.echo(ch);
    this.cursor++;
    this.redrawTail(0);
  },
  backspace() {
    if (this.cursor === 0) return;
    this.cursor--;
    this.echo('\b');
    this.deleteAt(this.cursor);
  },
  deleteAt(position) {
    if (position >= this.line.length) return;
    this.line.splice(position, 1);
    this.redrawTail(1);
  },
  replaceLine(text) {
    this.moveTo(0);
    const old = this.line.length;
    this.line = Array.from(text);
    this.cursor = 0;
    this.redrawTail(Math.max(0, old - this.line.length));
    this.moveTo(this.line.length);
  },
  browse(step) {
    const at = this.historyAt + step;
    if (at < 0 || at > this.history.length) return;
    if (this.historyAt === this.history.length) this.draft = this.line.join('');
    this.historyAt = at;
    this.replaceLine(at === this.history.length ? this.draft : this.history[at]);
  },
  enter() {
    const text = this.line.join('');
    this.moveTo(this.line.length);
    this.echo('\r\n');
    if (text !== '' && this.history[this.history.length - 1] !== text) this.history.push(text);
    this.historyAt = this.history.length;
    this.line = [];
    this.cursor = 0;
    this.deliver(text + '\n');
  },
};

// ---- Files ----------------------------------------------------------------

// The files of the run's folder reach the page as they change: each write,
// each file made, emptied, deleted or renamed is sent to the page at once,
// on a channel of its own (a MessagePort: what was sent on it is still
// delivered after the page has ended the worker, which the worker's own
// messages are not). So Stop, which ends the worker in the middle of
// anything, loses nothing written before it. The page tells how much it has
// taken in ('stored'); writes to files wait while it is far behind.
//   {op: 'write', name, at, bytes}   bytes written at offset `at`
//   {op: 'size', name, size}         the file is there, `size` bytes long
//                                    (made, emptied or cut)
//   {op: 'put', name, bytes}         the whole file (moved into the folder)
//   {op: 'remove', name}
//   {op: 'rename', from, to}
//   {op: 'end'}                      the run has ended: nothing more comes

let tarvel = null;

// What a message weighs in the page's backlog (web/site/src/main.js counts
// the same): its bytes and a share for the message itself.
const weight = (message) => (message.bytes ? message.bytes.length : 0) + 64;

const fileMirror = {
  port: null,
  sent: 0,       // weight of the messages sent
  stored: 0,     // weight the page has taken in
  waiter: null,
  send(message) {
    this.sent += weight(message);
    this.port.postMessage(message, message.bytes ? [message.bytes.buffer] : []);
  },
  backlogFull() { return this.sent - this.stored > (1 << 16); },
  whenStored(done) { this.waiter = done; },
  took(stored) {
    this.stored = stored;
    if (this.waiter && !this.backlogFull()) {
      const done = this.waiter;
      this.waiter = null;
      done();
    }
  },
};

// The name under which the page keeps a file of the file system, or null:
// only files right in the run's folder are kept, not the script itself.
let folder = null;
function keptName(node) {
  if (!node || node.parent !== folder || !tarvel.FS.isFile(node.mode) || node.name === SCRIPT) return null;
  // Still in the folder (MEMFS keeps a folder's entries in `contents`),
  // not deleted while open.
  return folder.contents[node.name] === node ? node.name : null;
}
function nodeAt(path) {
  try {
    return tarvel.FS.lookupPath(path).node;
  } catch (e) {
    return null;
  }
}

// Each change to a kept file is sent when the file system has made it.
function mirrorFiles() {
  const FS = tarvel.FS;
  folder = FS.lookupPath(HOME).node;
  const write = FS.write;
  FS.write = function (stream, buffer, offset, length, position) {
    const written = write.apply(this, arguments);
    const name = keptName(stream.node);
    if (name !== null && written > 0) {
      const at = typeof position === 'number' ? position : stream.position - written;
      const bytes = new Uint8Array(buffer.buffer, buffer.byteOffset + offset, written).slice();
      fileMirror.send({ op: 'write', name, at, bytes });
    }
    return written;
  };
  const open = FS.open;
  FS.open = function (path, flags) {
    const stream = open.apply(this, arguments);
    const name = keptName(stream.node);
    if (name !== null && (stream.flags & 3) !== 0) {
      fileMirror.send({ op: 'size', name, size: FS.stat(FS.getPath(stream.node)).size });
    }
    return stream;
  };
  const truncate = FS.truncate;
  FS.truncate = function (path, length) {
    const node = typeof path === 'string' ? nodeAt(path) : path;
    const result = truncate.apply(this, arguments);
    const name = keptName(node);
    if (name !== null) fileMirror.send({ op: 'size', name, size: length });
    return result;
  };
  const unlink = FS.unlink;
  FS.unlink = function (path) {
    const name = keptName(nodeAt(path));
    const result = unlink.apply(this, arguments);
    if (name !== null) fileMirror.send({ op: 'remove', name });
    return result;
  };
  const rename = FS.rename;
  FS.rename = function (from, to) {
    const node = nodeAt(from);
    const fromName = keptName(node);
    const replaced = keptName(nodeAt(to));
    const result = rename.apply(this, arguments);
    const toName = keptName(node);
    if (replaced !== null && replaced !== toName) fileMirror.send({ op: 'remove', name: replaced });
    if (fromName !== null && toName !== null) {
      fileMirror.send({ op: 'rename', from: fromName, to: toName });
    } else if (fromName !== null) {
      fileMirror.send({ op: 'remove', name: fromName });
    } else if (toName !== null) {
      fileMirror.send({ op: 'put', name: toName, bytes: FS.readFile(FS.getPath(node)) });
    }
    return result;
  };
}

// ---- A run ------------------------------------------------------------------

async function run(message) {
  let exited = false;
  fileMirror.port = message.port;
  fileMirror.port.onmessage = (event) => fileMirror.took(event.data.stored);
  const finish = (code) => {
    if (exited) return;
    exited = true;
    fileMirror.send({ op: 'end' });
    postMessage({ type: 'exit', code });
  };
  tarvel = await createTarvel({
    noInitialRun: true,
    terminal,
    fileMirror,
    instantiateWasm(imports, receive) {
      WebAssembly.instantiate(message.wasm, imports).then((instance) => receive(instance, message.wasm));
      return {};
    },
    print: (line) => terminal.echo(line + '\r\n'),
    printErr: (line) => postMessage({ type: 'error', text: line + '\n' }),
    onExit: finish,
  });
  const FS = tarvel.FS;
  FS.mkdirTree(HOME);
  FS.chdir(HOME);
  for (const [name, bytes] of Object.entries(message.files || {})) FS.writeFile(name, bytes);
  FS.writeFile(SCRIPT, message.script);
  mirrorFiles();
  const failed = (e) => {
    if (e && e.name === 'ExitStatus') return;  // how exit() leaves: the run ended
    postMessage({ type: 'error', text: String(e) + '\n' });
    finish(-1);
  };
  try {
    tarvel.callMain([...message.args, SCRIPT]);
    const end = tarvel.endOfMain();
    if (end) end.catch(failed);
  } catch (e) {
    failed(e);
  }
}

self.onmessage = (event) => {
  const message = event.data;
  if (message.type === 'run') run(message);
  else if (message.type === 'keys') terminal.keys(message.data);
  else if (message.type === 'drawn') terminal.drawn(message.count);
};

// An exit in the middle of a resumed wait ends that wait's call with the
// runtime's ExitStatus: the run has ended, nothing is wrong.
self.addEventListener('error', (event) => {
  if (/ExitStatus|^exit\(/.test(String(event.message))) event.preventDefault();
});
