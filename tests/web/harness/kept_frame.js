// Frames redraw only what changed: checks that the frame kept from partial redraws holds the
// pixels of the same frame drawn whole, at moments from the title through the story typing in
// to a walk through the room's views, and that a frame of the story redraws a small part of
// the canvas. Either renderer: WebGL must match to the bit; WebKit's Canvas2D rounds a scaled
// picture clipped to a rectangle a shade apart from the same picture drawn unclipped, here and
// there (`shades` 1).
'use strict';
const { fail, sleep } = require('./driver.js');

// In the page: the kept frame against the same frame drawn whole over it. Not while the next
// frame is to be whole anyway (a picture decoded since the last one, which drew it as nothing).
function compare() {
  if (window.Module.redrawn().whole) return null;
  const kept = window.roomescape.keptPixels();
  window.roomescape.redrawWhole();
  const whole = window.roomescape.keptPixels();
  if (kept.length !== whole.length) return { differ: -1 };
  let differ = 0, worst = 0, first = -1;
  for (let i = 0; i < kept.length; i += 4) {
    const d = Math.max(Math.abs(kept[i] - whole[i]), Math.abs(kept[i + 1] - whole[i + 1]), Math.abs(kept[i + 2] - whole[i + 2]));
    if (d === 0) continue;
    differ++;
    worst = Math.max(worst, d);
    if (first < 0) first = i / 4;
  }
  return { differ, worst, first, pixels: kept.length / 4 };
}

// Compares `times` frames, `gap` ms apart; `what` names the moment in a failure.
async function keptFrameMatches(page, what, times, gap, shades) {
  for (let i = 0; i < times; i++) {
    let r = null;
    for (let tries = 0; !r && tries < 40; tries++) {
      r = await page.evaluate(compare);
      if (!r) await sleep(50);
    }
    if (!r) fail(`${what}: every frame for two seconds was drawn whole`);
    if (r.differ < 0 || r.worst > shades)
      fail(`${what}: the kept frame differs from the frame drawn whole in ${r.differ} of ${r.pixels} pixels ` +
           `(by up to ${r.worst} of 255, the first at pixel ${r.first})`);
    await sleep(gap);
  }
}

const redrawn = (page) => page.evaluate(() => window.Module.redrawn());

// From the title into a new game's room, checking the kept frame on the way.
async function intoRoomChecked(t, page, shades) {
  await keptFrameMatches(page, 'the title', 2, 300, shades);
  await t.press(page, 'NewScene');
  await sleep(300);
  if ((await t.scene(page)) === 'title') await t.press(page, 'NewScene').catch(() => {});
  await t.waitForScene(page, 'room1', 15);
  await sleep(1000);
  // The story types in: a frame should cost its new letters, not the canvas. The median of a
  // few short windows once the room's fade in is over (its frames are whole), up to 4 s in.
  const window = async () => {
    const before = await redrawn(page);
    await sleep(250);
    const after = await redrawn(page);
    return { frames: after.frames - before.frames, share: (after.pixels - before.pixels) / Math.max(1, after.frames - before.frames) / after.canvas };
  };
  for (let i = 0; i < 16 && (await window()).share > 0.5; i++);
  const windows = [];
  let frames = 0;
  for (let i = 0; i < 5; i++) {
    const w = await window();
    frames += w.frames;
    windows.push(w.share);
  }
  const share = windows.sort((a, b) => a - b)[2];
  console.log(`     while the story types, ${frames} frames; a frame redrew ${(share * 100).toFixed(2)} % of the canvas (median)`);
  if (frames < 5) fail(`only ${frames} frames were presented in a second of the story typing in`);
  if (share > 0.2) fail(`a frame of the story typing in redrew ${(share * 100).toFixed(0)} % of the canvas`);
  await keptFrameMatches(page, 'the story typing in', 6, 150, shades);
  await t.press(page, 'CloseStory');
  await keptFrameMatches(page, 'the story put away', 3, 200, shades);
  await t.press(page, 'CloseHowtoplay').catch(() => {});
  await sleep(800);
  for (const stage of [2, 1]) {
    await page.evaluate((s) => window.roomescape.stage(s), stage);
    await keptFrameMatches(page, `the room's view ${stage}`, 2, 250, shades);
  }
}

module.exports = { keptFrameMatches, intoRoomChecked };
