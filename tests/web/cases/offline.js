// Updates and lost networks, counted at the server:
// - a first visit moves at most 1.05 times the game's bytes (the worker reuses what the page
//   fetched);
// - an update moves only the files that changed (the worker script and one picture here);
// - with that update waiting, a reload keeps the running build (a reload is not a new start),
//   and must not cost the waiting build its files;
// - the start after it, with no server at all, plays: the new build takes over, the first views
//   and a close-up draw with no picture failing, every view of the room draws, its music plays,
//   every file of the game loads, its sounds decode, the changed picture comes in its new
//   version, and only the new build's cache is left;
// - a picture that failed is asked again when the network returns and on the next view that
//   needs it.
'use strict';
const fs = require('fs');
const path = require('path');
const { fail, sleep } = require('../harness/driver.js');

const sum = (lines) => lines.reduce((n, l) => n + l.bytes, 0);
const kb = (n) => `${(n / 1024).toFixed(0)} KB`;
const pictures = () => window.Module.pictures();

async function tourOfTheRoom(t, page) {
  for (let n = 1; n <= 210; n++) {
    await page.evaluate((s) => window.roomescape.stage(s), n);
    await sleep(30);
  }
  await page.evaluate(() => window.roomescape.stage(1));
  await t.waitFor(page, 'the first view drawn again', () => window.Module.pictures().loading === 0, 10);
}

// The title, the views a player meets first (the start, the four walls, the plant) and a
// close-up (the padlock key picked up under the pot), each drawn whole with no picture failing on
// the way; the close-up is shut again at the end.
async function firstViewsDrawn(t, page) {
  const failures = () => window.roomescapeConsole.filter((l) => /^error: picture /.test(l));
  const check = async (what) => {
    await t.waitFor(page, `${what} drawn`, () => {
      const p = window.Module.pictures();
      return p.loading === 0 && p.loaded > 0;
    }, 10);
    const p = await page.evaluate(pictures), failed = await page.evaluate(failures);
    if (p.failed || failed.length) fail(`${what}: ${p.failed} pictures failed (${failed.slice(0, 3).join('; ')})`);
    await t.shot(page, what.replace(/ /g, '-'), 3);
  };
  await check('title');
  await t.newGame(page);
  await check('first view');
  for (const stage of [24, 25, 26, 1]) {
    await page.evaluate((s) => window.roomescape.stage(s), stage);
    await sleep(300);
    await check(`wall ${stage}`);
  }
  await t.press(page, 'Moves.STAGE002');
  await sleep(300);
  await t.press(page, 'Moves.Idou01zorl');
  await sleep(300);
  await t.press(page, 'Moves.Item2get1zorl');
  await sleep(500);
  await check('close-up');
  await t.press(page, 'ItemWaku.ITEM_CLOSE');
  await sleep(300);
}

module.exports = [
  {
    name: 'first-visit-update-offline-start',
    async run(t) {
      const { site } = t;
      site.takeLog();
      const page = await t.open();
      await t.toTitle(page);
      await t.waitFor(page, 'the service worker to hold the whole game', () => window.roomescapeOffline.filled, 120);
      // Against what this browser is served: brotli copies only where it takes them.
      const lines = site.takeLog(), visit = sum(lines), game = site.gameBytes('opus', lines.some((l) => l.brotli));
      console.log(`     first visit: ${kb(visit)} for a game of ${kb(game)} (${(visit / game).toFixed(3)} times)`);
      if (visit > 1.05 * game) {
        const times = {};
        lines.forEach((l) => { times[l.path] = (times[l.path] || 0) + 1; });
        const twice = Object.keys(times).filter((p) => times[p] > 1);
        fail(`a first visit moved ${kb(visit)}, more than 1.05 times the game's ${kb(game)}; ` +
             `${twice.length} files fetched more than once (${twice.slice(0, 6).join(', ')})`);
      }

      // A new build in which one picture of the room changed: the north wall, which the room's
      // first view draws.
      const running = await page.evaluate(() => window.roomescapeOffline.version);
      const changed = 'content/art/room/walls/wall_a.svg';
      const { version, asked } = site.newBuild([changed]);
      await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
      await t.waitFor(page, 'the new build to install and wait',
        () => navigator.serviceWorker.getRegistration().then((r) => !!(r && r.waiting)), 90);
      const update = site.takeLog();
      console.log(`     update: ${kb(sum(update))} in ${update.length} requests (${update.map((l) => l.path).join(', ')})`);
      const extra = update.filter((l) => !asked.includes(l.path));
      if (extra.length) fail('the update downloaded files that did not change: ' + extra.map((l) => l.path).join(', '));
      for (const p of asked) if (!update.some((l) => l.path === p)) fail(`the update never fetched ${p}, which changed`);

      // A reload with the update waiting: the running build keeps the page and finishes its
      // own work for it.
      await page.reload();
      await t.waitForScene(page, 'title', 20);
      await t.waitFor(page, 'the running build to answer after a reload', (v) => window.roomescapeOffline.version === v, 10, running);
      await t.waitFor(page, 'the running build to say it holds the game', () => window.roomescapeOffline.filled, 60);
      await sleep(1000);

      // The next start, with no server: the game left (no page of the old build open), then
      // opened again. The new build takes over and the whole game plays.
      await site.stop();
      await page.reopen(site.url);
      const start = page;
      await t.waitForScene(start, 'title', 30);
      await t.waitFor(start, 'the new build to answer', (v) => window.roomescapeOffline.version === v, 20, version).catch(async (e) => {
        const state = await start.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => JSON.stringify({
          active: r && r.active && r.active.state, waiting: !!(r && r.waiting), installing: !!(r && r.installing),
          controlled: !!navigator.serviceWorker.controller, version: window.roomescapeOffline.version })));
        fail(e.message + ': ' + state);
      });
      await sleep(1500);
      await firstViewsDrawn(t, start);
      // The room's music plays from the cache (where a sound device lets sound run: not Firefox here).
      await t.waitFor(start, 'the room\'s music playing offline', () => {
        const s = window.Module.soundState();
        return !s.unlocked || s.streamed.some((m) => /room\.(opus|m4a)$/.test(m.url) && m.playing && m.time > 0.2);
      }, 15);
      await tourOfTheRoom(t, start);
      if ((await start.evaluate(pictures)).failed) fail('pictures failed to load offline after the update');
      const { start: first, rest } = site.worker();
      const files = first.concat(rest.filter((p) => !/\.m4a$/.test(p)));
      const problems = await start.evaluate(async (list) => {
        const out = [];
        const decoder = new OfflineAudioContext(1, 1, 48000);
        for (const p of list) {
          const r = await fetch(p).catch(() => null);
          if (!r || !r.ok) { out.push(p + ' does not load'); continue; }
          if (!/\.opus$/.test(p)) continue;
          const bytes = await r.arrayBuffer();
          const decoded = await new Promise((ok) => decoder.decodeAudioData(bytes, () => ok(true), () => ok(false)));
          if (!decoded) out.push(p + ' does not decode');
        }
        return out;
      }, files);
      if (problems.length) fail(`offline after the update: ${problems.slice(0, 5).join(', ')} (${problems.length} of ${files.length})`);
      const fresh = await start.evaluate((p) => fetch(p).then((r) => r.text()), changed);
      if (!/<!-- changed -->/.test(fresh)) fail(`${changed} is not the new build's`);
      // The older build's cache goes once the new one is complete.
      const builds = () => start.evaluate(() => caches.keys().then((k) => k.filter((n) => n !== 'roomescape-settings').join()));
      for (let i = 0; i < 150 && (await builds()) !== 'roomescape-' + version; i++) await sleep(200);
      if ((await builds()) !== 'roomescape-' + version) fail('caches left after the update: ' + (await builds()));

      // A reload is not a new start: with yet another build waiting, the running one keeps the page.
      await site.start();
      site.newBuild([changed], '<!-- changed again -->');
      await start.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
      await t.waitFor(start, 'another build to install and wait',
        () => navigator.serviceWorker.getRegistration().then((r) => !!(r && r.waiting)), 90);
      await start.reload();
      await t.waitForScene(start, 'title', 20);
      await t.waitFor(start, 'the running build to answer after a reload', (v) => window.roomescapeOffline.version === v, 10, version);
    },
  },
  {
    name: 'failed-picture-asked-again',
    async run(t) {
      // The page on its own (no worker, whose cache would answer): a site without one.
      const folder = t.site.folder, worker = path.join(folder, 'service-worker.js');
      const away = (rel) => fs.renameSync(path.join(folder, rel), path.join(folder, rel + '.away'));
      const back = (rel) => fs.renameSync(path.join(folder, rel + '.away'), path.join(folder, rel));
      const moved = [];
      const move = (rel) => { away(rel); moved.push(rel); };
      try {
        move('service-worker.js');
        move('service-worker.js.br');
        move('content/art/title/background.svg');
        move('content/art/title/background.svg.br');
        const page = await t.open();
        await t.toTitle(page);
        const before = await page.evaluate(pictures);
        if (!before.failed) fail('the title\'s background did not fail');
        // The network returns: the page hears "online" and asks again.
        for (const rel of moved.splice(2)) back(rel);
        await page.evaluate(() => window.dispatchEvent(new Event('online')));
        await t.waitFor(page, 'the background asked again when the network returned', () => {
          const p = window.Module.pictures();
          return p.failed === 0 && p.loading === 0;
        }, 10);
        await t.shot(page, 'title-again');

        // In the room the pictures of one view fail; back from another view, they are asked again.
        await t.newGame(page);
        move('content/art/room');
        await page.evaluate(() => window.roomescape.stage(10));
        await t.waitFor(page, 'the view\'s pictures to fail', () => window.Module.pictures().failed > 0, 10);
        back(moved.pop());
        await page.evaluate(() => window.roomescape.stage(1));
        await sleep(300);
        await page.evaluate(() => window.roomescape.stage(10));
        await t.waitFor(page, 'the view\'s pictures asked again', () => {
          const p = window.Module.pictures();
          return p.failed === 0 && p.loading === 0;
        }, 10);
        await t.shot(page, 'room-again');
      } finally {
        for (const rel of moved.reverse()) back(rel);
      }
    },
  },
];
