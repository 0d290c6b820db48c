// figures.js: the browser build's figures, printed; a benchmark, not a test.
//
//   node tests/web/figures.js [RUNS]
//
// The sizes of the files the page loads; the time from navigation to the
// first frame (median of RUNS loads, 7 by default, each in a new profile);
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

async function firstFrames(browser, server) {
  const times = [];
  for (let i = 0; i < RUNS; i++) {
    const page = await tab(browser, server);
    times.push(await page.eval('Module.webFirstFrameMs'));
    await done(browser, page);
  }
  return times;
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
        for (const buttons of [0, 1, 0]) Module._web_post_pointer(buttons, px, py, b.width, b.height);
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
  for (const f of ['marrowby.wasm', 'marrowby.data', 'marrowby.js', 'index.html'])
    console.log(`${f}: ${fs.statSync(path.join(SITE, f)).size} bytes`);
  const server = await serve(SITE);
  const browser = launch();
  const frames = await firstFrames(browser, server);
  console.log(`first frame: median ${median(frames).toFixed(1)} ms of ${RUNS} loads (${frames.map((t) => t.toFixed(0)).join(' ')})`);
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
