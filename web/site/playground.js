// The playground page: a run of the script in the editor, its console
// output drawn in an 80x25 terminal with the 16 colours, its messages
// (standard error) below.
(function () {
  'use strict';

  // The 16 console colours in the terminal's ANSI order.
  const theme = {
    background: '#000000', foreground: '#aaaaaa', cursor: '#aaaaaa',
    black: '#000000', red: '#aa0000', green: '#00aa00', yellow: '#aa5500',
    blue: '#0000aa', magenta: '#aa00aa', cyan: '#00aaaa', white: '#aaaaaa',
    brightBlack: '#555555', brightRed: '#ff5555', brightGreen: '#55ff55', brightYellow: '#ffff55',
    brightBlue: '#5555ff', brightMagenta: '#ff55ff', brightCyan: '#55ffff', brightWhite: '#ffffff',
  };
  const term = new Terminal({ cols: 80, rows: 25, theme, convertEol: false, fontSize: 15 });
  term.open(document.getElementById('console'));

  const code = document.getElementById('code');
  const runButton = document.getElementById('run');
  const batch = document.getElementById('batch');
  const status = document.getElementById('status');
  const messages = document.getElementById('messages');

  // Each run gets a fresh instance of the interpreter: nothing carries over.
  async function run() {
    runButton.disabled = true;
    status.textContent = 'running';
    messages.textContent = '';
    term.reset();
    const args = batch.checked ? ['--batch', 'main.tvs'] : ['main.tvs'];
    let exitCode = 0;
    // The run is one synchronous call: its output is drawn in one write.
    let output = '';
    try {
      const tarvel = await createTarvel({
        noInitialRun: true,
        // Standard output is the terminal's, line by line.
        print: (line) => { output += line + '\r\n'; },
        printErr: (line) => { messages.textContent += line + '\n'; },
        // No keys yet: keys and INPUT meet the end of input.
        stdin: () => null,
        onExit: (code) => { exitCode = code; },
      });
      tarvel.FS.mkdirTree('/home/web_user');
      tarvel.FS.chdir('/home/web_user');
      tarvel.FS.writeFile('main.tvs', code.value);
      tarvel.callMain(args);
    } catch (e) {
      messages.textContent += String(e) + '\n';
      exitCode = -1;
    }
    term.write(output);
    status.textContent = exitCode === 0 ? 'done' : 'ended with code ' + exitCode;
    runButton.disabled = false;
  }

  runButton.addEventListener('click', run);
  code.addEventListener('keydown', (event) => {
    if (event.key === 'Enter' && event.ctrlKey) {
      event.preventDefault();
      run();
    }
  });
  // The example in the editor runs once as the page opens.
  run();
})();
