// The web build in headless Chromium as a phone (390 x 844 CSS pixels, scale 3, touch): taps
// through the splash, the consent screen, the title, a new game, the menu and a save; reloads
// and continues from that save; a save the browser refuses says "Not saved", not "Saved"; goes offline; loses
// and gets back its WebGL context; resumes interrupted sound in a tap, follows the visual
// viewport's height and writes its glyph pages again at a new pixel scale; then, as an Android
// phone in private mode, plays without storage and quits through the back key's dialog; and a
// fault in a scene after the first stops the game once the first has shown. Every screenshot must show a picture, not a
// blank screen. Usage: node browser_test.js SITE_FOLDER
'use strict';
const { chromium } = require('playwright-core');
const { spawn } = require('child_process');
const fs = require('fs');
const net = require('net');
const os = require('os');
const path = require('path');

const site = process.argv[2];
const shots = fs.mkdtempSync(path.join(os.tmpdir(), 'roomescape-browser-'));
const serve = path.join(__dirname, '..', '..', 'scripts', 'lib', 'serve_site.py');
const phoneContext = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true, locale: 'en-US' };

function fail(message) {
  throw new Error(message);
}

function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.listen(0, '127.0.0.1', () => {
      const port = s.address().port;
      s.close(() => resolve(port));
    });
    s.on('error', reject);
  });
}

async function waitFor(page, what, test, seconds = 15, arg = null) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const value = await page.evaluate(test, arg).catch(() => undefined);
    if (value) return value;
    if (Date.now() > end) fail(`waited ${seconds} s for ${what}; the scene is "${await scene(page)}"`);
    await page.waitForTimeout(100);
  }
}

const scene = (page) => page.evaluate(() => window.roomescape && window.roomescape.scene()).catch(() => '?');

async function waitForScene(page, name, seconds) {
  await waitFor(page, `scene ${name}`, (n) => window.roomescape && window.roomescape.scene() === n, seconds, name);
}

// The scene's own test: the visible control bound to a handler, tapped where it shows.
async function press(page, handler) {
  const at = await waitFor(page, `a visible control bound to ${handler}`,
    (h) => window.roomescape && window.roomescape.control(h), 10, handler);
  await page.touchscreen.tap(at.x, at.y);
}

// A screenshot shows something when its pixels are not all alike: many colours, some spread.
async function shot(page, name) {
  const file = path.join(shots, name + '.png');
  const png = await page.screenshot({ path: file });
  const stats = await page.evaluate(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = 117;
    c.height = 253;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0, c.width, c.height);
    const d = g.getImageData(0, 0, c.width, c.height).data;
    const colours = new Set();
    let sum = 0, sum2 = 0;
    for (let i = 0; i < d.length; i += 4) {
      const y = 0.3 * d[i] + 0.59 * d[i + 1] + 0.11 * d[i + 2];
      sum += y;
      sum2 += y * y;
      colours.add((d[i] >> 3) << 10 | (d[i + 1] >> 3) << 5 | (d[i + 2] >> 3));
    }
    const n = d.length / 4, mean = sum / n;
    return { colours: colours.size, spread: Math.sqrt(Math.max(0, sum2 / n - mean * mean)) };
  }, png.toString('base64'));
  if (stats.colours < 16 || stats.spread < 8)
    fail(`screenshot ${file} looks blank: ${stats.colours} colours, brightness spread ${stats.spread.toFixed(1)}`);
  console.log(`screenshot ${file}: ${stats.colours} colours`);
}

async function main() {
  if (!site || !fs.existsSync(path.join(site, 'index.html'))) fail(`no site at ${site}: ./scripts/web build`);
  const port = await freePort();
  const server = spawn('python3', [serve, '--quiet', site, String(port)], { stdio: ['ignore', 'ignore', 'inherit'] });
  const url = `http://127.0.0.1:${port}/`;
  const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args });
  const errors = [];
  try {
    const context = await browser.newContext(phoneContext);
    // The page's AudioContext, reachable by the test, whose state can be set to what iOS sets
    // (Chromium never interrupts a context itself).
    await context.addInitScript(() => {
      const Real = window.AudioContext;
      window.AudioContext = class extends Real {
        constructor(...args) { super(...args); window.testAudio = this; this.forcedState = null; }
        get state() { return this.forcedState || super.state; }
        resume() { this.forcedState = null; return super.resume(); }
      };
    });
    const page = await context.newPage();
    page.on('pageerror', (e) => errors.push(e.message));
    for (let i = 0; ; i++) {
      try {
        await page.goto(url);
        break;
      } catch (e) {
        if (i > 50) throw e;
        await page.waitForTimeout(100);  // the server is still starting
      }
    }

    await waitForScene(page, 'splash');
    await shot(page, '1-splash');
    await waitForScene(page, 'gdpr', 10);
    await page.waitForTimeout(1200);  // the fade in
    await shot(page, '2-consent');
    await press(page, 'gdprSystem.Selectbutton');
    await waitForScene(page, 'title', 10);
    await page.waitForTimeout(1500);
    await shot(page, '3-title');

    await press(page, 'NewScene');
    await page.waitForTimeout(300);
    await press(page, 'NewScene');
    await waitForScene(page, 'room1', 10);
    await page.waitForTimeout(1500);
    await shot(page, '4-room-story');
    // The taps unlocked sound: the room's loops, asked for before, play now.
    const sound = await page.evaluate(() => window.Module.soundState());
    if (sound.state !== 'running' || !sound.loops.some((u) => /room/.test(u)))
      fail('after the first taps sound should run with the room\'s loop: ' + JSON.stringify(sound));
    await press(page, 'CloseStory');
    await page.waitForTimeout(800);
    await press(page, 'CloseHowtoplay');
    await page.waitForTimeout(1500);
    await shot(page, '5-room');
    await press(page, 'MenuOpen');
    await page.waitForTimeout(1200);
    await press(page, 'Save');
    await waitFor(page, 'the "saved" notice', () => window.roomescape.active('MenuWindow/Card/seikou'), 5);
    await shot(page, '6-saved');

    // The save is in IndexedDB: a new page continues from it, the story does not show again.
    await page.reload();
    await waitForScene(page, 'title', 10);
    await page.waitForTimeout(1500);
    await press(page, 'LoadScene');
    await waitForScene(page, 'room1', 10);
    await page.waitForTimeout(1500);
    await waitFor(page, 'the menu button of a continued game', () => window.roomescape.control('MenuOpen'), 5);
    if (await page.evaluate(() => window.roomescape.control('CloseStory'))) fail('the continued game told the story again');
    await shot(page, '7-continued');

    // A save the browser refuses (here: the database connection is gone) says so.
    await press(page, 'MenuOpen');
    await page.waitForTimeout(1200);
    await page.evaluate(() => window.Module.progressDb.close());
    await press(page, 'Save');
    await page.waitForTimeout(1000);
    if (await page.evaluate(() => window.roomescape.active('MenuWindow/Card/seikou')))
      fail('a refused save showed the "saved" notice');
    if (!(await page.evaluate(() => window.roomescape.active('MenuWindow/Card/NotSaved'))))
      fail('a refused save did not say "Not saved"');
    await shot(page, '8-refused-save');

    // Offline: the game sees the network go and says so on the title.
    await context.setOffline(true);
    await waitFor(page, 'the offline notice in the room', () => window.roomescape.active('NetworkNotice'), 5);
    await shot(page, '9-offline-room');
    await page.reload().catch(() => {});
    const offlinePage = await page.evaluate(() => !!window.roomescape).catch(() => false);
    if (offlinePage) {
      await waitForScene(page, 'title', 10);
      await waitFor(page, 'the offline notice', () => window.roomescape.active('Title/NetworkNotice'), 5);
      await shot(page, '10-offline-title');
    } else {
      // Without a service worker the page itself cannot load offline.
      console.log('offline reload: the site has no offline copy (no service worker yet)');
    }

    // The drawing survives a lost WebGL context: restored, everything is drawn again.
    await context.setOffline(false);
    await page.goto(url);
    await waitForScene(page, 'title', 10);
    await page.waitForTimeout(1500);
    await page.evaluate(async () => {
      const lose = document.getElementById('game').getContext('webgl2').getExtension('WEBGL_lose_context');
      lose.loseContext();
      await new Promise((r) => setTimeout(r, 300));
      lose.restoreContext();
    });
    await page.waitForTimeout(1000);
    await shot(page, '11-context-restored');

    // iOS interrupts sound (a call, an alarm) and lets it resume only in a touch: the next tap does.
    await page.evaluate(() => { window.testAudio.forcedState = 'interrupted'; window.testAudio.dispatchEvent(new Event('statechange')); });
    if ((await page.evaluate(() => window.Module.soundState().state)) !== 'interrupted') fail('the interruption did not take');
    await page.touchscreen.tap(20, 20);  // in the bar above the canvas: no control there
    await waitFor(page, 'sound running again after a tap', () => window.Module.soundState().state === 'running', 5);

    // The address bar comes and goes: the visual viewport's height changes, the canvas follows it
    // and the game's letterbox with it (the canvas is width-bound here, so the bars above and
    // below lose half the difference each and the title's button moves up by as much).
    const before = await waitFor(page, 'the new-game button', () => window.roomescape.control('NewScene'), 5);
    const shorter = 700;
    await page.evaluate((h) => {
      Object.defineProperty(window.visualViewport, 'height', { configurable: true, get: () => h });
      window.visualViewport.dispatchEvent(new Event('resize'));
    }, shorter);
    await page.waitForTimeout(300);
    const canvasHeight = await page.evaluate(() => document.getElementById('game').height);
    if (canvasHeight !== shorter * 3) fail(`the canvas is ${canvasHeight} pixels high in a ${shorter}-point visual viewport`);
    const after = await page.evaluate(() => window.roomescape.control('NewScene'));
    const moved = before.y - after.y, expected = (phoneContext.viewport.height - shorter) / 2;
    if (Math.abs(moved - expected) > 1) fail(`the new-game button moved ${moved} points for a viewport ${expected * 2} points shorter`);
    await shot(page, '12-short-viewport');
    await page.evaluate(() => {
      delete window.visualViewport.height;
      window.visualViewport.dispatchEvent(new Event('resize'));
    });

    // A zoom or another screen changes the device's pixel scale: the glyph pages are drawn
    // again at the new size (pixels across in proportion); pages no label draws are let go.
    const pagesAt = () => page.evaluate(() => window.Module.glyphPages());
    await page.waitForTimeout(300);
    const sharp = (await pagesAt()).filter((p) => p.texture);
    if (!sharp.length || sharp.some((p) => p.pixels !== 1024)) fail('glyph pages at scale 3: ' + JSON.stringify(await pagesAt()));
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setDeviceMetricsOverride', { width: 390, height: 844, deviceScaleFactor: 2, mobile: true });
    await waitFor(page, 'the canvas at scale 2', () => document.getElementById('game').width === 780, 5);
    await page.waitForTimeout(500);
    const softer = await pagesAt();
    const drawn = softer.filter((p) => p.texture);
    if (!drawn.length || drawn.some((p) => p.pixels !== 683)) fail('glyph pages at scale 2: ' + JSON.stringify(softer));
    await shot(page, '13-scale-2');
    console.log('glyph pages: ' + JSON.stringify(await pagesAt()));
    await cdp.send('Emulation.clearDeviceMetricsOverride');
    await context.close();

    // An Android phone in private mode: no storage, said on the page; the game plays anyway, and
    // the back key (popstate) brings the room's quit dialog, whose yes ends the game.
    const android = await browser.newContext({ ...phoneContext,
      userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Mobile Safari/537.36' });
    await android.addInitScript(() => {
      IDBFactory.prototype.open = () => { throw new DOMException('storage is off in private mode', 'SecurityError'); };
    });
    const phonePage = await android.newPage();
    phonePage.on('pageerror', (e) => errors.push(e.message));
    await phonePage.goto(url);
    await waitForScene(phonePage, 'gdpr', 10);
    const notice = await phonePage.evaluate(() => document.getElementById('notice').textContent);
    if (!/keep a save/.test(notice)) fail('no word on the page that saves cannot be kept: "' + notice + '"');
    await phonePage.waitForTimeout(1200);
    await press(phonePage, 'gdprSystem.Selectbutton');
    await waitForScene(phonePage, 'title', 10);
    await phonePage.waitForTimeout(1500);
    await press(phonePage, 'NewScene');
    await phonePage.waitForTimeout(300);
    await press(phonePage, 'NewScene');
    await waitForScene(phonePage, 'room1', 10);
    await phonePage.waitForTimeout(1500);
    await phonePage.evaluate(() => history.back());
    await press(phonePage, 'Daiarogu.PushYes');
    await waitFor(phonePage, 'the page to say the game has ended',
      () => !document.getElementById('still').hidden && /has ended/.test(document.getElementById('still').textContent), 5);
    await shot(phonePage, '12-android-quit');
    await android.close();

    // Only the first scene is checked before the first frame; a fault in a later one still stops
    // the game, with the fault in the console and a word on the page.
    const broken = await browser.newContext(phoneContext);
    await broken.route('**/content/pack-rest.json', async (route) => {
      const pack = await (await route.fetch()).json();
      pack.texts['scenes/ending2.json'] = '{"objects": [';
      await route.fulfill({ contentType: 'application/json', body: JSON.stringify(pack) });
    });
    const brokenPage = await broken.newPage();
    const warnings = [];
    brokenPage.on('console', (m) => warnings.push(m.text()));
    await brokenPage.goto(url);
    await waitFor(brokenPage, 'the page to say the content is broken',
      () => /content is broken/.test(document.getElementById('notice').textContent), 10);
    if (!warnings.some((w) => /ending2/.test(w))) fail('the console does not name the broken scene: ' + warnings.join(' | '));
    if (await brokenPage.evaluate(() => window.Module.presents()) < 1) fail('the first scene never showed');
    const stoppedAt = await brokenPage.evaluate(() => window.Module.presents());
    await brokenPage.waitForTimeout(500);
    if (await brokenPage.evaluate(() => window.Module.presents()) !== stoppedAt) fail('the game went on with broken content');
    await broken.close();

    if (errors.length) fail('errors in the page: ' + errors.join('; '));
    console.log(`browser test passed; screenshots in ${shots}`);
  } finally {
    await browser.close();
    server.kill();
  }
}

// offline_test.js drives the same page with these.
module.exports = { fail, freePort, waitFor, waitForScene, press, shot, scene, shots };

if (require.main === module) {
  main().catch((e) => {
    console.error('browser test failed: ' + e.message);
    process.exit(1);
  });
}
