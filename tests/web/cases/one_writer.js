// One tab plays, and a save that fails says why:
// - two tabs of one profile: the second says the game is open elsewhere and starts nothing; its
//   "Play here" takes the game, the first stops and says so, and the second continues the first's
//   save; a tab whose mark in the save was replaced (another tab took the save before it heard)
//   does not write, and says the game is open elsewhere;
// - a save the browser refuses says "Not saved" and why, where "Saved" would be;
// - a full storage (in Chromium, where one can be made): the consent answer and the menu's save say
//   "Not saved: the storage is full", and the consent is asked again at the next start.
'use strict';
const { fail, sleep } = require('../harness/driver.js');

// The page's own screen of a tab that does not play: its text, or '' while it is hidden.
const writerScreen = (page) => page.evaluate(() => {
  const box = document.getElementById('writer');
  return box && getComputedStyle(box).display !== 'none' ? box.textContent : '';
});

async function tapPlayHere(page) {
  const at = await page.evaluate(() => {
    const b = document.querySelector('#writer button');
    if (!b) return null;
    const r = b.getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  });
  if (!at) fail('no "Play here" button');
  await page.tap(at.x, at.y);
}

async function openMenu(t, page) {
  await t.press(page, 'MenuOpen');
  await sleep(1200);
}

// What the save holds under `key`, read straight from IndexedDB.
const stored = (page, key) => page.evaluate((k) => new Promise((resolve) => {
  const get = window.Module.progressDb.transaction('progress').objectStore('progress').get(k);
  get.onsuccess = () => resolve(get.result === undefined ? null : get.result);
  get.onerror = () => resolve('unreadable');
}), key);

// Fills what the site may store, a megabyte at a time in a database of its own, until the
// browser refuses; true once it did.
function fillStorage() {
  return new Promise((resolve) => {
    const open = indexedDB.open('filler', 1);
    open.onupgradeneeded = () => open.result.createObjectStore('blocks');
    open.onerror = () => resolve(false);
    open.onsuccess = () => {
      const db = open.result;
      let n = 0;
      const next = () => {
        if (n >= 64) { resolve(false); return; }
        const tx = db.transaction('blocks', 'readwrite');
        // Random bytes: an engine may compress what it stores (Firefox does).
        const block = new Uint8Array(1 << 20);
        for (let at = 0; at < block.length; at += 65536) crypto.getRandomValues(block.subarray(at, at + 65536));
        tx.objectStore('blocks').put(block, n++);
        tx.oncomplete = next;
        tx.onabort = () => resolve(true);
        tx.onerror = (e) => e.preventDefault();
      };
      next();
    };
  });
}

module.exports = [
  {
    name: 'one-tab-plays',
    async run(t) {
      const first = await t.open();
      await t.toTitle(first);
      await t.newGame(first);
      await openMenu(t, first);
      await t.press(first, 'Save');
      await t.waitFor(first, 'the "saved" notice', () => window.roomescape.active('MenuWindow/Card/seikou'), 5);

      const second = await t.newTab(first);
      await second.goto(t.site.url);
      await t.waitFor(second, 'the other-tab screen',
        () => /The game is open in another tab/.test(document.getElementById('writer').textContent), 20);
      await sleep(1500);
      if (await t.scene(second)) fail('the second tab started a game beside the first: ' + (await t.scene(second)));
      if (await writerScreen(first)) fail('the first tab was stopped by a tab that only looked');
      await t.shot(second, 'open-in-another-tab');

      await tapPlayHere(second);
      await t.waitFor(first, 'the first tab to say it stopped',
        () => /another tab/.test(document.getElementById('writer').textContent) && /stopped/.test(document.getElementById('writer').textContent), 10);
      if (await t.scene(first)) fail('the first tab still plays after the second took the game');
      await t.waitForScene(second, 'title', 20);
      await sleep(1500);
      await t.press(second, 'LoadScene');
      await t.waitForScene(second, 'room1', 15);
      await sleep(1500);
      if (await second.evaluate(() => !!window.roomescape.control('CloseStory'))) fail('the second tab did not continue the first\'s save');

      // Another tab's mark in the save, as if it took the save before this one heard.
      await openMenu(t, second);
      await second.evaluate(() => new Promise((resolve) => {
        const tx = window.Module.progressDb.transaction('progress', 'readwrite');
        tx.objectStore('progress').put('a-tab-that-took-it', '#writer');
        tx.objectStore('progress').put(7, 'flag148');
        tx.oncomplete = resolve;
      }));
      await t.press(second, 'Save');
      await t.waitFor(second, '"Not saved" because the game is open elsewhere',
        () => window.roomescape.active('MenuWindow/Card/NotSaved/OtherCopy'), 5);
      if (await t.active(second, 'MenuWindow/Card/seikou')) fail('a refused save showed "Saved"');
      const kept = await stored(second, 'flag148');
      if (kept !== 7) fail('a tab that lost the game wrote over the save: flag148 = ' + kept);
      await t.shot(second, 'not-saved-elsewhere', 3);
    },
  },
  {
    // The connection to the database is gone: the browser refuses the transaction.
    name: 'a-refused-save-says-why',
    async run(t) {
      const page = await t.open();
      await t.toTitle(page);
      await t.newGame(page);
      await openMenu(t, page);
      await page.evaluate(() => window.Module.progressDb.close());
      await t.press(page, 'Save');
      await t.waitFor(page, '"Not saved" and why', () => window.roomescape.active('MenuWindow/Card/NotSaved/NotAllowed'), 5);
      if (await t.active(page, 'MenuWindow/Card/seikou')) fail('a refused save showed "Saved"');
      if (await t.active(page, 'MenuWindow/Card/NotSaved/Failed')) fail('two reasons at once');
    },
  },
  {
    // Only Chromium can be given a full storage: Firefox's quota pref lowers what
    // navigator.storage.estimate() says, yet IndexedDB takes 64 MB past it under automation, and
    // WebKitGTK has no limit to set.
    name: 'full-storage',
    engines: ['chromium'],
    async run(t) {
      const page = await t.newPage({ storageLimit: 1 });
      await page.goto(t.site.url);
      await t.waitForScene(page, 'gdpr', 20);
      await sleep(1200);
      // An engine may keep a floor under the limit (Firefox: 10 MB a site): the rest is filled.
      const filled = await page.evaluate(fillStorage);
      if (!filled) fail('the storage never filled up');
      await t.press(page, 'gdprSystem.Selectbutton');
      await t.waitFor(page, 'the consent answer\'s "Not saved"', () => window.roomescape.active('TANK/NotSaved/Full'), 5);
      await t.shot(page, 'answer-not-saved', 3);
      await t.waitForScene(page, 'title', 15);
      await sleep(1500);
      await t.newGame(page);
      await openMenu(t, page);
      await t.press(page, 'Save');
      await t.waitFor(page, 'the menu\'s "Not saved"', () => window.roomescape.active('MenuWindow/Card/NotSaved/Full'), 5);
      if (await t.active(page, 'MenuWindow/Card/seikou')) fail('a save into a full storage showed "Saved"');
      await page.reload();
      await t.waitForScene(page, 'gdpr', 20);  // not kept, and said so: asked again
    },
  },
];
