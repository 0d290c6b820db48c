// browser.js: headless Chromium driven over the DevTools protocol, and a
// static server for the page, both for the browser tests and the figures.
//
// The protocol runs over --remote-debugging-pipe (file descriptors 3 and 4,
// one JSON message per NUL-terminated chunk): no port, no npm package.

'use strict';

const { spawn } = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png' };

// Serves `dir` on a free loopback port; resolves to { url, close }.
function serve(dir) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(dir, name === '/' ? 'index.html' : name);
    if (!file.startsWith(dir) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({ url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() });
    });
  });
}

// The Chromium to run: $CHROMIUM, else the first of Debian's names on PATH.
function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium-headless-shell', 'chromium', 'chromium-browser']) {
    for (const dir of (process.env.PATH || '').split(':')) {
      const p = path.join(dir, name);
      if (fs.existsSync(p)) return p;
    }
  }
  throw new Error('no chromium on PATH (set CHROMIUM)');
}

class Browser {
  constructor(proc, profile) {
    this.proc = proc;
    this.profile = profile;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    this.buffer = '';
    proc.stdio[4].on('data', (chunk) => this.receive(chunk));
  }

  receive(chunk) {
    this.buffer += chunk.toString('utf8');
    let end;
    while ((end = this.buffer.indexOf('\0')) >= 0) {
      const msg = JSON.parse(this.buffer.slice(0, end));
      this.buffer = this.buffer.slice(end + 1);
      if (msg.id && this.pending.has(msg.id)) {
        const { resolve, reject } = this.pending.get(msg.id);
        this.pending.delete(msg.id);
        if (msg.error) reject(new Error(`${msg.error.message} (${msg.error.code})`));
        else resolve(msg.result);
      } else if (msg.method) {
        for (const l of this.listeners) l(msg);
      }
    }
  }

  // One protocol command; `session` for a page's target.
  send(method, params = {}, session) {
    const id = this.nextId++;
    const msg = { id, method, params };
    if (session) msg.sessionId = session;
    this.proc.stdio[3].write(JSON.stringify(msg) + '\0');
    return new Promise((resolve, reject) => this.pending.set(id, { resolve, reject }));
  }

  on(listener) { this.listeners.push(listener); }

  async close() {
    try { await this.send('Browser.close'); } catch (e) { /* already gone */ }
    await new Promise((resolve) => (this.proc.exitCode !== null ? resolve() : this.proc.on('exit', resolve)));
    fs.rmSync(this.profile, { recursive: true, force: true });
  }
}

// Starts headless Chromium with a new empty profile.
function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'marrowby-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--remote-debugging-pipe', `--user-data-dir=${profile}`, 'about:blank'];
  if (process.getuid && process.getuid() === 0) args.unshift('--no-sandbox');
  const proc = spawn(findChromium(), args, { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
  proc.stderr.on('data', () => {});
  return new Browser(proc, profile);
}

// A page (tab) of the browser, `width` x `height` CSS pixels, in the browser
// context `context` (the default one when not given); a `scale` above 1 makes
// it a phone's: that many device pixels a CSS pixel, and a touch screen.
class Page {
  static async open(browser, width, height, context, scale = 1) {
    const { targetId } = await browser.send('Target.createTarget', { url: 'about:blank', browserContextId: context });
    const { sessionId } = await browser.send('Target.attachToTarget', { targetId, flatten: true });
    const page = new Page(browser, sessionId);
    page.context = context;
    await page.send('Page.enable');
    await page.send('Runtime.enable');
    await page.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: scale, mobile: scale > 1 });
    if (scale > 1) await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    browser.on((msg) => {
      if (msg.sessionId !== sessionId) return;
      if (msg.method === 'Runtime.exceptionThrown') {
        const d = msg.params.exceptionDetails;
        page.errors.push(d.exception?.description || d.text);
      }
      if (msg.method === 'Runtime.consoleAPICalled') {
        page.console.push(msg.params.args.map((a) => a.value).join(' '));
      }
    });
    return page;
  }

  constructor(browser, session) {
    this.browser = browser;
    this.session = session;
    this.errors = [];
    this.console = [];
  }

  send(method, params) { return this.browser.send(method, params, this.session); }

  async goto(url) {
    await this.send('Page.navigate', { url });
  }

  // The value of a JavaScript expression in the page (promises awaited).
  async eval(expression) {
    const r = await this.send('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true });
    if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.exception?.description || r.exceptionDetails.text}`);
    return r.result.value;
  }

  // Polls an expression until it is true (a throw counts as false); fails after `ms`.
  async waitFor(expression, ms = 10000) {
    const start = Date.now();
    for (;;) {
      let last = '';
      try {
        if (await this.eval(expression)) return Date.now() - start;
      } catch (e) {
        last = ` (${e.message})`;
      }
      if (Date.now() - start > ms) throw new Error(`timed out waiting for ${expression}${last}`);
      await new Promise((r) => setTimeout(r, 10));
    }
  }

  async screenshot(file) {
    const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
    fs.writeFileSync(file, Buffer.from(data, 'base64'));
  }
}

module.exports = { serve, launch, Page };
