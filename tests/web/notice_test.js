// Page notices never cover a control, in headless Chromium as a 360 x 640 phone (the game's own
// shape: no letterbox band) in private mode, where the page says no save can be kept:
// - the notice lies outside the game's area on the consent screen, the title and in the room;
// - the controls it used to cover take their taps: the title's privacy policy and save code,
//   the story window's close;
// - its button puts it away and the game takes the whole screen again;
// - the letterbox bands take the colour of the scene's edges, not black.
// Usage: node notice_test.js SITE_FOLDER
'use strict';
const { chromium } = require('playwright-core');
const fs = require('fs');
const path = require('path');
const { fail, waitFor, waitForScene, press, shot, shots } = require('./browser_test.js');
const { SiteCopy } = require('./site_copy.js');

const small = { viewport: { width: 360, height: 640 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true, locale: 'en-US' };

// The game's 1080 x 1920 area inside the canvas, and the notice, in CSS pixels.
const layout = () => {
  const c = document.getElementById('game').getBoundingClientRect(), n = document.getElementById('notice');
  const scale = Math.min(c.width / 1080, c.height / 1920);
  const game = { x: c.left + (c.width - 1080 * scale) / 2, y: c.top + (c.height - 1920 * scale) / 2, w: 1080 * scale, h: 1920 * scale };
  const r = n.getBoundingClientRect(), shown = getComputedStyle(n).display !== 'none';
  return { canvas: { w: c.width, h: c.height }, game, notice: shown ? { x: r.left, y: r.top, w: r.width, h: r.height } : null, text: n.textContent };
};

const overlaps = (a, b) => a.x < b.x + b.w - 0.5 && b.x < a.x + a.w - 0.5 && a.y < b.y + b.h - 0.5 && b.y < a.y + a.h - 0.5;

async function noticeClear(page, where) {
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

async function main() {
  const folder = process.argv[2];
  if (!folder || !fs.existsSync(path.join(folder, 'index.html'))) fail(`no site at ${folder}: ./scripts/web build`);
  const site = new SiteCopy(folder);
  const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args });
  const errors = [];
  try {
    const url = await site.start();
    const context = await browser.newContext(small);
    await context.addInitScript(() => {
      IDBFactory.prototype.open = () => { throw new DOMException('storage is off in private mode', 'SecurityError'); };
      window.opened = [];
      window.open = (address) => { window.opened.push(address); return null; };
    });
    const page = await context.newPage();
    page.on('pageerror', (e) => errors.push(e.message));
    await page.goto(url);
    await waitForScene(page, 'gdpr', 15);
    await page.waitForTimeout(1200);
    const atConsent = await noticeClear(page, 'consent');
    if (!/keep a save/.test(atConsent.text)) fail(`the notice reads "${atConsent.text}"`);
    await press(page, 'gdprSystem.Selectbutton');
    await waitForScene(page, 'title', 10);
    await page.waitForTimeout(1500);
    const atTitle = await noticeClear(page, 'title');
    await shot(page, 'notice-1-title');

    // The bands beside the shrunken game continue the title's edges.
    const { game } = atTitle;
    const [band, edge] = await pixels(page, [[game.x / 2, game.y + game.h / 2], [game.x + 2, game.y + game.h / 2]]);
    if (band.every((v) => v < 8)) fail(`the letterbox band is black: ${band}`);
    if (band.some((v, i) => Math.abs(v - edge[i]) > 40)) fail(`the band ${band} does not continue the scene's edge ${edge}`);

    await press(page, 'PrivacyPolicyPUSH');
    await waitFor(page, 'the privacy policy to open', () => window.opened.length > 0, 5);
    await press(page, 'OpenSaveCode');
    await waitFor(page, 'the save code panel', () => window.roomescape.active('Title/SaveCodePanel'), 5);
    await press(page, 'CloseSaveCode');
    await page.waitForTimeout(600);
    await press(page, 'NewScene');
    await page.waitForTimeout(300);
    if ((await page.evaluate(() => window.roomescape.scene())) === 'title') await press(page, 'NewScene');
    await waitForScene(page, 'room1', 10);
    await page.waitForTimeout(1500);
    await noticeClear(page, 'room');
    await press(page, 'CloseStory');
    await waitFor(page, 'the story window to close', () => !window.roomescape.control('CloseStory'), 5);
    await shot(page, 'notice-2-room');

    // Put away, the notice gives the whole screen back.
    await page.click('#notice button');
    const after = await page.evaluate(layout);
    if (after.notice) fail('the notice is still shown after it was put away');
    if (after.canvas.h !== small.viewport.height) fail(`the canvas is ${after.canvas.h} high once the notice is away`);
    await waitFor(page, 'the how-to window\'s close', () => window.roomescape.control('CloseHowtoplay'), 5);
    await press(page, 'CloseHowtoplay');
    await waitFor(page, 'the how-to window to close', () => !window.roomescape.control('CloseHowtoplay'), 5);
    await shot(page, 'notice-3-away');
    await context.close();
    if (errors.length) fail('errors in the page: ' + errors.join('; '));
    console.log(`notice test passed; screenshots in ${shots}`);
  } finally {
    await Promise.race([browser.close(), new Promise((r) => setTimeout(r, 15000))]);
    await site.remove();
  }
}

main().then(() => process.exit(0), (e) => {
  console.error('notice test failed: ' + e.message);
  process.exit(1);
});
