// The browser build in Debian's Chromium, as a phone: a 1080x2400 screen at device pixel ratio
// 2.625, touch events and a mobile browser's user agent. The site is served on loopback by
// velkoro-tool serve (the static host's CORS headers included); the touches of level 1 come from
// the input script the native headless bot leaves for the same screen, sent to the page as a
// finger would (down, a move every frame, up) at the game times the script gives.
//
// usage: node web_test.js SITE TOOL GAME OUT [--figures]
//   SITE: build-web/ (the page); TOOL: velkoro-tool; GAME: the native program; OUT: a scratch folder
//   --figures: the README's figures that take minutes too (a busy level's frames, ten levels
//   played for the tab's memory)
'use strict';
const fs = require('fs');
const path = require('path');
const { spawn, execFileSync } = require('child_process');
const zlib = require('zlib');
const puppeteer = require('puppeteer-core');
const { touches, writeScript } = require('./touch_script');
const { twoOrigins, carriesKeys } = require('./origins');

const figures = process.argv.includes('--figures');
const [site, tool, game, out] = process.argv.slice(2).filter((a) => a !== '--figures').map((p) => path.resolve(p));
const SCREEN = { width: 1080, height: 2400, dpr: 2.625 };
// The page's size in whole CSS pixels, and the drawing buffer SDL makes of it (whole CSS pixels
// times the ratio, rounded down): the native runs use the same size, so the touches' content
// units and the frames compare.
const VIEW = { width: Math.round(SCREEN.width / SCREEN.dpr), height: Math.round(SCREEN.height / SCREEN.dpr) };
const DRAWN = { width: Math.floor(VIEW.width * SCREEN.dpr), height: Math.floor(VIEW.height * SCREEN.dpr) };
const MOBILE_UA = 'Mozilla/5.0 (Linux; Android 14; Pixel 7) AppleWebKit/537.36 (KHTML, like Gecko) ' +
  'Chrome/156.0.0.0 Mobile Safari/537.36';
const MAIN_MENU = 'scene_main_menu';
// The game's content on that screen (a phone of more than 3.9 inches): 1422 units high, as wide
// as the screen's shape makes it.
const CONTENT = { width: Math.round(1422 * DRAWN.width / DRAWN.height), height: 1422 };

let passed = 0;
let failed = 0;
const consoleErrors = [];

function check(ok, what) {
  if (ok) {
    passed++;
    console.log('ok   ' + what);
  } else {
    failed++;
    console.log('FAIL ' + what);
  }
}

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const p = path.join(dir, name);
      try {
        fs.accessSync(p, fs.constants.X_OK);
        return p;
      } catch (e) {
      }
    }
  }
  throw new Error('no chromium on PATH (set CHROMIUM)');
}

// velkoro-tool serve on a free loopback port; resolves to its address once it listens.
function serve(dir) {
  return new Promise((resolve, reject) => {
    const child = spawn(tool, ['serve', dir], { stdio: ['ignore', 'pipe', 'pipe'] });
    let text = '';
    child.stdout.on('data', (d) => {
      text += d;
      const m = text.match(/at (http:\/\/127\.0\.0\.1:\d+\/)/);
      if (m) resolve({ url: m[1], child });
    });
    child.on('exit', (code) => reject(new Error('velkoro-tool serve ended: ' + code)));
  });
}

// The native program on the phone's screen, headless, over the documents folder DOCS.
// Returns what it printed. Only the frames that are kept are drawn, unless drawEvery.
function runNative(docs, extra, env, drawEvery = false) {
  return execFileSync(game, ['--headless', ...(drawEvery ? [] : ['--skip-frames']), '--platform', 'android', '--screen',
    DRAWN.width + 'x' + DRAWN.height, '--data-dir', docs, '--tmp-dir', path.join(out, 'native-tmp'),
    ...extra], { env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy', TZ: 'UTC', ...env },
    encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'], maxBuffer: 64 << 20 });
}

const readJson = (file) => {
  try {
    return JSON.parse(fs.readFileSync(file, 'utf8'));
  } catch (e) {
    return null;
  }
};

// The touches the native bot makes for N more levels (one by default) from the main menu over
// DOCS.
function botLevel(docs, n = 1) {
  fs.rmSync(path.join(docs, 'bot'), { recursive: true, force: true });
  runNative(docs, ['--bot', '--run-ms', String(120000 * n)], { VELKORO_BOT_LEVELS: String(n) });
  const lines = fs.readFileSync(path.join(docs, 'bot', 'run.script'), 'utf8').split('\n');
  const actions = [];
  for (const line of lines) {
    const f = line.replace(/#.*/, '').trim().split(/\s+/);
    if (f.length < 5 || !['down', 'move', 'up'].includes(f[1])) continue;
    actions.push({ t: Number(f[0]), kind: f[1], id: Number(f[2]), x: Number(f[3]), y: Number(f[4]) });
  }
  return actions;
}

async function openPhone(browser, url) {
  const page = await browser.newPage();
  return preparePhone(page, url);
}

async function preparePhone(page, url) {
  page.on('console', (m) => {
    fs.appendFileSync(path.join(out, 'console.txt'), m.type() + ': ' + m.text() + '\n');
    // Requests the machine cannot make are said by the browser too: hosts outside (this machine
    // has no network beyond loopback) and anything while the test has cut the network.
    const unreachable = /net::ERR_NAME_NOT_RESOLVED|net::ERR_INTERNET_DISCONNECTED/.test(m.text());
    if (m.type() === 'error' && !unreachable) consoleErrors.push(m.text());
  });
  page.on('requestfailed', (r) => fs.appendFileSync(path.join(out, 'console.txt'),
    'requestfailed: ' + r.url() + ' ' + (r.failure() || {}).errorText + '\n'));
  page.on('response', (r) => {
    if (r.status() >= 400) fs.appendFileSync(path.join(out, 'console.txt'), 'response: ' + r.url() + ' ' + r.status() + '\n');
  });
  page.on('pageerror', (e) => {
    fs.appendFileSync(path.join(out, 'console.txt'), 'pageerror: ' + e + '\n');
    consoleErrors.push(String(e));
  });
  await page.emulate({
    userAgent: MOBILE_UA,
    viewport: { width: VIEW.width, height: VIEW.height, deviceScaleFactor: SCREEN.dpr, isMobile: true, hasTouch: true },
  });
  await page.goto(url, { waitUntil: 'load' });
  return page;
}

const gameTime = (page) => page.evaluate(() => (window.Module && Module.calledRun) ?
  Module._velkoro_game_time() : -1);

async function waitFor(page, fn, arg, ms) {
  try {
    await page.waitForFunction(fn, { timeout: ms, polling: 100 }, arg);
    return true;
  } catch (e) {
    return false;
  }
}

const inScene = (page, name, ms) => waitFor(page, (n) => window.Module && Module.calledRun &&
  UTF8ToString(Module._velkoro_scene()) === n, name, ms);

const solvedUpTo = (page, n, ms) => waitFor(page, (want) => {
  try {
    return JSON.parse(FS.readFile('/data/settings1', { encoding: 'utf8' })).maxSolvedLevelKey >= want;
  } catch (e) {
    return false;
  }
}, n, ms);

// Sends the script's touches through the browser's input, each in front of the frame that
// reaches its game time, as the native script player does: the page holds the game there
// (main.cpp) until the touch is in. Times count from now, or from the start (fromStart: the page
// was opened with ?hold= at the first touch's time). Content units become CSS pixels through the
// game's content area and the canvas's scale.
async function playTouches(page, actions, fromStart = false) {
  const cdp = await page.createCDPSession();
  const area = await page.evaluate(() => {
    const p = Module._velkoro_content_area() >> 3;
    const c = document.getElementById('canvas');
    return { scale: HEAPF64[p], ox: HEAPF64[p + 1], oy: HEAPF64[p + 2], css: c.width / c.clientWidth };
  });
  const start = fromStart ? 0 : await page.evaluate((first) => {
    const now = Module._velkoro_game_time();
    Module.velkoroHoldBefore = now + first;
    return now;
  }, actions.length ? actions[0].t : 0);
  for (const a of actions) {
    await page.waitForFunction((t) => {
      Module.velkoroHoldBefore = t;
      return Module.velkoroParkedAt === t;
    }, { polling: 'raf', timeout: 60000 }, start + a.t);
    const point = { x: (a.x * area.scale + area.ox) / area.css, y: (a.y * area.scale + area.oy) / area.css,
      id: a.id };
    const type = { down: 'touchStart', move: 'touchMove', up: 'touchEnd' }[a.kind];
    await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: a.kind === 'up' ? [] : [point] });
  }
  await page.evaluate(() => {
    Module.velkoroHoldBefore = -1;
  });
  await cdp.detach();
}

const readStore = (page, name) => page.evaluate((n) => {
  try {
    return FS.readFile('/data/' + n, { encoding: 'utf8' });
  } catch (e) {
    return null;
  }
}, name);

// A tab closed while its stores are being copied to IndexedDB: each record the copy
// puts takes a moment here, so the copy a start makes is still open when the tab goes. True when
// the copy had begun and not finished.
async function crashMidCopy(browser, url) {
  const page = await browser.newPage();
  let puts = 0;
  let finished = false;
  page.on('console', (m) => {
    if (m.text() === 'velkoro-test: put') puts++;
    if (m.text() === 'velkoro-test: copied') finished = true;
  });
  await page.evaluateOnNewDocument(() => {
    const put = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function (...args) {
      console.log('velkoro-test: put');
      const until = performance.now() + 150;
      while (performance.now() < until) {
      }
      const request = put.apply(this, args);
      this.transaction.addEventListener('complete', () => console.log('velkoro-test: copied'));
      return request;
    };
  });
  await page.emulate({
    userAgent: MOBILE_UA,
    viewport: { width: VIEW.width, height: VIEW.height, deviceScaleFactor: SCREEN.dpr, isMobile: true, hasTouch: true },
  });
  await page.goto(url, { waitUntil: 'load' });
  const started = Date.now();
  while (puts === 0 && Date.now() - started < 30000) await new Promise((r) => setTimeout(r, 20));
  const during = puts > 0 && !finished;
  await page.close({ runBeforeUnload: false }).catch(() => {});
  return during;
}

// The game's own screenshot of a frame at or after game time T, as the native run writes it.
async function screenshotAt(page, t, file) {
  await page.waitForFunction((at) => Module.calledRun && Module._velkoro_game_time() >= at,
    { polling: 'raf', timeout: 60000 }, t);
  await page.evaluate(() => {
    const p = '/tmp/velkoro/frame.png';
    try {
      FS.unlink(p);
    } catch (e) {
    }
    const n = lengthBytesUTF8(p) + 1;
    const s = _malloc(n);
    stringToUTF8(p, s, n);
    Module._velkoro_screenshot(s);
    _free(s);
  });
  await page.waitForFunction(() => {
    try {
      return FS.stat('/tmp/velkoro/frame.png').size > 0;
    } catch (e) {
      return false;
    }
  }, { polling: 'raf', timeout: 10000 });
  const bytes = await page.evaluate(() => Array.from(FS.readFile('/tmp/velkoro/frame.png')));
  fs.writeFileSync(file, Buffer.from(bytes));
}


// ---- sharing ----

// The main menu's share button, then the share dialog's one button on a phone with none of the
// networks' apps: the system's share sheet ("other").
const SHARE_TOUCHES = touches('2000 tap ' + (CONTENT.width - 60) + ' 60\n3500 tap ' + CONTENT.width / 2 + ' ' +
  (0.4 * CONTENT.height + 135) + '\n');

// The share's text and picture as the game left them in the documents folder.
const sharedFiles = (page) => page.evaluate(() => {
  try {
    return { text: FS.readFile('/data/shared/panel.txt', { encoding: 'utf8' }),
      png: Array.from(FS.readFile('/data/shared/panel.png')) };
  } catch (e) {
    return null;
  }
});

async function shareChecks(browser, url, env, realShare, backend) {
  // The same touches natively first: they must reach the share there too.
  const docs = fs.mkdtempSync(path.join(out, 'share-'));
  const script = path.join(out, 'share.script');
  writeScript(SHARE_TOUCHES, script);
  runNative(docs, ['--input', script, '--run-ms', '5000'], env);
  check(fs.existsSync(path.join(docs, 'shared', 'panel.txt')), 'natively, the share touches reach the share sheet');

  // Without the Web Share API (headless Chromium on Linux has none): the text on the clipboard.
  const plain = await browser.createBrowserContext();
  await plain.overridePermissions(new URL(url).origin, ['clipboard-read', 'clipboard-write',
    'clipboard-sanitized-write']);
  let page = await plain.newPage();
  await page.evaluateOnNewDocument(() => {
    delete Navigator.prototype.share;
    delete Navigator.prototype.canShare;
  });
  await preparePhone(page, url);
  console.log('note: this Chromium ' + (realShare ? 'has' : 'has no') + ' Web Share API of its own; the share ' +
    'sheet below is a stand-in the page is given');
  check(await inScene(page, MAIN_MENU, 60000), 'sharing: the main menu appears');
  await playTouches(page, SHARE_TOUCHES);
  await waitFor(page, () => FS.analyzePath('/data/shared/panel.txt').exists, null, 10000);
  const left = await sharedFiles(page);
  await page.bringToFront();
  const clip = await page.evaluate(() => navigator.clipboard.readText().catch((e) => 'unread: ' + e));
  check(left !== null && left.text.length > 0 && clip === left.text,
    'without Web Share, the share\'s text is on the page\'s clipboard');
  await page.close();
  await plain.close();

  // With a share sheet: the page's navigator.share and canShare replaced by a stand-in that keeps
  // what it is given and whether the player's touch had just activated the page (a real sheet
  // refuses a share without).
  const sharing = await browser.createBrowserContext();
  page = await sharing.newPage();
  await page.evaluateOnNewDocument(() => {
    window.velkoroShared = [];
    const define = (name, fn) => Object.defineProperty(Navigator.prototype, name, { value: fn, configurable: true });
    define('canShare', (data) => !data.files || data.files.every((f) => f.type === 'image/png'));
    define('share', async (data) => {
      const active = navigator.userActivation.isActive;
      const files = [];
      for (const f of data.files || []) files.push({ type: f.type, bytes: Array.from(new Uint8Array(await f.arrayBuffer())) });
      window.velkoroShared.push({ text: data.text, files, active });
    });
  });
  await preparePhone(page, url);
  check(await inScene(page, MAIN_MENU, 60000), 'sharing: the main menu appears with a share sheet');
  await playTouches(page, SHARE_TOUCHES);
  await waitFor(page, () => window.velkoroShared.length > 0, null, 10000);
  const shared = await page.evaluate(() => window.velkoroShared);
  const kept = await sharedFiles(page);
  const one = shared.length === 1 ? shared[0] : null;
  check(one !== null && kept !== null && one.text === kept.text && one.files.length === 1 &&
    one.files[0].type === 'image/png' && one.files[0].bytes.length > 8 &&
    JSON.stringify(one.files[0].bytes) === JSON.stringify(kept.png),
  'with Web Share, the share sheet gets the text and the picture as a PNG file');
  check(one !== null && one.active, 'the share sheet is asked while the touch still counts as the player\'s');
  await credentialChecks(page, browser, url, backend);
  await page.close();
  await sharing.close();
}

// ---- credentials across origins ----

// The game's HTTP client asked for a GET from the page (Module._velkoro_http_get).
const httpGet = (page, url, headers, failAway) => page.evaluate((u, h, f) => new Promise((done) => {
  const tag = Module.velkoroHttpTag = (Module.velkoroHttpTag || 0) + 1;
  const before = Module.velkoroHttpDone;
  Module.velkoroHttpDone = (t, status, error, body) => {
    if (t !== tag) return before && before(t, status, error, body);
    Module.velkoroHttpDone = before;
    done({ status, error, body });
  };
  const text = (x) => {
    const n = lengthBytesUTF8(x) + 1;
    const p = _malloc(n);
    stringToUTF8(x, p, n);
    return p;
  };
  const pu = text(u), ph = text(h);
  Module._velkoro_http_get(tag, pu, ph, f ? 1 : 0);
  _free(pu);
  _free(ph);
}), url, headers, failAway);

async function credentialChecks(page, browser, url, backend) {
  const o = await twoOrigins();
  const keys = 'Authorization: Bearer token\nX-Parse-Application-Id: app\nX-Parse-REST-API-Key: rest\n' +
    'X-Plain: plain\n';
  const cases = [
    { what: 'keys go to their own origin', path: '/answer', headers: keys, body: 'home', homeKeys: true },
    { what: 'a redirect to another origin is followed without the keys', path: '/away', headers: keys,
      body: 'other', otherGets: 1 },
    { what: 'a request that needs its keys fails on a redirect to another origin', path: '/away',
      headers: keys, failAway: true, error: /^redirected away from the origin/, otherGets: 0 },
    { what: 'without keys, redirects are followed', path: '/away', headers: 'X-Plain: plain\n', body: 'other',
      otherGets: 1 },
  ];
  try {
    for (const c of cases) {
      o.reset();
      const r = await httpGet(page, o.home.url + c.path, c.headers, !!c.failAway);
      const answered = c.error ? r.status === 0 && c.error.test(r.error) : r.status === 200 && r.body === c.body;
      const homeOk = !c.homeKeys || (o.home.got.length === 1 && carriesKeys(o.home.got[0].headers));
      const otherOk = c.otherGets === undefined || (o.other.got.length === c.otherGets &&
        o.other.got.every((g) => !carriesKeys(g.headers) && g.headers['x-plain'] === 'plain'));
      check(answered && homeOk && otherOk, 'http: ' + c.what + (answered ? '' : ' (' + JSON.stringify(r) + ')') +
        (otherOk ? '' : ' (the other origin got ' + JSON.stringify(o.other.got) + ')'));
    }
    o.reset();
    await backendRedirected(browser, url, o, backend);
  } finally {
    o.close();
  }
}

// The game's own backend request (its configuration, with the backend's keys) sent on to the
// other origin: it fails with the backend's one line, and the keys never leave home. The
// configuration that sends the game to the backend is fetched at a first start and used at the
// next.
async function backendRedirected(browser, url, o, backend) {
  fs.writeFileSync(path.join(backend.dir, 'conf-parse.json'), JSON.stringify({
    timeSourceLink: backend.url + 'conf.json', configSrc: 'parse' }));
  const params = { VELKORO_REMOTE_CONFIG_URL: backend.url + 'conf-parse.json', VELKORO_PARSE_URL: o.home.url + '/parse',
    VELKORO_PARSE_APP_ID: 'app', VELKORO_PARSE_REST_KEY: 'rest' };
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const said = [];
  page.on('console', (m) => said.push(m.text()));
  await preparePhone(page, url.replace(/\?.*/, '') + '?nosw&' + new URLSearchParams(params).toString());
  const kept = await inScene(page, MAIN_MENU, 60000) && await waitFor(page, () => {
    try {
      return FS.readFile('/data/remoteconfig', { encoding: 'utf8' }).includes('configSrc');
    } catch (e) {
      return false;
    }
  }, null, 20000);
  await page.evaluate(() => new Promise((done) => FS.syncfs(false, done)));
  await page.reload({ waitUntil: 'load' });
  const line = 'parse: configuration request to ' + o.home.url + '/parse/config failed (redirected away from the origin';
  const started = Date.now();
  while (!said.some((t) => t.startsWith(line)) && Date.now() - started < 20000) await new Promise((r) => setTimeout(r, 100));
  const asked = o.home.got.filter((g) => g.path === '/parse/config');
  check(kept && said.some((t) => t.startsWith(line)) && asked.length > 0 && asked.every((g) => carriesKeys(g.headers)) &&
    o.other.got.length === 0, 'http: the backend, sent on to another origin, fails with its one line and its keys stay home');
  await page.close();
  await context.close();
}

// ---- the daily puzzle ----

// A day's puzzle from loopback, as on the phone: the configuration (fetched at a first start,
// used from the next) names the server as the daily folder and the clock's time source, and
// opens the daily puzzle to a new player (the values are texts, as the service's are); the next start's main menu shows the daily tag, a
// touch downloads the day and opens it, and the solve script's drags solve it.
async function dailyChecks(browser, host, conf, confDir) {
  const day = new Date().toISOString().slice(0, 10);
  const tomorrow = new Date(Date.now() + 86400000).toISOString().slice(0, 10);
  const puzzle = path.join(out, 'daily-puzzle.json');
  fs.writeFileSync(puzzle, execFileSync(tool, ['generate', '--clue', 'فواكه', '--words', 'موز مشمش رمان',
    '--seed', '3', '--id', '9001']));
  for (const d of [day, tomorrow]) execFileSync(tool, ['daily', '--date', d, '--out', confDir, puzzle]);
  fs.writeFileSync(path.join(confDir, 'conf-daily.json'), JSON.stringify({ timeSourceLink: conf.url + 'conf.json',
    dailyLink: conf.url, dailyStartLevel: '1' }));
  const env = { VELKORO_REMOTE_CONFIG_URL: conf.url + 'conf-daily.json' };
  // The tag at the right edge 0.6 of the way down; the puzzle's drags from a second after it opens.
  const solve = execFileSync(tool, ['solve', puzzle, '--script', '--content',
    CONTENT.width + 'x' + CONTENT.height], { encoding: 'utf8' });
  const actions = touches('3000 tap ' + (CONTENT.width - 85) + ' ' + 0.6 * CONTENT.height + '\n')
    .concat(touches(solve, 4000));
  const end = actions[actions.length - 1].t + 6000;
  const script = path.join(out, 'daily.script');
  writeScript(actions, script);
  const solvedDay = (store) => store !== null && store.dailyId === day &&
    JSON.stringify(store.solvedArray) === JSON.stringify([day]);

  const docs = fs.mkdtempSync(path.join(out, 'daily-'));
  runNative(docs, ['--run-ms', '300'], env);
  runNative(docs, ['--input', script, '--run-ms', String(end)], env);
  check(solvedDay(readJson(path.join(docs, 'daily'))), 'natively, the daily touches download and solve the day');

  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.emulateTimezone('UTC');
  await preparePhone(page, host.url + 'index.html?VELKORO_REMOTE_CONFIG_URL=' + encodeURIComponent(env.VELKORO_REMOTE_CONFIG_URL) + '&nosw');
  check(await inScene(page, MAIN_MENU, 60000) && await waitFor(page, () => {
    try {
      return FS.readFile('/data/remoteconfig', { encoding: 'utf8' }).includes('dailyStartLevel');
    } catch (e) {
      return false;
    }
  }, null, 20000), 'daily: a first start keeps the configuration');
  await page.evaluate(() => new Promise((done) => FS.syncfs(false, done)));
  await page.reload({ waitUntil: 'load' });
  check(await inScene(page, MAIN_MENU, 60000), 'daily: the next start shows the main menu');
  await playTouches(page, actions);
  const got = await waitFor(page, (d) => {
    try {
      const store = JSON.parse(FS.readFile('/data/daily', { encoding: 'utf8' }));
      return store.dailyId === d && JSON.stringify(store.solvedArray) === JSON.stringify([d]);
    } catch (e) {
      return false;
    }
  }, day, 30000);
  check(got, 'daily: the day\'s puzzle is downloaded from loopback through the tag and solved');
  if (!got) {
    await page.screenshot({ path: path.join(out, 'daily-failed.png') });
    console.log('  the daily store: ' + await readStore(page, 'daily') + '; the scene: ' +
      await page.evaluate(() => UTF8ToString(Module._velkoro_scene())) + ' (daily-failed.png)');
  }
  await page.close();
  await context.close();
}


// ---- figures ----

// Ten levels from a fresh start, by the native bot's touches for the same ten, then the tab's
// memory.
async function tenLevels(browser, url, env) {
  const ten = botLevel(fs.mkdtempSync(path.join(out, 'ten-')), 10);
  const context = await browser.createBrowserContext();
  const page = await preparePhone(await context.newPage(), url + '&hold=' + ten[0].t);
  check(await inScene(page, MAIN_MENU, 60000), 'ten levels: the main menu appears');
  await playTouches(page, ten, true);
  check(await solvedUpTo(page, 10, 30000), 'ten levels are solved by touches');
  await memoryFigure(browser, page);
  await page.close();
  await context.close();
}

// The tab's memory: the resident and proportional sizes of the page's renderer process (the
// game's WebAssembly heap and the script heap inside it) and, apart, of the GPU process, which
// holds the WebGL textures.
async function memoryFigure(browser, page) {
  const cdp = await browser.target().createCDPSession();
  const processes = (await cdp.send('SystemInfo.getProcessInfo')).processInfo;
  const sizes = (pid) => {
    const kb = (file, key) => {
      try {
        const m = fs.readFileSync('/proc/' + pid + '/' + file, 'utf8').match(new RegExp('^' + key + ':\\s+(\\d+) kB', 'm'));
        return m ? Number(m[1]) / 1024 : 0;
      } catch (e) {
        return 0;
      }
    };
    return { rss: kb('status', 'VmRSS'), pss: kb('smaps_rollup', 'Pss') };
  };
  // The largest of its type: the page's renderer beside the small one Chromium keeps spare.
  const largest = (type) => processes.filter((p) => p.type === type).map((p) => sizes(p.id))
    .reduce((a, b) => (b.rss > a.rss ? b : a), { rss: 0, pss: 0 });
  const renderer = largest('renderer');
  const gpu = largest('GPU');
  const pcdp = await page.createCDPSession();
  await pcdp.send('Performance.enable');
  const metrics = Object.fromEntries((await pcdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
  const wasmMb = await page.evaluate(() => HEAP8.length / 1048576);
  console.log('figure: after ten levels: the tab\'s renderer ' + renderer.rss.toFixed(0) + ' MB resident (' +
    renderer.pss.toFixed(0) + ' MB proportional), of it game memory ' + wasmMb.toFixed(0) + ' MB and script heap ' +
    (metrics.JSHeapUsedSize / 1048576).toFixed(0) + ' MB; the GPU process ' + gpu.rss.toFixed(0) + ' MB resident (' +
    gpu.pss.toFixed(0) + ' MB proportional)');
  await cdp.detach();
}

// What a first visit downloads: the files the service worker keeps, as stored and as a server
// compressing with gzip -9 sends them.
function downloadFigure() {
  const sw = fs.readFileSync(path.join(site, 'sw.js'), 'utf8');
  const files = JSON.parse(sw.match(/const FILES = (\[.*\]);/)[1]);
  let raw = 0, packed = 0;
  const each = [];
  for (const f of files) {
    const bytes = fs.readFileSync(path.join(site, f));
    const z = zlib.gzipSync(bytes, { level: 9 }).length;
    raw += bytes.length;
    packed += z;
    each.push(f + ' ' + (z / 1e6).toFixed(1) + '/' + (bytes.length / 1e6).toFixed(1));
  }
  console.log('figure: a first visit downloads ' + (packed / 1e6).toFixed(1) + ' MB compressed (gzip -9), ' +
    (raw / 1e6).toFixed(1) + ' MB as stored (' + each.join(', ') + ' MB)');
}

// The page's start: navigation to the main menu's first frame, and where the time went (when
// the code and the resources had arrived, when the runtime was ready, when main() began).
async function startFigures(page) {
  await page.waitForFunction(() => window.Module && Module.velkoroFirstMenuMs !== undefined, { timeout: 60000 });
  return page.evaluate(() => {
    const at = (name) => {
      const e = performance.getEntriesByType('resource').find((r) => r.name.split('?')[0].endsWith('/' + name));
      return e ? e.responseEnd : NaN;
    };
    const mark = (name) => {
      const e = performance.getEntriesByName(name)[0];
      return e ? e.startTime : NaN;
    };
    const parts = [['velkoro.wasm arrived', at('velkoro.wasm')], ['velkoro.data arrived', at('velkoro.data')],
      ['runtime ready', mark('velkoro-runtime')], ['main began', mark('velkoro-main')]];
    return { menu: Module.velkoroFirstMenuMs, parts: parts.map(([n, v]) => n + ' ' + v.toFixed(0)).join(', ') };
  });
}

// The native program's cold start to its first frame (--report-first-frame, from its launch on
// the same monotonic clock), a fresh documents folder each time; the median of five.
function nativeFirstFrame(env) {
  const runs = [];
  for (let i = 0; i < 5; i++) {
    const t0 = process.hrtime.bigint();
    const text = runNative(fs.mkdtempSync(path.join(out, 'cold-')), ['--run-ms', '40', '--report-first-frame'], env);
    const m = text.match(/first frame: \S+ (\d+)/);
    if (m) runs.push(Number(BigInt(m[1]) - t0) / 1e6);
  }
  runs.sort((a, b) => a - b);
  return runs.length ? runs[Math.floor(runs.length / 2)] : NaN;
}

// A busy level's frame: the game's work for one frame (its update and the drawing it hands to
// WebGL) in the browser, beside the native headless program's frame (drawn and waited for), both
// on level 300 at the phone's size.
async function frameFigures(browser, url, env) {
  const level = ['--start', 'scene_level', '--level', '300'];
  const wall = (ms) => {
    const t0 = process.hrtime.bigint();
    runNative(fs.mkdtempSync(path.join(out, 'busy-')), [...level, '--run-ms', String(ms)], env, true);
    return Number(process.hrtime.bigint() - t0) / 1e6;
  };
  // The start's cost falls out of the difference of a short and a long run.
  const nativeFrame = (wall(12000) - wall(2000)) / (10000 * 30 / 1000);
  const context = await browser.createBrowserContext();
  const page = await preparePhone(await context.newPage(), url + '&start=scene_level&level=300');
  await page.waitForFunction(() => window.Module && Module.calledRun && Module._velkoro_game_time() > 2000,
    { timeout: 60000 });
  const stats = await page.evaluate(() => new Promise((done) => {
    Module._velkoro_frame_stats_reset();
    const t0 = performance.now();
    setTimeout(() => {
      const p = Module._velkoro_frame_stats() >> 3;
      done({ frames: HEAPF64[p], workMs: HEAPF64[p + 1], worstMs: HEAPF64[p + 2], wallMs: performance.now() - t0 });
    }, 5000);
  }));
  console.log('figure: busy level frame (level 300, ' + DRAWN.width + 'x' + DRAWN.height + '): browser ' +
    (stats.workMs / stats.frames).toFixed(1) + ' ms of game work a frame (worst ' + stats.worstMs.toFixed(1) + ' ms, ' +
    (stats.frames * 1000 / stats.wallMs).toFixed(0) + ' frames a second); native ' + nativeFrame.toFixed(1) +
    ' ms a frame');
  await page.close();
  await context.close();
}

async function main() {
  fs.mkdirSync(out, { recursive: true });
  fs.rmSync(path.join(out, 'console.txt'), { force: true });
  // The configuration the game fetches at start: the network clock's time source on loopback,
  // so that nothing asks for a host this machine cannot reach.
  const confDir = path.join(out, 'conf');
  fs.mkdirSync(confDir, { recursive: true });
  const conf = await serve(confDir);
  fs.writeFileSync(path.join(confDir, 'conf.json'),
    JSON.stringify({ timeSourceLink: conf.url + 'conf.json', dailyLink: conf.url }));
  const env = { VELKORO_REMOTE_CONFIG_URL: conf.url + 'conf.json' };

  // The native runs: level 1 from a fresh start, a start that only looks, level 2 on the third.
  const docs = path.join(out, 'native-docs');
  fs.rmSync(docs, { recursive: true, force: true });
  const level1 = botLevel(docs);
  runNative(docs, ['--run-ms', '3000'], env);
  const level2 = botLevel(docs);
  check(level1.length > 0 && level2.length > 0, 'the native bot left scripts for levels 1 and 2 (' +
    level1.length + ' and ' + level2.length + ' touches)');

  const nativeFrame = path.join(out, 'native-level1.png');
  runNative(fs.mkdtempSync(path.join(out, 'frame-')), ['--start', 'scene_level', '--level', '1', '--run-ms',
    '4000', '--screenshot', nativeFrame], env);

  downloadFigure();
  const host = await serve(site);
  const flags = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
    '--disable-quic', '--user-data-dir=' + fs.mkdtempSync(path.join(out, 'chromium-'))];
  if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args: flags });
  // A link the game opens (the store page a rating's yes leads to) comes in a tab of its own; the
  // player closes it and is back in the game, whose page would not draw while hidden.
  // (The test's own pages begin blank; the game's tabs, opened without an opener, at the link.)
  browser.on('targetcreated', async (target) => {
    if (target.type() !== 'page' || target.url() === 'about:blank') return;
    fs.appendFileSync(path.join(out, 'console.txt'), 'opened: ' + target.url() + '\n');
    const opened = await target.page();
    if (opened) await opened.close().catch(() => {});
    for (const p of await target.browserContext().pages()) {
      if (p.url().includes('/index.html')) await p.bringToFront().catch(() => {});
    }
  });
  const query = '?VELKORO_REMOTE_CONFIG_URL=' +
    encodeURIComponent(env.VELKORO_REMOTE_CONFIG_URL);
  try {
    let page = await openPhone(browser, host.url + 'index.html' + query);
    check(await inScene(page, MAIN_MENU, 60000), 'the main menu appears');
    const realShare = await page.evaluate(() => typeof Navigator.prototype.share === 'function');
    // Figures (README): navigation to the main menu's first frame, on a first visit (nothing
    // cached), beside the native program's cold start to its first frame.
    const firstVisit = await startFigures(page);
    const nativeMs = nativeFirstFrame(env);
    console.log('figure: first visit, navigation to the first main-menu frame ' + firstVisit.menu.toFixed(0) +
      ' ms (' + firstVisit.parts + '); native cold start to its first frame ' + nativeMs.toFixed(0) + ' ms (median of 5): ' +
      (firstVisit.menu / nativeMs).toFixed(2) + ' x');
    await playTouches(page, level1);
    check(await solvedUpTo(page, 1, 30000), 'level 1 is solved by touches');
    const coins = await readStore(page, 'coins');

    // The stores reach IndexedDB when the page is hidden; a reload reads them back.
    await page.evaluate(() => new Promise((done) => FS.syncfs(false, done)));
    await page.reload({ waitUntil: 'load' });
    check(await inScene(page, MAIN_MENU, 60000), 'the main menu appears again after a reload');
    const again = await startFigures(page);
    console.log('figure: a later visit (the files from the service worker\'s cache) ' + again.menu.toFixed(0) +
      ' ms (' + again.parts + ')');
    check(await solvedUpTo(page, 1, 1000), 'progress survives a reload');
    check(coins !== null && (await readStore(page, 'coins')) === coins, 'coins survive a reload');

    // Tabs closed while their stores are being copied to IndexedDB (each start saves): the next
    // start reads every store whole, the old state or the new.
    await page.close();
    let closedMidCopy = 0;
    for (let i = 0; i < 3; i++) {
      if (await crashMidCopy(browser, host.url + 'index.html' + query)) closedMidCopy++;
    }
    check(closedMidCopy > 0, 'tabs ended in the middle of copying their stores (' + closedMidCopy + ' of 3)');
    page = await openPhone(browser, host.url + 'index.html' + query);
    check(await inScene(page, MAIN_MENU, 60000), 'after that, the game starts');
    const broken = await page.evaluate(() => FS.readdir('/data').filter((n) => !n.startsWith('.') &&
      !/\.(jsonl|txt)$/.test(n) && FS.isFile(FS.stat('/data/' + n).mode)).filter((n) => {
      try {
        JSON.parse(FS.readFile('/data/' + n, { encoding: 'utf8' }));
        return false;
      } catch (e) {
        return true;
      }
    }));
    check(broken.length === 0, 'every store loads after the closed tabs' + (broken.length ? ': ' + broken : ''));
    check(await solvedUpTo(page, 1, 1000), 'and the progress is still there');

    // Offline: the service worker serves the game's files; level 2 is played by touch.
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 30000 });
    await page.setOfflineMode(true);
    await page.reload({ waitUntil: 'load' });
    check(await inScene(page, MAIN_MENU, 60000), 'offline, a reload still starts the game');
    await playTouches(page, level2);
    check(await solvedUpTo(page, 2, 30000), 'offline, level 2 is solved by touches');
    await page.setOfflineMode(false);
    await page.close();

    // Level 1's frame beside the native one at the same size, from a fresh storage of its own
    // (the native run's documents are fresh too: the same coins in the header).
    const fresh = await browser.createBrowserContext();
    page = await preparePhone(await fresh.newPage(), host.url + 'index.html' + query +
      '&start=scene_level&level=1&nosw');
    const webFrame = path.join(out, 'web-level1.png');
    await screenshotAt(page, 4000, webFrame);
    const diff = execFileSync('python3', [path.join(__dirname, 'frame_diff.py'), nativeFrame, webFrame],
      { encoding: 'utf8' }).trim();
    console.log('frame: ' + diff);
    check(/^same size/.test(diff), 'level 1 frame at ' + DRAWN.width + 'x' + DRAWN.height + ' beside the native one');
    // The browser's back button is the game's back key: from a level, back leaves it.
    await page.goBack();
    check(await waitFor(page, () => UTF8ToString(Module._velkoro_scene()) !== 'scene_level', null, 10000),
      'the browser\'s back leaves the level');
    check(page.url().includes('start=scene_level'), 'the page itself stays');
    await page.close();

    await shareChecks(browser, host.url + 'index.html' + query + '&nosw', env, realShare,
      { url: conf.url, dir: confDir });
    await dailyChecks(browser, host, conf, confDir);
    if (figures) {
      await frameFigures(browser, host.url + 'index.html' + query + '&nosw', env);
      await tenLevels(browser, host.url + 'index.html' + query + '&nosw', env);
    }
  } finally {
    await browser.close();
    host.child.kill();
    conf.child.kill();
  }
  check(consoleErrors.length === 0, 'no error in the console' +
    (consoleErrors.length ? ': ' + consoleErrors.slice(0, 5).join(' | ') : ''));
  console.log(passed + ' passed, ' + failed + ' failed');
  process.exit(failed ? 1 : 0);
}

main().catch((e) => {
  console.log('FAIL ' + (e.stack || e));
  console.log(passed + ' passed, ' + (failed + 1) + ' failed');
  process.exit(1);
});
