// The page around the game: the canvas at the screen's device pixels, the documents folder kept
// in the browser's IndexedDB, the service worker for offline play, and the back key.
'use strict';
(function () {
  const canvas = document.getElementById('canvas');
  const params = new URLSearchParams(location.search);
  // The screen in device pixels as SDL sizes its drawing buffer: the page's size in whole CSS
  // pixels times the pixel ratio, rounded down (a 1080x2400 phone at 2.625 draws 1078x2399).
  const dpr = window.devicePixelRatio || 1;
  const width = Math.floor(window.innerWidth * dpr);
  const height = Math.floor(window.innerHeight * dpr);

  // Copies of the in-memory documents folder into IndexedDB: one at a time, and one more after
  // it when files changed meanwhile. Each copy is a single IndexedDB transaction.
  const storage = {
    busy: false,
    dirty: false,
    copies: 0,
    changed() {
      this.dirty = true;
      this.copy();
    },
    copy() {
      if (this.busy || !this.dirty) return;
      this.busy = true;
      this.dirty = false;
      FS.syncfs(false, (err) => {
        this.busy = false;
        this.copies++;
        if (err) console.warn('velkoro: storage copy failed: ' + err);
        this.copy();
      });
    },
  };

  const args = ['--screen', width + 'x' + height, '--data-dir', '/data', '--res-dir', '/res',
                '--tmp-dir', '/tmp/velkoro', '--platform', 'android'];
  // What a desktop run takes as options and environment, for tests and a look at one screen:
  // ?seed=N, ?start=SCENE&level=N, ?verbose, ?hold=MS, and ?VELKORO_...=value as the
  // environment.
  if (params.get('seed')) args.push('--seed', params.get('seed'));
  if (params.get('start')) args.push('--start', params.get('start'));
  if (params.get('level')) args.push('--level', params.get('level'));
  if (params.has('verbose')) args.push('--verbose');

  // The code's download and compilation begin with the page, not once velkoro.js has arrived
  // and run; the compiled module is handed over when the runtime asks for it. Where the server
  // does not say application/wasm, it is fetched again and compiled from the whole download.
  const code = () => fetch('velkoro.wasm', { credentials: 'same-origin' });
  const compiled = (WebAssembly.compileStreaming ? WebAssembly.compileStreaming(code())
    : Promise.reject(new Error('no streaming')))
    .catch(() => code().then((r) => r.arrayBuffer()).then((bytes) => WebAssembly.compile(bytes)));

  window.Module = {
    canvas: canvas,
    instantiateWasm: (imports, receive) => {
      compiled.then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
        .catch((e) => console.error('velkoro: the code did not start: ' + e));
      return {};
    },
    // For tests: the game holds before the frame that reaches this game time (main.cpp).
    velkoroHoldBefore: params.has('hold') ? Number(params.get('hold')) : -1,
    arguments: args,
    velkoroStorage: storage,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    // For the start-up figures: the code compiled and the resources unpacked.
    onRuntimeInitialized: () => performance.mark('velkoro-runtime'),
    preRun: [() => {
      for (const [name, value] of params) {
        if (name.startsWith('VELKORO_')) ENV[name] = value;
      }
      FS.mkdir('/data');
      FS.mount(IDBFS, {}, '/data');
      FS.mkdirTree('/tmp/velkoro');
      addRunDependency('velkoro-storage');
      FS.syncfs(true, (err) => {
        if (err) console.warn('velkoro: storage not read: ' + err);
        removeRunDependency('velkoro-storage');
      });
    }],
  };

  // A page being hidden may never come back (the tab closed, the app switched away for good).
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') storage.changed();
  });
  window.addEventListener('pagehide', () => storage.changed());

  // The browser's back button is the game's back key: the page keeps one entry of its own on
  // the history, and going back from it presses back and puts the entry there again.
  const text = (s) => {
    const n = lengthBytesUTF8(s) + 1;
    const p = _malloc(n);
    stringToUTF8(s, p, n);
    return p;
  };
  const key = (name, down) => {
    const p = text(name);
    Module._velkoro_key(p, down);
    _free(p);
  };
  history.pushState({ velkoro: true }, '');
  window.addEventListener('popstate', () => {
    history.pushState({ velkoro: true }, '');
    if (!Module.calledRun) return;
    key('back', 1);
    setTimeout(() => key('back', 0), 50);
  });

  // What the phone's keyboard types into the input element goes to the game's focused field;
  // its keys (backspace, enter) reach the game through SDL as on a desktop. Key presses stop at
  // the element, so that a desktop keyboard's letters are not typed twice.
  const keyboard = document.getElementById('keyboard');
  keyboard.addEventListener('keypress', (e) => e.stopPropagation());
  keyboard.addEventListener('input', () => {
    const typed = keyboard.value;
    keyboard.value = '';
    if (!typed || !Module.calledRun) return;
    const p = text(typed);
    Module._velkoro_type(p);
    _free(p);
  });

  // The service worker fetches every file of the game again for its cache: only once the game
  // is on screen, so that its downloads do not hold up the page's own.
  Module.velkoroFirstFrame = () => {
    if ('serviceWorker' in navigator && !params.has('nosw')) {
      navigator.serviceWorker.register('sw.js').catch((e) => console.warn('velkoro: no service worker: ' + e));
    }
  };
})();
