// The page's own screens: quitting (the back key's dialog, then yes) leaves a still end screen
// with one button that starts again, and nothing of the game under it reacts; a phone held
// sideways is asked to turn upright, a desktop window shows the portrait game as large as it
// fits; the page's language, title and messages (the notice's button too) follow the game's
// language.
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

// Where the new-game button's centre lies in a viewport of w x h CSS pixels: 450 of 1920 units
// below the middle of the game, which is as large as fits.
const newGameY = (w, h) => h / 2 + 450 * Math.min(w / 1080, h / 1920);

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
      const close = await page.evaluate(() => document.querySelector('#notice button').getAttribute('aria-label'));
      if (close !== 'このお知らせを閉じる') fail(`the notice's button is called "${close}" for a Japanese player`);
      const shown = await t.waitFor(page, 'the request to turn upright', uprightShown, 5);
      if (!/縦向き/.test(shown.text)) fail(`the request to turn upright says "${shown.text}" for a Japanese player`);
    },
  },
  {
    // The address bar comes and goes: the visual viewport's height changes, the canvas follows it
    // and the game's letterbox with it; and the pixel scale changes.
    name: 'canvas-follows-the-viewport-and-the-pixel-scale',
    async run(t) {
      const page = await t.open();
      await t.toTitle(page);
      const view = await page.evaluate(() => ({ w: visualViewport.width, h: visualViewport.height, scale: devicePixelRatio }));
      const before = await page.evaluate(() => window.roomescape.control('NewScene'));
      const shorter = Math.round(view.h * 0.83);
      await page.evaluate((h) => {
        Object.defineProperty(window.visualViewport, 'height', { configurable: true, get: () => h });
        window.visualViewport.dispatchEvent(new Event('resize'));
      }, shorter);
      await sleep(300);
      const canvas = await page.evaluate(() => document.getElementById('game').height);
      if (Math.abs(canvas - shorter * view.scale) > 1) fail(`the canvas is ${canvas} pixels high in a ${shorter}-point visual viewport at scale ${view.scale}`);
      const after = await page.evaluate(() => window.roomescape.control('NewScene'));
      const moved = before.y - after.y, expected = newGameY(view.w, view.h) - newGameY(view.w, shorter);
      if (Math.abs(moved - expected) > 1) fail(`the new-game button moved ${moved.toFixed(1)} points for a viewport ${view.h - shorter} points shorter; ${expected.toFixed(1)} expected`);
      await t.shot(page, 'short-viewport');
      await page.evaluate(() => {
        delete window.visualViewport.height;
        window.visualViewport.dispatchEvent(new Event('resize'));
      });

      // A zoom or another screen changes the pixel scale: the glyph pages are drawn again at the
      // new size (pixels across in proportion). WebKit's page keeps drawing at the scale
      // MiniBrowser gives it (1, which its driver cannot set) when a script replaces
      // devicePixelRatio, so only the other engines can show it.
      if (t.engine.name === 'webkit') return;
      const pages = () => page.evaluate(() => window.Module.glyphPages().filter((p) => p.texture));
      await sleep(300);
      const sharp = await pages();
      if (!sharp.length || sharp.some((p) => p.pixels !== sharp[0].pixels)) fail('glyph pages: ' + JSON.stringify(sharp));
      const scale = view.scale * 2 / 3;
      await page.evaluate((s) => {
        Object.defineProperty(window, 'devicePixelRatio', { configurable: true, get: () => s });
        window.dispatchEvent(new Event('resize'));
      }, scale);
      const width = Math.round(view.w * scale);
      await t.waitFor(page, `the canvas at scale ${scale}`, (w) => document.getElementById('game').width === w, 5, width);
      await sleep(500);
      const softer = await pages();
      const want = Math.round(sharp[0].pixels * 2 / 3);
      if (!softer.length || softer.some((p) => Math.abs(p.pixels - want) > 1))
        fail(`glyph pages at scale ${scale}: ${JSON.stringify(softer)}; ${want} pixels across expected`);
      await t.shot(page, 'softer-scale');
    },
  },
  {
    // Only the first scene is checked before the first frame; a fault in a later one still stops
    // the game, with the fault in the console and a word on the page.
    name: 'a-broken-later-scene-stops-the-game',
    async run(t) {
      t.site.alter('content/pack-rest.json', (text) => {
        const pack = JSON.parse(text);
        pack.texts['scenes/ending2.json'] = '{"objects": [';
        return JSON.stringify(pack);
      });
      const page = await t.open();
      await t.waitFor(page, 'the page to say the content is broken',
        () => /content is broken/.test(document.getElementById('notice').textContent), 20);
      const lines = await t.console(page);
      if (!lines.some((l) => /ending2/.test(l))) fail('the console does not name the broken scene: ' + lines.slice(-5).join(' | '));
      const shown = await page.evaluate(() => window.Module.presents());
      if (shown < 1) fail('the first scene never showed');
      await sleep(500);
      if ((await page.evaluate(() => window.Module.presents())) !== shown) fail('the game went on with broken content');
    },
  },
];
