// The built page (build-web/site) in Debian's Chromium on a loopback
// server: a folder of the page's own storage standing in for the one the
// player picks, and the upload and downloads where there is no picker.
'use strict';
const assert = require('node:assert/strict');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { after, before, test } = require('node:test');
const { launchBrowser } = require('./browser');
const { serve } = require('../serve');

const kSite = path.resolve(__dirname, '../../build-web/site');
const kRecordSize = 184;  // a planet record
const kColonists = 58;    // its colonists word, and colonists - 1 after it
const kShot = process.env.VEXLAN_SCREENSHOT || '';

let server;
let browser;
let origin;
// The game the tests edit: the sample set's first game, in slot 3.
const game = fs.readFileSync(path.join(kSite, 'samples/SAVE1.GAM'));

before(async () => {
  server = await serve(kSite, 0);
  origin = 'http://127.0.0.1:' + server.address().port + '/';
  browser = await launchBrowser();
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
});

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The terminal's rows as the page's DOM holds them, one string a row.
function screenLines(page) {
  return page.evaluate(() => Array.from(document.querySelector('.xterm-rows').children,
                                        (row) => row.textContent.replace(/\u00a0/g, ' ')));
}

async function waitForText(page, text, timeout = 10000) {
  const end = Date.now() + timeout;
  for (;;) {
    const lines = await screenLines(page);
    if (lines.some((line) => line.includes(text))) return lines;
    if (Date.now() > end) {
      throw new Error('"' + text + '" never showed:\n' + lines.join('\n'));
    }
    await sleep(50);
  }
}

// Until the page's terminal took no write for a while.
async function waitForQuiet(page, quiet = 300) {
  for (let i = 0; i < 100; ++i) {
    const since = await page.evaluate(() => performance.now() - window.vexlanTiming.lastWrite);
    if (since >= quiet) return;
    await sleep(quiet / 3);
  }
}

async function alt(page, key) {
  await page.keyboard.down('Alt');
  await page.keyboard.press(key);
  await page.keyboard.up('Alt');
}

// Clicks the cell where `text` begins on the screen.
async function clickText(page, text) {
  const lines = await screenLines(page);
  const row = lines.findIndex((line) => line.includes(text));
  assert.notEqual(row, -1, text + ' is on the screen');
  const col = lines[row].indexOf(text);
  const box = await page.evaluate(() => {
    const rect = document.querySelector('.xterm-screen').getBoundingClientRect();
    const term = window.vexlan.terminal;
    return { x: rect.left, y: rect.top, w: rect.width / term.cols, h: rect.height / term.rows };
  });
  await page.mouse.click(box.x + (col + 0.5) * box.w, box.y + (row + 0.5) * box.h);
}

// Where a planet's record starts: its name at the record's first byte.
function recordOf(bytes, name) {
  for (let at = 0; at + kRecordSize <= bytes.length; at += kRecordSize) {
    if (bytes.subarray(at, at + name.length + 1).equals(Buffer.from(name + '\0'))) return at;
  }
  throw new Error('no planet ' + name);
}

// Every byte that differs, as offset -> [was, is].
function differences(was, is) {
  assert.equal(is.length, was.length, 'the game keeps its size');
  const changed = new Map();
  for (let i = 0; i < was.length; ++i) if (was[i] !== is[i]) changed.set(i, [was[i], is[i]]);
  return changed;
}

// Write Changes writes the words of the shown colony's record, and nothing
// else of the game.
function assertOnlyColonyChanged(was, is, planet, colonists) {
  const record = recordOf(was, planet);
  for (const offset of differences(was, is).keys()) {
    assert.ok(offset >= record && offset < record + kRecordSize,
              'byte ' + offset + ' changed, outside ' + planet + "'s record at " + record);
  }
  assert.equal(is.readInt16LE(record + kColonists), colonists);
  assert.equal(is.readInt16LE(record + kColonists + 2), colonists - 1);
}

// Opens slot 3, clicks Belium in Ardent's colonies, types 7 colonists, writes.
async function editBelium(page) {
  await waitForText(page, 'Vexlan Editor');
  await alt(page, 'KeyF');
  await waitForText(page, 'Save 3');
  await page.keyboard.press('Digit3');
  const lines = await waitForText(page, 'Fenwick', 3000).catch(() => waitForText(page, 'Ardent'));
  assert.ok(lines.some((line) => line.includes('Ardent')), 'the leaders are listed');
  await clickText(page, 'Belium');
  await waitForQuiet(page);
  await alt(page, 'KeyO');
  await page.keyboard.type('7');
  await alt(page, 'KeyW');
  await waitForQuiet(page);
}

// Reads a file of the page's own storage, by its path there.
function readStored(page, folder, name) {
  return page.evaluate(async (folder, name) => {
    let dir = await (await navigator.storage.getDirectory()).getDirectoryHandle(folder);
    const parts = name.split('/');
    for (const part of parts.slice(0, -1)) dir = await dir.getDirectoryHandle(part);
    const file = await (await dir.getFileHandle(parts[parts.length - 1])).getFile();
    return Array.from(new Uint8Array(await file.arrayBuffer()));
  }, folder, name).then((bytes) => Buffer.from(bytes));
}

test('a folder of the page\'s storage: edit, backup, Control Panel, Exit', async () => {
  const page = await browser.newPage();
  await page.goto(origin);
  // A fresh folder with the game in slot 3, opened as the picker's would be.
  await page.evaluate(async (bytes) => {
    const storage = await navigator.storage.getDirectory();
    await storage.removeEntry('e2e', { recursive: true }).catch(() => {});
    const dir = await storage.getDirectoryHandle('e2e', { create: true });
    const put = async (name, contents) => {
      const writable = await (await dir.getFileHandle(name, { create: true })).createWritable();
      await writable.write(contents);
      await writable.close();
    };
    await put('SAVE3.GAM', new Uint8Array(bytes));
    // The game's own files beside its saves, and a note among the copies.
    await put('GAME.EXE', new Uint8Array(8 << 20));
    await put('SAVE3.TXT', new Uint8Array(100));
    const copies = await dir.getDirectoryHandle('VXLNBAK', { create: true });
    const note = await (await copies.getFileHandle('NOTES.TXT', { create: true })).createWritable();
    await note.write(new Uint8Array(100));
    await note.close();
    await window.vexlan.openFolder(dir);
  }, Array.from(game));
  assert.match(await page.$eval('#folder-line', (e) => e.textContent),
               /Open: e2e\..*never leave your machine/);
  const copied = await page.evaluate(() => ['/game', '/game/VXLNBAK'].map(
      (dir) => window.vexlan.running().module.FS.readdir(dir).filter((name) => !name.startsWith('.'))
          .sort()));
  assert.deepEqual(copied, [['SAVE3.GAM', 'VXLNBAK'], []],
                   'only what the editor opens is read from the folder');

  await editBelium(page);
  assertOnlyColonyChanged(game, await readStored(page, 'e2e', 'SAVE3.GAM'), 'Belium', 7);
  assert.deepEqual(await readStored(page, 'e2e', 'VXLNBAK/SAVE3.001'), game,
                   'the game as it was, copied before the first write');
  if (kShot) await page.screenshot({ path: kShot });
  // Belium is a special planet, which is neither Fertile nor Gaia: the
  // write says what it stored other than shown.
  await waitForText(page, 'Environment written as Friendly');
  await page.keyboard.press('Enter');
  await waitForQuiet(page);

  // The Control Panel: the Dots wallpaper, OK, and VXLN2.INI holds the settings.
  await alt(page, 'KeyA');
  await waitForText(page, 'Colors');
  await page.keyboard.press('KeyC');
  await waitForText(page, 'Wallpaper:');
  await alt(page, 'KeyW');
  await page.keyboard.press('KeyD');
  await waitForText(page, 'Dots');
  await alt(page, 'KeyO');
  await waitForQuiet(page);
  const settings = (await readStored(page, 'e2e', 'VXLN2.INI')).toString('latin1');
  const values = settings.split(/\r?\n/).filter((line) => line !== '');
  assert.ok(values.length > 10 && values.every((line) => /^ ?-?\d+ ?$/.test(line)),
            'numbers, one a line:\n' + settings);

  // Shell to Dos has nothing to run.
  await alt(page, 'KeyF');
  await waitForText(page, 'Shell to Dos');
  await page.keyboard.press('KeyD');
  await waitForText(page, 'There is no command interpreter in a browser.');
  await page.keyboard.press('Enter');
  await waitForQuiet(page);

  // Exit: the page says the editor ended, and starts it again.
  await alt(page, 'KeyF');
  await waitForText(page, 'Exit');
  await page.keyboard.press('KeyX');
  await page.waitForSelector('#ended:not([hidden])', { timeout: 5000 });
  assert.equal(await page.$eval('#ended-text', (e) => e.textContent), 'The editor has ended.');
  await page.click('#start-again');
  await page.waitForSelector('#ended[hidden]', { hidden: true, timeout: 5000 });
  await waitForText(page, 'Vexlan Editor');
  await page.close();
});

test('a folder that refuses the game\'s bytes: the write is reported as failed', async () => {
  const page = await browser.newPage();
  await page.goto(origin);
  // The page's storage, but the game's file takes no new bytes, as a full disk would.
  await page.evaluate(async (bytes) => {
    const storage = await navigator.storage.getDirectory();
    await storage.removeEntry('refusing', { recursive: true }).catch(() => {});
    const real = await storage.getDirectoryHandle('refusing', { create: true });
    const writable = await (await real.getFileHandle('SAVE3.GAM', { create: true })).createWritable();
    await writable.write(new Uint8Array(bytes));
    await writable.close();
    const refusing = {
      name: real.name,
      entries: () => real.entries(),
      getDirectoryHandle: (name, options) => real.getDirectoryHandle(name, options),
      removeEntry: (name, options) => real.removeEntry(name, options),
      async getFileHandle(name, options) {
        const file = await real.getFileHandle(name, options);
        if (name !== 'SAVE3.GAM') return file;
        return {
          getFile: () => file.getFile(),
          createWritable: async () => {
            throw new DOMException('The disk is full', 'QuotaExceededError');
          },
        };
      },
    };
    await window.vexlan.openFolder(refusing);
  }, Array.from(game));
  await editBelium(page);
  const lines = await waitForText(page, 'Cannot write SAVE3.GAM: I/O error.');
  const said = lines.join(' ').replace(/[^A-Za-z0-9.:]+/g, ' ');
  assert.match(said, /Nothing was written|not written completely/, 'a failed write is said');
  assert.deepEqual(await readStored(page, 'refusing', 'SAVE3.GAM'), game,
                   'the refused file is as it was');
  await page.close();
});

test('without a picker: an uploaded folder, and the written game as a download', async () => {
  const upload = fs.mkdtempSync(path.join(os.tmpdir(), 'vexlan-upload-'));
  const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'vexlan-downloads-'));
  try {
    const folder = path.join(upload, 'GAME');
    fs.mkdirSync(folder);
    fs.writeFileSync(path.join(folder, 'SAVE3.GAM'), game);
    const page = await browser.newPage();
    const cdp = await page.target().createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    await page.goto(origin);
    const [chooser] = await Promise.all([
      page.waitForFileChooser(),
      page.evaluate(() => document.getElementById('folder-upload').click()),
    ]);
    await chooser.accept([folder]);
    await waitForText(page, 'Vexlan Editor');
    assert.match(await page.$eval('#folder-line', (e) => e.textContent),
                 /Open: GAME\. Every file the editor writes is offered as a download/);
    await editBelium(page);
    const written = path.join(downloads, 'SAVE3.GAM');
    for (let i = 0; i < 100 && !fs.existsSync(written); ++i) await sleep(50);
    await sleep(200);
    assertOnlyColonyChanged(game, fs.readFileSync(written), 'Belium', 7);
    assert.deepEqual(fs.readFileSync(path.join(downloads, 'SAVE3.001')), game,
                     'the copy made before the first write comes down too');
    assert.deepEqual(fs.readFileSync(path.join(folder, 'SAVE3.GAM')), game,
                     'the uploaded file itself is not touched');
    await page.close();
  } finally {
    fs.rmSync(upload, { recursive: true, force: true });
    fs.rmSync(downloads, { recursive: true, force: true });
  }
});
