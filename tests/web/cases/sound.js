// Sound in the browser (effects decoded, the music streamed through a media element, not decoded
// whole; its unlock by the first taps and its resume after iOS interrupts it are flow.js's):
// - where WebAudio cannot decode Opus, though <audio> says it plays it (as on some iPhones), the
//   game finds out by decoding, switches every sound to the AAC copies, and the service worker
//   keeps those;
// - where <audio> says it has no Opus (older Safari), only the AAC copies are ever fetched.
'use strict';
const { fail } = require('../harness/driver.js');

// This browser's WebAudio, made to refuse Ogg data the way such a phone does.
function refuseOpus() {
  const Context = window.AudioContext || window.webkitAudioContext;
  const real = Context.prototype.decodeAudioData;
  Context.prototype.decodeAudioData = function(data, ok, failed) {
    const head = new Uint8Array(data, 0, Math.min(4, data.byteLength));
    if (String.fromCharCode(...head) !== 'OggS') return real.call(this, data, ok, failed);
    const e = new DOMException('Unable to decode audio data', 'EncodingError');
    if (failed) setTimeout(() => failed(e), 0);
    const p = Promise.reject(e);
    p.catch(() => {});
    return p;
  };
}

function audioWithoutOpus() {
  const canPlay = HTMLMediaElement.prototype.canPlayType;
  HTMLMediaElement.prototype.canPlayType = function(type) { return /opus/.test(type) ? '' : canPlay.call(this, type); };
}

module.exports = [
  {
    name: 'no-opus-in-audio-fetches-aac',
    async run(t) {
      t.site.prelude(audioWithoutOpus);
      t.site.takeLog();
      const page = await t.open();
      await t.toTitle(page);  // its tap unlocks sound
      // Where no sound device lets the context run (Firefox here) nothing plays: then the codec
      // it would play in.
      const state = await t.waitFor(page, 'the title music streaming from its AAC copy', () => {
        const s = window.Module.soundState();
        if (!s.unlocked) return RoomescapeContent.soundFormat() === 'm4a' && s;
        return s.streamed.some((m) => /\.m4a$/.test(m.url)) && s;
      }, 20);
      const opusPlayed = state.decoded.concat(state.streamed.map((m) => m.url)).filter((u) => /\.opus$/.test(u));
      if (opusPlayed.length) fail('Opus sound in a browser without Opus: ' + opusPlayed.join(', '));
      // The page's own probe (sound-check.opus) is a file of the page, which the worker keeps.
      const opus = t.site.takeLog().filter((l) => /^\/content\/.*\.opus$/.test(l.path));
      if (opus.length) fail(`a browser without Opus was sent ${opus.length} Opus files, e.g. ${opus[0].path}`);
      const problems = (await t.console(page)).filter((l) => /^\w+: sound /.test(l));
      if (problems.length) fail('sounds failed: ' + problems.join('; '));
    },
  },
  {
    // Decoded effects stay within 4 MB once none plays: every effect of the game played once
    // decodes more than that (5.2 MB). Only where sound runs (Firefox here has no sound device).
    name: 'effects-within-budget',
    engines: ['chromium', 'webkit'],
    async run(t) {
      const page = await t.open();
      await t.toTitle(page);  // its tap unlocks sound
      await t.waitFor(page, 'sound to run', () => window.Module.soundState().unlocked, 10);
      const effects = t.site.worker().rest.filter((p) => /^content\/audio\/se\/.*\.opus$/.test(p));
      let most = 0;
      for (const url of effects) {
        await page.evaluate((u) => window.Module.playEffect(u, 0), url);
        most = Math.max(most, await t.waitFor(page, `${url} decoded`, (u) => {
          const s = window.Module.soundState();
          const name = u.replace(/\.opus$/, '');
          return s.decoded.some((d) => d.replace(/\.(opus|m4a)$/, '').endsWith(name)) && window.Module.decodedSoundBytes();
        }, 10, url));
      }
      await new Promise((ok) => setTimeout(ok, 6000));  // every effect has ended
      await page.evaluate((u) => window.Module.playEffect(u, 0), effects[0]);
      await new Promise((ok) => setTimeout(ok, 500));
      const held = await page.evaluate(() => window.Module.decodedSoundBytes());
      const mb = (n) => (n / 1048576).toFixed(1);
      console.log(`     ${effects.length} effects; decoded at most ${mb(most)} MB while they played, ${mb(held)} MB once they had ended`);
      if (held > 4 * 1048576) fail(`${mb(held)} MB of decoded effects kept, above the 4 MB budget`);
      if (effects.length < 10) fail(`only ${effects.length} effects found in the site`);
    },
  },
  {
    name: 'opus-refused-aac-plays',
    async run(t) {
      const page = await t.open();
      await t.waitForScene(page, 'gdpr', 20);
      await page.evaluate(refuseOpus);
      await t.toTitle(page);  // its tap unlocks sound
      // The title's music streams from its AAC copy. Where no sound device lets the context run
      // (Firefox here) nothing plays: then the codec it would play in.
      const state = await t.waitFor(page, 'the title music playing from its AAC copy', () => {
        const s = window.Module.soundState();
        if (!s.unlocked) return RoomescapeContent.soundFormat() === 'm4a' && s;
        return s.streamed.some((m) => /\.m4a$/.test(m.url) && m.playing && m.time > 0.2) && s;
      }, 20);
      const opus = state.decoded.concat(state.streamed.map((m) => m.url)).filter((u) => /\.opus$/.test(u));
      if (opus.length) fail('Opus sound plays where Opus is refused: ' + opus.join(', '));
      if (state.decoded.some((u) => /\/music\//.test(u))) fail('music was decoded whole: ' + state.decoded.join(', '));
      // What the worker keeps: the AAC copies, no Opus.
      await t.waitFor(page, 'the service worker to hold the whole game', () => window.roomescapeOffline.filled, 90);
      const cached = await page.evaluate(async () => {
        const out = [];
        for (const name of await caches.keys())
          for (const r of await (await caches.open(name)).keys()) if (/\/content\/.*\.(opus|m4a)$/.test(r.url)) out.push(r.url);
        return out;
      });
      if (!cached.some((u) => /\.m4a$/.test(u))) fail('the worker keeps no AAC sound: ' + cached.slice(0, 5).join(', '));
      const kept = cached.filter((u) => /\.opus$/.test(u));
      if (kept.length) fail(`the worker still keeps ${kept.length} Opus sounds, e.g. ${kept[0]}`);
    },
  },
];
