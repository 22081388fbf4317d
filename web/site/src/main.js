// The playground page: the editor, the console (an 80x25 terminal with the
// 16 colours), the run in a worker (worker.js), the files of the runs, the
// examples and share links.
import { basicSetup } from 'codemirror';
import { EditorView, keymap } from '@codemirror/view';
import { EditorState, Prec } from '@codemirror/state';
import { setDiagnostics, lintGutter } from '@codemirror/lint';
import { Terminal } from '@xterm/xterm';
import { tarvelLanguage, tarvelHighlight } from './tarvel-language.js';
import { FileStore } from './files.js';
import { encodeShare, decodeShare } from './share.js';

const $ = (id) => document.getElementById(id);
const runButton = $('run');
const stopButton = $('stop');
const batch = $('batch');
const status = $('status');
const messages = $('messages');
const examplesMenu = $('examples');

// ---- Console ----------------------------------------------------------------

// The 16 console colours in the terminal's ANSI order.
const theme = {
  background: '#000000', foreground: '#aaaaaa', cursor: '#aaaaaa',
  black: '#000000', red: '#aa0000', green: '#00aa00', yellow: '#aa5500',
  blue: '#0000aa', magenta: '#aa00aa', cyan: '#00aaaa', white: '#aaaaaa',
  brightBlack: '#555555', brightRed: '#ff5555', brightGreen: '#55ff55', brightYellow: '#ffff55',
  brightBlue: '#5555ff', brightMagenta: '#ff55ff', brightCyan: '#55ffff', brightWhite: '#ffffff',
};
const term = new Terminal({ cols: 80, rows: 25, theme, fontSize: 15, scrollback: 1000, convertEol: true,
                            allowProposedApi: false });
term.open($('console'));

// BEEP, SOUND and ALERT ring the terminal's bell: a short tone.
let audio = null;
function beep() {
  if (!audio) return;
  const oscillator = audio.createOscillator();
  const gain = audio.createGain();
  oscillator.type = 'square';
  oscillator.frequency.value = 800;
  gain.gain.value = 0.08;
  oscillator.connect(gain).connect(audio.destination);
  oscillator.start();
  oscillator.stop(audio.currentTime + 0.12);
}
term.onBell(beep);

// ---- Editor -------------------------------------------------------------------

const runKey = Prec.highest(keymap.of([{ key: 'Mod-Enter', run: () => { run(); return true; } }]));
const editor = new EditorView({
  parent: $('editor'),
  state: EditorState.create({
    doc: '',
    extensions: [basicSetup, runKey, lintGutter(), tarvelLanguage, tarvelHighlight,
      EditorView.updateListener.of((update) => {
        if (update.docChanged) localStorage.setItem('tarvel-script', update.state.doc.toString());
      })],
  }),
});
const script = () => editor.state.doc.toString();
function setScript(text) {
  editor.dispatch({ changes: { from: 0, to: editor.state.doc.length, insert: text } });
  editor.dispatch(setDiagnostics(editor.state, []));
}

// The FILE:LINE messages of the script (main.tvs) marked at their lines.
function markErrors(text) {
  const diagnostics = [];
  for (const line of text.split('\n')) {
    const m = /^main\.tvs:(\d+): (.*)$/.exec(line);
    if (!m) continue;
    const number = Number(m[1]);
    if (number < 1 || number > editor.state.doc.lines) continue;
    const at = editor.state.doc.line(number);
    diagnostics.push({ from: at.from, to: at.to, message: m[2],
                       severity: /^(note|warning):/.test(m[2]) ? 'warning' : 'error' });
  }
  editor.dispatch(setDiagnostics(editor.state, diagnostics));
}

// The messages of the run; one that names a line of the script takes the
// editor there when clicked.
function showMessages() {
  messages.replaceChildren();
  for (const line of errorText.replace(/\n$/, '').split('\n')) {
    const item = document.createElement('div');
    item.textContent = line;
    const m = /^main\.tvs:(\d+):/.exec(line);
    if (m && Number(m[1]) <= editor.state.doc.lines) {
      item.className = 'located';
      item.addEventListener('click', () => {
        const at = editor.state.doc.line(Number(m[1]));
        editor.dispatch({ selection: { anchor: at.from, head: at.to }, scrollIntoView: true });
        editor.focus();
      });
    }
    messages.append(item);
  }
  markErrors(errorText);
}

// ---- Files --------------------------------------------------------------------

const files = new FileStore();
let downloadLinks = [];
function showFiles() {
  const list = $('file-list');
  list.replaceChildren();
  downloadLinks.forEach((link) => URL.revokeObjectURL(link));
  downloadLinks = [];
  for (const [name, bytes] of [...files.all()].sort(([a], [b]) => a.localeCompare(b))) {
    const item = document.createElement('li');
    const link = document.createElement('a');
    link.textContent = name;
    link.download = name;
    link.href = URL.createObjectURL(new Blob([bytes]));
    downloadLinks.push(link.href);
    const size = document.createElement('span');
    size.className = 'size';
    size.textContent = bytes.length + ' B';
    const remove = document.createElement('button');
    remove.textContent = '\u00d7';
    remove.title = 'Delete ' + name;
    remove.disabled = worker !== null;  // the folder is the run's while it runs
    remove.addEventListener('click', async () => {
      files.remove(name);
      showFiles();
      await save();
    });
    item.append(link, size, remove);
    list.append(item);
  }
}
$('upload').addEventListener('change', async (event) => {
  for (const file of event.target.files) {
    files.put(file.name, new Uint8Array(await file.arrayBuffer()));
  }
  event.target.value = '';
  showFiles();
  await save();
});

// Saves in IndexedDB what changed, one save after the other.
let saving = Promise.resolve();
function save() {
  saving = saving.then(() => files.save()).catch(() => {});
  return saving;
}

// What a run changes in its files comes on a port of its own, change by
// change as the run makes it (web/site/worker.js), and is kept at once;
// the file list and IndexedDB follow every half second. The run is told
// what has been taken in, so that it never sends far ahead.
// Returns keep(): a promise that all the run's changes are in and saved,
// to ask for when its worker has ended: the changes it sent before are
// still delivered then, till the run's 'end' (if it got to its end) or
// until no more come.
function followFiles(port) {
  const weight = (change) => (change.bytes ? change.bytes.length : 0) + 64;  // as worker.js weighs
  let stored = 0;
  let told = 0;
  let last = performance.now();
  let refresh = null;
  let endReached;
  const end = new Promise((resolve) => { endReached = resolve; });
  port.onmessage = (event) => {
    const change = event.data;
    last = performance.now();
    if (change.op === 'end') {
      endReached();
      return;
    }
    files.apply(change);
    stored += weight(change);
    if (stored - told >= 1 << 14) {
      told = stored;
      port.postMessage({ stored });
    }
    refresh = refresh || setTimeout(() => {
      refresh = null;
      showFiles();
      save();
    }, 500);
  };
  // No change for 50 ms, and none waiting behind a message the page sends
  // itself (a change that had already reached the page, held up by a busy
  // moment, is taken before it).
  const quiet = () => new Promise((resolve) => {
    const look = () => {
      if (performance.now() - last < 50) {
        setTimeout(look, 10);
        return;
      }
      const seen = last;
      const ping = new MessageChannel();
      ping.port1.onmessage = () => {
        ping.port1.close();
        if (last === seen) resolve();
        else setTimeout(look, 10);
      };
      ping.port2.postMessage(null);
    };
    look();
  });
  let kept = null;
  return () => {
    kept = kept || Promise.race([end, quiet()]).then(() => {
      port.onmessage = null;
      port.close();
      clearTimeout(refresh);
      showFiles();
      return save();
    });
    return kept;
  };
}

// ---- A run ------------------------------------------------------------------

const wasm = WebAssembly.compileStreaming
  ? WebAssembly.compileStreaming(fetch('tarvel-web.wasm'))
  : fetch('tarvel-web.wasm').then((r) => r.arrayBuffer()).then((b) => WebAssembly.compile(b));
let worker = null;
let errorText = '';
// The files of the run before: keepFiles() is a promise that they are all in.
let keepFiles = () => Promise.resolve();

function setStatus(text) { status.textContent = text; }
function ended(text) {
  if (worker) worker.terminate();
  worker = null;
  $('upload').disabled = false;
  keepFiles();
  runButton.disabled = false;
  stopButton.disabled = true;
  setStatus(text);
}

async function run() {
  if (worker) stop();
  if (!audio && window.AudioContext) audio = new AudioContext();
  if (audio && audio.state === 'suspended') audio.resume();
  runButton.disabled = true;
  stopButton.disabled = false;
  setStatus('running');
  errorText = '';
  messages.textContent = '';
  editor.dispatch(setDiagnostics(editor.state, []));
  term.reset();
  term.focus();
  const own = new Worker('worker.js');
  worker = own;
  const before = keepFiles();
  const channel = new MessageChannel();
  const keep = followFiles(channel.port1);
  keepFiles = keep;
  // While it runs, the folder is the run's: no uploads, no deletes.
  $('upload').disabled = true;
  showFiles();
  own.onmessage = (event) => {
    if (worker !== own) return;
    const m = event.data;
    if (m.type === 'output') {
      const count = m.bytes.length;
      term.write(m.bytes, () => { if (worker === own) own.postMessage({ type: 'drawn', count }); });
    } else if (m.type === 'error') {
      errorText += m.text;
      showMessages();
    } else if (m.type === 'waiting') {
      setStatus(m.what ? 'waiting for ' + m.what : 'running');
    } else if (m.type === 'exit') {
      // The run counts as ended once its files are kept.
      const text = m.code === 0 ? 'done' : 'ended with code ' + m.code;
      if (worker === own) worker = null;
      own.terminate();
      keep().then(() => { if (worker === null) ended(text); });
    }
  };
  own.onerror = (event) => {
    if (worker !== own) return;
    errorText += String(event.message) + '\n';
    showMessages();
    ended('failed');
  };
  const module = await wasm;
  await before;  // the run starts with every file the run before wrote
  if (worker !== own) return;  // stopped meanwhile
  own.postMessage({ type: 'run', wasm: module, script: script(),
                    args: batch.checked ? ['--batch'] : [],
                    files: Object.fromEntries(files.all()), port: channel.port2 }, [channel.port2]);
}

// Stop ends the worker at once, whatever the script does; what it wrote to
// files before is kept (it keeps arriving from the ended run).
function stop() {
  if (!worker) return;
  term.write('\x1b[0m');
  ended('stopped');
}

term.onData((data) => { if (worker) worker.postMessage({ type: 'keys', data }); });
runButton.addEventListener('click', run);
stopButton.addEventListener('click', stop);

// ---- Examples and share links -----------------------------------------------

fetch('examples.json').then((r) => r.json()).then((examples) => {
  for (const example of examples) {
    const option = document.createElement('option');
    option.value = example.text;
    option.textContent = example.name;
    examplesMenu.append(option);
  }
});
examplesMenu.addEventListener('change', () => {
  if (examplesMenu.value) setScript(examplesMenu.value);
  examplesMenu.selectedIndex = 0;
});

$('share').addEventListener('click', async () => {
  const link = location.href.replace(/#.*$/, '') + '#' + await encodeShare(script());
  history.replaceState(null, '', link);
  try {
    await navigator.clipboard.writeText(link);
    setStatus('link copied');
  } catch (e) {
    setStatus('link in the address bar');
  }
});

const welcome = `COLOR 14: PRINT "Hello from Tarvel"
COLOR 7
INPUT "Your name"; name$
PRINT "Hello, "; name$
FOR i = 1 TO 5
  PRINT i, i * i, SQR(i)
NEXT i
`;

async function start() {
  let text = null;
  if (location.hash.length > 1) {
    try {
      text = await decodeShare(location.hash.slice(1));
    } catch (e) {
      setStatus('the link holds no script');
    }
  }
  setScript(text ?? localStorage.getItem('tarvel-script') ?? welcome);
  await files.load();
  showFiles();
  document.body.dataset.ready = 'true';
}
window.addEventListener('hashchange', start);
start();

// For the page's tests and the curious: the console's whole text (lines the
// terminal wrapped joined again), and the script.
function textOf(terminal) {
  const buffer = terminal.buffer.active;
  const lines = [];
  for (let i = 0; i < buffer.length; i++) {
    const line = buffer.getLine(i);
    const text = line.translateToString(true);
    if (line.isWrapped && lines.length > 0) lines[lines.length - 1] += text;
    else lines.push(text);
  }
  return lines.join('\n').replace(/\n+$/, '');
}
window.playground = {
  consoleText: () => textOf(term),
  // The text that the bytes a terminal was sent show on a console like the
  // page's (to compare a run elsewhere with one here).
  screenOf(bytes) {
    const other = new Terminal({ cols: 80, rows: 25, scrollback: 1000, convertEol: true });
    return new Promise((resolve) => other.write(Uint8Array.from(bytes), () => {
      resolve(textOf(other));
      other.dispose();
    }));
  },
  script,
  setScript,
  selection: () => editor.state.sliceDoc(editor.state.selection.main.from, editor.state.selection.main.to),
};
