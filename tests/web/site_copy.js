// A copy of the built site in a temporary folder, served by the site's own server with a log of
// the bytes it sends (so a visit and an update are counted where they cost: at the server), and
// changed the way a new build changes it: a file's bytes, its brotli copy, its hash and the
// version in the service worker. The update test and the benchmark share it.
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const net = require('net');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const crypto = require('crypto');

const serve = path.join(__dirname, '..', '..', 'scripts', 'lib', 'serve_site.py');

function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.listen(0, '127.0.0.1', () => { const p = s.address().port; s.close(() => resolve(p)); });
    s.on('error', reject);
  });
}

// The first 16 hex digits of the SHA-256, as the site build and the worker compute it.
const contentHash = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex').slice(0, 16);

class SiteCopy {
  constructor(site) {
    this.folder = fs.mkdtempSync(path.join(os.tmpdir(), 'roomescape-site-'));
    fs.cpSync(site, this.folder, { recursive: true });
    this.log = path.join(this.folder, '..', path.basename(this.folder) + '.log');
    this.server = null;
  }

  async start() {
    if (!this.port) this.port = await freePort();
    this.url = `http://127.0.0.1:${this.port}/`;
    this.server = spawn('python3', [serve, '--quiet', '--log', this.log, this.folder, String(this.port)],
      { stdio: ['ignore', 'ignore', 'inherit'] });
    for (let i = 0; i < 100; i++) {
      const up = await new Promise((r) => { const c = net.connect(this.port, '127.0.0.1', () => { c.end(); r(true); }); c.on('error', () => r(false)); });
      if (up) return this.url;
      await new Promise((r) => setTimeout(r, 50));
    }
    throw new Error('the site server did not start');
  }

  // No network: the server is gone (a browser's offline switch does not reach its worker).
  async stop() {
    if (!this.server) return;
    const gone = new Promise((r) => this.server.once('exit', r));
    this.server.kill();
    await gone;
    this.server = null;
  }

  // What the server sent since the last call: [{path, bytes}].
  takeLog() {
    const text = fs.existsSync(this.log) ? fs.readFileSync(this.log, 'utf8') : '';
    fs.rmSync(this.log, { force: true });
    return text.split('\n').filter(Boolean).map((line) => {
      const [p, bytes] = line.split(' ');
      return { path: p, bytes: Number(bytes) };
    });
  }

  // The worker's tables, as the build wrote them.
  worker() {
    const text = fs.readFileSync(path.join(this.folder, 'service-worker.js'), 'utf8');
    const table = (name) => JSON.parse(new RegExp(`^var ${name} = (.*?);( *//.*)?$`, 'm').exec(text)[1]);
    return { version: table('VERSION'), start: table('START'), rest: table('REST'), hashes: table('HASHES') };
  }

  // Bytes one browser moves for the whole game: each file's brotli copy where there is one,
  // the sounds of one codec.
  gameBytes(codec = 'opus') {
    let total = 0;
    const skip = codec === 'opus' ? '.m4a' : '.opus';
    const walk = (dir) => {
      for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
        const p = path.join(dir, e.name);
        if (e.isDirectory()) walk(p);
        else if (!e.name.endsWith('.br') && !e.name.endsWith(skip)) total += fs.statSync(fs.existsSync(p + '.br') ? p + '.br' : p).size;
      }
    };
    walk(this.folder);
    return total;
  }

  // A new build in which `files` (site paths) changed: each gets `mark` appended (a comment
  // where the format has one), its brotli copy and its hash are written again, and the worker
  // gets a new version. Returns the paths the server should now be asked for.
  newBuild(files, mark = '<!-- changed -->') {
    const workerPath = path.join(this.folder, 'service-worker.js');
    let text = fs.readFileSync(workerPath, 'utf8');
    const { version, hashes } = this.worker();
    for (const rel of files) {
      const file = path.join(this.folder, rel);
      const bytes = Buffer.concat([fs.readFileSync(file), Buffer.from(mark + '\n')]);
      fs.writeFileSync(file, bytes);
      if (fs.existsSync(file + '.br')) fs.writeFileSync(file + '.br', zlib.brotliCompressSync(bytes));
      const old = hashes[rel];
      if (!old) throw new Error(`${rel} is not a file the worker caches`);
      text = text.replace(`${JSON.stringify(rel)}:${JSON.stringify(old)}`, `${JSON.stringify(rel)}:${JSON.stringify(contentHash(bytes))}`);
    }
    const next = contentHash(Buffer.from(version + files.join()));
    text = text.replace(`var VERSION = ${JSON.stringify(version)};`, `var VERSION = ${JSON.stringify(next)};`);
    fs.writeFileSync(workerPath, text);
    fs.writeFileSync(workerPath + '.br', zlib.brotliCompressSync(Buffer.from(text)));
    return { version: next, asked: ['/service-worker.js', ...files.map((f) => '/' + f)] };
  }

  async remove() {
    await this.stop();
    fs.rmSync(this.folder, { recursive: true, force: true });
    fs.rmSync(this.log, { force: true });
  }
}

module.exports = { SiteCopy, contentHash, freePort };
