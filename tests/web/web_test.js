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

// The level 1 script: the native bot from a fresh start to level 1 solved on the same screen.
function nativeScript() {
  const docs = path.join(out, 'native-docs');
  fs.rmSync(docs, { recursive: true, force: true });
  execFileSync(game, ['--headless', '--skip-frames', '--bot', '--platform', 'android', '--screen',
    SCREEN.width + 'x' + SCREEN.height, '--data-dir', docs, '--tmp-dir', path.join(out, 'native-tmp'),
    '--run-ms', '120000'], { env: { ...process.env, VELKORO_BOT_LEVELS: '1', SDL_VIDEODRIVER: 'offscreen',
    SDL_AUDIODRIVER: 'dummy' }, stdio: 'ignore' });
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
  page.on('console', (m) => {
    fs.appendFileSync(path.join(out, 'console.txt'), m.type() + ': ' + m.text() + '\n');
    if (m.type() === 'error') consoleErrors.push(m.text());
  });
  page.on('pageerror', (e) => {
    fs.appendFileSync(path.join(out, 'console.txt'), 'pageerror: ' + e + '\n');
    consoleErrors.push(String(e));
  });
  await page.emulate({
    userAgent: MOBILE_UA,
    viewport: { width: Math.round(SCREEN.width / SCREEN.dpr), height: Math.round(SCREEN.height / SCREEN.dpr),
      deviceScaleFactor: SCREEN.dpr, isMobile: true, hasTouch: true },
  });
  await page.goto(url, { waitUntil: 'load' });
  return page;
}

const scene = (page) => page.evaluate(() =>
  (window.Module && Module._velkoro_scene) ? UTF8ToString(Module._velkoro_scene()) : '');
const gameTime = (page) => page.evaluate(() =>
  (window.Module && Module._velkoro_game_time) ? Module._velkoro_game_time() : -1);

async function waitFor(page, fn, arg, ms) {
  try {
    await page.waitForFunction(fn, { timeout: ms, polling: 100 }, arg);
    return true;
  } catch (e) {
    return false;
  }
}

const inScene = (page, name, ms) => waitFor(page, (n) => window.Module && Module._velkoro_scene &&
  UTF8ToString(Module._velkoro_scene()) === n, name, ms);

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

async function main() {
  fs.mkdirSync(out, { recursive: true });
  const script = nativeScript();
  check(script.length > 0, 'the native bot left a level 1 script (' + script.length + ' touches)');

  const host = await serve(site);
  const flags = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
    '--disable-quic', '--user-data-dir=' + fs.mkdtempSync(path.join(out, 'chromium-'))];
  if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args: flags });
  const url = host.url + 'index.html?screen=' + SCREEN.width + 'x' + SCREEN.height;
  try {
    let page = await openPhone(browser, url);
    check(await inScene(page, MAIN_MENU, 60000), 'the main menu appears');

    await playTouches(page, script);
    const solved = await waitFor(page, () => {
      try {
        return JSON.parse(FS.readFile('/data/settings1', { encoding: 'utf8' })).maxSolvedLevelKey >= 1;
      } catch (e) {
        return false;
      }
    }, null, 30000);
    check(solved, 'level 1 is solved by touches');
    const coinsBefore = await readStore(page, 'coins');

    // The stores reach IndexedDB when the page is hidden; a reload reads them back.
    await page.evaluate(() => new Promise((done) => FS.syncfs(false, done)));
    await page.reload({ waitUntil: 'load' });
    check(await inScene(page, MAIN_MENU, 60000), 'the main menu appears again after a reload');
    const settings = JSON.parse((await readStore(page, 'settings1')) || '{}');
    check(settings.maxSolvedLevelKey >= 1, 'progress survives a reload');
    check(coinsBefore !== null && (await readStore(page, 'coins')) === coinsBefore,
      'coins survive a reload');
    await page.close();
  } finally {
    await browser.close();
    host.child.kill();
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
