// Firefox ESR (Debian's) through puppeteer-core over WebDriver BiDi, with a window on an X
// display of its own: headless it has no WebGL2 here. The pop-up blocker is on, as a player
// has it (puppeteer turns it off). Pages share one browser; each has a profile of its own (a
// user context). A page that needs other preferences (a language, a user agent, no WebGL) gets
// a browser of its own.
'use strict';
const puppeteer = require('puppeteer-core');
const { Display, sleep, reopenPause } = require('./site.js');

class FirefoxPage {
  constructor(engine, browser, context, page, own, tab = false) {
    this.engine = engine;
    this.browser = browser;
    this.context = context;
    this.page = page;
    this.own = own;
    this.tab = tab;  // a second tab: closing it leaves the profile to its first page
  }

  async goto(url) { await this.page.goto(url); }
  async reload() { await this.page.reload(); }
  async reopen(url) {
    const next = await this.context.newPage();
    await this.page.close();
    this.page = next;
    await this.resize(this.width, this.height);
    await sleep(reopenPause);
    await next.goto(url);
  }
  evaluate(fn, arg = null) { return this.page.evaluate(fn, arg); }
  async tap(x, y) { await this.page.mouse.click(x, y); }
  async key(key) { await this.page.keyboard.press(key); }
  async resize(width, height) { await this.page.setViewport({ width, height, deviceScaleFactor: this.scale }); }
  screenshot() { return this.page.screenshot(); }
  async windows() { return (await this.context.pages()).length; }

  async closeOthers() {
    for (const p of await this.context.pages()) if (p !== this.page) await p.close();
    await this.page.bringToFront();  // a tab opened by a link took the front
  }

  clipboardText() { return this.engine.display.clipboard(); }

  async newTab() {
    const tab = new FirefoxPage(this.engine, this.browser, this.context, await this.context.newPage(), false, true);
    tab.scale = this.scale;
    return tab;
  }

  async close() {
    if (this.tab) await this.page.close();
    else if (this.own) await this.browser.close();
    else await this.context.close();
  }
}

class FirefoxEngine {
  static async launch() {
    const engine = new FirefoxEngine(await Display.open());
    engine.shared = await engine.browser({});
    return engine;
  }

  constructor(display) {
    this.name = 'firefox';
    this.display = display;
  }

  browser(options) {
    const prefs = { 'dom.disable_open_during_load': true, 'intl.accept_languages': options.language || 'en-US' };
    if (options.userAgent) prefs['general.useragent.override'] = options.userAgent;
    if (options.noWebGl) prefs['webgl.disabled'] = true;
    return puppeteer.launch({
      browser: 'firefox', executablePath: '/usr/bin/firefox-esr', headless: false,
      env: { ...process.env, DISPLAY: this.display.name }, extraPrefsFirefox: prefs,
      defaultViewport: null, protocolTimeout: 60000,
    });
  }

  async newPage(options) {
    const own = !!(options.language || options.userAgent || options.noWebGl);
    const browser = own ? await this.browser(options) : this.shared;
    const context = await browser.createBrowserContext();
    const page = new FirefoxPage(this, browser, context, await context.newPage(), own);
    page.scale = options.scale || 1;
    page.width = options.width;
    page.height = options.height;
    await page.resize(options.width, options.height);
    return page;
  }

  async close() {
    await this.shared.close().catch(() => {});
    this.display.close();
  }
}

module.exports = { launch: () => FirefoxEngine.launch() };
