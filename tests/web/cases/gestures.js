// What a browser allows only inside the player's gesture (a window opened, the clipboard
// written, lasting storage asked for) happens inside the tap's own event, in every engine; and
// a clipboard that refuses the save code is told, the code left on screen to be written down.
'use strict';
const { fail, sleep } = require('../harness/driver.js');

// Wraps what needs a gesture so that each call records whether it ran inside a pointerup's
// dispatch: between the window's capturing listener and its bubbling one.
function watchGestures() {
  const calls = window.gestureCalls = [];
  let inTap = false;
  window.addEventListener('pointerup', () => { inTap = true; }, true);
  window.addEventListener('pointerup', () => { inTap = false; }, false);
  const watch = (owner, name, what) => {
    const real = owner[name];
    owner[name] = function(...args) {
      calls.push({ what, inTap });
      return real.apply(this, args);
    };
  };
  watch(window, 'open', 'open');
  if (navigator.clipboard) watch(navigator.clipboard, 'writeText', 'clipboard');
  if (navigator.storage && navigator.storage.persist) watch(navigator.storage, 'persist', 'persist');
  return !!(navigator.storage && navigator.storage.persist);
}

async function saveInMenu(t, page) {
  await t.press(page, 'MenuOpen');
  await sleep(1200);
  await t.press(page, 'Save');
  await t.waitFor(page, 'the "saved" notice', () => window.roomescape.active('MenuWindow/Card/seikou'), 5);
}

module.exports = [
  {
    name: 'inside-the-tap-and-a-refused-copy',
    async run(t) {
      const page = await t.open();
      // Before the consent answer, the first write to the store.
      await t.waitForScene(page, 'gdpr', 20);
      const persists = await page.evaluate(watchGestures);
      await t.toTitle(page);
      await t.newGame(page);
      await saveInMenu(t, page);
      await t.press(page, 'TitleBackOpen');
      await sleep(800);
      await t.press(page, 'PushYesBot');
      await t.waitForScene(page, 'title', 15);
      await sleep(1500);
      await t.press(page, 'OpenSaveCode');
      await sleep(500);
      await t.press(page, 'ExportSave');
      await t.waitFor(page, 'the "copied" message', () => window.roomescape.active('Title/SaveCodePanel/Card/Exported'), 5);

      // The clipboard refuses: no "copied"; the code stays with the line saying to copy it by hand.
      await t.refuseClipboard(page);
      await t.press(page, 'ExportSave');
      await t.waitFor(page, 'the line saying to copy the code by hand',
        () => window.roomescape.active('Title/SaveCodePanel/Card/NoClipboard'), 5);
      if (await t.active(page, 'Title/SaveCodePanel/Card/Exported')) fail('a refused copy says "Copied"');
      if (!(await t.active(page, 'Title/SaveCodePanel/Card/Code'))) fail('the code is not on screen after a refused copy');
      await t.shot(page, 'refused');
      await t.press(page, 'CloseSaveCode');
      await sleep(500);

      // Last: in Firefox the link's tab hides the game, which shows an ad when it comes back.
      await t.press(page, 'PrivacyPolicyPUSH');
      await sleep(500);
      const calls = await page.evaluate(() => window.gestureCalls);
      const wanted = ['open', 'clipboard', ...(persists ? ['persist'] : [])];
      for (const what of wanted) {
        const made = calls.filter((c) => c.what === what);
        if (!made.length) fail(`no ${what} call was made: ${JSON.stringify(calls)}`);
        if (made.some((c) => !c.inTap)) fail(`${what} ran outside the tap: ${JSON.stringify(calls)}`);
      }
    },
  },
];
