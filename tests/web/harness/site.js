// The site on a local port, which a case may stop and start again (an offline start is a
// reload with the server gone: no engine's own "offline" switch reaches the service worker),
// and the X displays the engines that need a window run on.
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const net = require('net');
const path = require('path');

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

class Site {
  constructor(folder) {
    if (!folder || !fs.existsSync(path.join(folder, 'index.html'))) throw new Error(`no site at ${folder}: ./scripts/web build`);
    this.folder = folder;
    this.server = null;
    this.port = 0;
  }

  get url() { return `http://127.0.0.1:${this.port}/`; }

  async start() {
    if (this.server) return;
    if (!this.port) this.port = await freePort();
    this.server = spawn('python3', [serveScript, '--quiet', this.folder, String(this.port)], { stdio: 'ignore' });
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
}

// An X server of its own for one engine, so that no two browsers share a screen or a clipboard.
class Display {
  static async open(width = 1280, height = 1024) {
    for (let n = 90 + Math.floor(Math.random() * 300); ; n++) {
      if (fs.existsSync(`/tmp/.X${n}-lock`)) continue;
      const proc = spawn('Xvfb', [`:${n}`, '-screen', '0', `${width}x${height}x24`, '-nolisten', 'tcp'], { stdio: 'ignore' });
      for (let i = 0; i < 100; i++) {
        if (fs.existsSync(`/tmp/.X11-unix/X${n}`)) return new Display(proc, `:${n}`);
        if (proc.exitCode !== null) break;
        await sleep(50);
      }
      if (proc.exitCode === null) proc.kill();
    }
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

module.exports = { Site, Display, freePort, sleep };
