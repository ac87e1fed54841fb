// The browser tests' one way of driving a page, whatever the engine. An engine module
// (chromium.js, webkit.js, firefox.js) exports launch(), which gives an engine with
//   name, newPage(options), close()
// where options are {width, height, scale, mobile, language, userAgent, noWebGl, noCanvas
// (Chromium only)}, each page a fresh profile (mobile false: a desktop window without touch),
// and every page has
//   goto(url), reload(), reopen(url) (the tab closed and the game opened again in a new one, in
//   the same profile: a next start), evaluate(fn, arg), tap(x, y) (CSS pixels of the viewport), key(name),
//   resize(width, height), screenshot() (PNG), windows() (tabs open), closeOthers(),
//   clipboardText() (what was last copied), close(),
//   newTab() (another tab of the same profile: the same storage, the same Web Locks).
// Chromium's pages also take storageLimit (bytes the site may store: a full storage).
// A Tester (below) adds refuseClipboard(page), and its site can stop() and start() the server,
// change a file for the case (alter(rel, fn)) and run a script before the page's own (prelude(fn)).
// The helpers below build what the cases need on those alone, so a case is written once and
// runs in every engine.
'use strict';
const fs = require('fs');
const path = require('path');
const { sleep } = require('./site.js');

const engines = {
  chromium: () => require('./chromium.js').launch(),
  webkit: () => require('./webkit.js').launch(),
  firefox: () => require('./firefox.js').launch(),
};

const phone = { width: 390, height: 844, scale: 3 };
const android = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Mobile Safari/537.36';

class CaseFailure extends Error {}

function fail(message) {
  throw new CaseFailure(message);
}

// What a case gets: the engine, the site and its server, a folder for screenshots, and the
// helpers. Pages opened through it are closed when the case ends.
class Tester {
  constructor(engine, site, shots) {
    this.engine = engine;
    this.site = site;
    this.shots = shots;
    this.pages = [];
    this.caseName = '';
  }

  async newPage(options = {}) {
    const page = await this.engine.newPage({ ...phone, ...options });
    this.pages.push(page);
    return page;
  }

  // Another tab of `page`'s profile, closed with the case's pages.
  async newTab(page) {
    const tab = await page.newTab();
    this.pages.unshift(tab);  // closed before the page whose profile it shares
    return tab;
  }

  // A case passes only if no page it opened threw: an error nothing caught, a promise nothing
  // handled (pages already gone say nothing).
  async uncaught() {
    const lines = [];
    for (const p of this.pages) {
      const said = await this.console(p).catch(() => []);
      lines.push(...said.filter((l) => /^(uncaught|unhandled)/.test(l)));
    }
    if (lines.length) fail('errors in the page: ' + lines.join('; '));
  }

  async closePages() {
    for (const p of this.pages.splice(0)) await p.close().catch(() => {});
  }

  async open(options = {}) {
    const page = await this.newPage(options);
    await page.goto(this.site.url);
    return page;
  }

  async waitFor(page, what, test, seconds = 15, arg = null) {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      const value = await page.evaluate(test, arg).catch(() => undefined);
      if (value) return value;
      if (Date.now() > end) {
        // What the page said last tells a stall from a fault when the wait is not reproduced.
        const said = (await this.console(page).catch(() => [])).slice(-8);
        const state = await page.evaluate(() => JSON.stringify({
          hidden: document.hidden, focused: document.hasFocus(), clock: Math.round(performance.now()),
          wakes: window.roomescape && window.Module && window.Module.calledRun ? window.roomescape.wakes() : null,
          rest: typeof RoomescapeContent === 'undefined' ? null : RoomescapeContent.restInstalled,
        })).catch((e) => `unknown (${e.message})`);
        fail(`waited ${seconds} s for ${what}; the scene is "${await this.scene(page)}"; the page: ${state}` +
             (said.length ? `; the page said last: ${said.join(' | ')}` : '; the page said nothing'));
      }
      await sleep(100);
    }
  }

  // Until the game's loop rests: neither an animation frame nor a timer of its own for `quiet`
  // seconds, as a still picture should cost a phone nothing.
  waitForRest(page, what, seconds = 10, quiet = 1) {
    return this.waitFor(page, what, (q) => {
      const w = window.roomescape.wakes(), wakes = w.frames + w.timers, now = performance.now();
      const seen = window.testWakesSeen;
      if (!seen || seen.wakes !== wakes) {
        window.testWakesSeen = { wakes, at: now };
        return false;
      }
      return now - seen.at >= q * 1000;
    }, seconds, quiet);
  }

  scene(page) {
    return page.evaluate(() => (window.roomescape ? window.roomescape.scene() : '')).catch(() => '?');
  }

  waitForScene(page, name, seconds = 15) {
    return this.waitFor(page, `scene ${name}`, (n) => !!window.roomescape && window.roomescape.scene() === n, seconds, name);
  }

  // The visible control bound to a handler ("Handler" or "Class.Handler"), tapped where it shows.
  async press(page, handler) {
    const at = await this.waitFor(page, `a visible control bound to ${handler}`,
      (h) => window.roomescape && window.roomescape.control(h), 10, handler);
    await page.tap(at.x, at.y);
  }

  active(page, objectPath) {
    return page.evaluate((p) => !!window.roomescape && window.roomescape.active(p), objectPath);
  }

  // The clipboard: Chromium's profiles grant it (a test reads the code back); WebKit and
  // Firefox need nothing but the player's gesture. A refusal is the browser's answer a player
  // meets when a permission is denied or the gesture is not counted: the write rejects.
  refuseClipboard(page) {
    return page.evaluate(() => {
      navigator.clipboard.writeText = () => Promise.reject(new DOMException('refused', 'NotAllowedError'));
    });
  }

  // The console lines the page recorded (index.html keeps them).
  console(page) {
    return page.evaluate(() => (window.roomescapeConsole || []).slice());
  }

  // A screenshot shows something when its pixels are not all alike: many colours, some spread.
  // `seconds`: how long a picture still on its way may take to show.
  async shot(page, name, seconds = 0) {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      try {
        return await this.shotOnce(page, name);
      } catch (e) {
        if (!(e instanceof CaseFailure) || Date.now() > end) throw e;
        await sleep(250);
      }
    }
  }

  async shotOnce(page, name) {
    const file = path.join(this.shots, `${this.engine.name}-${this.caseName.replace(/\//g, '-')}-${name}.png`);
    const png = await page.screenshot();
    fs.writeFileSync(file, png);
    const stats = await page.evaluate(async (b64) => {
      const img = new Image();
      img.src = 'data:image/png;base64,' + b64;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = 117;
      c.height = 253;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0, c.width, c.height);
      const d = g.getImageData(0, 0, c.width, c.height).data;
      const colours = new Set();
      let sum = 0, sum2 = 0;
      for (let i = 0; i < d.length; i += 4) {
        const y = 0.3 * d[i] + 0.59 * d[i + 1] + 0.11 * d[i + 2];
        sum += y;
        sum2 += y * y;
        colours.add((d[i] >> 3) << 10 | (d[i + 1] >> 3) << 5 | (d[i + 2] >> 3));
      }
      const n = d.length / 4, mean = sum / n;
      return { colours: colours.size, spread: Math.sqrt(Math.max(0, sum2 / n - mean * mean)) };
    }, png.toString('base64'));
    if (stats.colours < 16 || stats.spread < 8)
      fail(`screenshot ${file} looks blank: ${stats.colours} colours, brightness spread ${stats.spread.toFixed(1)}`);
    return file;
  }

  // A fresh profile from the splash through the consent screen to a title that takes taps.
  async toTitle(page) {
    await this.waitForScene(page, 'gdpr', 20);
    await sleep(1200);  // the fade in
    await this.press(page, 'gdprSystem.Selectbutton');
    await this.waitForScene(page, 'title', 15);
    await sleep(1500);
  }

  // From the title into a new game's room, the story and the how-to put away.
  async newGame(page) {
    await this.press(page, 'NewScene');
    await sleep(300);
    if ((await this.scene(page)) === 'title') await this.press(page, 'NewScene').catch(() => {});
    await this.waitForScene(page, 'room1', 15);
    await sleep(1500);
    await this.press(page, 'CloseStory');
    await sleep(800);
    await this.press(page, 'CloseHowtoplay');
    await sleep(1500);
  }
}

// Runs each case in the engine; a failed case is told and the others still run.
async function run(engineName, site, cases, shots) {
  const engine = await engines[engineName]();
  const failed = [];
  const t = new Tester(engine, site, shots);
  try {
    for (const c of cases) {
      if (c.engines && !c.engines.includes(engineName)) continue;
      t.caseName = c.name;
      const began = Date.now();
      try {
        await c.run(t);
        await t.uncaught();
        console.log(`ok   ${engineName} ${c.name} (${((Date.now() - began) / 1000).toFixed(1)} s)`);
      } catch (e) {
        failed.push(c.name);
        console.log(`FAIL ${engineName} ${c.name}: ${e instanceof CaseFailure ? e.message : e.stack}`);
      } finally {
        await t.closePages();
        site.restore();  // what a case changed of the site is put back for the next
        await site.start();  // a case that stopped the server leaves it running for the next
      }
    }
  } finally {
    await engine.close().catch(() => {});
  }
  return failed;
}

module.exports = { engines, phone, android, fail, run, sleep };
