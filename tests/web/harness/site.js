// The site on a local port, which a case may stop and start again (an offline start is a
// reload with the server gone: no engine's own "offline" switch reaches the service worker),
// and the X displays the engines that need a window run on. The server logs the bytes of each
// answer, so a visit and an update are counted where they cost; a case may change the site the
// way a new build does (newBuild).
'use strict';
const { spawn } = require('child_process');
const crypto = require('crypto');
const fs = require('fs');
const net = require('net');
const path = require('path');
const zlib = require('zlib');

const serveScript = path.join(__dirname, '..', '..', '..', 'scripts', 'lib', 'serve_site.py');

function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.listen(0, '127.0.0.1', () => {
      const port = s.address().port;
      s.close(() => resolve(port));
    });
    s.on('error', reject);
  });
}

function listening(port) {
  return new Promise((resolve) => {
    const socket = net.connect(port, '127.0.0.1', () => { socket.destroy(); resolve(true); });
    socket.on('error', () => resolve(false));
  });
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
// Between a tab's close and the next start (reopen): the browser lets go of the closed page's
// work first, as it has on a player's next start (Chromium keeps a new build waiting while the
// old one still answers a closed page's requests).
const reopenPause = 1500;

// The first 16 hex digits of the SHA-256, as the site build and the worker compute it.
const contentHash = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex').slice(0, 16);

class Site {
  constructor(folder) {
    if (!folder || !fs.existsSync(path.join(folder, 'index.html'))) throw new Error(`no site at ${folder}: ./scripts/web build`);
    this.folder = folder;
    this.server = null;
    this.port = 0;
    this.log = path.join(path.dirname(path.resolve(folder)), path.basename(path.resolve(folder)) + '.bytes');
  }

  get url() { return `http://127.0.0.1:${this.port}/`; }

  async start() {
    if (this.server) return;
    if (!this.port) this.port = await freePort();
    this.server = spawn('python3', [serveScript, '--quiet', '--log', this.log, this.folder, String(this.port)], { stdio: 'ignore' });
    for (let i = 0; i < 100 && !(await listening(this.port)); i++) await sleep(50);
  }

  async stop() {
    if (!this.server) return;
    const server = this.server;
    this.server = null;
    const gone = new Promise((r) => server.once('exit', r));
    server.kill();
    await gone;
  }

  // What the server sent since the last call: [{path, bytes, brotli}].
  takeLog() {
    const text = fs.existsSync(this.log) ? fs.readFileSync(this.log, 'utf8') : '';
    fs.rmSync(this.log, { force: true });
    return text.split('\n').filter(Boolean).map((line) => {
      const [p, bytes, encoding] = line.split(' ');
      return { path: p, bytes: Number(bytes), brotli: encoding === 'br' };
    });
  }

  // The worker's tables, as the build wrote them.
  worker() {
    const text = fs.readFileSync(path.join(this.folder, 'service-worker.js'), 'utf8');
    const table = (name) => JSON.parse(new RegExp(`^var ${name} = (.*?);( *//.*)?$`, 'm').exec(text)[1]);
    return { version: table('VERSION'), start: table('START'), rest: table('REST'), hashes: table('HASHES') };
  }

  // Bytes one browser moves for the whole game: each file's brotli copy where there is one (for
  // a browser that takes brotli), the sounds of one codec.
  gameBytes(codec = 'opus', brotli = true) {
    let total = 0;
    const skip = codec === 'opus' ? '.m4a' : '.opus';
    const walk = (dir) => {
      for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
        const p = path.join(dir, e.name);
        if (e.isDirectory()) walk(p);
        else if (!e.name.endsWith('.br') && !e.name.endsWith(skip)) total += fs.statSync(brotli && fs.existsSync(p + '.br') ? p + '.br' : p).size;
      }
    };
    walk(this.folder);
    return total;
  }

  // A new build in which `files` (site paths) changed: each gets `mark` appended (a comment in
  // SVG), its brotli copy and its hash written again, and the worker a new version. Returns the
  // version and the paths the server should now be asked for.
  newBuild(files, mark = '<!-- changed -->') {
    const workerPath = path.join(this.folder, 'service-worker.js');
    let text = fs.readFileSync(workerPath, 'utf8');
    const { version, hashes } = this.worker();
    for (const rel of files) {
      const file = path.join(this.folder, rel);
      const bytes = Buffer.concat([fs.readFileSync(file), Buffer.from(mark + '\n')]);
      fs.writeFileSync(file, bytes);
      if (fs.existsSync(file + '.br')) fs.writeFileSync(file + '.br', zlib.brotliCompressSync(bytes));
      if (!hashes[rel]) throw new Error(`${rel} is not a file the worker caches`);
      text = text.replace(`${JSON.stringify(rel)}:${JSON.stringify(hashes[rel])}`, `${JSON.stringify(rel)}:${JSON.stringify(contentHash(bytes))}`);
    }
    const next = contentHash(Buffer.from(version + files.join()));
    text = text.replace(`var VERSION = ${JSON.stringify(version)};`, `var VERSION = ${JSON.stringify(next)};`);
    fs.writeFileSync(workerPath, text);
    fs.writeFileSync(workerPath + '.br', zlib.brotliCompressSync(Buffer.from(text)));
    return { version: next, asked: ['/service-worker.js', ...files.map((f) => '/' + f)] };
  }

  // What a case changed with alter(), put back when the case ends (restore).
  alter(rel, change) {
    const file = path.join(this.folder, rel), workerPath = path.join(this.folder, 'service-worker.js');
    this.altered = this.altered || new Map();
    for (const p of [file, file + '.br', workerPath, workerPath + '.br'])
      if (!this.altered.has(p)) this.altered.set(p, fs.existsSync(p) ? fs.readFileSync(p) : null);
    const bytes = Buffer.from(change(fs.readFileSync(file, 'utf8')));
    fs.writeFileSync(file, bytes);
    if (fs.existsSync(file + '.br')) fs.writeFileSync(file + '.br', zlib.brotliCompressSync(bytes));
    // The worker checks what it caches against its table: the changed file is this build's now.
    const { hashes } = this.worker();
    if (hashes[rel]) {
      const text = fs.readFileSync(workerPath, 'utf8')
        .replace(`${JSON.stringify(rel)}:${JSON.stringify(hashes[rel])}`, `${JSON.stringify(rel)}:${JSON.stringify(contentHash(bytes))}`);
      fs.writeFileSync(workerPath, text);
      fs.writeFileSync(workerPath + '.br', zlib.brotliCompressSync(Buffer.from(text)));
    }
  }

  // A script the page runs before any of its own, as a browser's own behaviour would be there from
  // the start (storage refused in a private window, a codec it lacks): `fn` is written into the
  // page, so it runs the same in every engine.
  prelude(fn) {
    this.alter('index.html', (html) => html.replace('<head>', `<head>\n<script>(${fn})();</script>`));
  }

  restore() {
    for (const [p, bytes] of this.altered || []) {
      if (bytes) fs.writeFileSync(p, bytes);
      else fs.rmSync(p, { force: true });
    }
    this.altered = null;
  }
}

// An X server of its own for one engine, so that no two browsers share a screen or a clipboard.
class Display {
  // Xvfb picks a free display and says which (-displayfd): choosing one ourselves raced with
  // other servers starting at the same moment, and could take another's socket for ours.
  static async open(width = 1280, height = 1024) {
    const proc = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', `${width}x${height}x24`, '-nolisten', 'tcp', '-noreset'],
                       { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
    const number = await new Promise((resolve, reject) => {
      let said = '';
      proc.stdio[3].on('data', (d) => {
        said += d;
        if (said.includes('\n')) resolve(said.trim());
      });
      proc.on('exit', (code) => reject(new Error(`Xvfb stopped (${code}) before it opened a display`)));
      proc.on('error', reject);
    });
    return new Display(proc, `:${number}`);
  }

  constructor(proc, name) {
    this.proc = proc;
    this.name = name;
  }

  // What was last copied on this display.
  clipboard() {
    return new Promise((resolve) => {
      const xclip = spawn('xclip', ['-o', '-selection', 'clipboard'], { env: { ...process.env, DISPLAY: this.name } });
      let out = '';
      xclip.stdout.on('data', (d) => { out += d; });
      xclip.on('exit', () => resolve(out));
      xclip.on('error', () => resolve(''));
    });
  }

  close() { this.proc.kill(); }
}

module.exports = { Site, Display, freePort, sleep, reopenPause };
