// A new player's way through the game in the browser: the splash, the consent screen, a new
// game and a save; a reload that continues it; an outside link and the save code, each by a
// tap; and a start with the server gone once the game has been visited.
'use strict';
const { fail, sleep } = require('../harness/driver.js');

const codeFormat = /^RE1( [0-9A-Z]{5}){12}$/;

async function saveInMenu(t, page) {
  await t.press(page, 'MenuOpen');
  await sleep(1200);
  await t.press(page, 'Save');
  await t.waitFor(page, 'the "saved" notice', () => window.roomescape.active('MenuWindow/Card/seikou'), 5);
}

async function backToTitle(t, page) {
  await t.press(page, 'TitleBackOpen');
  await sleep(800);
  await t.press(page, 'PushYesBot');
  await t.waitForScene(page, 'title', 15);
  await sleep(1500);
}

module.exports = [
  {
    name: 'save-and-continue',
    async run(t) {
      const page = await t.open();
      await t.waitForScene(page, 'splash', 20);
      await t.shot(page, 'splash', 1.5);  // the logo may still be on its way
      await t.toTitle(page);
      await t.shot(page, 'title');
      await t.newGame(page);
      await t.shot(page, 'room');
      await saveInMenu(t, page);
      await page.reload();
      await t.waitForScene(page, 'title', 20);
      await sleep(1500);
      await t.press(page, 'LoadScene');
      await t.waitForScene(page, 'room1', 15);
      await sleep(1500);
      await t.waitFor(page, 'the menu button of a continued game', () => window.roomescape.control('MenuOpen'), 5);
      if (await page.evaluate(() => !!window.roomescape.control('CloseStory'))) fail('the continued game told the story again');
      await t.shot(page, 'continued');
      const uncaught = (await t.console(page)).filter((l) => /^(uncaught|unhandled)/.test(l));
      if (uncaught.length) fail('errors in the page: ' + uncaught.join('; '));
    },
  },
  {
    // The engine's pop-up blocker lets a link through only inside the player's tap.
    name: 'outside-link',
    async run(t) {
      const page = await t.open();
      await t.toTitle(page);
      const before = await page.windows();
      await t.press(page, 'PrivacyPolicyPUSH');
      const end = Date.now() + 5000;
      while ((await page.windows()) <= before) {
        if (Date.now() > end) fail(`the privacy policy did not open: still ${before} window(s); console: ${(await t.console(page)).slice(-3).join(' | ')}`);
        await sleep(200);
      }
      await page.closeOthers();
    },
  },
  {
    name: 'save-code-copied',
    async run(t) {
      const page = await t.open();
      await t.toTitle(page);
      await t.newGame(page);
      await saveInMenu(t, page);
      await backToTitle(t, page);
      await t.press(page, 'OpenSaveCode');
      await sleep(500);
      await t.press(page, 'ExportSave');
      await t.waitFor(page, 'the "copied" message', () => window.roomescape.active('Title/SaveCodePanel/Card/Exported'), 5);
      const copied = (await page.clipboardText()).trim();
      if (!codeFormat.test(copied)) fail(`"Copied" shows, but the clipboard holds "${copied}"`);
      await t.shot(page, 'copied');
    },
  },
  {
    // No engine's own offline switch reaches the service worker: the server goes away instead.
    name: 'offline-reload',
    async run(t) {
      const page = await t.open();
      await t.toTitle(page);
      await t.waitFor(page, 'the service worker to hold the whole game', () => window.roomescapeOffline.filled, 90);
      await t.site.stop();
      await page.reload();
      await t.waitForScene(page, 'title', 20);
      await sleep(1500);
      await t.shot(page, 'title');
      await t.press(page, 'NewScene');
      await t.waitForScene(page, 'room1', 15);
      await sleep(1500);
      await t.shot(page, 'room');
      await t.site.start();
    },
  },
];
