// dist.test.js: the web bundle of ./build.sh web-dist as a static host serves it.
//
// Unpacks build-dist/marrowby-VERSION-web.tar.gz (or $MARROWBY_WEB_DIST) into a
// temporary folder, checks what it holds, serves it with Python's plain static
// server (which knows nothing of the page) and loads it in headless Chromium:
// the program runs, every request is answered from the bundle, the page's
// worker takes it over and its manifest loads.

'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const { spawn, execFileSync } = require('node:child_process');
const { launch, Page } = require('./browser.js');

const ROOT = path.resolve(__dirname, '../..');
const VERSION = fs.readFileSync(path.join(ROOT, 'CMakeLists.txt'), 'utf8').match(/project\(marrowby VERSION ([0-9.]+)/)[1];
const NAME = `marrowby-${VERSION}-web`;
const BUNDLE = process.env.MARROWBY_WEB_DIST || path.join(ROOT, 'build-dist', `${NAME}.tar.gz`);

let work, site, server, url;

// Python's http.server on a free loopback port; resolves to its address.
function pythonServer(dir) {
  const proc = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', dir],
    { stdio: ['ignore', 'pipe', 'ignore'] });
  return new Promise((resolve, reject) => {
    let out = '';
    proc.stdout.on('data', (chunk) => {
      out += chunk;
      const m = out.match(/port (\d+)/);
      if (m) resolve({ proc, url: `http://127.0.0.1:${m[1]}/` });
    });
    proc.on('exit', (code) => reject(new Error(`python3 -m http.server exited with ${code}`)));
  });
}

function filesBelow(dir) {
  return fs.readdirSync(dir, { recursive: true }).filter((f) => fs.statSync(path.join(dir, f)).isFile()).sort();
}

before(async () => {
  work = fs.mkdtempSync(path.join(os.tmpdir(), 'marrowby-dist-'));
  execFileSync('tar', ['-xzf', BUNDLE, '-C', work]);
  site = path.join(work, NAME);
  ({ proc: server, url } = await pythonServer(site));
});

after(() => {
  server?.kill();
  fs.rmSync(work, { recursive: true, force: true });
});

test('the bundle is one folder with the page, the program and its data, and nothing of the build', () => {
  assert.deepStrictEqual(fs.readdirSync(work), [NAME]);
  const files = filesBelow(site);
  for (const f of ['index.html', 'marrowby.js', 'marrowby.wasm', 'marrowby.data']) assert.ok(files.includes(f), f);
  const build = files.filter((f) => /(^|\/)(CMakeFiles|CMakeCache\.txt|Makefile|cmake_install\.cmake)|\.(a|FNT|TVX)$/.test(f));
  assert.deepStrictEqual(build, []);
});

test('each large file has a precompressed copy beside it that unpacks to the same bytes', () => {
  const files = filesBelow(site);
  for (const f of ['marrowby.js', 'marrowby.wasm', 'marrowby.data']) assert.ok(files.includes(`${f}.gz`), `${f}.gz`);
  for (const gz of files.filter((f) => f.endsWith('.gz'))) {
    const plain = fs.readFileSync(path.join(site, gz.slice(0, -3)));
    const packed = fs.readFileSync(path.join(site, gz));
    assert.ok(zlib.gunzipSync(packed).equals(plain), `${gz} unpacks to ${gz.slice(0, -3)}`);
    assert.ok(packed.length < plain.length, `${gz} is smaller`);
  }
});

test('the unpacked bundle runs from a plain static server', async () => {
  const browser = launch();
  try {
    const page = await Page.open(browser, 1024, 768);
    const answers = [];
    browser.on((msg) => {
      if (msg.sessionId !== page.session) return;
      if (msg.method === 'Network.responseReceived') answers.push(`${msg.params.response.status} ${msg.params.response.url}`);
      if (msg.method === 'Network.loadingFailed') answers.push(`failed ${msg.params.errorText}`);
    });
    await page.send('Network.enable');
    await page.goto(url);
    await page.waitFor('Module.webFrames > 0 && Module.webIdle');
    const lit = await page.eval(`Module.canvas.getContext('2d').getImageData(0, 0, 320, 200).data
      .some((v, i) => i % 4 !== 3 && v)`);
    assert.ok(lit, 'the first frame shows something');
    assert.deepStrictEqual(page.errors, []);
    // Emscripten says so on the console when it cannot compile the program as it streams in.
    assert.deepStrictEqual(page.console.filter((line) => /fail|error|MIME/i.test(line)), []);
    // The page's worker takes it over only once it has kept every file it keeps:
    // each came from the bundle.
    await page.waitFor('navigator.serviceWorker.controller !== null');
    // The manifest the page names loads and parses.
    const manifest = await page.send('Page.getAppManifest');
    if (manifest.url) assert.deepStrictEqual(manifest.errors, [], manifest.url);
    const bad = answers.filter((a) => !a.startsWith(`200 ${url}`) && !a.startsWith('200 data:'));
    assert.deepStrictEqual(bad, [], 'every request is answered from the bundle');
    assert.ok(answers.some((a) => a.endsWith('/marrowby.wasm')) && answers.some((a) => a.endsWith('/marrowby.data')),
      answers.join('\n'));
  } finally {
    await browser.close();
  }
});
