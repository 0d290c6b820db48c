// figures.js: the browser build's figures, printed; a benchmark, not a test.
//
//   node tests/web/figures.js [RUNS]
//
// The sizes of the files the page loads, plain and by gzip -9, against the
// page of before the key bar, the even scale and the worker (BEFORE); the
// time from navigation to the first frame (median of RUNS loads, 7 by
// default): each a first visit in a new profile, over the network, and then a
// load in that profile again, from the worker's cache; a tap on the key bar
// of a phone until the frame it makes is on the canvas (median of 20);
// one present of page 0 (conversion through the DAC and putImageData); the
// main thread's work in an idle tab over 10 s; and a whole edit visit in the
// page against the same visit through the native headless build
// (build/tests/web_replay), as a ratio. An empty tab's idle work is printed
// beside the page's, for the browser's own share.

'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { serve, launch, Page } = require('./browser.js');
const { replayText, play } = require('./journey.js');
const { START, VISIT } = require('./visit.js');

const ROOT = path.resolve(__dirname, '../..');
const SITE = process.env.MARROWBY_WEB || path.join(ROOT, 'build-web');
const REPLAY = process.env.MARROWBY_REPLAY || path.join(ROOT, 'build/tests/web_replay');
const RUNS = Number(process.argv[2] || 7);

const BEFORE = { bytes: 270826, gzipped: 87777 };  // the .wasm, .js and .data of the page before

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

async function tab(browser, server) {
  const { browserContextId } = await browser.send('Target.createBrowserContext');
  const page = await Page.open(browser, 1024, 768, browserContextId);
  await page.goto(server.url);
  await page.waitFor('Module.webFrames > 0 && Module.webIdle');
  return page;
}

async function done(browser, page) {
  await browser.send('Target.disposeBrowserContext', { browserContextId: page.context });
}

// Each run: a first visit (over the network), then, once the worker keeps
// every file, a load again from its cache.
async function firstFrames(browser, server) {
  const network = [], cached = [];
  for (let i = 0; i < RUNS; i++) {
    const page = await tab(browser, server);
    network.push(await page.eval('Module.webFirstFrameMs'));
    await page.waitFor('navigator.serviceWorker.controller !== null');
    await page.goto(server.url);
    await page.waitFor('Module.webFrames > 0 && Module.webIdle');
    cached.push(await page.eval('Module.webFirstFrameMs'));
    await done(browser, page);
  }
  return { network, cached };
}

// A tap on the key bar's right arrow on a phone's set screen, from the
// finger's touch and from its lift to the end of the frame that moved the
// cursor (the browser hands the lift on with its next frame).
async function keyBarTaps(browser, server) {
  const { browserContextId } = await browser.send('Target.createBrowserContext');
  const page = await Page.open(browser, 390, 844, browserContextId, 3);
  page.context = browserContextId;
  await page.goto(server.url);
  await page.waitFor('Module.webFrames > 0 && Module.webIdle');
  for (const s of START) {
    await play(page, s);
    await page.waitFor('Module.webIdle');
  }
  await page.eval(`(() => { const show = Module.webShow;
    Module.webShow = function () { show.apply(this, arguments); window.shownAt = performance.now(); };
    document.addEventListener('touchstart', () => { window.touchedAt = performance.now(); }, true);
    document.addEventListener('touchend', () => { window.liftedAt = performance.now(); }, true); })()`);
  const at = await page.eval(`(() => { const b = document.querySelector('#keys button[data-code=ArrowRight]')
    .getBoundingClientRect(); return [b.left + b.width / 2, b.top + b.height / 2]; })()`);
  const times = [];
  for (let i = 0; i < 20; i++) {
    const frames = await page.eval('Module.webFrames');
    const point = { x: at[0], y: at[1], id: 1 };
    await page.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
    await page.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await page.waitFor(`Module.webFrames > ${frames} && Module.webIdle`);
    times.push(await page.eval('[shownAt - touchedAt, shownAt - liftedAt]'));
  }
  await done(browser, page);
  return { touched: times.map((t) => t[0]), lifted: times.map((t) => t[1]) };
}

async function presentMs(page) {
  return page.eval(`(() => { const n = 500, t = performance.now();
    for (let i = 0; i < n; i++) Module._web_present_now();
    return (performance.now() - t) / n; })()`);
}

async function idle(page) {
  await page.send('Performance.enable');
  const metrics = async () => Object.fromEntries((await page.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
  const a = await metrics();
  await new Promise((r) => setTimeout(r, 10000));
  const b = await metrics();
  return { task: (b.TaskDuration - a.TaskDuration) * 1000, script: (b.ScriptDuration - a.ScriptDuration) * 1000 };
}

// The page: the start's keys one by one, then the visits' events all at once
// (the program meets them without waiting), timed until it waits again.
async function visitsInPage(page, visits) {
  for (const s of START) {
    await play(page, s);
    await page.waitFor('Module.webIdle');
  }
  const steps = JSON.stringify(Array(visits).fill(VISIT).flat());
  return page.eval(`(() => new Promise((done) => {
    const steps = ${steps}, t = performance.now(), frames = Module.webFrames;
    for (const s of steps) {
      if (s.click) {
        const [x, y] = s.click, b = Module.canvas.getBoundingClientRect();
        const px = (x + 0.5) * b.width / 320, py = (y + 0.5) * b.height / 200;
        for (const buttons of [0, 1, 0]) Module._web_post_pointer(buttons, px, py, b.width, b.height, 0);
      } else {
        const mods = s.mods.reduce((m, k) => m + ({ shift: 1, ctrl: 2, alt: 4 })[k], 0);
        webPostKey(1, s.key, s.text, mods);
        webPostKey(0, s.key, s.text, mods);
      }
    }
    webWake();
    const poll = () => (Module.webIdle ? done({ ms: Module.webIdleSince - t, frames: Module.webFrames - frames })
                                       : setTimeout(poll, 0));
    setTimeout(poll, 0);
  }))()`);
}

function visitsNative(visits) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'mrw-'));
  const journey = path.join(dir, 'j.txt'), set = path.join(dir, 'tango.ico');
  fs.writeFileSync(journey, replayText([...START, ...Array(visits).fill(VISIT).flat()]));
  fs.copyFileSync(path.join(ROOT, 'samples/tango.ico'), set);
  const t = process.hrtime.bigint();
  execFileSync(REPLAY, [journey, set]);
  const ms = Number(process.hrtime.bigint() - t) / 1e6;
  fs.rmSync(dir, { recursive: true, force: true });
  return ms;
}

(async () => {
  let bytes = 0, gzipped = 0;
  for (const f of ['marrowby.wasm', 'marrowby.js', 'marrowby.data', 'sw.js', 'index.html', 'manifest.webmanifest']) {
    const file = path.join(SITE, f), size = fs.statSync(file).size;
    const packed = execFileSync('gzip', ['-9c', file]).length;
    if (!['index.html', 'manifest.webmanifest'].includes(f)) {
      bytes += size;
      gzipped += packed;
    }
    console.log(`${f}: ${size} bytes, ${packed} by gzip -9`);
  }
  console.log(`.wasm, .js, .data and the worker: ${bytes} bytes (${(bytes / BEFORE.bytes).toFixed(3)} of ` +
    `${BEFORE.bytes}), ${gzipped} by gzip -9 (${(gzipped / BEFORE.gzipped).toFixed(3)} of ${BEFORE.gzipped})`);
  const server = await serve(SITE);
  const browser = launch();
  const frames = await firstFrames(browser, server);
  const list = (xs) => xs.map((t) => t.toFixed(0)).join(' ');
  console.log(`first frame, over the network: median ${median(frames.network).toFixed(1)} ms (${list(frames.network)})`);
  console.log(`first frame, from the worker's cache: median ${median(frames.cached).toFixed(1)} ms ` +
    `(${list(frames.cached)}), ratio ${(median(frames.cached) / median(frames.network)).toFixed(2)}`);
  const taps = await keyBarTaps(browser, server);
  for (const [from, times] of [['the touch', taps.touched], ['the lift (a tap types on it)', taps.lifted]])
    console.log(`key bar tap, from ${from} to the frame on the canvas: median ${median(times).toFixed(1)} ms, ` +
      `worst ${Math.max(...times).toFixed(1)} ms of 20`);
  let page = await tab(browser, server);
  console.log(`one present: ${(await presentMs(page)).toFixed(3)} ms`);
  const spent = await idle(page);
  console.log(`idle tab, 10 s: ${spent.task.toFixed(2)} ms of main-thread tasks, ${spent.script.toFixed(2)} ms of script`);
  await done(browser, page);
  const blank = await Page.open(browser, 1024, 768);
  const base = await idle(blank);
  console.log(`about:blank, 10 s: ${base.task.toFixed(2)} ms of main-thread tasks, ${base.script.toFixed(2)} ms of script`);
  const VISITS = 200, pageMs = [], nativeMs = [];
  let shown = 0;
  for (let i = 0; i < 5; i++) {
    page = await tab(browser, server);
    const r = await visitsInPage(page, VISITS);
    pageMs.push(r.ms);
    shown = r.frames / VISITS;
    await done(browser, page);
    nativeMs.push(visitsNative(VISITS) - visitsNative(0));
  }
  const p = median(pageMs) / VISITS, n = median(nativeMs) / VISITS;
  console.log(`one edit visit (${VISIT.length} steps, ${shown} frames shown): page ${p.toFixed(3)} ms, ` +
    `native headless ${n.toFixed(3)} ms, ratio ${(p / n).toFixed(1)} (medians of 5 runs of ${VISITS} visits)`);
  await browser.close();
  server.close();
})();
