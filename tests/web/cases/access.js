// Playing without a finger: the keyboard's focus ring from the consent screen into the room, and
// a gamepad's d-pad and A button to the title, in every engine; in Chromium, a screen reader's
// way in, using only the accessibility tree (find a button by its name, click it), in English
// and in Japanese, with the story told through the live region; and calm motion on where the
// system asks for reduced motion.
'use strict';
const { fail, sleep } = require('../harness/driver.js');

const focused = (page) => page.evaluate(() => window.RoomescapeAccess && window.RoomescapeAccess.focused());

// Tab until the ring is on the control of that name (at most a round of the screen).
async function tabTo(t, page, name) {
  for (let i = 0; i < 30; i++) {
    await page.key('Tab');
    await sleep(150);
    if ((await focused(page)) === name) return;
  }
  fail(`Tab never brought the ring to "${name}"; it is on "${await focused(page)}"`);
}

// The whole accessibility tree as Chromium gives it to a screen reader.
async function axTree(cdp) {
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  return nodes.filter((n) => !n.ignored);
}

async function buttonNamed(t, cdp, name, seconds = 10) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const hit = (await axTree(cdp)).find((n) => n.role && n.role.value === 'button' && n.name && n.name.value === name);
    if (hit) return hit;
    if (Date.now() > end) {
      const buttons = (await axTree(cdp)).filter((n) => n.role && n.role.value === 'button').map((n) => n.name && n.name.value);
      fail(`no button named "${name}" in the accessibility tree; buttons: ${JSON.stringify(buttons)}`);
    }
    await sleep(200);
  }
}

// A screen reader's activation: a click on the node the tree names, nothing else.
async function clickNode(cdp, node) {
  const { object } = await cdp.send('DOM.resolveNode', { backendNodeId: node.backendDOMNodeId });
  await cdp.send('Runtime.callFunctionOn', { objectId: object.objectId, functionDeclaration: 'function() { this.click(); }' });
}

async function announced(t, page, start, seconds = 10) {
  await t.waitFor(page, `"${start}..." in the live region`,
    (s) => [...document.querySelectorAll('[aria-live=polite] p')].some((p) => p.textContent.startsWith(s)), seconds, start);
}

// A gamepad as the Gamepad API shows one: the page polls it, so a stand-in pad whose buttons
// the test presses and lets go is the same to it as a real one.
async function plugPad(page) {
  await page.evaluate(() => {
    const pad = { connected: true, index: 0, id: 'test pad', axes: [0, 0, 0, 0], buttons: [] };
    for (let i = 0; i < 17; i++) pad.buttons.push({ pressed: false, value: 0 });
    window.testPad = pad;
    Object.defineProperty(navigator, 'getGamepads', { value: () => [pad], configurable: true });
    window.dispatchEvent(new Event('gamepadconnected'));
  });
}

async function padButton(page, b) {
  await page.evaluate((i) => { window.testPad.buttons[i].pressed = true; }, b);
  await sleep(120);
  await page.evaluate((i) => { window.testPad.buttons[i].pressed = false; }, b);
  await sleep(120);
}

module.exports = [
  {
    name: 'keyboard-into-the-room',
    async run(t) {
      const page = await t.open();
      await t.waitForScene(page, 'gdpr', 20);
      await sleep(1200);
      await tabTo(t, page, 'OK');
      await t.shot(page, 'consent-focus-ring');
      await page.key('Enter');
      await t.waitForScene(page, 'title', 15);
      await sleep(1500);
      await tabTo(t, page, 'New game');
      await t.shot(page, 'title-focus-ring');
      await page.key('Enter');
      await t.waitForScene(page, 'room1', 15);
      await sleep(1500);
      await tabTo(t, page, 'Close');
      await page.key('Enter');
      await sleep(800);
      await tabTo(t, page, 'Close');
      await page.key('Enter');
      await sleep(1200);
      await tabTo(t, page, 'Potted plant');
      await page.key('Enter');
      await t.waitFor(page, 'the flower pot close up', () => window.RoomescapeAccess.tree().nodes.some((n) => n.name === 'Flower pot'), 5);
      await sleep(1500);  // the close-up's pictures decode
      await t.shot(page, 'room-focus-ring');
    },
  },
  {
    name: 'gamepad-to-the-title',
    async run(t) {
      const page = await t.open();
      await t.waitForScene(page, 'gdpr', 20);
      await sleep(1200);
      await plugPad(page);
      for (let i = 0; i < 10 && (await focused(page)) !== 'OK'; i++) await padButton(page, 13);  // d-pad down
      if ((await focused(page)) !== 'OK') fail(`the d-pad never brought the ring to "OK"; it is on "${await focused(page)}"`);
      await padButton(page, 0);  // A
      await t.waitForScene(page, 'title', 15);
    },
  },
  {
    name: 'screen-reader-by-names',
    engines: ['chromium'],
    async run(t) {
      for (const [language, names] of [
        ['en-US', { ok: 'OK', newGame: 'New game', close: 'Close', plant: 'Potted plant', pot: 'Flower pot', story: 'You wake', lang: 'en' }],
        ['ja-JP', { ok: '決定', newGame: 'はじめから', close: '閉じる', plant: '鉢植え', pot: '植木鉢', story: '目を覚ますと', lang: 'ja' }],
      ]) {
        const page = await t.open({ language });
        const cdp = await page.context.newCDPSession(page.page);
        await cdp.send('Accessibility.enable');
        await t.waitForScene(page, 'gdpr', 20);
        await clickNode(cdp, await buttonNamed(t, cdp, names.ok, 15));
        await t.waitForScene(page, 'title', 15);
        const lang = await page.evaluate(() => document.documentElement.lang);
        if (lang !== names.lang) fail(`<html lang> is "${lang}" in a ${language} browser`);
        await clickNode(cdp, await buttonNamed(t, cdp, names.newGame));
        await t.waitForScene(page, 'room1', 15);
        await announced(t, page, names.story);
        await clickNode(cdp, await buttonNamed(t, cdp, names.close));
        await sleep(800);
        await clickNode(cdp, await buttonNamed(t, cdp, names.close));
        await sleep(1200);
        await clickNode(cdp, await buttonNamed(t, cdp, names.plant));
        // The first close-up of the room: its one control, named, is the flower pot.
        await buttonNamed(t, cdp, names.pot, 5);
        await t.shot(page, `screen-reader-${names.lang}`);
        await page.close();
      }
    },
  },
  {
    name: 'calm-motion-follows-the-system',
    engines: ['chromium'],
    async run(t) {
      const page = await t.open();
      await page.page.emulateMedia({ reducedMotion: 'reduce' });
      await page.reload();
      await t.toTitle(page);
      await t.newGame(page);
      await t.press(page, 'MenuOpen');
      await sleep(1200);
      const calm = await page.evaluate(() => window.RoomescapeAccess.tree().nodes.map((n) => n.name).find((n) => n.startsWith('Calm motion')));
      if (calm !== 'Calm motion: on') fail(`with reduced motion asked for, the menu says "${calm}"`);
    },
  },
];
