// One tab plays, and a save that fails says why, in headless Chromium as a phone:
// - two tabs of one profile: the second says the game is open elsewhere and starts nothing; its
//   "Play here" takes the game, the first stops and says so, and the second continues the first's
//   save; a save from a tab whose mark was replaced in the save is refused as "open elsewhere";
// - a full storage (CDP Storage.overrideQuotaForOrigin): the consent answer and the menu's save
//   say "Not saved" with the reason, and the consent is asked again at the next start.
// Usage: node one_writer_test.js SITE_FOLDER
'use strict';
const { chromium } = require('playwright-core');
const { spawn } = require('child_process');
const fs = require('fs');
const net = require('net');
const os = require('os');
const path = require('path');

const site = process.argv[2];
const serve = path.join(__dirname, '..', '..', 'scripts', 'lib', 'serve_site.py');
const shots = fs.mkdtempSync(path.join(os.tmpdir(), 'roomescape-one-writer-'));
// A look for the reader of the report; pictures decode a moment after they are first asked for.
async function shot(page, name) {
  await page.waitForTimeout(700);
  await page.screenshot({ path: path.join(shots, name + '.png') });
}
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true, locale: 'en-US' };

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

const scene = (page) => page.evaluate(() => (window.roomescape ? window.roomescape.scene() : '')).catch(() => '?');

async function waitFor(page, what, test, seconds = 15, arg = null) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const value = await page.evaluate(test, arg).catch(() => undefined);
    if (value) return value;
    if (Date.now() > end) fail(`waited ${seconds} s for ${what}; the scene is "${await scene(page)}"`);
    await page.waitForTimeout(100);
  }
}

const waitForScene = (page, name, seconds = 15) =>
  waitFor(page, `scene ${name}`, (n) => !!window.roomescape && window.roomescape.scene() === n, seconds, name);

async function press(page, handler) {
  const at = await waitFor(page, `a visible control bound to ${handler}`,
    (h) => window.roomescape && window.roomescape.control(h), 10, handler);
  await page.touchscreen.tap(at.x, at.y);
}

const active = (page, p) => page.evaluate((q) => window.roomescape.active(q), p);

// What the page says instead of the game: the text of its one-writer screen, or '' when hidden.
const writerScreen = (page) => page.evaluate(() => {
  const box = document.getElementById('writer');
  return box && getComputedStyle(box).display !== 'none' ? box.textContent : '';
});

async function open(context, url) {
  const page = await context.newPage();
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

async function toRoom(page, answer = true) {
  await waitForScene(page, 'gdpr', 20);
  await page.waitForTimeout(1200);
  if (answer) await press(page, 'gdprSystem.Selectbutton');
  await waitForScene(page, 'title', 15);
  await page.waitForTimeout(1500);
  await press(page, 'NewScene');
  await page.waitForTimeout(300);
  await press(page, 'NewScene');
  await waitForScene(page, 'room1', 10);
  await page.waitForTimeout(1500);
  await press(page, 'CloseStory');
  await page.waitForTimeout(800);
  await press(page, 'CloseHowtoplay');
  await page.waitForTimeout(1500);
  await press(page, 'MenuOpen');
  await page.waitForTimeout(1200);
}

async function twoTabs(browser, url) {
  const context = await browser.newContext(phone);
  const first = await open(context, url);
  await toRoom(first);
  await press(first, 'Save');
  await waitFor(first, 'the "saved" notice', () => window.roomescape.active('MenuWindow/Card/seikou'), 5);

  const second = await open(context, url);
  await waitFor(second, 'the other-tab screen', () => {
    const box = document.getElementById('writer');
    return box && /The game is open in another tab/.test(box.textContent);
  }, 20);
  await second.waitForTimeout(1500);
  if (await scene(second)) fail('the second tab started a game beside the first: ' + (await scene(second)));
  if (await writerScreen(first)) fail('the first tab was stopped by a tab that only looked');
  await shot(second, '1-open-in-another-tab');

  await second.getByRole('button', { name: 'Play here' }).tap();
  await waitFor(first, 'the first tab to say it stopped', () => {
    const box = document.getElementById('writer');
    return box && /another tab/.test(box.textContent) && /stopped/.test(box.textContent);
  }, 10);
  if (await scene(first)) fail('the first tab still plays after the second took the game');
  await shot(first, '2-stopped');
  await waitForScene(second, 'title', 20);
  await second.waitForTimeout(1500);
  await press(second, 'LoadScene');
  await waitForScene(second, 'room1', 10);
  await second.waitForTimeout(1500);
  if (await second.evaluate(() => !!window.roomescape.control('CloseStory'))) fail('the second tab did not continue the first\'s save');

  // A tab whose mark in the save was replaced (another tab took the save before this one heard)
  // does not write: it says the game is open elsewhere, and the save keeps what was there.
  await press(second, 'MenuOpen');
  await second.waitForTimeout(1200);
  await second.evaluate(() => new Promise((resolve) => {
    const tx = window.Module.progressDb.transaction('progress', 'readwrite');
    tx.objectStore('progress').put('a-tab-that-took-it', '#writer');
    tx.objectStore('progress').put(7, 'flag148');
    tx.oncomplete = resolve;
  }));
  await press(second, 'Save');
  await waitFor(second, '"Not saved" because the game is open elsewhere',
    () => window.roomescape.active('MenuWindow/Card/NotSaved/OtherCopy'), 5);
  if (await active(second, 'MenuWindow/Card/seikou')) fail('a refused save showed "Saved"');
  await shot(second, '3-not-saved-elsewhere');
  const kept = await second.evaluate(() => new Promise((resolve) => {
    const get = window.Module.progressDb.transaction('progress').objectStore('progress').get('flag148');
    get.onsuccess = () => resolve(get.result);
  }));
  if (kept !== 7) fail('a save from a tab that lost the game wrote over the save: flag148 = ' + kept);
  await context.close();
  console.log('two tabs: the second waits, takes over on "Play here", the first stops; a lost tab never writes');
}

async function fullStorage(browser, url) {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Storage.overrideQuotaForOrigin', { origin: new URL(url).origin, quotaSize: 1 });
  for (let i = 0; ; i++) {
    try {
      await page.goto(url);
      break;
    } catch (e) {
      if (i > 50) throw e;
      await page.waitForTimeout(100);
    }
  }
  await waitForScene(page, 'gdpr', 20);
  await page.waitForTimeout(1200);
  await press(page, 'gdprSystem.Selectbutton');
  await waitFor(page, 'the consent answer\'s "Not saved"', () => window.roomescape.active('TANK/NotSaved/Full'), 5);
  if (await active(page, 'TANK/NotSaved/Failed')) fail('the reason shown is not the full storage');
  await shot(page, '4-answer-not-saved');
  await toRoom(page, false);
  await press(page, 'Save');
  await waitFor(page, 'the menu\'s "Not saved"', () => window.roomescape.active('MenuWindow/Card/NotSaved/Full'), 5);
  if (await active(page, 'MenuWindow/Card/seikou')) fail('a save into a full storage showed "Saved"');
  await page.reload();
  await waitForScene(page, 'gdpr', 20);  // the answer was not kept: asked again, and it was told
  await context.close();
  console.log('full storage: the consent answer and the save say "Not saved" and why');
}

async function main() {
  if (!site || !fs.existsSync(path.join(site, 'index.html'))) fail(`no site at ${site}: ./scripts/web build`);
  const port = await freePort();
  const server = spawn('python3', [serve, '--quiet', site, String(port)], { stdio: ['ignore', 'ignore', 'inherit'] });
  const url = `http://127.0.0.1:${port}/`;
  const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args });
  try {
    await twoTabs(browser, url);
    await fullStorage(browser, url);
    console.log('screenshots in ' + shots);
  } finally {
    await browser.close().catch(() => {});
    server.kill();
  }
}

// Exits on its own: a browser that would not close must not keep the test running.
main().then(() => process.exit(0), (e) => {
  console.error('one-writer browser test failed: ' + (e.stack || e));
  process.exit(1);
});
