// The page around the game: the canvas at the screen's device pixels, the documents folder kept
// in the browser's IndexedDB, the service worker for offline play, and the back key.
'use strict';
(function () {
  const canvas = document.getElementById('canvas');
  const params = new URLSearchParams(location.search);
  // The screen in device pixels. A browser gives the page's size in CSS pixels, whole ones, so a
  // phone whose width is not a whole number of them (1080 at 2.625) comes out a pixel short;
  // ?screen=WxH names the real size.
  const dpr = window.devicePixelRatio || 1;
  let width = Math.round(window.innerWidth * dpr);
  let height = Math.round(window.innerHeight * dpr);
  const named = /^(\d+)x(\d+)$/.exec(params.get('screen') || '');
  if (named) {
    width = Number(named[1]);
    height = Number(named[2]);
  }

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
  if (params.get('seed')) args.push('--seed', params.get('seed'));

  window.Module = {
    canvas: canvas,
    arguments: args,
    velkoroStorage: storage,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    preRun: [() => {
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
