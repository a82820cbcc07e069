// Measures the built page in Chromium: the bytes it loads (gzipped, as a
// server that compresses sends them), the time from navigation to the
// editor's first frame against a static page writing that same frame into
// xterm.js, and the time from a key to the frame it brings.
// usage: node bench/bench.js SITE [RUNS]
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { launchBrowser } = require('../test/browser');
const { serve } = require('../serve');

const site = path.resolve(process.argv[2] || '../build-web/site');
const runs = Number(process.argv[3] || 7);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// The time from navigation to the first frame, and when each step the
// page marks was done (page.js: 'vexlan:...').
async function firstFrame(browser, url, steps) {
  const page = await browser.newPage();
  await page.goto(url);
  await page.waitForFunction(() => window.vexlanTiming && window.vexlanTiming.firstFrame > 0,
                             { timeout: 20000 });
  const ms = await page.evaluate(() => window.vexlanTiming.firstFrame);
  const marks = await page.evaluate(() => performance.getEntriesByType('mark')
      .filter((mark) => mark.name.startsWith('vexlan:'))
      .map((mark) => [mark.name.slice(7), mark.startTime]));
  for (const [name, at] of marks) (steps[name] = steps[name] || []).push(at);
  await page.close();
  return ms;
}

(async () => {
  const server = await serve(site, 0);
  const origin = 'http://127.0.0.1:' + server.address().port + '/';
  const browser = await launchBrowser();
  try {
    // What the page loads up to its first frame on the sample saves.
    const page = await browser.newPage();
    const loaded = new Set();
    page.on('requestfinished', (request) => loaded.add(new URL(request.url()).pathname));
    await page.goto(origin + '?samples');
    await page.waitForFunction(() => window.vexlanTiming.firstFrame > 0, { timeout: 20000 });
    const frame = await page.evaluate(() => Array.from(window.vexlanTiming.firstBytes));
    // Key to frame: Alt+F opens the File menu, Esc closes it, each a frame.
    const keyTimes = { 'Alt+F': [], Esc: [] };
    for (let i = 0; i < 2 * runs; ++i) {
      const before = await page.evaluate(() => window.vexlanTiming.lastWrite);
      const pressed = await page.evaluate(() => performance.now());
      if (i % 2 === 0) {
        await page.keyboard.down('Alt');
        await page.keyboard.press('KeyF');
        await page.keyboard.up('Alt');
      } else {
        await page.keyboard.press('Escape');
      }
      await page.waitForFunction((t) => window.vexlanTiming.lastWrite > t, {}, before);
      await new Promise((resolve) => setTimeout(resolve, 150));
      keyTimes[i % 2 === 0 ? 'Alt+F' : 'Esc'].push(
          (await page.evaluate(() => window.vexlanTiming.lastWrite)) - pressed);
    }
    // Counted once the requests made before the first frame have all finished.
    let raw = 0;
    let gzipped = 0;
    const files = [];
    for (const name of loaded) {
      const file = path.join(site, name.endsWith('/') ? name + 'index.html' : name);
      if (!fs.existsSync(file)) continue;
      const bytes = fs.readFileSync(file);
      const packed = zlib.gzipSync(bytes, { level: 9 }).length;
      raw += bytes.length;
      gzipped += packed;
      files.push(name + ' ' + bytes.length + ' -> ' + packed);
    }

    await page.close();

    // The same first frame, static.
    const bench = path.join(site, 'bench');
    fs.mkdirSync(bench, { recursive: true });
    fs.copyFileSync(path.join(__dirname, 'static.html'), path.join(bench, 'static.html'));
    fs.writeFileSync(path.join(bench, 'frame.bin'), Buffer.from(frame));
    const editor = [];
    const still = [];
    const steps = {};
    for (let i = 0; i < runs; ++i) {
      editor.push(await firstFrame(browser, origin + '?samples', steps));
      still.push(await firstFrame(browser, origin + 'bench/static.html', {}));
    }
    fs.rmSync(bench, { recursive: true, force: true });

    console.log('files loaded (bytes -> gzipped):\n  ' + files.join('\n  '));
    console.log('page loads: ' + raw + ' bytes, ' + gzipped + ' gzipped (' +
                (gzipped / 1024).toFixed(0) + ' KiB)');
    console.log('first frame of ' + frame.length + ' bytes, median of ' + runs + ': editor ' +
                median(editor).toFixed(0) + ' ms, static page ' + median(still).toFixed(0) +
                ' ms, ratio ' + (median(editor) / median(still)).toFixed(2));
    console.log('the editor\'s steps, done at (median, ms after navigation):\n  ' +
                Object.entries(steps).map(([name, at]) => [name, median(at)])
                    .sort((a, b) => a[1] - b[1])
                    .map(([name, at]) => at.toFixed(1) + ' ' + name).join('\n  '));
    // A lone Esc waits the decoder's Esc delay (40 ms) for the rest of a sequence.
    for (const [key, times] of Object.entries(keyTimes)) {
      console.log('key to frame, ' + key + ', median of ' + times.length + ': ' +
                  median(times).toFixed(1) + ' ms (max ' + Math.max(...times).toFixed(1) + ' ms)');
    }
  } finally {
    await browser.close();
    server.close();
  }
})();
