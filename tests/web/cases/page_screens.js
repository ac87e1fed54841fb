// The page's own screens: quitting (the back key's dialog, then yes) leaves a still end screen
// with one button that starts again, and nothing of the game under it reacts; a phone held
// sideways is asked to turn upright, a desktop window shows the portrait game as large as it
// fits; the page's language, title and messages follow the game's language.
'use strict';
const { android, fail, sleep } = require('../harness/driver.js');

const still = () => {
  const s = document.getElementById('still');
  if (!s || s.hidden) return null;
  const r = s.getBoundingClientRect();
  return { text: s.querySelector('p').textContent, buttons: [...s.querySelectorAll('button')].filter((b) => !b.hidden).map((b) => b.textContent),
           covers: r.left <= 0 && r.top <= 0 && r.right >= innerWidth && r.bottom >= innerHeight };
};

const uprightShown = () => {
  const u = document.getElementById('upright');
  if (!u || u.hidden) return null;
  const top = document.elementFromPoint(innerWidth / 2, innerHeight / 2);
  return { text: u.textContent, onTop: top === u || u.contains(top) };
};

module.exports = [
  {
    name: 'quit-leaves-a-still-end-screen',
    async run(t) {
      const page = await t.open({ userAgent: android });
      await t.toTitle(page);
      await t.newGame(page);
      await page.evaluate(() => history.back());  // Android's back key
      const no = await t.waitFor(page, 'the quit dialog', () => window.roomescape.control('Daiarogu.PushNo'), 5);
      await t.press(page, 'Daiarogu.PushYes');
      const end = await t.waitFor(page, 'the end screen', still, 5);
      if (end.text !== 'The game has ended. You can close this tab.') fail(`the end screen says "${end.text}"`);
      if (end.buttons.length !== 1 || end.buttons[0] !== 'Play again') fail(`the end screen's buttons: ${JSON.stringify(end.buttons)}`);
      if (!end.covers) fail('the end screen does not cover the page');
      await t.shot(page, 'ended');
      // The dialog's other button is gone: a tap where it was reaches nothing of the game.
      const hit = await page.evaluate(({ x, y }) => document.elementFromPoint(x, y).id || document.elementFromPoint(x, y).tagName, no);
      if (hit === 'game') fail('the game\'s canvas still takes taps under the end screen');
      // A tap away from the one button changes nothing (the button lies where the dialog was).
      const frames = await page.evaluate(() => window.Module.presents());
      await page.tap(no.x, 60);
      await sleep(500);
      if ((await page.evaluate(() => window.Module.presents())) !== frames) fail('the game drew again after it ended');
      if (!(await page.evaluate(still))) fail('a tap on the end screen took it away');
      const again = await page.evaluate(() => {
        const r = document.querySelector('#still button').getBoundingClientRect();
        return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
      });
      await page.tap(again.x, again.y);
      await t.waitFor(page, 'the game to start again', () => !!window.roomescape && ['splash', 'gdpr', 'title'].includes(window.roomescape.scene()), 20);
    },
  },
  {
    name: 'sideways-phone-asked-to-turn',
    async run(t) {
      const page = await t.open({ userAgent: android, width: 844, height: 390 });
      await t.waitForScene(page, 'gdpr', 20);
      const shown = await t.waitFor(page, 'the request to turn upright', uprightShown, 5);
      if (shown.text !== 'Please turn your phone upright to play.') fail(`the request says "${shown.text}"`);
      if (!shown.onTop) fail('the request to turn upright is not over the game');
      await t.shot(page, 'sideways');
      await page.resize(390, 844);
      await t.waitFor(page, 'the request to go once the phone is upright', () => !document.getElementById('upright') || document.getElementById('upright').hidden, 5);
    },
  },
  {
    // As large as fits: the window's full height, centred, the bands at the sides.
    name: 'desktop-window-fits-the-portrait-game',
    async run(t) {
      const page = await t.open({ mobile: false, width: 1200, height: 700, scale: 1 });
      await t.toTitle(page);
      if (await page.evaluate(uprightShown)) fail('a desktop window is asked to turn upright');
      const view = await page.evaluate(() => ({ w: innerWidth, h: innerHeight }));
      const at = await page.evaluate(() => window.roomescape.control('NewScene'));
      // The new-game button's centre lies 450 of 1920 units below the canvas's centre.
      const want = { x: view.w / 2, y: view.h / 2 + 450 * view.h / 1920 };
      if (Math.abs(at.x - want.x) > 2 || Math.abs(at.y - want.y) > 2)
        fail(`the new-game button is at ${at.x.toFixed(1)}, ${at.y.toFixed(1)} in a ${view.w} x ${view.h} window; a game as large as fits puts it at ${want.x}, ${want.y.toFixed(1)}`);
      await t.shot(page, 'desktop');
    },
  },
  {
    name: 'page-speaks-the-games-language',
    async run(t) {
      const page = await t.open({ userAgent: android, width: 844, height: 390, language: 'ja-JP' });
      await t.waitForScene(page, 'gdpr', 20);
      const page_ = await page.evaluate(() => ({ lang: document.documentElement.lang, title: document.title }));
      if (page_.lang !== 'ja') fail(`<html lang> is "${page_.lang}" for a Japanese player`);
      if (!/閉ざされた部屋/.test(page_.title)) fail(`the page's title is "${page_.title}" for a Japanese player`);
      const shown = await t.waitFor(page, 'the request to turn upright', uprightShown, 5);
      if (!/縦向き/.test(shown.text)) fail(`the request to turn upright says "${shown.text}" for a Japanese player`);
    },
  },
];
