// Plays the browser page (build/web) in headless Chromium on a phone-sized touch screen:
// the consent question, the main menu, the road into a level and a few seconds of play with a
// finger on the stick and another on a button, then a reload and a browser restart that must
// find the progress kept; and the notice a phone held upright shows.
//   node play.mjs PAGE_FOLDER [--shots FOLDER]
// Exit 0 when every check held, 1 with the failed check on standard error.
import { createServer } from 'node:http';
import { mkdtempSync, mkdirSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { inflateSync } from 'node:zlib';
import puppeteer from 'puppeteer-core';

const args = process.argv.slice(2);
const pageFolder = resolve(args[0] ?? 'build/web');
const shotsAt = args.indexOf('--shots');
const profile = mkdtempSync(join(tmpdir(), 'stomptown-browser-'));
const shots = shotsAt >= 0 ? resolve(args[shotsAt + 1]) : join(profile, 'shots');
mkdirSync(shots, { recursive: true });

const kLandscape = { width: 844, height: 390, hasTouch: true, isMobile: true, deviceScaleFactor: 2 };
const kPortrait = { width: 390, height: 844, hasTouch: true, isMobile: true, deviceScaleFactor: 2 };
const kSlow = 120000;  // ms a step may take: software WebGL on a loaded machine is slow
const figures = {};

function fail(what) {
  throw new Error(what);
}

// The page's files from loopback only, with the types browsers insist on.
const kTypes = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream' };
const server = createServer((request, response) => {
  const wanted = new URL(request.url, 'http://localhost').pathname;
  const file = normalize(join(pageFolder, wanted === '/' ? 'index.html' : decodeURIComponent(wanted)));
  if (!file.startsWith(pageFolder + sep)) {
    response.writeHead(403).end();
    return;
  }
  try {
    const body = readFileSync(file);
    response.writeHead(200, { 'Content-Type': kTypes[extname(file)] ?? 'application/octet-stream' }).end(body);
  } catch {
    response.writeHead(404).end();
  }
});
await new Promise((done) => server.listen(0, '127.0.0.1', done));
const origin = `http://127.0.0.1:${server.address().port}/`;

async function launch() {
  return puppeteer.launch({
    executablePath: process.env.STOMPTOWN_CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    userDataDir: join(profile, 'chromium'),
    args: ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox',
      '--autoplay-policy=user-gesture-required'],
  });
}

async function phonePage(browser, viewport, log) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push('page error: ' + e.message));
  return page;
}

const ask = (page, name, ...rest) =>
  page.evaluate((n, r) => (window.Module && Module.calledRun ? Module.ccall(n, typeof r[0] === 'number' ? 'number' : 'string',
    r.map(() => 'string'), r) : ''), name, rest);
const scene = (page) => page.evaluate(() => (window.Module && Module.calledRun ? Module.ccall('stomptown_scene', 'string') : ''));
const key = (page, name) => page.evaluate((k) => Module.ccall('stomptown_key', 'number', ['string'], [k]), name);

async function waitFor(what, check, timeout = kSlow) {
  const until = Date.now() + timeout;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > until) fail(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

// Where the control at `path` is on the page, in CSS pixels; null while it is not shown.
async function control(page, path) {
  const answer = await page.evaluate((p) => {
    if (!window.Module || !Module.calledRun) return null;
    const line = Module.ccall('stomptown_control', 'string', ['string'], [p]);
    if (!line) return null;
    const [x, y, w, h] = line.split(' ').map(Number);
    const c = Module.canvas;
    const sx = c.clientWidth / c.width, sy = c.clientHeight / c.height;
    return { x: x * sx, y: y * sy, w: w * sx, h: h * sy, cx: (x + w / 2) * sx, cy: (y + h / 2) * sy };
  }, path);
  return answer;
}

// Where the control at `path` rests once shown: controls slide in, and a tap lands where the
// control was when it was asked.
async function resting(page, path, timeout = kSlow) {
  let last = null;
  return waitFor(`'${path}' to show and stand still`, async () => {
    const at = await control(page, path);
    const still = at && last && Math.abs(at.x - last.x) < 0.5 && Math.abs(at.y - last.y) < 0.5;
    last = at;
    if (!still) await new Promise((r) => setTimeout(r, 250));
    return still ? at : null;
  }, timeout);
}

async function tap(page, path, timeout = kSlow) {
  const at = await resting(page, path, timeout);
  await page.touchscreen.tap(at.cx, at.cy);
  return at;
}

// Taps `path` until the scene is `next`, dismissing the panels in `dismiss` whenever they show.
async function tapOnTo(page, path, next, dismiss = []) {
  await waitFor(`scene ${next} after tapping '${path}'`, async () => {
    if ((await scene(page)) === next) return true;
    for (const panel of dismiss) {
      const at = await control(page, panel);
      if (at) {
        await page.touchscreen.tap(at.cx, at.cy);
        await new Promise((r) => setTimeout(r, 300));
        return false;
      }
    }
    const at = await control(page, path);
    if (at) await page.touchscreen.tap(at.cx, at.cy);
    await new Promise((r) => setTimeout(r, 500));
    return false;
  });
}

// A screenshot that must show something: the spread of its grey levels, from the PNG itself.
async function shot(page, name) {
  const file = join(shots, name + '.png');
  await page.screenshot({ path: file });
  const spread = greySpread(readFileSync(file));
  if (spread < 10) fail(`${name}.png is blank (grey levels spread ${spread.toFixed(1)})`);
  return spread;
}

// Standard deviation of the grey level over a PNG's pixels (8-bit RGB or RGBA, not interlaced).
function greySpread(png) {
  let at = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (at < png.length) {
    const length = png.readUInt32BE(at), type = png.toString('ascii', at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      channels = { 2: 3, 6: 4 }[body[9]] ?? fail('unexpected PNG colour type ' + body[9]);
      if (body[8] !== 8 || body[12] !== 0) fail('unexpected PNG depth or interlace');
    } else if (type === 'IDAT') idat.push(body);
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const row = new Uint8Array(stride), previous = new Uint8Array(stride);
  let sum = 0, sumSquares = 0;
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    for (let i = 0; i < stride; ++i) {
      const x = raw[y * (stride + 1) + 1 + i];
      const a = i >= channels ? row[i - channels] : 0, b = previous[i], c = i >= channels ? previous[i - channels] : 0;
      let v;
      if (filter === 0) v = x;
      else if (filter === 1) v = x + a;
      else if (filter === 2) v = x + b;
      else if (filter === 3) v = x + ((a + b) >> 1);
      else {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v = x + (pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
      }
      row[i] = v & 255;
    }
    for (let i = 0; i < stride; i += channels) {
      const grey = 0.299 * row[i] + 0.587 * row[i + 1] + 0.114 * row[i + 2];
      sum += grey;
      sumSquares += grey * grey;
    }
    previous.set(row);
  }
  const n = width * height, mean = sum / n;
  return Math.sqrt(Math.max(0, sumSquares / n - mean * mean));
}

async function savesSettled(page) {
  await waitFor('the saves to reach IndexedDB', () => page.evaluate(() => Module.savesPending === 0 && !Module.savesRefused));
}

// Time from the start of navigation to the main menu, read in the page.
async function openToMenu(page) {
  await waitFor('the main menu', async () => (await scene(page)) === 'MainMenu_ZR');
  return page.evaluate(() => ({ ready: Module.stomptownReadyMs ?? 0, menu: performance.now() }));
}

const log = [];
let browser;
let page;
let code = 0;
try {
  if (!statSync(join(pageFolder, 'stomptown.wasm'), { throwIfNoEntry: false })) fail(`no page in ${pageFolder}`);
  browser = await launch();
  page = await phonePage(browser, kLandscape, log);

  // A first visit: the consent question, answered with a finger.
  await page.goto(origin + '?arg=--verbose');
  await waitFor('the consent question', () => control(page, 'Canvas/Consent/Box/AgreeButton'));
  await new Promise((r) => setTimeout(r, 700));  // the panel's fade in
  figures.consentSpread = await shot(page, 'consent');
  if (await key(page, 'AdsConsent') !== 0) fail('a fresh profile already has a consent answer');
  await tap(page, 'Canvas/Consent/Box/AgreeButton');
  await waitFor('the main menu after the answer', async () => (await scene(page)) === 'MainMenu_ZR');
  if (await key(page, 'AdsConsent') !== 1) fail('tapping I AGREE did not record the answer');
  // The menu's first-visit panels: the privacy notice, then the daily reward.
  const firstVisit = ['Canvas/PrivacyPanel/Box/AcceptButton', 'Canvas/DailyRewardPanel/Box/BackButton'];
  for (const panel of firstVisit) await tap(page, panel);
  await resting(page, 'Canvas/MainPanel/PlayButton');
  await new Promise((r) => setTimeout(r, 1000));  // the closing panel's fade
  figures.menuSpread = await shot(page, 'main-menu');

  // The road into a level, by touch: the menu's play button, the city, the kind, the
  // dinosaur, challenge mode and its first level.
  await tapOnTo(page, 'Canvas/MainPanel/PlayButton', 'Player_Selection_ZR', firstVisit);
  await tap(page, 'Canvas/EnvPanel/Next1');
  await tap(page, 'Canvas/KindPanel/DinoButton');
  await tap(page, 'Canvas/KindPanel/NextButtonSlot/NextButton');
  await tapOnTo(page, 'Canvas/DinoPanel/Controls/PlayBigButtonSlot/PlayBigButton', 'Level_Selection');
  await tap(page, 'Canvas/Dino/ModePanel/Modes/ChallengeMode');
  await tap(page, 'Canvas/Dino/LevelPanel/Play');
  await ask(page, 'stomptown_worst_frames');  // from here on: the city's load
  await waitFor('the city', async () => (await scene(page)).startsWith('ENV'));
  const [loadFrame, loadStep] = (await ask(page, 'stomptown_worst_frames')).split(' ').map(Number);
  figures.worstLoadFrameMs = loadFrame;
  figures.worstLoadStepMs = loadStep;
  await waitFor('the mission panel', () => control(page, 'Panels/StatementPanel/Box/Start'));
  await tap(page, 'Panels/StatementPanel/Box/Start');
  await tap(page, 'Panels/PlayButton');

  // Two fingers at once: one pushes the stick to the right, the other holds the attack button.
  const stick = await waitFor('the stick', () => control(page, 'Canvas/Controls/Joystick'));
  const attack = await waitFor('an attack button', async () => {
    for (const kind of ['DINOSAUR', 'GORILLA', 'SNAKE'])
      for (let i = 0; i < 12; ++i) {
        const at = await control(page, `Canvas/Controls/Attacks/${kind}${i}Attack/Attack`);
        if (at) return at;
      }
    return null;
  });
  const thumb = await page.touchscreen.touchStart(stick.cx, stick.cy);
  await thumb.move(stick.cx + stick.w * 0.4, stick.cy);
  const finger = await page.touchscreen.touchStart(attack.cx, attack.cy);
  const held = await waitFor('the stick and the button held together', async () => {
    const [pressing, x] = (await ask(page, 'stomptown_touches')).split(' ').map(Number);
    return pressing >= 2 && x > 0.3 ? { pressing, x } : null;
  }, 20000);
  figures.touches = held;
  await new Promise((r) => setTimeout(r, 3000));  // a few seconds of play
  figures.levelSpread = await shot(page, 'level');
  await finger.end();
  await thumb.end();
  const played = await page.evaluate(() => document.hidden === false);
  if (!played) fail('the page went hidden');
  await savesSettled(page);

  // Reloaded, then with the browser started again: the answer and the level are remembered,
  // and the question is not asked again.
  for (const again of ['reload', 'restart']) {
    if (again === 'reload') {
      await page.reload();
    } else {
      await browser.close();
      browser = await launch();
      page = await phonePage(browser, kLandscape, log);
      await page.goto(origin);
    }
    const opened = await openToMenu(page);
    figures[again + 'ToMenuMs'] = Math.round(opened.menu);
    figures[again + 'RuntimeReadyMs'] = Math.round(opened.ready);
    if (await key(page, 'AdsConsent') !== 1) fail(`after a ${again} the consent answer is gone`);
    if (await key(page, 'ChallengeMode') !== 1) fail(`after a ${again} the chosen mode is gone`);
    if (await control(page, 'Canvas/Consent/Box/AgreeButton')) fail(`after a ${again} the question is asked again`);
  }

  // Quitting from the menu starts the game over at the splash (a page cannot close itself).
  await tapOnTo(page, 'Canvas/MainPanel/ExitButton', 'Splash', ['Canvas/ExitDialog/Box/YesButton',
    'Canvas/DailyRewardPanel/Box/BackButton']);
  await waitFor('the menu after quitting', async () => (await scene(page)) === 'MainMenu_ZR');

  // A browser that keeps no storage for the page (a private window): one notice, and the game
  // plays on.
  const forgetful = await phonePage(browser, kLandscape, log);
  await forgetful.evaluateOnNewDocument(() => Object.defineProperty(window, 'indexedDB', { value: undefined }));
  await forgetful.goto(origin);
  await waitFor('the game without storage', async () => (await scene(forgetful)) !== '');
  const notice = await forgetful.evaluate(() => {
    const n = document.getElementById('notice');
    return n.hidden ? '' : n.textContent;
  });
  if (!notice.includes('does not let the page keep your progress')) fail(`no storage notice (shown: '${notice}')`);
  await waitFor('the splash to go on without storage', () => control(forgetful, 'Canvas/Consent/Box/AgreeButton'));
  await forgetful.close();

  // Held upright, the phone is asked to turn.
  const upright = await phonePage(browser, kPortrait, log);
  await upright.goto(origin);
  const turn = await upright.evaluate(() => getComputedStyle(document.getElementById('turn')).display);
  if (turn === 'none') fail('the portrait notice does not show at 390x844');
  const landscapeTurn = await page.evaluate(() => getComputedStyle(document.getElementById('turn')).display);
  if (landscapeTurn !== 'none') fail('the portrait notice shows in landscape');
  figures.portraitSpread = await shot(upright, 'portrait');
  const problems = log.filter((line) => line.startsWith('page error'));
  if (problems.length) fail(problems.join('; '));
  console.log('web: ' + JSON.stringify(figures));
  console.log(`web: screenshots in ${shots}`);
} catch (error) {
  console.error('web: ' + error.message);
  if (page) await page.screenshot({ path: join(shots, 'failure.png') }).catch(() => {});
  console.error('web: the page said, last:\n  ' + log.slice(-25).join('\n  '));
  code = 1;
} finally {
  if (browser) await browser.close();
  server.close();
  if (shotsAt < 0) rmSync(profile, { recursive: true, force: true });
  else rmSync(join(profile, 'chromium'), { recursive: true, force: true });
}
process.exit(code);
