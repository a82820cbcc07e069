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
  // The files of the folder itself that the editor opens: the slots and
  // its settings. Nothing else of a game folder (the game's own files,
  // possibly megabytes) is read, nor written back.
  const editorReads = (name) => /^(SAVE[1-7]\.GAM|VXLN2\.INI)$/i.test(name);
  // And of VXLNBAK, its copies of the slots (SAVE3.001 ...).
  const isCopy = (name) => /^SAVE[1-7]\.[0-9]{3}$/i.test(name);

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

  // Where the time to the first frame goes (tools/web-bench.sh reads these).
  const mark = (name) => performance.mark('vexlan:' + name);
  mark('page script');

  // The program is compiled while the page and the folder load: begun by
  // the first script of index.html, or here by a page without it.
  const compiled = window.vexlanCompiling ||
      WebAssembly.compileStreaming(fetch('vexlan-editor.wasm'));
  compiled.then(() => mark('compiled'), () => {});

  let running = null;  // { folder, start } of the program now running
  let beforeWait = null;  // what the folder does each time the program waits (downloads)
  const timing = { start: 0, firstFrame: 0, lastWrite: 0 };
  window.vexlanTiming = timing;

  // Module.screen of the program (toolkit/web/web_backend.cpp).
  const screen = {
    columns: () => term.cols,
    rows: () => term.rows,
    // Done when the terminal has taken the bytes.
    write(bytes) {
      if (!timing.firstBytes) {
        timing.firstBytes = bytes;
        mark('first frame encoded');
      }
      return new Promise((resolve) => term.write(bytes, () => {
        timing.lastWrite = performance.now();
        if (!timing.firstFrame) timing.firstFrame = timing.lastWrite;
        resolve();
      }));
    },
    title(text) {
      document.title = text ? text + ' - Vexlan Editor' : 'Vexlan Editor';
    },
    ended(status) {
      if (beforeWait) beforeWait();
      nextProgram = prepareProgram();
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
      // The files the editor opens and the copies in VXLNBAK, all read at
      // once; `names`, the names of every file of the folder itself.
      async read() {
        const reads = [];
        const dirs = [];
        const names = [];
        const readFile = async (name, entry) =>
          ({ name, bytes: new Uint8Array(await (await entry.getFile()).arrayBuffer()) });
        for await (const [name, entry] of handle.entries()) {
          if (entry.kind === 'file') {
            names.push(name);
            if (editorReads(name)) reads.push(readFile(name, entry));
          } else {
            dirs.push(name);
            if (name.toUpperCase() !== kBackups) continue;
            for await (const [inner, file] of entry.entries()) {
              if (file.kind === 'file' && isCopy(inner)) {
                reads.push(readFile(name + '/' + inner, file));
              }
            }
          }
        }
        return { files: await Promise.all(reads), dirs, names };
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
      const name = parts.slice(parts.length > 1 ? 1 : 0).join('/');
      const inner = name.split('/');
      const wanted = inner.length === 1 ? editorReads(name)
          : inner.length === 2 && inner[0].toUpperCase() === kBackups && isCopy(inner[1]);
      if (wanted) files.set(name, file);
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
        const reads = [];
        const dirs = new Set();
        for (const [name, file] of files) {
          if (kept.get(name) === null) continue;
          if (name.includes('/')) dirs.add(name.split('/')[0]);
          reads.push(kept.has(name) ? { name, bytes: kept.get(name) }
              : file.arrayBuffer().then((bytes) => ({ name, bytes: new Uint8Array(bytes) })));
        }
        for (const [name, bytes] of kept) {
          if (!files.has(name) && bytes !== null) reads.push({ name, bytes });
        }
        return { files: await Promise.all(reads), dirs: [...dirs] };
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

  // The program's loader (vexlan-editor.js) comes after this script in the
  // page, so that a folder is being read while it loads.
  const loaderRan = document.readyState !== 'loading' ? Promise.resolve()
      : new Promise((resolve) => document.addEventListener('DOMContentLoaded', resolve));

  // The next program, instantiated ahead of its folder, so that opening a
  // folder waits for the folder alone. A program runs once; the one after
  // it is prepared when it ends, for Start again.
  function prepareProgram() {
    let give;
    const given = new Promise((resolve) => { give = resolve; });
    const settings = {
      arguments: [kRoot],
      screen,
      gameFolder: null,
      instantiateWasm(imports, receive) {
        const instantiated = compiled.then((module) => WebAssembly.instantiate(module, imports));
        instantiated.then(() => mark('instantiated'), failed);
        Promise.all([instantiated, given]).then(([instance]) => receive(instance), () => {});
        return {};
      },
      print: (text) => console.log(text),
      printErr: (text) => console.error(text),
      onRuntimeInitialized: () => mark('main'),
      preRun: [(module) => {
        const FS = module.FS;
        FS.mkdir(kRoot);
        for (const dir of settings.contents.dirs) FS.mkdir(kRoot + '/' + dir);
        for (const { name, bytes } of settings.contents.files) {
          FS.writeFile(kRoot + '/' + name, bytes);
        }
      }],
    };
    const made = loaderRan.then(() => createVexlanEditor(settings));
    return {
      run(folder, contents) {
        settings.gameFolder = Object.assign({ root: kRoot }, folder.changes);
        settings.contents = contents;
        give();
        return made;
      },
    };
  }
  let nextProgram = prepareProgram();

  // `contents`: what folder.read() gave just now, if it was read already.
  async function start(folder, label, contents = null) {
    ended.hidden = true;
    timing.start = performance.now();
    timing.firstFrame = 0;
    timing.firstBytes = null;
    contents = contents || await folder.read();
    mark('folder read');
    term.reset();
    input.chunks = [];
    input.resized = false;
    beforeWait = folder.beforeWait || null;
    folderLine.textContent = 'Open: ' + label + '. ' +
        (folder.beforeWait ? 'Every file the editor writes is offered as a download. ' : '') +
        'The files never leave your machine: the editor runs in this page.';
    running = { folder, label };
    const program = nextProgram || prepareProgram();
    nextProgram = null;
    running.module = await program.run(folder, contents);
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
    const listing = fetch('samples/list.txt').then(async (listed) => {
      if (!listed.ok) throw new Error('samples/list.txt: ' + listed.status);
      return (await listed.text()).split('\n').filter((name) => name !== '');
    });
    const storage = await navigator.storage.getDirectory();
    const folder = handleFolder(await storage.getDirectoryHandle(kSampleFolder, { create: true }));
    // Read as the editor will take it; read again only after filling it in.
    const [names, contents] = await Promise.all([listing, folder.read()]);
    const missing = names.filter((name) => !contents.names.includes(name));
    await Promise.all(missing.map(async (name) => {
      const response = await fetch('samples/' + name);
      if (!response.ok) throw new Error('samples/' + name + ': ' + response.status);
      await folder.changes.write(name, new Uint8Array(await response.arrayBuffer()));
    }));
    mark('samples in storage');
    await start(folder, 'the sample saves (kept in this browser)', missing.length ? null : contents);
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
