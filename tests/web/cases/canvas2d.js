// A browser without WebGL2 still shows the whole game, drawn through Canvas2D: the title and
// the room as WebGL draws them, redrawing only what changed as WebGL does; and WebGL's drawing
// survives a lost context. Where the page cannot draw at all, it says why, in the player's
// language.
'use strict';
const fs = require('fs');
const { fail, sleep } = require('../harness/driver.js');
const { intoRoomChecked } = require('../harness/kept_frame.js');

// How far two screenshots of the same moment differ within a region (fractions of the page:
// x, y, w, h): the mean of every channel's difference, as a fraction of full scale, at a size
// where a pixel's antialiasing does not count.
function difference([a, b, region]) {
  const [rx, ry, rw, rh] = region;
  const pixels = (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    return img.decode().then(() => {
      const c = document.createElement('canvas');
      c.width = 117;
      c.height = 117 * (rh * img.naturalHeight) / (rw * img.naturalWidth);
      const g = c.getContext('2d');
      g.drawImage(img, rx * img.naturalWidth, ry * img.naturalHeight, rw * img.naturalWidth, rh * img.naturalHeight, 0, 0, c.width, c.height);
      return g.getImageData(0, 0, c.width, c.height).data;
    });
  };
  // Each channel is taken from its region's mean: an engine may hand WebGL and Canvas2D pixels
  // through different colour handling (WebKit's differ by a few per cent all over), while a
  // missing or misplaced picture or letter changes the shapes.
  const means = (p) => [0, 1, 2].map((c) => {
    let sum = 0;
    for (let i = c; i < p.length; i += 4) sum += p[i];
    return sum / (p.length / 4);
  });
  return Promise.all([pixels(a), pixels(b)]).then(([p, q]) => {
    const mp = means(p), mq = means(q);
    let sum = 0;
    for (let i = 0; i < p.length; i += 4)
      for (let c = 0; c < 3; c++) sum += Math.abs(p[i + c] - mp[c] - (q[i + c] - mq[c]));
    return sum / (p.length / 4 * 3 * 255);
  });
}

async function title(t, options) {
  const page = await t.open(options);
  await t.toTitle(page);
  await sleep(1000);
  return page;
}

module.exports = [
  {
    name: 'no-webgl2-draws-in-2d',
    async run(t) {
      const gl = await title(t, {});
      const withGl = fs.readFileSync(await t.shot(gl, 'title-webgl')).toString('base64');
      // A lost WebGL context (the system took the GPU back): restored, everything is drawn again.
      await gl.evaluate(async () => {
        const lose = document.getElementById('game').getContext('webgl2').getExtension('WEBGL_lose_context');
        lose.loseContext();
        await new Promise((r) => setTimeout(r, 300));
        lose.restoreContext();
      });
      await sleep(1000);
      const restored = fs.readFileSync(await t.shot(gl, 'title-restored', 3)).toString('base64');
      const lost = await gl.evaluate(difference, [withGl, restored, [0, 0, 1, 0.88]]);
      console.log(`     the title after a lost context differs from before by ${(lost * 100).toFixed(2)} %`);
      if (lost > 0.03) fail(`the title drawn again after a lost context differs from before by ${(lost * 100).toFixed(1)} %`);
      await gl.close();
      const page = await title(t, { noWebGl: true });
      const renderer = await page.evaluate(() => window.Module.renderer || 'webgl');
      if (renderer !== '2d') fail(`without WebGL2 the page draws with "${renderer}"`);
      const in2d = fs.readFileSync(await t.shot(page, 'title')).toString('base64');
      // The whole title above the banner (whose house ad may change from one start to the
      // next), and the new-game button, whose label is letters from the glyph pages.
      const button = await page.evaluate(() => {
        const at = window.roomescape.control('NewScene');
        return [(at.x - 90) / innerWidth, (at.y - 18) / innerHeight, 180 / innerWidth, 36 / innerHeight];
      });
      for (const [what, region] of [['the title', [0, 0, 1, 0.88]], ['the new-game button', button]]) {
        const off = await page.evaluate(difference, [withGl, in2d, region]);
        console.log(`     ${what} in 2D differs from WebGL's by ${(off * 100).toFixed(2)} %`);
        if (off > 0.03) fail(`${what} drawn in 2D differs from WebGL's by ${(off * 100).toFixed(1)} %`);
      }
      await intoRoomChecked(t, page, 1);
      await t.shot(page, 'room', 5);
    },
  },
  {
    // Only Chromium lets a test take Canvas2D away before the page starts.
    name: 'nothing-to-draw-with-says-why',
    engines: ['chromium'],
    async run(t) {
      const page = await t.open({ noCanvas: true, language: 'ja-JP' });
      const said = await t.waitFor(page, 'the page to say why it cannot draw', () => {
        const still = document.getElementById('still');
        return still && !still.hidden && still.textContent;
      }, 15);
      if (!/WebGL2/.test(said) || !/表示できません/.test(said)) fail(`the page says "${said}"`);
      const lang = await page.evaluate(() => document.documentElement.lang);
      if (lang !== 'ja') fail(`<html lang> is "${lang}" for a Japanese player`);
    },
  },
];
