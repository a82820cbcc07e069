// The page around the editor: its terminal (xterm.js), the folder it works
// in, and the editor's program (vexlan-editor.js), started on a copy of the
// folder in its in-memory file system that every change is written back
// from (platform/web/game_folder.js).
'use strict';

(function () {
  const kRoot = '/game';
  // The folders of a game folder the editor reads or writes: its own, and
  // where it keeps the copies of what it changed.
  const kBackups = 'VXLNBAK';
  const kSampleFolder = 'sample-saves';

  const $ = (id) => document.getElementById(id);
  const folderLine = $('folder-line');
  const ended = $('ended');

  // The terminal: the DOM renderer, so the grid's text stays in the page.
  const term = new Terminal({
    fontFamily: '"DejaVu Sans Mono", "Cascadia Mono", Consolas, "Liberation Mono", monospace',
    fontSize: 16,
    lineHeight: 1,
    letterSpacing: 0,
    cursorBlink: true,
    cursorStyle: 'underline',
    customGlyphs: true,
    scrollback: 0,
    allowProposedApi: false,
  });
  const fit = new FitAddon.FitAddon();
  term.loadAddon(fit);
  term.open($('terminal'));
  fit.fit();
  window.addEventListener('resize', () => fit.fit());

  // Keys the browser would take for itself go to the editor.
  term.attachCustomKeyEventHandler((event) => {
    if (event.type !== 'keydown') return true;
    const functionKey = /^F([1-9]|1[0-2])$/.test(event.key);
    const altLetter = event.altKey && !event.ctrlKey && /^Key[A-Z]$/.test(event.code);
    const ctrlL = event.ctrlKey && !event.altKey && event.code === 'KeyL';
    if (functionKey || altLetter || ctrlL) event.preventDefault();
    return true;
  });

  // What the program reads: the terminal's bytes, and a change of size.
  const input = {
    chunks: [],
    resized: false,
    wake: null,
    push(bytes) {
      this.chunks.push(bytes);
      this.notify();
    },
    notify() {
      if (this.wake) this.wake();
    },
  };
  const encoder = new TextEncoder();
  term.onData((text) => input.push(encoder.encode(text)));
  term.onBinary((text) => input.push(Uint8Array.from(text, (c) => c.charCodeAt(0))));
  term.onResize(() => {
    input.resized = true;
    input.notify();
  });

  // The program is compiled while the page and the folder load.
  const compiled = WebAssembly.compileStreaming(fetch('vexlan-editor.wasm'));

  let running = null;  // { folder, start } of the program now running
  let beforeWait = null;  // what the folder does each time the program waits (downloads)
  const timing = { start: 0, firstFrame: 0, lastWrite: 0 };
  window.vexlanTiming = timing;

  // Module.screen of the program (toolkit/web/web_backend.cpp).
  const screen = {
    columns: () => term.cols,
    rows: () => term.rows,
    write(bytes) {
      if (!timing.firstBytes) timing.firstBytes = bytes;
      term.write(bytes, () => {
        timing.lastWrite = performance.now();
        if (!timing.firstFrame) timing.firstFrame = timing.lastWrite;
      });
    },
    title(text) {
      document.title = text ? text + ' - Vexlan Editor' : 'Vexlan Editor';
    },
    ended(status) {
      if (beforeWait) beforeWait();
      $('ended-text').textContent = status === 0 ? 'The editor has ended.'
          : 'The editor has ended with a failure (exit status ' + status + ').';
      ended.hidden = false;
      $('start-again').focus();
    },
    // Up to `capacity` bytes, an empty array after `timeout` ms (negative:
    // none), null when the size changed.
    wait(capacity, timeout) {
      if (beforeWait) beforeWait();
      return new Promise((resolve) => {
        let timer = null;
        const take = () => {
          if (input.resized) {
            input.resized = false;
            return resolve(null);
          }
          if (input.chunks.length === 0) return false;
          let bytes = input.chunks.shift();
          if (bytes.length > capacity) {
            input.chunks.unshift(bytes.subarray(capacity));
            bytes = bytes.subarray(0, capacity);
          }
          resolve(bytes);
          return true;
        };
        if (take() !== false) return;
        if (timeout === 0) return resolve(new Uint8Array(0));
        input.wake = () => {
          if (take() === false) return;
          input.wake = null;
          if (timer !== null) clearTimeout(timer);
        };
        if (timeout > 0) {
          timer = setTimeout(() => {
            input.wake = null;
            resolve(new Uint8Array(0));
          }, timeout);
        }
      });
    },
  };

  // ---- Folders: each reads the files into a list and takes the changes.

  // A folder of the File System Access API: the one the player picked, or
  // one of the page's own storage (the sample saves, the tests).
  function handleFolder(handle) {
    async function directoryOf(name, create) {
      const parts = name.split('/');
      let dir = handle;
      for (const part of parts.slice(0, -1)) {
        dir = await dir.getDirectoryHandle(part, { create });
      }
      return { dir, base: parts[parts.length - 1] };
    }
    async function write(name, bytes) {
      const { dir, base } = await directoryOf(name, true);
      const file = await dir.getFileHandle(base, { create: true });
      // Written to a side file and put in place as a whole on close.
      const writable = await file.createWritable();
      try {
        await writable.write(bytes);
      } catch (error) {
        await writable.abort();
        throw error;
      }
      await writable.close();
    }
    async function remove(name) {
      const { dir, base } = await directoryOf(name, false);
      await dir.removeEntry(base, { recursive: false });
    }
    return {
      name: handle.name,
      async read() {
        const files = [];
        const dirs = [];
        for await (const [name, entry] of handle.entries()) {
          if (entry.kind === 'file') {
            files.push({ name, bytes: new Uint8Array(await (await entry.getFile()).arrayBuffer()) });
          } else {
            dirs.push(name);
            if (name.toUpperCase() !== kBackups) continue;
            for await (const [inner, file] of entry.entries()) {
              if (file.kind !== 'file') continue;
              const bytes = new Uint8Array(await (await file.getFile()).arrayBuffer());
              files.push({ name: name + '/' + inner, bytes });
            }
          }
        }
        return { files, dirs };
      },
      changes: {
        write,
        async rename(from, to, bytes) {
          if (bytes !== null && to !== null) await write(to, bytes);
          if (from !== null) await remove(from);
        },
        remove,
        async makeDirectory(name) {
          await directoryOf(name + '/x', true);
        },
      },
    };
  }

  // Files uploaded as a folder: read once, and every file written is offered
  // as a download under its own name when the editor next waits for a key
  // (by then a file written beside another has been renamed over it).
  function uploadedFolder(fileList) {
    const files = new Map();
    let folderName = '';
    for (const file of fileList) {
      const parts = (file.webkitRelativePath || file.name).split('/');
      if (parts.length > 1) folderName = parts[0];
      files.set(parts.slice(parts.length > 1 ? 1 : 0).join('/'), file);
    }
    const written = new Map();  // name -> bytes, waiting to be downloaded
    const kept = new Map();     // the folder as the editor left it, for a new start
    const offerDownloads = () => {
      for (const [name, bytes] of written) {
        const link = document.createElement('a');
        link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
        link.download = name.split('/').pop();
        document.body.appendChild(link);
        link.click();
        link.remove();
        setTimeout(() => URL.revokeObjectURL(link.href), 60000);
      }
      written.clear();
    };
    return {
      name: folderName || 'the uploaded files',
      beforeWait: offerDownloads,
      async read() {
        const list = [];
        const dirs = new Set();
        for (const [name, file] of files) {
          const bytes = kept.has(name) ? kept.get(name)
              : new Uint8Array(await file.arrayBuffer());
          if (bytes === null) continue;
          if (name.includes('/')) dirs.add(name.split('/')[0]);
          list.push({ name, bytes });
        }
        for (const [name, bytes] of kept) {
          if (!files.has(name) && bytes !== null) list.push({ name, bytes });
        }
        return { files: list, dirs: [...dirs] };
      },
      changes: {
        async write(name, bytes) {
          written.set(name, bytes);
          kept.set(name, bytes);
        },
        async rename(from, to, bytes) {
          if (from !== null) {
            written.delete(from);
            kept.set(from, null);
          }
          if (to !== null && bytes !== null) {
            written.set(to, bytes);
            kept.set(to, bytes);
          }
        },
        async remove(name) {
          written.delete(name);
          kept.set(name, null);
        },
        async makeDirectory() {},
      },
    };
  }

  // ---- The program.

  async function start(folder, label) {
    ended.hidden = true;
    timing.start = performance.now();
    timing.firstFrame = 0;
    timing.firstBytes = null;
    const { files, dirs } = await folder.read();
    term.reset();
    input.chunks = [];
    input.resized = false;
    beforeWait = folder.beforeWait || null;
    folderLine.textContent = 'Open: ' + label + '. ' +
        (folder.beforeWait ? 'Every file the editor writes is offered as a download. ' : '') +
        'The files never leave your machine: the editor runs in this page.';
    running = { folder, label };
    running.module = await createVexlanEditor({
      arguments: [kRoot],
      screen,
      gameFolder: Object.assign({ root: kRoot }, folder.changes),
      instantiateWasm(imports, receive) {
        compiled.then((module) => WebAssembly.instantiate(module, imports))
            .then((instance) => receive(instance))
            .catch(failed);
        return {};
      },
      print: (text) => console.log(text),
      printErr: (text) => console.error(text),
      preRun: [(module) => {
        const FS = module.FS;
        FS.mkdir(kRoot);
        for (const dir of dirs) FS.mkdir(kRoot + '/' + dir);
        for (const { name, bytes } of files) FS.writeFile(kRoot + '/' + name, bytes);
      }],
    });
    term.focus();
  }

  function failed(error) {
    folderLine.textContent = 'The folder could not be opened: ' + error.message;
  }

  async function openFolder(handle) {
    await start(handleFolder(handle), handle.name);
  }

  // The sample set in the page's own storage, written there once.
  async function openSamples() {
    const storage = await navigator.storage.getDirectory();
    const dir = await storage.getDirectoryHandle(kSampleFolder, { create: true });
    const listed = await fetch('samples/list.txt');
    if (!listed.ok) throw new Error('samples/list.txt: ' + listed.status);
    const names = (await listed.text()).split('\n').filter((name) => name !== '');
    for (const name of names) {
      try {
        await dir.getFileHandle(name);
      } catch (missing) {
        const response = await fetch('samples/' + name);
        if (!response.ok) throw new Error('samples/' + name + ': ' + response.status);
        await handleFolder(dir).changes.write(name, new Uint8Array(await response.arrayBuffer()));
      }
    }
    await start(handleFolder(dir), 'the sample saves (kept in this browser)');
  }

  if (window.showDirectoryPicker) {
    $('open-folder').hidden = false;
    $('open-folder').addEventListener('click', async () => {
      let handle;
      try {
        handle = await window.showDirectoryPicker({ id: 'game', mode: 'readwrite' });
      } catch (cancelled) {
        return;
      }
      openFolder(handle).catch(failed);
    });
  } else {
    $('open-files').hidden = false;
  }
  $('folder-upload').addEventListener('change', (event) => {
    if (event.target.files.length === 0) return;
    const folder = uploadedFolder(event.target.files);
    start(folder, folder.name).catch(failed);
  });
  $('try-samples').addEventListener('click', () => openSamples().catch(failed));
  $('start-again').addEventListener('click', () => {
    if (running) start(running.folder, running.label).catch(failed);
  });
  $('terminal').addEventListener('mousedown', () => term.focus());

  // A link to the page with ?samples starts on the sample saves at once.
  if (new URLSearchParams(location.search).has('samples')) openSamples().catch(failed);

  // For the tests and for hosts that open a folder of their own.
  window.vexlan = { openFolder, openSamples, terminal: term, running: () => running };
})();
