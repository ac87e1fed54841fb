// The web rows of ./scripts/bench, in headless Chromium as a phone: bytes over the wire, those
// of a first visit and of an update counted at the server, and the time to the first picture
// on the screen and to a playable title (4x CPU slowdown, a slow network) against a
// bare page that draws one picture with a minimal wasm module; the room's frame cost; how often
// the loop wakes on a still title; memory after one view and after every view. Prints one JSON
// object.
// Usage: node web_bench.js SITE BARE_SITE [--quick]
'use strict';
const { chromium } = require('playwright-core');
const { spawn } = require('child_process');
const net = require('net');
const path = require('path');
const fs = require('fs');
const os = require('os');
const { Site } = require('../../tests/web/harness/site.js');

const [site, bareSite] = process.argv.slice(2, 4);
const quick = process.argv.includes('--quick');
const serve = path.join(__dirname, '..', '..', 'scripts', 'lib', 'serve_site.py');
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true, locale: 'en-US' };
// A slow phone network: 150 ms round trip, 1.6 Mbit/s down, 750 kbit/s up.
const slowNetwork = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 };

function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.listen(0, '127.0.0.1', () => { const p = s.address().port; s.close(() => resolve(p)); });
    s.on('error', reject);
  });
}

async function server(folder) {
  const port = await freePort();
  const child = spawn('python3', [serve, '--quiet', folder, String(port)], { stdio: 'ignore' });
  const url = `http://127.0.0.1:${port}/`;
  for (let i = 0; i < 100; i++) {
    const up = await new Promise((r) => { const c = net.connect(port, '127.0.0.1', () => { c.end(); r(true); }); c.on('error', () => r(false)); });
    if (up) break;
    await new Promise((r) => setTimeout(r, 50));
  }
  return { url, child };
}

const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };

async function until(page, test, arg, seconds) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const at = await page.evaluate(test, arg).catch(() => null);
    if (at) return at;
    if (Date.now() > end) throw new Error('timed out waiting in ' + page.url());
    await page.waitForTimeout(20);
  }
}

const press = async (page, handler) => {
  const at = await until(page, (h) => window.roomescape && window.roomescape.control(h), handler, 20);
  await page.touchscreen.tap(at.x, at.y);
};

// A playable title: the title's new-game button is there to be tapped. Returns ms since the
// navigation began (the page's own clock).
const titlePlayable = (page) => until(page, () => window.roomescape && window.roomescape.scene() === 'title' &&
  window.roomescape.control('NewScene') ? performance.now() : null, null, 60);
const markAt = (page, name) => until(page, (n) => {
  const e = performance.getEntriesByName(n)[0];
  return e ? e.startTime : null;
}, name, 60);

// One cold load (no HTTP cache) under the given throttling; bytes counted until `ready`. No
// service worker: the one the consent visit installs would serve the load from its cache.
async function coldLoad(browser, url, throttled, prepare, ready) {
  const context = await browser.newContext({ ...phone, serviceWorkers: 'block' });
  const page = await context.newPage();
  if (prepare) await prepare(page);
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  if (throttled) {
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    await cdp.send('Network.emulateNetworkConditions', slowNetwork);
  }
  let bytes = 0, counting = true;
  cdp.on('Network.loadingFinished', (e) => { if (counting) bytes += e.encodedDataLength; });
  await page.goto(url);
  const result = await ready(page);
  counting = false;
  result.bytes = bytes;
  await context.close();
  return result;
}

// Consent answered once, so a load goes splash -> title as a returning player's does.
async function answerConsent(page, url) {
  await page.goto(url);
  await until(page, () => window.roomescape && window.roomescape.scene() === 'gdpr', null, 30);
  await page.waitForTimeout(1200);
  await press(page, 'gdprSystem.Selectbutton');
  await until(page, () => window.roomescape.scene() === 'title', null, 30);
}

// A first visit until the service worker holds the game, then an update in which one picture of
// the room changed, until the new build has installed: every byte the server sent for each.
async function visitAndUpdate(browser) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'roomescape-bench-site-'));
  fs.cpSync(site, folder, { recursive: true });
  const copy = new Site(folder);
  try {
    await copy.start();
    const url = copy.url;
    const context = await browser.newContext(phone);
    const page = await context.newPage();
    await answerConsent(page, url);
    await until(page, () => window.roomescapeOffline && window.roomescapeOffline.filled, null, 120);
    const sum = (lines) => lines.reduce((n, l) => n + l.bytes, 0);
    const visit = copy.takeLog();
    const out = { firstVisitBytes: sum(visit), gameBytes: copy.gameBytes('opus', visit.some((l) => l.brotli)) };
    const changed = copy.worker().rest.find((p) => /^content\/art\/room\/.*\.svg$/.test(p));
    const { asked } = copy.newBuild([changed]);
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
    await until(page, () => navigator.serviceWorker.getRegistration().then((r) => !!(r && r.waiting)), null, 120);
    const update = copy.takeLog();
    out.updateBytes = sum(update);
    out.updateChangedBytes = sum(update.filter((l) => asked.includes(l.path)));
    out.updateUnchanged = update.filter((l) => !asked.includes(l.path)).map((l) => l.path);
    out.updateChangedFiles = asked.length;
    await context.close();
    return out;
  } finally {
    await copy.stop();
    fs.rmSync(folder, { recursive: true, force: true });
    fs.rmSync(copy.log, { force: true });
  }
}

const percentile95 = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length * 0.95)];

// The JS + wasm time of each animation frame that presented (the page's own work, not the
// compositor's).
function countFrames() {
  window.__frames = [];
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (cb) => raf((t) => {
    const before = window.Module && window.Module.presents ? window.Module.presents() : 0;
    const start = performance.now();
    cb(t);
    const after = window.Module && window.Module.presents ? window.Module.presents() : 0;
    if (after !== before) window.__frames.push(performance.now() - start);
  });
}

async function main() {
  const game = await server(site), bare = await server(bareSite);
  const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args });
  const out = {};
  try {
    const runs = quick ? 1 : 3;
    const gameLoads = [], bareLoads = [];
    for (let i = 0; i < runs; i++) {
      gameLoads.push(await coldLoad(browser, game.url, true, (p) => answerConsent(p, game.url), async (p) => ({
        firstFrame: await markAt(p, 'roomescape-first-picture'), playable: await titlePlayable(p),
      })));
      bareLoads.push(await coldLoad(browser, bare.url, true, null, async (p) => ({ firstFrame: await markAt(p, 'bare-first-frame') })));
    }
    out.gameFirstFrameMs = median(gameLoads.map((l) => l.firstFrame));
    out.gamePlayableMs = median(gameLoads.map((l) => l.playable));
    out.bareFirstFrameMs = median(bareLoads.map((l) => l.firstFrame));
    const fast = await coldLoad(browser, game.url, false, (p) => answerConsent(p, game.url), async (p) => ({ playable: await titlePlayable(p) }));
    out.gameBytesToTitle = fast.bytes;
    out.bareBytes = median(bareLoads.map((l) => l.bytes));
    Object.assign(out, await visitAndUpdate(browser));

    // The room: frame cost while the story types in (redrawing only what changed, and drawing
    // every frame whole as before) and while moving through the views, memory after one and
    // after all.
    const storyCost = async (partial) => {
      const context = await browser.newContext(phone);
      await context.addInitScript(countFrames);
      const page = await context.newPage();
      await answerConsent(page, game.url);
      await page.waitForTimeout(1500);
      if (!partial) await page.evaluate(() => window.roomescape.partialRedraw(false));
      await press(page, 'NewScene');
      await page.waitForTimeout(300);
      await press(page, 'NewScene');
      await until(page, () => window.roomescape.scene() === 'room1', null, 30);
      await page.waitForTimeout(1500);  // the fade in
      const before = await page.evaluate(() => { window.__frames = []; return window.Module.redrawn(); });
      await page.waitForTimeout(4000);
      const frames = await page.evaluate(() => window.__frames);
      const after = await page.evaluate(() => window.Module.redrawn());
      await context.close();
      return { frames: frames.length, medianMs: median(frames), p95Ms: percentile95(frames),
               pixelShare: (after.pixels - before.pixels) / Math.max(1, after.frames - before.frames) / after.canvas };
    };
    out.storyPartial = await storyCost(true);
    out.storyWhole = await storyCost(false);

    // The title at rest, and with the offline notice's dot blinking: how often the game's loop
    // wakes (animation frames and timers of its own) against the frames it presents.
    const wakes = async (offline) => {
      const context = await browser.newContext(phone);
      const page = await context.newPage();
      await answerConsent(page, game.url);
      if (offline) {
        await page.evaluate(() => {
          Object.defineProperty(navigator, 'onLine', { configurable: true, get: () => false });
          window.dispatchEvent(new Event('offline'));
        });
      }
      await page.waitForTimeout(4000);  // the title's fade in
      const read = () => page.evaluate(() => ({ ...window.roomescape.wakes(), presents: window.Module.redrawn().frames, at: performance.now() }));
      const before = await read();
      await page.waitForTimeout(quick ? 5000 : 10000);
      const after = await read();
      await context.close();
      const seconds = (after.at - before.at) / 1000;
      return { seconds, frames: after.frames - before.frames, timers: after.timers - before.timers,
               presents: after.presents - before.presents };
    };
    out.wakesTitle = await wakes(false);
    out.wakesBlinker = await wakes(true);
    const context = await browser.newContext(phone);
    await context.addInitScript(countFrames);
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await answerConsent(page, game.url);
    await page.waitForTimeout(1500);
    await press(page, 'NewScene');
    await page.waitForTimeout(300);
    await press(page, 'NewScene');
    await until(page, () => window.roomescape.scene() === 'room1', null, 30);
    await page.waitForTimeout(1500);
    await press(page, 'CloseStory');
    await page.waitForTimeout(800);
    await press(page, 'CloseHowtoplay');
    await page.waitForTimeout(1500);
    const memory = async () => {
      await cdp.send('HeapProfiler.collectGarbage');
      const js = (await cdp.send('Runtime.getHeapUsage')).usedSize;
      const m = await page.evaluate(() => window.roomescape.memory());
      const sound = m.sound || 0;
      return { js, wasm: m.wasm, textures: m.textures, sound, total: js + m.wasm + m.textures + sound };
    };
    out.memoryOneView = await memory();
    await page.evaluate(() => { window.__frames = []; });
    const stages = quick ? 40 : 210;
    for (let n = 1; n <= stages; n++) {
      await page.evaluate((s) => window.roomescape.stage(s), n);
      await page.waitForTimeout(60);
    }
    await page.evaluate(() => window.roomescape.stage(1));
    await page.waitForTimeout(500);
    const frames = await page.evaluate(() => window.__frames);
    out.roomFrames = frames.length;
    out.roomFrameMedianMs = median(frames);
    out.roomFrameP95Ms = percentile95(frames);
    out.memoryAllViews = await memory();
    out.viewsVisited = stages;
    await context.close();
  } finally {
    await browser.close();
    game.child.kill();
    bare.child.kill();
  }
  console.log(JSON.stringify(out));
}

main().catch((e) => { console.error('web benchmark failed: ' + e.message); process.exit(1); });
