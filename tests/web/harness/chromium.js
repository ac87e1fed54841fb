// Chromium (Debian's) through playwright-core, headless. Each page has a profile of its own
// (a browser context) with phone emulation: touch, the device's pixel scale, a mobile viewport.
// Chromium tolerates calls that need a gesture a frame after the tap; WebKit does not.
'use strict';
const { chromium } = require('playwright-core');
const { sleep, reopenPause } = require('./site.js');

class ChromiumPage {
  constructor(context, page, tab = false) {
    this.context = context;
    this.page = page;
    this.tab = tab;  // a second tab: closing it leaves the profile to its first page
  }

  async goto(url) {
    // The storage the site may fill, as on a phone whose disk is full (CDP's quota override).
    if (this.storageLimit !== undefined) {
      const cdp = await this.context.newCDPSession(this.page);
      await cdp.send('Storage.overrideQuotaForOrigin', { origin: new URL(url).origin, quotaSize: this.storageLimit });
    }
    await this.page.goto(url);
  }
  async reload() { await this.page.reload(); }
  async reopen(url) {
    const next = await this.context.newPage();
    await this.page.close();
    this.page = next;
    await sleep(reopenPause);
    await next.goto(url);
  }
  evaluate(fn, arg = null) { return this.page.evaluate(fn, arg); }
  async tap(x, y) {
    if (this.touch) await this.page.touchscreen.tap(x, y);
    else await this.page.mouse.click(x, y);
  }
  async key(key) { await this.page.keyboard.press(key); }
  async resize(width, height) { await this.page.setViewportSize({ width, height }); }
  screenshot() { return this.page.screenshot(); }
  async windows() { return this.context.pages().length; }

  async closeOthers() {
    for (const p of this.context.pages()) if (p !== this.page) await p.close();
  }

  clipboardText() { return this.page.evaluate(() => navigator.clipboard.readText()); }
  async newTab() {
    const tab = new ChromiumPage(this.context, await this.context.newPage(), true);
    tab.touch = this.touch;
    return tab;
  }
  async close() { await (this.tab ? this.page.close() : this.context.close()); }
}

class ChromiumEngine {
  static async launch() {
    const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
    return new ChromiumEngine(await chromium.launch({ executablePath: '/usr/bin/chromium', args }));
  }

  constructor(browser) {
    this.name = 'chromium';
    this.browser = browser;
  }

  async newPage(options) {
    const context = await this.browser.newContext({
      viewport: { width: options.width, height: options.height }, deviceScaleFactor: options.scale || 1,
      isMobile: options.mobile !== false, hasTouch: options.mobile !== false, locale: options.language || 'en-US',
      ...(options.userAgent ? { userAgent: options.userAgent } : {}),
    });
    // The copied save code is read back through the clipboard, as a player's paste would.
    await context.grantPermissions(['clipboard-read', 'clipboard-write']);
    // No WebGL2: the page sees none, as on a browser or a machine without it.
    if (options.noWebGl) {
      await context.addInitScript(() => {
        const real = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function(kind, ...rest) {
          return kind === 'webgl2' ? null : real.call(this, kind, ...rest);
        };
      });
    }
    // Nothing to draw with at all: neither WebGL2 nor Canvas2D.
    if (options.noCanvas) {
      await context.addInitScript(() => {
        HTMLCanvasElement.prototype.getContext = () => null;
      });
    }
    const page = new ChromiumPage(context, await context.newPage());
    page.touch = options.mobile !== false;
    page.storageLimit = options.storageLimit;
    return page;
  }

  async close() { await this.browser.close(); }
}

module.exports = { launch: () => ChromiumEngine.launch() };
