// The browser build in Debian's Chromium, as a phone: a 1080x2400 screen at device pixel ratio
// 2.625, touch events and a mobile browser's user agent. The site is served on loopback by
// velkoro-tool serve (the static host's CORS headers included); the touches of level 1 come from
// the input script the native headless bot leaves for the same screen, sent to the page as a
// finger would (down, a move every frame, up) at the game times the script gives.
//
// usage: node web_test.js SITE TOOL GAME OUT
//   SITE: build-web/ (the page); TOOL: velkoro-tool; GAME: the native program; OUT: a scratch folder
'use strict';
const fs = require('fs');
const path = require('path');
const { spawn, execFileSync } = require('child_process');
const puppeteer = require('puppeteer-core');

const [site, tool, game, out] = process.argv.slice(2).map((p) => path.resolve(p));
const SCREEN = { width: 1080, height: 2400, dpr: 2.625 };
// The page's size in whole CSS pixels, and the drawing buffer SDL makes of it (whole CSS pixels
// times the ratio, rounded down): the native runs use the same size, so the touches' content
// units and the frames compare.
const VIEW = { width: Math.round(SCREEN.width / SCREEN.dpr), height: Math.round(SCREEN.height / SCREEN.dpr) };
const DRAWN = { width: Math.floor(VIEW.width * SCREEN.dpr), height: Math.floor(VIEW.height * SCREEN.dpr) };
const MOBILE_UA = 'Mozilla/5.0 (Linux; Android 14; Pixel 7) AppleWebKit/537.36 (KHTML, like Gecko) ' +
  'Chrome/156.0.0.0 Mobile Safari/537.36';
const MAIN_MENU = 'scene_main_menu';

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
function runNative(docs, extra, env) {
  execFileSync(game, ['--headless', '--skip-frames', '--platform', 'android', '--screen',
    DRAWN.width + 'x' + DRAWN.height, '--data-dir', docs, '--tmp-dir', path.join(out, 'native-tmp'),
    ...extra], { env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy', ...env },
    stdio: 'ignore' });
}

// The touches the native bot makes for one more level from the main menu over DOCS.
function botLevel(docs) {
  fs.rmSync(path.join(docs, 'bot'), { recursive: true, force: true });
  runNative(docs, ['--bot', '--run-ms', '120000'], { VELKORO_BOT_LEVELS: '1' });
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

// Sends the script's touches through the browser's input, each at its game time: content units
// become CSS pixels through the game's content area and the canvas's scale.
async function playTouches(page, actions) {
  const cdp = await page.createCDPSession();
  const area = await page.evaluate(() => {
    const p = Module._velkoro_content_area() >> 3;
    const c = document.getElementById('canvas');
    return { scale: HEAPF64[p], ox: HEAPF64[p + 1], oy: HEAPF64[p + 2], css: c.width / c.clientWidth };
  });
  const start = await gameTime(page);
  for (const a of actions) {
    await page.waitForFunction((t) => Module._velkoro_game_time() >= t, { polling: 'raf', timeout: 60000 },
      start + a.t);
    const point = { x: (a.x * area.scale + area.ox) / area.css, y: (a.y * area.scale + area.oy) / area.css,
      id: a.id };
    const type = { down: 'touchStart', move: 'touchMove', up: 'touchEnd' }[a.kind];
    await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: a.kind === 'up' ? [] : [point] });
  }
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

  const host = await serve(site);
  const flags = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
    '--disable-quic', '--user-data-dir=' + fs.mkdtempSync(path.join(out, 'chromium-'))];
  if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args: flags });
  const query = '?VELKORO_REMOTE_CONFIG_URL=' +
    encodeURIComponent(env.VELKORO_REMOTE_CONFIG_URL);
  try {
    const opened = Date.now();
    let page = await openPhone(browser, host.url + 'index.html' + query);
    check(await inScene(page, MAIN_MENU, 60000), 'the main menu appears');
    // Figures (README): navigation to the main menu's first frame, on a first visit (nothing
    // cached), beside the native program's cold start to its first frame.
    const firstMenuMs = Date.now() - opened;
    const nativeStart = process.hrtime.bigint();
    runNative(fs.mkdtempSync(path.join(out, 'cold-')), ['--run-ms', '100'], env);
    const nativeMs = Number(process.hrtime.bigint() - nativeStart) / 1e6;
    console.log('figure: first visit to the main menu ' + firstMenuMs + ' ms; native start and ' +
      '100 ms of game ' + nativeMs.toFixed(0) + ' ms');
    await playTouches(page, level1);
    check(await solvedUpTo(page, 1, 30000), 'level 1 is solved by touches');
    const coins = await readStore(page, 'coins');

    // The stores reach IndexedDB when the page is hidden; a reload reads them back.
    await page.evaluate(() => new Promise((done) => FS.syncfs(false, done)));
    await page.reload({ waitUntil: 'load' });
    check(await inScene(page, MAIN_MENU, 60000), 'the main menu appears again after a reload');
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
    const cdpm = await page.createCDPSession();
    await cdpm.send('Performance.enable');
    const metrics = Object.fromEntries((await cdpm.send('Performance.getMetrics')).metrics
      .map((m) => [m.name, m.value]));
    const wasmMb = await page.evaluate(() => HEAP8.length / 1048576);
    console.log('figure: after two levels: game memory ' + wasmMb.toFixed(0) + ' MB, script heap ' +
      (metrics.JSHeapUsedSize / 1048576).toFixed(0) + ' MB');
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
