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
  // ?seed=N, ?start=SCENE&level=N, and ?VELKORO_...=value as the environment.
  if (params.get('seed')) args.push('--seed', params.get('seed'));
  if (params.get('start')) args.push('--start', params.get('start'));
  if (params.get('level')) args.push('--level', params.get('level'));

  window.Module = {
    canvas: canvas,
    arguments: args,
    velkoroStorage: storage,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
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

  if ('serviceWorker' in navigator && !params.has('nosw')) {
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('velkoro: no service worker: ' + e));
  }
})();
