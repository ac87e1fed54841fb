// The installed site without a network, its updates and the save code, in headless Chromium as
// a phone. On a copy of the site in a temporary folder (the test changes the copy's worker to
// play a new build):
// - the manifest names its icons; after one visit the service worker holds the game: offline,
//   a reload still reaches the title and a new game starts;
// - a new build's worker installs and waits while a page of the old one is open (a reload is
//   not a new start) and takes over at the next start;
// - a save code exported in one profile, imported into a fresh one, continues that game; a bad
//   code is refused;
// - a browser without Opus fetches and decodes the AAC copies.
// Usage: node offline_test.js SITE_FOLDER
'use strict';
const { chromium } = require('playwright-core');
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { fail, freePort, waitFor, waitForScene, press, shot, shots } = require('./browser_test.js');

const site = process.argv[2];
const serve = path.join(__dirname, '..', '..', 'scripts', 'lib', 'serve_site.py');
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true, locale: 'en-US' };

async function open(context, url, errors) {
  const page = await context.newPage();
  page.on('pageerror', (e) => errors.push(e.message));
  for (let i = 0; ; i++) {
    try {
      await page.goto(url);
      return page;
    } catch (e) {
      if (i > 50) throw e;
      await page.waitForTimeout(100);  // the server is still starting
    }
  }
}

// From a fresh profile's splash through the consent screen to a title that takes taps.
async function toTitle(page) {
  await waitForScene(page, 'gdpr', 10);
  await page.waitForTimeout(1200);
  await press(page, 'gdprSystem.Selectbutton');
  await waitForScene(page, 'title', 10);
  await page.waitForTimeout(1500);
}

// Closing a profile or the browser while a service worker still fills its cache has been seen to
// hang in Chromium under load; what is closed is done with, so the test goes on after a while.
async function close(thing, what) {
  let timer;
  const late = new Promise((resolve) => { timer = setTimeout(() => resolve(false), 15000); });
  const closed = await Promise.race([thing.close().then(() => true), late]);
  clearTimeout(timer);
  if (!closed) console.log(`${what} took more than 15 s to close; going on`);
}

const version = (page) => page.evaluate(() => window.roomescapeOffline && window.roomescapeOffline.version);

async function offlineAndUpdate(browser, url, copy, errors) {
  const context = await browser.newContext(phone);
  const page = await open(context, url, errors);
  const manifest = await (await page.request.get(url + 'manifest.webmanifest')).json();
  for (const icon of manifest.icons) {
    const r = await page.request.get(url + icon.src);
    if (!r.ok() || r.headers()['content-type'] !== 'image/png') fail(`manifest icon ${icon.src}: ${r.status()}`);
  }
  await toTitle(page);
  await waitFor(page, 'the service worker to hold the whole game', () => window.roomescapeOffline.filled, 60);
  const first = await version(page);

  await context.setOffline(true);
  await page.reload();
  await waitForScene(page, 'title', 15);
  await waitFor(page, 'the offline notice', () => window.roomescape.active('Title/NetworkNotice'), 5);
  await page.waitForTimeout(1000);
  await shot(page, 'offline-1-title');
  await press(page, 'NewScene');
  await waitForScene(page, 'room1', 10);
  await page.waitForTimeout(1500);
  await shot(page, 'offline-2-room');
  await context.setOffline(false);

  // A new build: another worker script. A reload checks for it; it installs and waits.
  const worker = path.join(copy, 'service-worker.js');
  fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8').replace(/var VERSION = "([0-9a-f]+)";/, 'var VERSION = "$1next";'));
  fs.rmSync(worker + '.br', { force: true });
  await page.reload();
  await waitForScene(page, 'title', 15);
  await waitFor(page, 'the new build to install and wait',
    () => navigator.serviceWorker.getRegistration().then((r) => !!(r && r.waiting)), 30);
  await waitFor(page, 'the running build to answer', () => window.roomescapeOffline.version, 10);
  if ((await version(page)) !== first) fail(`the new build took over a running page: ${await version(page)}`);

  // The next start: every page of the old build closed, then (a moment later, as a player's
  // next start is) the game opened again.
  await page.close();
  await new Promise((r) => setTimeout(r, 1500));
  const next = await open(context, url, errors);
  await waitForScene(next, 'title', 15);
  await waitFor(next, 'the new build to answer', () => /next$/.test(window.roomescapeOffline.version), 15);
  await close(context, 'a profile');
}

async function saveCode(browser, url, errors) {
  const from = await browser.newContext(phone);
  await from.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: url });
  const page = await open(from, url, errors);
  await toTitle(page);
  await press(page, 'NewScene');
  await waitForScene(page, 'room1', 10);
  await page.waitForTimeout(1500);
  await press(page, 'CloseStory');
  await page.waitForTimeout(800);
  await press(page, 'CloseHowtoplay');
  await page.waitForTimeout(1500);
  await press(page, 'MenuOpen');
  await page.waitForTimeout(1200);
  await press(page, 'Save');
  await waitFor(page, 'the "saved" notice', () => window.roomescape.active('MenuWindow/Card/seikou'), 5);
  await press(page, 'TitleBackOpen');
  await page.waitForTimeout(800);
  await press(page, 'PushYesBot');
  await waitForScene(page, 'title', 10);
  await page.waitForTimeout(1500);
  await press(page, 'OpenSaveCode');
  await page.waitForTimeout(500);
  await press(page, 'ExportSave');
  await waitFor(page, 'the "copied" message', () => window.roomescape.active('Title/SaveCodePanel/Card/Exported'), 5);
  const code = await page.evaluate(() => navigator.clipboard.readText());
  if (!/^RE1( [0-9A-Z]{5}){12}$/.test(code)) fail(`the exported code reads "${code}"`);
  await shot(page, 'code-1-exported');
  await close(from, 'the exporting profile');

  const to = await browser.newContext(phone);
  const fresh = await open(to, url, errors);
  await toTitle(fresh);
  await press(fresh, 'OpenSaveCode');
  await fresh.waitForTimeout(500);
  // A code with one letter changed is refused; the player's code comes in.
  const wrong = code.slice(0, 6) + (code[6] === 'A' ? 'B' : 'A') + code.slice(7);
  // A good code says what it holds first, and comes in on the player's yes.
  for (const [answer, message] of [[wrong, 'Refused'], [code.toLowerCase(), 'Confirm']]) {
    fresh.once('dialog', (d) => d.accept(answer));
    await press(fresh, 'ImportSave');
    if (message === 'Imported') await press(fresh, 'ReplaceSave');  // the panel asks before it replaces the save
    await waitFor(fresh, `the ${message} message`, (m) => window.roomescape.active('Title/SaveCodePanel/Card/' + m), 5, message);
  }
  await press(fresh, 'ReplaceSave');
  await waitFor(fresh, 'the Imported message', () => window.roomescape.active('Title/SaveCodePanel/Card/Imported'), 5);
  await shot(fresh, 'code-2-imported');
  await press(fresh, 'CloseSaveCode');
  await fresh.waitForTimeout(500);
  await press(fresh, 'LoadScene');
  await waitForScene(fresh, 'room1', 10);
  await fresh.waitForTimeout(1500);
  await waitFor(fresh, 'the menu button of the continued game', () => window.roomescape.control('MenuOpen'), 5);
  if (await fresh.evaluate(() => window.roomescape.control('CloseStory'))) fail('the imported game told the story again');
  await shot(fresh, 'code-3-continued');
  await close(to, 'the importing profile');
}

// A browser that cannot play Opus (older Safari) gets the AAC copies, and decodes them.
async function aacFallback(browser, url, errors) {
  const context = await browser.newContext({ ...phone, serviceWorkers: 'block' });
  await context.addInitScript(() => {
    const canPlay = HTMLMediaElement.prototype.canPlayType;
    HTMLMediaElement.prototype.canPlayType = function(type) { return /opus/.test(type) ? '' : canPlay.call(this, type); };
  });
  const sounds = [], problems = [];
  const page = await context.newPage();
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => { if (/^sound /.test(m.text())) problems.push(m.text()); });
  page.on('requestfinished', (r) => { if (/\.(opus|m4a)$/.test(r.url())) sounds.push(r.url()); });
  await page.goto(url);
  await toTitle(page);
  await page.touchscreen.tap(20, 400);  // the first tap unlocks sound: the title's music decodes
  await page.waitForTimeout(1500);
  if (!sounds.some((u) => /room\.m4a$/.test(u))) fail(`no AAC music fetched: ${sounds.join(', ') || 'no sounds'}`);
  if (sounds.some((u) => /\.opus$/.test(u))) fail(`an Opus file was fetched by a browser without Opus: ${sounds.join(', ')}`);
  if (problems.length) fail('sounds failed: ' + problems.join('; '));
  await close(context, 'a profile');
}

async function main() {
  if (!site || !fs.existsSync(path.join(site, 'index.html'))) fail(`no site at ${site}: ./scripts/web build`);
  const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'roomescape-site-'));
  fs.cpSync(site, copy, { recursive: true });
  const port = await freePort();
  const server = spawn('python3', [serve, '--quiet', copy, String(port)], { stdio: ['ignore', 'ignore', 'inherit'] });
  const url = `http://127.0.0.1:${port}/`;
  const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args });
  const errors = [];
  try {
    await offlineAndUpdate(browser, url, copy, errors);
    await saveCode(browser, url, errors);
    await aacFallback(browser, url, errors);
    if (errors.length) fail('errors in the page: ' + errors.join('; '));
    console.log(`offline, update and save code test passed; screenshots in ${shots}`);
  } finally {
    await close(browser, 'the browser');
    server.kill();
    fs.rmSync(copy, { recursive: true, force: true });
  }
}

// Exits on its own: a browser that would not close must not keep the test running.
main().then(() => process.exit(0), (e) => {
  console.error('offline test failed: ' + e.message);
  process.exit(1);
});
