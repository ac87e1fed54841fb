// Page notices never cover a control. On a phone of the game's own shape (360 x 640: no
// letterbox band), in a private window whose storage refuses the game (IndexedDB throws):
// - the page says that no save can be kept, and the game plays on;
// - the notice lies outside the game's area on the consent screen, the title and in the room;
// - the controls it used to cover take their taps: the title's privacy policy and save code,
//   the story window's close;
// - its button puts it away and the game takes the whole screen again;
// - the letterbox bands take the colour of the scene's edges, not black.
'use strict';
const { fail, sleep } = require('../harness/driver.js');

const small = { width: 360, height: 640, scale: 2 };
const privateText = 'This browser does not let the game keep a save here (private browsing?): progress will be lost when the page closes.';

// What a private window does to a site's storage (Safari, Firefox and Chromium each have been
// seen to refuse it this way).
function privateWindow() {
  IDBFactory.prototype.open = () => { throw new DOMException('storage is off in private mode', 'SecurityError'); };
}

// The game's 1080 x 1920 area inside the canvas, and the notice, in CSS pixels.
const layout = () => {
  const c = document.getElementById('game').getBoundingClientRect(), n = document.getElementById('notice');
  const scale = Math.min(c.width / 1080, c.height / 1920);
  const game = { x: c.left + (c.width - 1080 * scale) / 2, y: c.top + (c.height - 1920 * scale) / 2, w: 1080 * scale, h: 1920 * scale };
  const r = n.getBoundingClientRect(), shown = getComputedStyle(n).display !== 'none';
  return { canvas: { w: c.width, h: c.height }, viewport: { w: window.innerWidth, h: window.innerHeight }, game,
           notice: shown ? { x: r.left, y: r.top, w: r.width, h: r.height } : null };
};

const overlaps = (a, b) => a.x < b.x + b.w - 0.5 && b.x < a.x + a.w - 0.5 && a.y < b.y + b.h - 0.5 && b.y < a.y + a.h - 0.5;

async function clear(t, page, where) {
  await sleep(300);
  const l = await page.evaluate(layout);
  if (!l.notice) fail(`${where}: the notice is not shown`);
  if (overlaps(l.notice, l.game)) fail(`${where}: the notice ${JSON.stringify(l.notice)} covers the game ${JSON.stringify(l.game)}`);
  return l;
}

// Pixels of a screenshot at points given in CSS pixels: [r, g, b] each.
async function pixels(page, points) {
  const png = await page.screenshot();
  return page.evaluate(async ({ b64, points }) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.naturalWidth;
    c.height = img.naturalHeight;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const k = img.naturalWidth / window.innerWidth;
    return points.map(([x, y]) => Array.from(g.getImageData(Math.round(x * k), Math.round(y * k), 1, 1).data.slice(0, 3)));
  }, { b64: png.toString('base64'), points });
}

module.exports = [
  {
    name: 'never-over-a-control',
    async run(t) {
      t.site.prelude(privateWindow);
      const page = await t.open(small);
      await t.waitForScene(page, 'gdpr', 20);
      await sleep(1200);
      const said = await page.evaluate(() => RoomescapeNotice.text());
      if (said !== privateText) fail(`a private window's page says "${said}"`);
      await clear(t, page, 'consent');
      await t.toTitle(page);
      const { game } = await clear(t, page, 'title');
      await t.shot(page, 'title');

      // The bands beside the smaller game continue the title's edges, once its fade in is over
      // (on a loaded machine the canvas on the screen may still show a darker step of it).
      await t.waitForRest(page, 'the title\'s fade in to end', 10, 0.3);
      const [band, edge] = await pixels(page, [[game.x / 2, game.y + game.h / 2], [game.x + 2, game.y + game.h / 2]]);
      if (band.every((v) => v < 8)) fail(`the letterbox band is black: ${band}`);
      if (band.some((v, i) => Math.abs(v - edge[i]) > 40)) fail(`the band ${band} does not continue the scene's edge ${edge}`);

      await t.press(page, 'OpenSaveCode');
      await t.waitFor(page, 'the save code panel', () => window.roomescape.active('Title/SaveCodePanel'), 5);
      await t.press(page, 'CloseSaveCode');
      await sleep(600);
      const windows = await page.windows();
      await t.press(page, 'PrivacyPolicyPUSH');
      for (let i = 0; i < 50 && (await page.windows()) <= windows; i++) await sleep(100);
      if ((await page.windows()) <= windows) fail('the privacy policy tap opened nothing');
      await page.closeOthers();
      // Back from the link (where an engine hid the page, a house ad may greet the return): the
      // game again, its notice with it.
      await page.reload();
      await t.toTitle(page);  // nothing was kept: the consent is asked again
      await t.press(page, 'NewScene');
      await sleep(300);
      if ((await t.scene(page)) === 'title') await t.press(page, 'NewScene');
      await t.waitForScene(page, 'room1', 15);
      await sleep(1500);
      await clear(t, page, 'room');
      await t.press(page, 'CloseStory');
      await t.waitFor(page, 'the story window to close', () => !window.roomescape.control('CloseStory'), 5);
      await t.shot(page, 'room');

      // Put away, the notice gives the whole screen back.
      const label = await page.evaluate(() => document.querySelector('#notice button').getAttribute('aria-label'));
      if (label !== 'Close this notice') fail(`the notice's button is called "${label}"`);
      await page.evaluate(() => document.querySelector('#notice button').click());
      await sleep(300);
      const after = await page.evaluate(layout);
      if (after.notice) fail('the notice is still shown after it was put away');
      if (Math.abs(after.canvas.h - after.viewport.h) > 1) fail(`the canvas is ${after.canvas.h} high in a ${after.viewport.h} viewport once the notice is away`);
      await t.press(page, 'CloseHowtoplay');
      await t.waitFor(page, 'the how-to window to close', () => !window.roomescape.control('CloseHowtoplay'), 5);
    },
  },
];
