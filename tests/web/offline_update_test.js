// Updates and lost networks, in headless Chromium as a phone, on a copy of the site whose server
// counts the bytes it sends:
// - a first visit moves at most 1.05 times the game's bytes (the worker reuses what the page
//   fetched);
// - an update moves only the files that changed (the worker script and one picture here);
// - after that update, a start with no server at all plays: the new build takes over, every
//   view of the room draws, sound plays, every file of the game loads, the changed picture in
//   its new version, and only the new build's cache is left;
// - a picture that failed is asked again on the next view that needs it and when the network
//   returns.
// Usage: node offline_update_test.js SITE_FOLDER
'use strict';
const { chromium } = require('playwright-core');
const fs = require('fs');
const path = require('path');
const { fail, waitFor, waitForScene, press, shot, shots } = require('./browser_test.js');
const { SiteCopy } = require('./site_copy.js');

const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true, locale: 'en-US' };

async function open(context, url, errors) {
  const page = await context.newPage();
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  await page.goto(url);
  return page;
}

async function consentToTitle(page) {
  await waitForScene(page, 'gdpr', 15);
  await page.waitForTimeout(1200);
  await press(page, 'gdprSystem.Selectbutton');
  await waitForScene(page, 'title', 10);
  await page.waitForTimeout(1500);
}

async function newGame(page) {
  await press(page, 'NewScene');
  await page.waitForTimeout(300);
  await press(page, 'NewScene');
  await waitForScene(page, 'room1', 10);
  await page.waitForTimeout(1500);
}

const sum = (lines) => lines.reduce((n, l) => n + l.bytes, 0);
const kb = (n) => `${(n / 1024).toFixed(0)} KB`;

async function firstVisitUpdateOfflineStart(browser, site) {
  const errors = [];
  const url = await site.start();
  const context = await browser.newContext(phone);
  const page = await open(context, url, errors);
  await consentToTitle(page);
  await waitFor(page, 'the service worker to hold the whole game', () => window.roomescapeOffline.filled, 90);
  const visit = sum(site.takeLog()), game = site.gameBytes('opus');
  console.log(`first visit: ${kb(visit)} for a game of ${kb(game)} (${(visit / game).toFixed(3)} times)`);
  if (visit > 1.05 * game) fail(`a first visit moved ${kb(visit)}, more than 1.05 times the game's ${kb(game)}`);

  // A new build in which one picture of the room changed.
  const { rest } = site.worker();
  const changed = rest.find((p) => /^content\/art\/room\/.*\.svg$/.test(p));
  const { version, asked } = site.newBuild([changed]);
  await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
  await waitFor(page, 'the new build to install and wait',
    () => navigator.serviceWorker.getRegistration().then((r) => !!(r && r.waiting)), 60);
  const update = site.takeLog();
  console.log(`update: ${kb(sum(update))} in ${update.length} requests (${update.map((l) => l.path).join(', ')})`);
  const extra = update.filter((l) => !asked.includes(l.path));
  if (extra.length) fail('the update downloaded files that did not change: ' + extra.map((l) => l.path).join(', '));
  for (const p of asked) if (!update.some((l) => l.path === p)) fail(`the update never fetched ${p}, which changed`);

  // The next start, with no server: the new build takes over and the whole game plays.
  await page.close();
  await site.stop();
  const start = await open(context, url, errors);
  await waitForScene(start, 'title', 20);
  await waitFor(start, 'the new build to answer', (v) => window.roomescapeOffline.version === v, 15, version);
  await start.waitForTimeout(1500);
  await shot(start, 'update-1-offline-title');
  await newGame(start);
  await press(start, 'CloseStory');
  await start.waitForTimeout(800);
  await press(start, 'CloseHowtoplay');
  await start.waitForTimeout(1000);
  await shot(start, 'update-2-offline-room');
  const sound = await start.evaluate(() => window.Module.soundState());
  if (sound.state !== 'running' || !sound.loops.some((u) => /room/.test(u))) fail('no room music offline: ' + JSON.stringify(sound));
  for (let n = 1; n <= 210; n++) {
    await start.evaluate((s) => window.roomescape.stage(s), n);
    await start.waitForTimeout(30);
  }
  await start.evaluate(() => window.roomescape.stage(1));
  await start.waitForTimeout(500);
  if ((await start.evaluate(() => window.Module.pictures())).failed) fail('pictures failed to load offline after the update');
  const { start: first, rest: more } = site.worker();
  const files = first.concat(more.filter((p) => !/\.m4a$/.test(p)));
  const missing = await start.evaluate(async (list) => {
    const out = [];
    for (const p of list) {
      const r = await fetch(p).catch(() => null);
      if (!r || !r.ok) out.push(p);
    }
    return out;
  }, files);
  if (missing.length) fail(`offline after the update, ${missing.length} of ${files.length} files do not load: ${missing.slice(0, 5).join(', ')}`);
  const fresh = await start.evaluate((p) => fetch(p).then((r) => r.text()), changed);
  if (!/<!-- changed -->/.test(fresh)) fail(`${changed} is not the new build's`);
  // The older build's cache goes once the new one is complete (the page's fill finishes it).
  const builds = () => start.evaluate(() => caches.keys().then((k) => k.filter((n) => n !== 'roomescape-settings')));
  const end = Date.now() + 30000;
  while ((await builds()).join() !== 'roomescape-' + version && Date.now() < end) await start.waitForTimeout(200);
  if ((await builds()).join() !== 'roomescape-' + version) fail('caches left after the update: ' + (await builds()).join(', '));
  await start.close();
  await context.close();
  if (errors.length) fail('errors in the page: ' + errors.join('; '));
}

// Every picture asked for is on the screen: none failed, none on its way.
const drawn = () => { const p = window.Module.pictures(); return p.failed === 0 && p.loading === 0; };

// Without a worker (its cache would answer): the page's own fetches fail, then succeed.
async function failedPictureAskedAgain(browser, site) {
  const url = await site.start();
  const context = await browser.newContext({ ...phone, serviceWorkers: 'block' });
  const page = await context.newPage();
  const asked = {};
  page.on('request', (r) => { const p = new URL(r.url()).pathname; asked[p] = (asked[p] || 0) + 1; });
  // The title's background fails as a lost network makes it fail.
  const background = '**/content/art/title/background.svg';
  await page.route(background, (route) => route.abort('internetdisconnected'));
  await page.goto(url);
  await consentToTitle(page);
  if (!(await page.evaluate(() => window.Module.pictures())).failed) fail('the title\'s background did not fail');
  await page.unroute(background);
  await context.setOffline(true);
  await page.waitForTimeout(200);
  await context.setOffline(false);  // the network returns: the page hears "online"
  for (let i = 0; i < 50 && (asked['/content/art/title/background.svg'] || 0) < 2; i++) await page.waitForTimeout(100);
  if ((asked['/content/art/title/background.svg'] || 0) < 2) fail('the background was not fetched again when the network returned');
  await waitFor(page, 'the background on the screen', drawn, 10);
  await shot(page, 'retry-1-title');

  // In the room, the pictures of one view fail; once back from another view they are asked again.
  await newGame(page);
  await press(page, 'CloseStory');
  await page.waitForTimeout(800);
  await press(page, 'CloseHowtoplay');
  await page.waitForTimeout(800);
  const room = '**/content/art/room/**';
  const aborted = new Set();
  await page.route(room, (route) => { aborted.add(new URL(route.request().url()).pathname); return route.abort('internetdisconnected'); });
  await page.evaluate(() => window.roomescape.stage(10));
  await waitFor(page, 'the view\'s pictures to fail', () => window.Module.pictures().failed > 0, 10);
  await page.unroute(room);
  await page.evaluate(() => window.roomescape.stage(1));
  await page.waitForTimeout(300);
  await page.evaluate(() => window.roomescape.stage(10));
  await waitFor(page, 'the view\'s pictures asked again', drawn, 10);
  const again = [...aborted].filter((p) => asked[p] < 2);
  if (again.length) fail('pictures of the view not asked again: ' + again.join(', '));
  await shot(page, 'retry-2-room');
  await context.close();
}

async function main() {
  const folder = process.argv[2];
  if (!folder || !fs.existsSync(path.join(folder, 'index.html'))) fail(`no site at ${folder}: ./scripts/web build`);
  const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args });
  const sites = [];
  try {
    for (const test of [firstVisitUpdateOfflineStart, failedPictureAskedAgain]) {
      const site = new SiteCopy(folder);
      sites.push(site);
      await test(browser, site);
      await site.stop();
    }
    console.log(`offline update test passed; screenshots in ${shots}`);
  } finally {
    await Promise.race([browser.close(), new Promise((r) => setTimeout(r, 15000))]);
    for (const s of sites) await s.remove();
  }
}

main().then(() => process.exit(0), (e) => {
  console.error('offline update test failed: ' + e.message);
  process.exit(1);
});
