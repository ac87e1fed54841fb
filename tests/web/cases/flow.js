// A new player's way through the game in the browser: the splash, the consent screen, a new
// game with its sound (unlocked by the first taps, resumed by a tap after an interruption) and a
// save; a reload that continues it; an outside link and the save code, each by a
// tap, the code carried into a fresh profile (a wrong one refused); and a start with the server
// gone once the game has been installed from its manifest, its still title costing no frame at
// all, the game saying when the browser reports the network gone.
'use strict';
const { fail, sleep } = require('../harness/driver.js');

const codeFormat = /^RE1( [0-9A-Z]{5}){12}$/;

// The page's AudioContext, reachable by the test, whose state can be set to what iOS sets (no
// other engine interrupts a context itself).
function audioThatIosInterrupts() {
  const Real = window.AudioContext || window.webkitAudioContext;
  class Interruptible extends Real {
    constructor(...args) { super(...args); window.testAudio = this; this.forcedState = null; }
    get state() { return this.forcedState || super.state; }
    resume() { this.forcedState = null; return super.resume(); }
  }
  window.AudioContext = Interruptible;
  if (window.webkitAudioContext) window.webkitAudioContext = Interruptible;
}

// The first taps unlocked sound: the room's music plays. iOS interrupts sound (a call, an alarm)
// and lets it resume only in a touch: the next tap does. Firefox here has no sound device that
// lets its context run (it stays suspended whatever the page does), so it cannot show either.
async function soundUnlockedAndResumed(t, page) {
  if (t.engine.name === 'firefox') return;
  await t.waitFor(page, 'the room\'s music to play', () => {
    const s = window.Module.soundState();
    return s.state === 'running' && s.streamed.some((m) => /\/room\./.test(m.url) && m.playing);
  }, 10).catch(async (e) => fail(`${e.message}: ${JSON.stringify(await page.evaluate(() => window.Module.soundState()))}`));
  await page.evaluate(() => { window.testAudio.forcedState = 'interrupted'; window.testAudio.dispatchEvent(new Event('statechange')); });
  if ((await page.evaluate(() => window.Module.soundState().state)) !== 'interrupted') fail('the interruption did not take');
  await page.tap(20, 20);  // in the band above the game: no control there
  await t.waitFor(page, 'sound running again after a tap', () => window.Module.soundState().state === 'running', 5);
}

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

// Continue from the title: the room of a game already begun, its story not told again.
async function continueGame(t, page, what) {
  await t.press(page, 'LoadScene');
  await t.waitForScene(page, 'room1', 15);
  await sleep(1500);
  await t.waitFor(page, `the menu button of ${what}`, () => window.roomescape.control('MenuOpen'), 5);
  if (await page.evaluate(() => !!window.roomescape.control('CloseStory'))) fail(`${what} told the story again`);
}

module.exports = [
  {
    name: 'save-and-continue',
    async run(t) {
      t.site.prelude(audioThatIosInterrupts);
      const page = await t.open();
      await t.waitForScene(page, 'splash', 20);
      await t.shot(page, 'splash', 1.5);  // the logo may still be on its way
      await t.toTitle(page);
      await t.shot(page, 'title');
      await t.newGame(page);
      await t.shot(page, 'room');
      await soundUnlockedAndResumed(t, page);
      await saveInMenu(t, page);
      await page.reload();
      await t.waitForScene(page, 'title', 20);
      await sleep(1500);
      await continueGame(t, page, 'the continued game');
      await t.shot(page, 'continued');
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

      // Into a fresh profile, through the browser's prompt (answered here for the player): a code
      // with one letter changed is refused; a good one says what it holds and comes in on the yes.
      // (The first profile goes first: WebKit's driver holds one session at a time.)
      await page.close();
      const fresh = await t.open();
      await t.toTitle(fresh);
      await t.press(fresh, 'OpenSaveCode');
      await sleep(500);
      const wrong = copied.slice(0, 6) + (copied[6] === 'A' ? 'B' : 'A') + copied.slice(7);
      for (const [answer, message] of [[wrong, 'Refused'], [copied.toLowerCase(), 'Confirm']]) {
        await fresh.evaluate((a) => { window.prompt = () => a; }, answer);
        await t.press(fresh, 'ImportSave');
        await t.waitFor(fresh, `the ${message} message`, (m) => window.roomescape.active('Title/SaveCodePanel/Card/' + m), 5, message);
      }
      await t.press(fresh, 'ReplaceSave');
      await t.waitFor(fresh, 'the Imported message', () => window.roomescape.active('Title/SaveCodePanel/Card/Imported'), 5);
      await t.press(fresh, 'CloseSaveCode');
      await sleep(500);
      await continueGame(t, fresh, 'the imported game');
      await t.shot(fresh, 'imported');
    },
  },
  {
    // No engine's own offline switch reaches the service worker: the server goes away instead.
    name: 'offline-reload',
    async run(t) {
      const page = await t.open();
      // What installs the game to the home screen: the manifest's icons are there, as PNG.
      const icons = await page.evaluate(async () => {
        const manifest = await (await fetch('manifest.webmanifest')).json();
        return Promise.all(manifest.icons.map(async (icon) => {
          const r = await fetch(icon.src);
          return { src: icon.src, ok: r.ok, type: r.headers.get('content-type') };
        }));
      });
      const bad = icons.filter((i) => !i.ok || i.type !== 'image/png');
      if (!icons.length || bad.length) fail('manifest icons: ' + JSON.stringify(bad.length ? bad : icons));
      await t.toTitle(page);
      await t.waitFor(page, 'the service worker to hold the whole game', () => window.roomescapeOffline.filled, 90);
      await t.site.stop();
      await page.reload();
      await t.waitForScene(page, 'title', 20);
      await t.waitForRest(page, 'the title to rest (no frame, no timer for a second)');
      await t.shot(page, 'title');
      // The browser says the network went (its own switch reaches no engine's automation alike).
      const network = (online) => page.evaluate((on) => {
        Object.defineProperty(navigator, 'onLine', { configurable: true, get: () => on });
        window.dispatchEvent(new Event(on ? 'online' : 'offline'));
      }, online);
      await network(false);
      await t.waitFor(page, 'the offline notice on the title', () => window.roomescape.active('Title/NetworkNotice'), 5);
      await t.press(page, 'NewScene');
      await t.waitForScene(page, 'room1', 15);
      await sleep(1500);
      await t.waitFor(page, 'the offline notice in the room', () => window.roomescape.active('NetworkNotice'), 5);
      await t.shot(page, 'room');
      await network(true);
      await t.waitFor(page, 'the offline notice to go', () => !window.roomescape.active('NetworkNotice'), 5);
      await t.site.start();
    },
  },
];
