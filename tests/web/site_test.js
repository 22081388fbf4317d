// Loads the playground site in headless Chromium and uses it as a learner
// would: runs every example and compares the console with the native
// interpreter's output, answers INPUT by typing (with line editing and the
// history), presses arrow keys for INKEY$, checks the number colour, stops
// an endless loop, writes a file and finds it again after a reload, stops
// a script writing a file without end and finds every line written before,
// marks an error at its line, opens a share link. Saves a screenshot.
//   node site_test.js URL NATIVE_DIR SCREENSHOT_FILE
// NATIVE_DIR holds NAME.txt, the native batch output of each example and
// of site_sample.tvs, and files/, the files site_files.tvs leaves (site_test.sh
// makes them).
'use strict';
const fs = require('fs');
const path = require('path');
const puppeteer = require('puppeteer-core');

const [url, nativeDir, screenshotFile] = process.argv.slice(2);
const here = __dirname;
// Lines without trailing blanks, and no blank lines at the end.
const lines = (text) => text.split('\n').map((l) => l.replace(/\s+$/, '')).join('\n').replace(/\n+$/, '');
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
// Generous: a slow CI machine must not fail a correct page.
const RUN_TIMEOUT = 60000;

let failures = 0;
let passes = 0;
function check(ok, what, detail) {
  if (ok) {
    passes++;
    console.log('ok: ' + what);
  } else {
    failures++;
    console.log('FAIL: ' + what + (detail ? '\n' + detail : ''));
  }
}

const status = (page) => page.$eval('#status', (e) => e.textContent);
const consoleText = (page) => page.evaluate(() => window.playground.consoleText());
async function until(page, fn, arg, what) {
  try {
    await page.waitForFunction(fn, { timeout: RUN_TIMEOUT, polling: 20 }, arg);
    return true;
  } catch (e) {
    check(false, what + ' (timed out; status "' + await status(page) + '")');
    return false;
  }
}
const ended = () => !document.getElementById('run').disabled;
const waiting = (what) => document.getElementById('status').textContent === 'waiting for ' + what;
const shows = (text) => window.playground.consoleText().includes(text);

// After the terminal has drawn what it was sent (it draws at animation frames).
const drawn = (page) => page.evaluate(() => new Promise((resolve) =>
  requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(resolve, 50)))));

async function runScript(page, text, batch) {
  // A run an earlier check left waiting is stopped first.
  if (await page.$eval('#run', (b) => b.disabled)) await page.click('#stop');
  await page.evaluate((t) => window.playground.setScript(t), text);
  await page.$eval('#batch', (e, on) => { e.checked = on; }, batch);
  await page.click('#run');
}

async function openPage(browser) {
  const page = await browser.newPage();
  page.on('pageerror', (e) => check(false, 'no page error', e.message));
  await page.setViewport({ width: 1400, height: 800 });
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => document.body.dataset.ready === 'true', { timeout: RUN_TIMEOUT });
  return page;
}

async function examples(page) {
  const list = await page.evaluate(() => fetch('examples.json').then((r) => r.json()));
  check(list.length > 0 && (await page.$$('#examples option')).length === list.length + 1,
        'the examples menu lists every example');
  for (const example of list) {
    const name = path.basename(example.name, '.tvs');
    await page.select('#examples', example.text);
    check(await page.evaluate(() => window.playground.script()) === example.text,
          'the menu puts ' + example.name + ' into the editor');
    await page.$eval('#batch', (e) => { e.checked = true; });
    await page.click('#run');
    if (!await until(page, ended, null, example.name + ' ends')) continue;
    // The native run on a terminal, drawn by the same kind of console.
    const screen = [...fs.readFileSync(path.join(nativeDir, name + '.screen'))];
    const expected = lines(await page.evaluate((b) => window.playground.screenOf(b), screen));
    const shown = lines(await consoleText(page));
    check(shown === expected && await status(page) === 'done',
          example.name + ' shows what the native interpreter shows on a terminal',
          'status ' + await status(page) + '; the console shows\n' + shown + '\ninstead of\n' + expected);
  }
}

async function numberColour(page) {
  // Run with Ctrl+Enter in the editor.
  await page.evaluate((t) => window.playground.setScript(t), fs.readFileSync(path.join(here, 'site_sample.tvs'), 'utf8'));
  await page.$eval('#batch', (e) => { e.checked = true; });
  await page.click('.cm-content');
  await page.keyboard.down('Control');
  await page.keyboard.press('Enter');
  await page.keyboard.up('Control');
  if (!await until(page, ended, null, 'the sample run with Ctrl+Enter ends')) return;
  const expected = lines(fs.readFileSync(path.join(nativeDir, 'site_sample.txt'), 'utf8'));
  check(lines(await consoleText(page)) === expected, 'the sample shows the native output');
  await drawn(page);
  const colours = await page.$$eval('.xterm-rows span', (spans) =>
    spans.filter((s) => /^\d/.test(s.textContent.trim())).map((s) => getComputedStyle(s).color));
  check(colours.length > 0 && colours.every((c) => c === 'rgb(255, 255, 85)'),
        'printed numbers are drawn in the number colour (bright yellow)', JSON.stringify([...new Set(colours)]));
}

async function input(page) {
  await runScript(page, 'INPUT "Name"; n$\nPRINT "Hi "; n$; "!"\nINPUT "Again"; m$\nPRINT "Now "; m$; "."\n', false);
  if (!await until(page, waiting, 'a line', 'INPUT waits')) return;
  // Typed with a slip mended: Backspace, then a letter put in front.
  await page.keyboard.type('Anx');
  await page.keyboard.press('Backspace');
  await page.keyboard.type('n');
  for (let i = 0; i < 3; i++) await page.keyboard.press('ArrowLeft');
  await page.keyboard.type('J');
  await page.keyboard.press('End');
  await page.keyboard.type('e');
  await page.keyboard.press('Enter');
  if (!await until(page, shows, 'Again?', 'the second INPUT asks')) return;
  // The line before, from the history.
  await page.keyboard.press('ArrowUp');
  await page.keyboard.press('Enter');
  if (!await until(page, shows, 'Execution complete.', 'the run completes')) return;
  const text = await consoleText(page);
  check(text.includes('Name? JAnne\nHi JAnne!') && text.includes('Again? JAnne\nNow JAnne.'),
        'INPUT reads the typed, edited line and the history gives it again', text);
  // The final wait for a key ends with one.
  await until(page, waiting, 'a key', 'the final key wait');
  await page.keyboard.press('x');
  if (await until(page, ended, null, 'a key ends the final wait')) {
    check(await status(page) === 'done', 'the run ends well after the final key');
  }
}

async function inkey(page) {
  await runScript(page, 'PRINT "go"\nk$ = INKEY$(20)\nPRINT "first "; k$\n' +
                        'DO\n  k$ = INKEY$()\nLOOP UNTIL k$ <> ""\nPRINT "second "; k$\n', false);
  if (!await until(page, shows, 'go', 'the key script starts')) return;
  await sleep(200);
  await page.keyboard.press('ArrowLeft');
  if (!await until(page, shows, 'first left', 'INKEY$(20) takes the left arrow')) return;
  await sleep(200);  // the busy INKEY$ loop is running now
  await page.keyboard.press('ArrowRight');
  if (await until(page, shows, 'Execution complete.', 'the INKEY$ loop ends')) {
    const text = await consoleText(page);
    check(text.includes('first left') && text.includes('second right'),
          'INKEY$ reads the arrow keys pressed, while waiting and in a busy loop', text);
  }
}

// Clicks Stop and tells how long until the page has the run ended.
function stopTime(page) {
  return page.evaluate(() => {
    const start = performance.now();
    document.getElementById('stop').click();
    return new Promise((resolve) => {
      const look = () => {
        if (!document.getElementById('run').disabled && document.getElementById('status').textContent === 'stopped') {
          resolve(performance.now() - start);
        } else {
          setTimeout(look, 1);
        }
      };
      look();
    });
  });
}

async function stop(page) {
  await runScript(page, 'PRINT "looping"\nDO\n  x = x + 1\nLOOP\n', true);
  if (!await until(page, shows, 'looping', 'the endless loop starts')) return;
  await sleep(300);
  const took = await stopTime(page);
  check(took < 100, 'Stop ends an endless loop within 100 ms (took ' + took.toFixed(1) + ' ms)');
  // A loop that prints without end: the page stays quick to take Stop,
  // and the console shows nothing more after it.
  await runScript(page, 'DO\n  PRINT i; " and on"\n  i = i + 1\nLOOP\n', true);
  if (!await until(page, shows, '2000 and on', 'the printing loop prints')) return;
  await sleep(1000);
  const started = Date.now();
  const printingTook = await stopTime(page);
  const answered = Date.now() - started;
  const atStop = await consoleText(page);
  await sleep(300);
  check(printingTook < 100 && answered < 1000 && await consoleText(page) === atStop,
        'Stop ends a printing loop at once (the page answered in ' + answered + ' ms, the run ended in ' +
        printingTook.toFixed(1) + ' ms) and the console stays as it was');
  // Output far beyond what the page is let fall behind, to the end: the
  // run ends (its last writes, which put the terminal back, never wait).
  await runScript(page, 'FOR i = 1 TO 30000\n  PRINT i\nNEXT i\n', true);
  if (await until(page, ended, null, 'a run printing 30000 lines ends')) {
    const last = lines(await consoleText(page)).split('\n').pop();
    check(await status(page) === 'done' && last === '30000', 'a run printing 30000 lines ends well',
          'status ' + await status(page) + ', last line ' + last);
  }
  await runScript(page, 'PRINT "after"; 6 * 7\n', true);
  if (await until(page, ended, null, 'a run after Stop ends')) {
    const text = lines(await consoleText(page));
    check(text === 'after42', 'a run after Stop works', text);
  }
}

async function errors(page) {
  await runScript(page, 'PRINT 1\nPRINT y(3)\n', true);
  if (!await until(page, ended, null, 'the faulty script ends')) return;
  const messages = await page.$eval('#messages', (e) => e.textContent);
  check(messages.includes('main.tvs:2: Unknown function or array: y'), 'the message names the line', messages);
  await page.waitForSelector('.cm-lint-marker-error', { timeout: RUN_TIMEOUT }).catch(() => {});
  const marked = await page.$$eval('.cm-lintRange-error', (ranges) => ranges.map((r) => r.textContent));
  check(marked.length === 1 && marked[0] === 'PRINT y(3)', 'the error is marked at its line', JSON.stringify(marked));
  await page.click('#messages .located');
  const selected = await page.evaluate(() => window.playground.selection());
  check(selected === 'PRINT y(3)', 'clicking the message selects its line in the editor', JSON.stringify(selected));
}

async function files(browser, page) {
  await runScript(page, 'OPEN "notes.txt" FOR OUTPUT AS #1\nPRINT #1, "kept between visits"\nCLOSE #1\n', true);
  if (!await until(page, ended, null, 'the writing script ends')) return;
  const listed = () => [...document.querySelectorAll('#file-list a')].map((a) => a.textContent).includes('notes.txt');
  // The run has ended once its files are kept: they are listed by then.
  check(await page.evaluate(listed), 'the file panel lists the written file');
  await page.reload({ waitUntil: 'load' });
  await page.waitForFunction(() => document.body.dataset.ready === 'true', { timeout: RUN_TIMEOUT });
  check(await page.evaluate(listed), 'after a reload the file is still listed');
  await runScript(page, 'OPEN "notes.txt" FOR INPUT AS #1\nLINE INPUT #1, a$\nPRINT a$\nCLOSE #1\n', true);
  if (await until(page, ended, null, 'the reading script ends')) {
    check(lines(await consoleText(page)) === 'kept between visits', 'a run after the reload reads the file');
  }
  // An uploaded file is there for the next run.
  const upload = await page.$('#upload');
  const uploadFile = path.join(nativeDir, 'upload.txt');
  fs.writeFileSync(uploadFile, 'from the learner\n');
  await upload.uploadFile(uploadFile);
  await page.waitForFunction(() => [...document.querySelectorAll('#file-list a')].some((a) => a.textContent === 'upload.txt'),
                             { timeout: RUN_TIMEOUT }).catch(() => {});
  await runScript(page, 'OPEN "upload.txt" FOR INPUT AS #1\nLINE INPUT #1, a$\nPRINT "read: "; a$\n', true);
  if (await until(page, ended, null, 'the script reading the upload ends')) {
    check(lines(await consoleText(page)) === 'read: from the learner', 'a script reads an uploaded file');
  }
}

// A file as the page keeps it in IndexedDB (its text), or null.
const storedFile = (page, name) => page.evaluate((n) => new Promise((resolve, reject) => {
  const opening = indexedDB.open('tarvel-playground', 1);
  opening.onerror = () => reject(opening.error);
  opening.onsuccess = () => {
    const db = opening.result;
    const r = db.transaction('files').objectStore('files').get(n);
    r.onerror = () => reject(r.error);
    r.onsuccess = () => {
      db.close();
      resolve(r.result === undefined ? null : new TextDecoder().decode(r.result));
    };
  };
}), name);
async function storedWhen(page, name, ok) {
  let text = null;
  for (const start = Date.now(); Date.now() - start < 10000; await sleep(50)) {
    text = await storedFile(page, name);
    if (ok(text)) break;
  }
  return text;
}

// Stop in the middle of writing a file that is never closed: every line
// written before Stop is in the page's file, whole (only the line being
// written at the moment of Stop may be cut), at once for the next run and
// still after a reload; so is what was written before a long computation.
async function stopKeepsFiles(page) {
  await runScript(page, 'OPEN "count.txt" FOR OUTPUT AS #1\nDO\n  n = n + 1\n  PRINT #1, "line"; n\n' +
                        '  IF n MOD 1000 = 0 THEN PRINT "written"; n\nLOOP\n', true);
  if (!await until(page, shows, 'written3000', 'the endless writer writes')) return;
  await sleep(600);  // the file list has followed the run by now
  const locked = await page.evaluate(() => document.getElementById('upload').disabled &&
    [...document.querySelectorAll('#file-list li')].some((li) => li.querySelector('a').textContent === 'count.txt') &&
    [...document.querySelectorAll('#file-list button')].every((b) => b.disabled));
  check(locked, 'while a run writes, the file list shows its file, and uploads and deletes wait till it ends');
  const took = await stopTime(page);
  const printed = [...(await consoleText(page)).matchAll(/written(\d+)/g)].map((m) => Number(m[1]));
  const before = printed[printed.length - 1];
  check(took < 100, 'Stop ends the endless writer within 100 ms (took ' + took.toFixed(1) + ' ms)');
  // At once a run that reads the file: it starts with all of it.
  await runScript(page, 'OPEN "count.txt" FOR INPUT AS #1\nDO WHILE NOT EOF(1)\n  LINE INPUT #1, a$\n' +
                        '  total = total + 1\nLOOP\nPRINT total; "/"; a$\n', true);
  if (!await until(page, ended, null, 'the reader of the stopped file ends')) return;
  const read = lines(await consoleText(page));
  const text = await storedFile(page, 'count.txt');
  if (text === null) {
    check(false, 'the stopped writer\'s file is stored');
    return;
  }
  // Lines 1..N, each ending in CR LF, then at most the start of line N+1.
  const whole = text.split('\r\n');
  const tail = whole.pop();
  const firstWrong = whole.findIndex((line, i) => line !== 'line' + (i + 1));
  check(firstWrong < 0 && ('line' + (whole.length + 1) + '\r\n').startsWith(tail) && whole.length >= before,
        'after Stop the file holds lines 1..' + whole.length + ' whole, each line written before Stop (' + before +
        ' were printed as written), and only the last may be cut (' + JSON.stringify(tail) + ')',
        firstWrong >= 0 ? 'line ' + (firstWrong + 1) + ' is ' + JSON.stringify(whole[firstWrong]) : '');
  const expected = (whole.length + (tail ? 1 : 0)) + '/' + (tail || whole[whole.length - 1]);
  check(read === expected, 'a run right after Stop reads the whole file (' + read + ')', 'expected ' + expected);
  // Written, then a long computation without writing: Stop keeps it.
  await runScript(page, 'OPEN "tail.txt" FOR OUTPUT AS #1\nPRINT #1, "last words";\nPRINT "wrote"\n' +
                        'DO\n  x = x + 1\nLOOP\n', true);
  if (!await until(page, shows, 'wrote', 'the writer of one line writes')) return;
  await sleep(300);
  await stopTime(page);
  const tailText = await storedWhen(page, 'tail.txt', (t) => t === 'last words');
  check(tailText === 'last words', 'what was written before a long computation is kept by Stop',
        JSON.stringify(tailText));
  await page.reload({ waitUntil: 'load' });
  await page.waitForFunction(() => document.body.dataset.ready === 'true', { timeout: RUN_TIMEOUT });
  const listed = await page.$$eval('#file-list a', (links) => links.map((a) => a.textContent));
  check(listed.includes('count.txt') && listed.includes('tail.txt') &&
        await storedFile(page, 'count.txt') === text && await storedFile(page, 'tail.txt') === 'last words',
        'after a reload the stopped runs\' files are there as they were', JSON.stringify(listed));
}

// Every file a page keeps in IndexedDB: {name: text as latin1}.
const storedFiles = (page) => page.evaluate(() => new Promise((resolve, reject) => {
  const opening = indexedDB.open('tarvel-playground', 1);
  opening.onerror = () => reject(opening.error);
  opening.onsuccess = () => {
    const db = opening.result;
    const store = db.transaction('files').objectStore('files');
    const keys = store.getAllKeys();
    const values = store.getAll();
    values.onerror = () => reject(values.error);
    values.onsuccess = () => {
      db.close();
      resolve(Object.fromEntries(keys.result.map((k, i) => [k, String.fromCharCode(...values.result[i])])));
    };
  };
}));

// A run that changes its files in every way a script can (site_files.tvs)
// leaves in the page, and in IndexedDB, the files the native interpreter
// leaves in a folder, byte for byte. A browser profile of its own: no
// files from before.
async function fileChanges(browser) {
  const context = await browser.createBrowserContext();
  const page = await openPage(context);
  await runScript(page, fs.readFileSync(path.join(here, 'site_files.tvs'), 'utf8'), true);
  if (await until(page, ended, null, 'the script changing files ends')) {
    const folder = path.join(nativeDir, 'files');
    const expected = Object.fromEntries(fs.readdirSync(folder).sort()
      .map((name) => [name, fs.readFileSync(path.join(folder, name)).toString('latin1')]));
    const stored = await storedFiles(page);
    const sorted = Object.fromEntries(Object.keys(stored).sort().map((k) => [k, stored[k]]));
    check(await status(page) === 'done' && JSON.stringify(sorted) === JSON.stringify(expected),
          'the page keeps the files a run wrote, emptied, appended to, overwrote, renamed, deleted and left open, ' +
          'as the native interpreter leaves them', JSON.stringify(sorted) + '\ninstead of\n' + JSON.stringify(expected));
    const listed = await page.$$eval('#file-list li', (items) => items.map((li) =>
      li.querySelector('a').textContent + ' ' + li.querySelector('.size').textContent));
    const sizes = Object.entries(expected).map(([name, text]) => name + ' ' + text.length + ' B');
    check(JSON.stringify(listed) === JSON.stringify(sizes), 'the file panel lists them with their sizes',
          JSON.stringify(listed));
  }
  await context.close();
}

async function share(browser, page) {
  const text = 'PRINT "shared \u00e9"; 2 + 2\n\' a comment\n';
  await page.evaluate((t) => window.playground.setScript(t), text);
  await page.click('#share');
  await page.waitForFunction(() => location.hash !== '', { timeout: RUN_TIMEOUT }).catch(() => {});
  const link = await page.evaluate(() => location.href);
  check(/#code=[A-Za-z0-9_-]+$/.test(link), 'Share puts the script into the address', link);
  // A visitor of the link: a browser profile of its own, nothing stored.
  const visitor = await browser.createBrowserContext();
  const other = await visitor.newPage();
  await other.goto(link, { waitUntil: 'load' });
  await other.waitForFunction(() => document.body.dataset.ready === 'true', { timeout: RUN_TIMEOUT });
  check(await other.evaluate(() => window.playground.script()) === text, 'opening a share link loads its script');
  await visitor.close();
}

(async () => {
  const args = ['--disable-gpu', '--autoplay-policy=no-user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // Chromium refuses root otherwise
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args,
    headless: true,
  });
  try {
    const page = await openPage(browser);
    await examples(page);
    await numberColour(page);
    await input(page);
    await inkey(page);
    await stop(page);
    await errors(page);
    await files(browser, page);
    await stopKeepsFiles(page);
    await fileChanges(browser);
    await share(browser, page);
    // The screenshot: the tour's run, editor and console.
    await page.select('#examples', await page.$eval('#examples option:last-child', (o) => o.value));
    await page.$eval('#batch', (e) => { e.checked = true; });
    await page.click('#run');
    await until(page, ended, null, 'the tour ends');
    await page.mouse.click(5, 790);  // no focus ring, no cursor
    await drawn(page);
    await page.screenshot({ path: screenshotFile });
  } finally {
    await browser.close();
  }
  console.log('site: ' + passes + ' passed, ' + failures + ' failed');
  process.exit(failures === 0 ? 0 : 1);
})().catch((e) => { console.log('FAIL: ' + (e.stack || e.message)); process.exit(1); });
