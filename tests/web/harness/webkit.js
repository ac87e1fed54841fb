// WebKit (WebKitGTK's MiniBrowser) through WebKitWebDriver, spoken to with plain fetch over the
// W3C WebDriver endpoints, on an X display of its own. Each page is a session of its own: a
// browser process with a fresh profile. Taps are W3C touch actions, which this engine delivers
// as mouse events; they count as the player's gestures, which WebKit enforces strictly (a
// window.open or clipboard write outside the tap's own call stack is refused).
'use strict';
const { spawn, execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { Display, freePort, sleep, reopenPause } = require('./site.js');

const miniBrowser = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
// MiniBrowser's window is never narrower than its toolbar allows, and its toolbar takes this much.
const minWidth = 447, toolbar = 38;

const webDriverKeys = {
  Tab: '\uE004', Enter: '\uE007', Escape: '\uE00C', Space: '\uE00D', ' ': '\uE00D',
  ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014', ArrowDown: '\uE015',
};

class WebKitPage {
  constructor(engine, endpoint, session, options, handle = null) {
    this.engine = engine;
    this.endpoint = endpoint;
    this.session = session;
    this.options = options;
    this.home = handle;
    // A second window of the session: the same profile. A window, not a tab: MiniBrowser's
    // tab at the back stops answering (a screenshot of it never returns).
    this.tab = !!handle;
  }

  async call(method, what, body) {
    // A session with two windows: each page's calls go to its own.
    const current = this.engine.current[this.session];
    if (this.home && current && current !== this.home && what !== '/window') {
      await this.send('POST', '/window', { handle: this.home });
    }
    return this.send(method, what, body);
  }

  async send(method, what, body) {
    if (method === 'POST' && what === '/window') this.engine.current[this.session] = body.handle;
    const r = await fetch(`${this.endpoint}/session/${this.session}${what}`, {
      method, headers: { 'content-type': 'application/json' }, body: body === undefined ? undefined : JSON.stringify(body),
    });
    const answer = await r.json();
    if (answer.value && answer.value.error) throw new Error(`${what}: ${answer.value.error}: ${answer.value.message}`);
    return answer.value;
  }

  async goto(url) {
    await this.call('POST', '/url', { url });
    this.home = await this.call('GET', '/window');
    this.engine.current[this.session] = this.home;
  }

  async reload() { await this.call('POST', '/refresh', {}); }

  async reopen(url) {
    const { handle } = await this.call('POST', '/window/new', { type: 'tab' });
    await this.call('DELETE', '/window');
    await this.send('POST', '/window', { handle });
    // This page is the new window from now on: the closed one must never be selected again.
    this.home = handle;
    await this.resize(this.options.width, this.options.height);
    await sleep(reopenPause);
    await this.goto(url);
  }

  async evaluate(fn, arg = null) {
    const script = `const done = arguments[arguments.length - 1];
      Promise.resolve().then(() => (${fn})(arguments[0])).then((v) => done({ value: v === undefined ? null : v }), (e) => done({ error: String(e) }));`;
    const out = await this.call('POST', '/execute/async', { script, args: [arg] });
    if (out && out.error) throw new Error(out.error);
    return out ? out.value : null;
  }

  async tap(x, y) {
    await this.call('POST', '/actions', { actions: [{
      type: 'pointer', id: 'finger', parameters: { pointerType: 'touch' },
      actions: [
        { type: 'pointerMove', duration: 0, x: Math.round(x), y: Math.round(y), origin: 'viewport' },
        { type: 'pointerDown', button: 0 }, { type: 'pause', duration: 60 }, { type: 'pointerUp', button: 0 },
      ],
    }] });
    await this.call('DELETE', '/actions');
  }

  // Keys by the names the other engines take ("Tab", "Enter"...); WebDriver wants its own code points.
  async key(key) {
    const value = webDriverKeys[key] || key;
    await this.call('POST', '/actions', { actions: [{ type: 'key', id: 'keys', actions: [{ type: 'keyDown', value }, { type: 'keyUp', value }] }] });
    await this.call('DELETE', '/actions');
  }

  async resize(width, height) {
    await this.call('POST', '/window/rect', { width: Math.max(minWidth, width), height: height + toolbar });
  }

  async screenshot() { return Buffer.from(await this.call('GET', '/screenshot'), 'base64'); }

  async windows() { return (await this.call('GET', '/window/handles')).length; }

  async newTab() {
    const made = await this.call('POST', '/window/new', { type: 'window' });
    const tab = new WebKitPage(this.engine, this.endpoint, this.session, this.options, made.handle);
    await tab.send('POST', '/window', { handle: made.handle });
    await tab.resize(this.options.width, this.options.height);
    return tab;
  }

  async closeOthers() {
    for (const handle of await this.call('GET', '/window/handles')) {
      if (handle === this.home) continue;
      await this.call('POST', '/window', { handle });
      await this.call('DELETE', '/window');
    }
    await this.call('POST', '/window', { handle: this.home });
  }

  clipboardText() { return this.engine.display.clipboard(); }

  async close() {
    if (this.tab) {
      await this.call('DELETE', '/window').catch(() => {});
      delete this.engine.current[this.session];
      return;
    }
    await fetch(`${this.endpoint}/session/${this.session}`, { method: 'DELETE' }).catch(() => {});
  }
}

// A WebKitWebDriver, whose browsers take its environment (their language from its locale).
async function startDriver(env) {
  const port = await freePort();
  const proc = spawn('WebKitWebDriver', [`--port=${port}`], { env, stdio: 'ignore' });
  const endpoint = `http://127.0.0.1:${port}`;
  for (let i = 0; ; i++) {
    const up = await fetch(`${endpoint}/status`).then((r) => r.ok, () => false);
    if (up) return { proc, endpoint };
    if (i > 100) throw new Error('WebKitWebDriver did not start');
    await sleep(100);
  }
}

class WebKitEngine {
  static async launch() {
    const display = await Display.open();
    const env = { ...process.env, DISPLAY: display.name };
    return new WebKitEngine(display, env, await startDriver(env));
  }

  constructor(display, env, driver) {
    this.name = 'webkit';
    this.display = display;
    this.env = env;
    this.drivers = { '': driver };
    this.current = {};  // session -> the window its calls go to now
    this.locales = null;
  }

  // WebKit's navigator.language is the process locale's: a page in another language gets a
  // driver of its own, with that locale compiled into a folder of its own.
  async driverFor(language) {
    const locale = language ? language.replace('-', '_') : '';
    if (this.drivers[locale]) return this.drivers[locale];
    if (!this.locales) this.locales = fs.mkdtempSync(path.join(os.tmpdir(), 'roomescape-locales-'));
    execFileSync('localedef', ['-i', locale, '-f', 'UTF-8', path.join(this.locales, `${locale}.UTF-8`)]);
    const name = `${locale}.UTF-8`;
    this.drivers[locale] = await startDriver({ ...this.env, LOCPATH: this.locales, LANG: name, LC_ALL: name, LANGUAGE: '' });
    return this.drivers[locale];
  }

  async newPage(options) {
    const driver = await this.driverFor(options.language);
    const args = ['--automation', '--features=StorageAPI,StorageAPIEstimate'];
    if (options.userAgent) args.push(`--user-agent=${options.userAgent}`);
    if (options.noWebGl) args.push('--enable-webgl=false');
    const r = await fetch(`${driver.endpoint}/session`, {
      method: 'POST', headers: { 'content-type': 'application/json' },
      body: JSON.stringify({ capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary: miniBrowser, args } } } }),
    });
    const answer = await r.json();
    if (!answer.value || !answer.value.sessionId) throw new Error('no WebKit session: ' + JSON.stringify(answer));
    const page = new WebKitPage(this, driver.endpoint, answer.value.sessionId, options);
    await page.resize(options.width, options.height);
    return page;
  }

  async close() {
    for (const d of Object.values(this.drivers)) d.proc.kill();
    if (this.locales) fs.rmSync(this.locales, { recursive: true, force: true });
    this.display.close();
  }
}

module.exports = { launch: () => WebKitEngine.launch() };
