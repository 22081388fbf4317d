// Loads the playground site in headless Chromium, runs a script in it and
// checks what the console shows: the same text as the native interpreter
// prints, numbers drawn in the number colour. Saves a screenshot.
//   node site_test.js URL SCRIPT_FILE NATIVE_OUTPUT_FILE SCREENSHOT_FILE
'use strict';
const fs = require('fs');
const puppeteer = require('puppeteer-core');

const [url, scriptFile, nativeFile, screenshotFile] = process.argv.slice(2);
// The screen's lines without trailing blanks, and no blank lines at the end.
const lines = (text) => text.split('\n').map((l) => l.replace(/\s+$/, '')).join('\n').replace(/\n+$/, '');

(async () => {
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu'],
    headless: true,
  });
  let failures = 0;
  const fail = (what) => { console.log('FAIL: ' + what); failures++; };
  try {
    const page = await browser.newPage();
    page.on('pageerror', (e) => fail('page error: ' + e.message));
    await page.setViewport({ width: 1200, height: 560 });
    await page.goto(url, { waitUntil: 'load' });
    const finished = () => !['', 'running'].includes(document.getElementById('status').textContent);
    await page.waitForFunction(finished, { timeout: 30000 });  // the page's own first run

    await page.$eval('#code', (e, text) => { e.value = text; }, fs.readFileSync(scriptFile, 'utf8'));
    await page.$eval('#batch', (e) => { e.checked = true; });
    await page.click('#run');
    await page.waitForFunction(finished, { timeout: 30000 });
    const status = await page.$eval('#status', (e) => e.textContent);
    if (status !== 'done') fail('the run ended with "' + status + '"');

    const shown = lines(await page.$eval('.xterm-rows', (e) => e.innerText));
    const expected = lines(fs.readFileSync(nativeFile, 'utf8'));
    if (shown !== expected) fail('the console shows\n' + shown + '\ninstead of\n' + expected);

    // A printed number is drawn in the number colour (bright yellow).
    const colours = await page.$$eval('.xterm-rows span', (spans) =>
      spans.filter((s) => /^\d/.test(s.textContent.trim())).map((s) => getComputedStyle(s).color));
    if (colours.length === 0 || colours.some((c) => c !== 'rgb(255, 255, 85)'))
      fail('numbers are drawn in ' + JSON.stringify([...new Set(colours)]));

    await page.screenshot({ path: screenshotFile });
  } finally {
    await browser.close();
  }
  console.log(failures === 0 ? 'site: the console shows the native output, numbers in the number colour'
                             : 'site: ' + failures + ' failed');
  process.exit(failures === 0 ? 0 : 1);
})().catch((e) => { console.log('FAIL: ' + e.message); process.exit(1); });
