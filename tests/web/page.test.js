// page.test.js: Marrowby in headless Chromium, as its user meets it.
//
// Run by `./build.sh web-test` (node --test tests/web/): the page from
// build-web/, a browser with a new profile for each test, and the headless
// backend's replay of the same journey (build/tests/web_replay) to compare
// the downloaded set with.

'use strict';

const { test: nodeTest, before, after } = require('node:test');

// Each test ends within two minutes, passed or failed: a browser that stops
// answering fails its test rather than holding the run for ever.
const test = (name, fn) => nodeTest(name, { timeout: 120000 }, fn);
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { serve, launch, Page } = require('./browser.js');
const { key, click, finger, replayText, play } = require('./journey.js');
const { START, VISIT } = require('./visit.js');

const ROOT = path.resolve(__dirname, '../..');
const SITE = process.env.MARROWBY_WEB || path.join(ROOT, 'build-web');
const REPLAY = process.env.MARROWBY_REPLAY || path.join(ROOT, 'build/tests/web_replay');
const SAMPLE = path.join(ROOT, 'samples/tango.ico');

let server, browser;

before(async () => {
  server = await serve(SITE);
  browser = launch();
});

after(async () => {
  await browser.close();
  server.close();
});

// A tab in a browser context of its own (its own storage), with downloads
// going into a new directory.
async function openTab(width = 1024, height = 768, scale = 1) {
  const { browserContextId } = await browser.send('Target.createBrowserContext');
  const page = await Page.open(browser, width, height, browserContextId, scale);
  page.downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'marrowby-downloads-'));
  await browser.send('Browser.setDownloadBehavior',
    { behavior: 'allow', downloadPath: page.downloads, browserContextId, eventsEnabled: true });
  return page;
}

async function closeTab(page) {
  await browser.send('Target.disposeBrowserContext', { browserContextId: page.context });
  fs.rmSync(page.downloads, { recursive: true, force: true });
}

// Loads the page and waits until the program shows a frame and waits for a key.
async function load(page, query = '') {
  await page.goto(server.url + query);
  await page.waitFor('Module.webFrames > 0 && Module.webIdle');
}

// Waits until the program waits for a key with no timer set, or has ended.
async function settle(page) {
  await page.waitFor('(Module.webIdle && webTimer === 0) || Module.webEnded');
}

// An expression: the canvas as 320 x 200 RGBA bytes, each page pixel read at
// its centre, which (at a scale of 2 or more) shows that pixel alone.
const SHOWN = `(() => {
  const c = Module.canvas, all = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
  const out = new Uint8Array(256000);
  for (let y = 0; y < 200; y++) {
    const row = Math.floor((y + 0.5) * c.height / 200) * c.width;
    for (let x = 0; x < 320; x++) {
      const i = (row + Math.floor((x + 0.5) * c.width / 320)) * 4;
      out.set(all.subarray(i, i + 4), (y * 320 + x) * 4);
    }
  }
  return out;
})()`;

// The canvas's pixels and page 0 through the DAC, both as RGBA bytes.
async function canvasAndPage(page) {
  return page.eval(`(() => {
    const shown = ${SHOWN};
    const p = Module._web_page_address(), d = Module._web_dac_address();
    const want = new Uint8Array(256000);
    for (let i = 0; i < 64000; i++)
      for (let k = 0; k < 3; k++) {
        const v = HEAPU8[d + HEAPU8[p + i] * 3 + k];
        want[i * 4 + k] = (v << 2) | (v >> 4);
      }
    for (let i = 0; i < 64000; i++) want[i * 4 + 3] = 255;
    let differ = 0;
    for (let i = 0; i < 256000; i++) if (shown[i] !== want[i]) differ++;
    return { differ, lit: want.some((v, i) => i % 4 !== 3 && v) };
  })()`);
}

// Waits until the page has stored the set that the program wrote last.
async function stored(page) {
  await page.waitFor('Module.webStoring.then(() => true)');
}

// The file `name` of the tab's sets, as bytes.
async function setFile(page, name) {
  return Buffer.from(await page.eval(`Array.from(FS.readFile('/sets/${name}'))`));
}

// An expression: the tab's file `name` holds `bytes`.
function sameFile(name, bytes) {
  return `((f) => f.length === ${bytes.length} && f.every((v, i) => v === ${JSON.stringify([...bytes])}[i]))(
    FS.readFile('/sets/${name}'))`;
}

async function play_all(page, steps) {
  for (const s of steps) {
    await play(page, s);
    await settle(page);
  }
}

function waitForDownload(page, name, ms = 5000) {
  const file = path.join(page.downloads, name);
  const start = Date.now();
  return new Promise((resolve, reject) => {
    const poll = () => {
      if (fs.existsSync(file) && fs.statSync(file).size > 0) return resolve(fs.readFileSync(file));
      if (Date.now() - start > ms) return reject(new Error(`no download of ${name}`));
      setTimeout(poll, 20);
    };
    poll();
  });
}

// What the headless backend makes of the same journey from the same set:
// the set `saved` as the editor left it beside the one it opened, and page 0
// with the DAC at the end.
function replay(steps, from = SAMPLE, saved = path.basename(from)) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'mrw-'));
  const journey = path.join(dir, 'journey.txt'), set = path.join(dir, path.basename(from));
  const screen = path.join(dir, 'screen');
  fs.writeFileSync(journey, replayText(steps));
  fs.copyFileSync(from, set);
  execFileSync(REPLAY, [journey, set, screen]);
  const out = { set: fs.readFileSync(path.join(dir, saved)), screen: fs.readFileSync(screen) };
  fs.rmSync(dir, { recursive: true, force: true });
  return out;
}

// How many canvas pixels differ from a replay's page 0 through its DAC.
async function differsFrom(page, screen) {
  return page.eval(`(() => {
    const bytes = Uint8Array.from(atob('${screen.toString('base64')}'), (c) => c.charCodeAt(0));
    const shown = ${SHOWN};
    let differ = 0;
    for (let i = 0; i < 64000; i++)
      for (let k = 0; k < 3; k++) {
        const v = bytes[64000 + bytes[i] * 3 + k];
        if (shown[i * 4 + k] !== ((v << 2) | (v >> 4))) { differ++; break; }
      }
    return differ;
  })()`);
}

test('the first frame is page 0 through the DAC', async () => {
  const page = await openTab();
  await load(page);
  const { differ, lit } = await canvasAndPage(page);
  assert.ok(lit, 'the frame shows something');
  assert.strictEqual(differ, 0);
  assert.deepStrictEqual(page.errors, []);
  await closeTab(page);
});

// Page rows (then columns) alternately black and white, and how white each
// canvas row (column) is, against the share of it that white page rows cover
// when each is canvas / 200 (320) pixels tall (wide): every page pixel the
// same size, and a canvas pixel blends only the two page pixels it lies on.
async function evenness(page, across) {
  return page.eval(`(() => {
    const p = Module._web_page_address(), d = Module._web_dac_address(), across = ${across};
    HEAPU8.fill(0, d, d + 3);
    HEAPU8.fill(63, d + 3, d + 6);
    for (let y = 0; y < 200; y++)
      for (let x = 0; x < 320; x++) HEAPU8[p + y * 320 + x] = (across ? x : y) & 1;
    Module._web_present_now();
    const c = Module.canvas, size = across ? c.width : c.height, pixels = across ? 320 : 200;
    const all = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let worst = 0;
    for (let t = 0; t < size; t++) {
      const shown = all[(across ? t : t * c.width) * 4] / 255;
      let white = 0;
      for (let q = Math.floor(t * pixels / size); q <= Math.min(pixels - 1, Math.floor((t + 1) * pixels / size)); q++)
        if (q & 1) white += Math.max(0, Math.min(t + 1, (q + 1) * size / pixels) - Math.max(t, q * size / pixels));
      worst = Math.max(worst, Math.abs(shown - white));
    }
    return worst;
  })()`);
}

test('the canvas is the largest 4:3 box of the tab, every page row and column shown the same size; the key bar goes on a wide screen once a key is typed', async () => {
  for (const [w, h, scale] of [[1024, 768, 1], [1366, 768, 1], [1920, 1080, 1], [390, 844, 3]]) {
    const page = await openTab(w, h, scale);
    await load(page);
    const box = await page.eval(`(() => { const b = Module.canvas.getBoundingClientRect();
      const a = document.getElementById('area').getBoundingClientRect();
      return { w: b.width, h: b.height, left: b.left - a.left, right: a.right - b.right,
               top: b.top - a.top, bottom: a.bottom - b.bottom, areaW: a.width, areaH: a.height,
               canvas: [Module.canvas.width, Module.canvas.height],
               cursor: getComputedStyle(Module.canvas).cursor }; })()`);
    const k = Math.min(Math.floor(Math.floor(box.areaW) / 4), Math.floor(Math.floor(box.areaH) / 3));
    assert.deepStrictEqual([box.w, box.h], [4 * k, 3 * k], `${w}x${h}: the largest 4:3 box of the area`);
    assert.ok(box.areaW - box.w < 4 || box.areaH - box.h < 3, `${w}x${h}: the box fills the area one way`);
    assert.deepStrictEqual(box.canvas, [4 * k * scale, 3 * k * scale], `${w}x${h}: a canvas pixel a device pixel`);
    assert.ok(Math.abs(box.left - box.right) < 2 && Math.abs(box.top - box.bottom) < 2, `${w}x${h} centred`);
    assert.strictEqual(box.cursor, 'none');
    const keys = "getComputedStyle(document.getElementById('keys')).display";
    assert.notStrictEqual(await page.eval(keys), 'none', `${w}x${h}: the key bar until a key is pressed`);
    await play_all(page, [START[0]]);
    assert.strictEqual(await page.eval(keys) === 'none', w >= 900, `${w}x${h}: the key bar after a key`);
    if (w >= 900) await page.waitFor(`Module.canvas.height > ${box.canvas[1]}`);  // the canvas takes the room
    for (const across of [false, true]) {
      const worst = await evenness(page, across);
      assert.ok(worst <= 2 / 255, `${w}x${h} ${across ? 'columns' : 'rows'}: a canvas pixel off by ${worst * 255}/255`);
    }
    await closeTab(page);
  }
});

test('the program keeps its own keys from the browser and leaves it the rest', async () => {
  const page = await openTab();
  await load(page);
  await page.eval(`window.seen = []; window.addEventListener('keydown',
    (e) => seen.push(e.code + (e.ctrlKey ? '+ctrl' : '') + (e.altKey ? '+alt' : '') + ':' + e.defaultPrevented))`);
  const keys = [key('ArrowLeft'), key('F1'), key('KeyS', 's', 'ctrl'), key('KeyL', 'l', 'ctrl'),
    key('F3'), key('F12'), key('KeyF', 'f', 'ctrl'), key('KeyX', 'x', 'alt')];
  for (const k of keys) await play(page, k);
  assert.deepStrictEqual(await page.eval('seen'), ['ArrowLeft:true', 'F1:true', 'KeyS+ctrl:true',
    'KeyL+ctrl:true', 'F3:false', 'F12:false', 'KeyF+ctrl:false', 'KeyX+alt:false']);
  await closeTab(page);
});

test('an idle tab sets no timer and runs no script', async () => {
  const page = await openTab();
  await load(page);
  await settle(page);
  await page.send('Performance.enable');
  const metric = async (name) => (await page.send('Performance.getMetrics')).metrics.find((m) => m.name === name).value;
  const before = await metric('ScriptDuration');
  await new Promise((r) => setTimeout(r, 1000));
  const spent = (await metric('ScriptDuration')) - before;
  assert.ok(spent < 0.005, `${spent * 1000} ms of script in an idle second`);
  assert.strictEqual(await page.eval('webTimer'), 0);
  await closeTab(page);
});

// The journey: past the title, one key, a visit to icon 1 (opened with a
// click) that picks a colour and paints two cells, and Ctrl+S.
const JOURNEY = [...START, key('ArrowRight'), ...VISIT, key('KeyS', 's', 'ctrl')];

test('a journey through the editor: the page shows and saves what the headless backend does', async () => {
  const page = await openTab();
  await load(page);
  await play_all(page, JOURNEY);
  const saved = await waitForDownload(page, 'tango.ico');
  const headless = replay(JOURNEY);
  assert.ok(!saved.equals(fs.readFileSync(SAMPLE)), 'the journey changed the set');
  assert.ok(saved.equals(headless.set), 'the download equals the replay\'s set');
  assert.strictEqual(await differsFrom(page, headless.screen), 0, 'the canvas shows the replay\'s screen');
  assert.deepStrictEqual(page.errors, []);
  await closeTab(page);
});

test('the saved set stays in the browser\'s storage and opens after a reload', async () => {
  const page = await openTab();
  await load(page);
  await play_all(page, JOURNEY);
  const saved = await waitForDownload(page, 'tango.ico');
  await stored(page);
  await load(page);
  assert.ok((await setFile(page, 'tango.ico')).equals(saved));
  await play_all(page, START);
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'mrw-saved-'));
  fs.writeFileSync(path.join(dir, 'tango.ico'), saved);
  assert.strictEqual(await differsFrom(page, replay(START, path.join(dir, 'tango.ico')).screen), 0);
  fs.rmSync(dir, { recursive: true, force: true });
  await closeTab(page);
});

// The page's own notice: its text while it is on the screen, else ''.
const NOTICE = `(() => { const n = document.getElementById('notice'), b = n.getBoundingClientRect();
  return n.hidden || getComputedStyle(n).display === 'none' || b.width === 0 || b.top < 0 || b.bottom > innerHeight
    ? '' : n.textContent; })()`;

// A browser whose storage will not take the set: full (a quota of one byte
// for the page's origin, set once the page runs), or refused outright (as
// some private modes do: IndexedDB and localStorage throw). The save still
// comes down, and the page says, where the user sees it, that the set was
// not kept in the browser and that the downloaded file holds it; a later
// save that is kept takes the notice away.
test('a save that the browser\'s storage does not take says so, and the set still comes down', async () => {
  const origin = server.url.replace(/\/$/, '');
  const cases = [
    { why: 'full', before: null, after: (p) => p.send('Storage.overrideQuotaForOrigin', { origin, quotaSize: 1 }),
      mends: (p) => p.send('Storage.overrideQuotaForOrigin', { origin }) },
    { why: 'refused', before: `(() => {
        const refuse = () => { throw new DOMException('refused', 'SecurityError'); };
        IDBFactory.prototype.open = refuse;
        Object.defineProperty(window, 'localStorage', { get: refuse });
      })()`, after: null, mends: null },
  ];
  const saving = [...START, key('Delete'), key('KeyS', 's', 'ctrl')];  // icon 0 deleted, and saved
  for (const c of cases) {
    const page = await openTab();
    if (c.before) await page.send('Page.addScriptToEvaluateOnNewDocument', { source: c.before });
    await load(page);
    if (c.after) await c.after(page);
    assert.strictEqual(await page.eval(NOTICE), '', `${c.why}: no notice before a save`);
    await play_all(page, saving);
    const saved = await waitForDownload(page, 'tango.ico');
    assert.ok(saved.equals(replay(saving).set), `${c.why}: the download holds the set`);
    await stored(page);
    const said = await page.eval(NOTICE);
    assert.match(said, /tango\.ico was not kept in this browser/, `${c.why}: ${said}`);
    assert.match(said, /downloaded file tango\.ico holds the set/, `${c.why}: ${said}`);
    assert.match(said, c.why === 'full' ? /is full/ : /does not let the page keep sets/, `${c.why}: ${said}`);
    if (c.mends) {
      await c.mends(page);
      await play_all(page, [key('Delete'), key('KeyS', 's', 'ctrl')]);
      await stored(page);
      assert.strictEqual(await page.eval(NOTICE), '', `${c.why}: a save kept takes the notice away`);
    } else {
      await page.eval("document.querySelector('#notice button').click()");
      assert.strictEqual(await page.eval(NOTICE), '', `${c.why}: OK closes the notice`);
    }
    assert.deepStrictEqual(page.errors, [], c.why);
    await closeTab(page);
  }
});

// Ctrl+N, the name NEW, 3 icons, and Ctrl+S.
const NEW_SET = [...START, key('KeyN', 'n', 'ctrl'), key('KeyN', 'N', 'shift'), key('KeyE', 'E', 'shift'),
  key('KeyW', 'W', 'shift'), key('Enter'), key('Digit3', '3'), key('Enter'), key('KeyS', 's', 'ctrl')];

test('a set started under a new name lands in the storage and comes down', async () => {
  const page = await openTab();
  await load(page);
  await play_all(page, NEW_SET);
  const saved = await waitForDownload(page, 'NEW.ICO');
  assert.ok(saved.equals(replay(NEW_SET, SAMPLE, 'NEW.ICO').set), 'the download equals the replay\'s new set');
  assert.ok((await setFile(page, 'NEW.ICO')).equals(saved));
  assert.deepStrictEqual(page.errors, []);
  await closeTab(page);
});

// A profile that kept its sets in the earlier store (IndexedDB "/sets", one
// entry a path, as the whole folder was copied): its sets come into the new
// store at the first load, and stay there.
test('the sets of the earlier whole-folder store are kept', async () => {
  const page = await openTab();
  const silk = fs.readFileSync(path.join(ROOT, 'samples/silk.ico'));
  await page.goto(server.url + 'manifest.webmanifest');  // the origin, before the page ever ran
  await page.waitFor("document.readyState === 'complete'");
  await page.eval(`new Promise((done, fail) => {
    const r = indexedDB.open('/sets', 21);
    r.onupgradeneeded = () => r.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp');
    r.onsuccess = () => {
      const t = r.result.transaction('FILE_DATA', 'readwrite'), store = t.objectStore('FILE_DATA');
      store.put({ timestamp: new Date(), mode: 16877 }, '/sets');
      store.put({ timestamp: new Date(), mode: 33188, contents: new Uint8Array(${JSON.stringify([...silk])}) },
        '/sets/OLD.ICO');
      t.oncomplete = () => { r.result.close(); done(true); };
      t.onerror = () => fail(t.error);
    };
  })`);
  await load(page, '?set=OLD.ICO');
  assert.ok((await setFile(page, 'OLD.ICO')).equals(silk));
  await page.eval("new Promise((done) => indexedDB.deleteDatabase('/sets').onsuccess = () => done(true))");
  await load(page, '?set=OLD.ICO');
  assert.ok((await setFile(page, 'OLD.ICO')).equals(silk), 'in the new store');
  await play_all(page, START);
  assert.strictEqual(await differsFrom(page, replay(START, path.join(ROOT, 'samples/silk.ico')).screen), 0);
  await closeTab(page);
});

// Two loaded tabs of one browser profile (closed with closeTab of the first).
async function twoTabs() {
  const a = await openTab();
  const b = await Page.open(browser, 1024, 768, a.context);
  await load(a);
  await load(b);
  return [a, b];
}

// Two tabs of one browser profile: one saves a new set, then the other saves
// the set it opened; the save of one set must leave the other's alone, and
// each tab sees the other's set. Then a third tab finds both.
test('two tabs keep each other\'s sets', async () => {
  const [a, b] = await twoTabs();
  await play_all(b, NEW_SET);
  await stored(b);
  await play_all(a, JOURNEY);
  await stored(a);
  const tango = await waitForDownload(a, 'tango.ico');
  await a.waitFor("FS.readdir('/sets').includes('NEW.ICO')");
  const c = await Page.open(browser, 1024, 768, a.context);
  await load(c);
  assert.deepStrictEqual(await c.eval("FS.readdir('/sets').filter((n) => n[0] !== '.').sort()"), ['NEW.ICO', 'tango.ico']);
  assert.ok((await setFile(c, 'tango.ico')).equals(tango));
  assert.ok((await setFile(c, 'NEW.ICO')).equals(await setFile(b, 'NEW.ICO')));
  await closeTab(a);
});

// A set that another tab saves comes into this tab's files as a new version
// (a new time), before this tab's next open or save of it.
test('a set saved in another tab replaces this tab\'s copy with a newer file', async () => {
  const [a, b] = await twoTabs();
  const stat = "(() => { const s = FS.stat('/sets/tango.ico'); return [s.ino, s.mtime.getTime()]; })()";
  const before = await a.eval(stat);
  await play_all(b, JOURNEY);
  await stored(b);
  const theirs = await setFile(b, 'tango.ico');
  await a.waitFor(sameFile('tango.ico', theirs));
  const after = await a.eval(stat);
  assert.notDeepStrictEqual(after, before);
  assert.ok(after[1] >= before[1]);
  await waitForDownload(a, 'tango.ico');  // the other tab's, in this profile's downloads
  await play_all(a, START);  // key waits, at which a tab hands on what was written
  assert.deepStrictEqual(fs.readdirSync(a.downloads), ['tango.ico'], 'only the other tab\'s save came down');
  await closeTab(a);
});

// Two tabs on one set: the one that saves later finds the other's version in
// its files and asks, as the editor does of a file that another program
// changed; "no" keeps the other's, "yes" writes over it.
test('the later save of a set that another tab saved asks first', async () => {
  const [a, b] = await twoTabs();
  await play_all(a, START);  // the set read
  await play_all(b, JOURNEY);
  await stored(b);
  const theirs = await waitForDownload(a, 'tango.ico');
  await a.waitFor(sameFile('tango.ico', theirs));
  await play_all(a, [click(51, 39), click(195, 156), click(63, 90), key('Escape')]);
  const before = await a.eval(SHOWN);
  await play_all(a, [key('KeyS', 's', 'ctrl')]);
  assert.notDeepStrictEqual(await a.eval(SHOWN), before, 'a question on the screen');
  await play_all(a, [key('Escape')]);  // no
  assert.ok((await setFile(a, 'tango.ico')).equals(theirs), 'no: the other tab\'s set stays');
  await play_all(a, [key('KeyS', 's', 'ctrl'), key('ArrowLeft'), key('Enter')]);  // yes
  await stored(a);
  const ours = await setFile(a, 'tango.ico');
  assert.ok(!ours.equals(theirs), 'yes: this tab\'s set is written');
  const c = await Page.open(browser, 1024, 768, a.context);
  await load(c);
  assert.ok((await setFile(c, 'tango.ico')).equals(ours), 'and stored');
  await closeTab(a);
});

// Its name as given, but for a character that a file name cannot hold.
test('a set opened from the computer is the one the program shows, under its own name', async () => {
  const page = await openTab();
  await load(page);
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'mrw-open-'));
  const silk = path.join(dir, 'My Favourite: Icons.ico');
  fs.copyFileSync(path.join(ROOT, 'samples/silk.ico'), silk);
  const { root } = await page.send('DOM.getDocument');
  const { nodeId } = await page.send('DOM.querySelector', { nodeId: root.nodeId, selector: '#file' });
  await page.send('DOM.setFileInputFiles', { nodeId, files: [silk] });
  await page.waitFor(`location.search === '?set=${encodeURIComponent('My Favourite_ Icons.ico')}' &&
    Module.webFrames > 0 && Module.webIdle`);
  assert.ok((await setFile(page, 'My Favourite_ Icons.ico')).equals(fs.readFileSync(silk)));
  await play_all(page, START);
  assert.strictEqual(await differsFrom(page, replay(START, silk).screen), 0);
  fs.rmSync(dir, { recursive: true, force: true });
  await closeTab(page);
});

test('the button under the canvas types Ctrl+N, which the browser keeps for itself', async () => {
  const page = await openTab();
  await load(page);
  await play_all(page, START);
  await page.eval("document.querySelector('button[data-code=KeyN]').click()");
  await settle(page);
  assert.strictEqual(await differsFrom(page, replay([...START, key('KeyN', 'n', 'ctrl')]).screen), 0);
  await closeTab(page);
});

// A finger on the page at CSS points: down at the first, along the rest, up.
async function touch(page, ...points) {
  const at = ([x, y]) => ({ x, y, radiusX: 2, radiusY: 2, force: 1, id: 1 });
  await page.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [at(points[0])] });
  for (const p of points.slice(1)) await page.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [at(p)] });
  await page.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await settle(page);
}

// A tap on the key bar's button (or the start hint) that `selector` finds.
async function tapButton(page, selector) {
  const at = await page.eval(`(() => { const b = document.querySelector('${selector}').getBoundingClientRect();
    return [b.left + b.width / 2, b.top + b.height / 2]; })()`);
  await touch(page, at);
}

const KEY_BAR = (code, mods = '') => `#keys button[data-code=${code}]${mods ? `[data-mods="${mods}"]` : ':not([data-mods])'}`;

// A phone, and no key at all: the start hint, the key bar, taps and a stroke
// with a finger on the canvas, a save and the quit, all by touch. Each tap on
// a button is the key it types for the headless replay; the finger's steps
// are the same, and leave no cursor drawn.
test('a touch journey on a phone: start, open an icon, paint a stroke, pick a colour, save, quit', async () => {
  const page = await openTab(390, 844, 3);
  await load(page);
  assert.ok(await page.eval("getComputedStyle(document.getElementById('keys')).display !== 'none'"));
  const bar = (selector, typed) => ({ bar: selector, typed });
  const stroke = [];
  for (let x = 49; x <= 49 + 4 * 7; x += 2) stroke.push([x, 90]);  // cells (3, 4) to (7, 4)
  const painting = [bar('#start', key('Space', ' ')), bar(KEY_BAR('Enter'), key('Enter')),
    finger([51, 39]), finger([195, 156]), finger(...stroke)];  // icon 1, palette colour 2Ch, the stroke
  const saving = [bar(KEY_BAR('Escape'), key('Escape')), bar(KEY_BAR('KeyS', 2), key('KeyS', 's', 'ctrl'))];
  const steps = async (list) => {
    for (const s of list) {
      if (s.bar) await tapButton(page, s.bar);
      else await play(page, s);
      await settle(page);
    }
  };
  const typed = (list) => list.map((s) => s.typed || s);
  await steps(painting);
  assert.ok(await page.eval("document.body.classList.contains('started')"), 'the hint goes at the first tap');
  assert.deepStrictEqual(await page.eval('[scrollX, scrollY, visualViewport.scale]'), [0, 0, 1],
    'the stroke neither scrolled nor zoomed the page');
  assert.strictEqual(await differsFrom(page, replay(typed(painting)).screen), 0, 'the canvas shows the replay\'s screen, no cursor');
  await steps(saving);
  const saved = await waitForDownload(page, 'tango.ico');
  assert.ok(!saved.equals(fs.readFileSync(SAMPLE)), 'the stroke changed the set');
  assert.ok(saved.equals(replay(typed([...painting, ...saving])).set));
  const clicks = [...START, click(51, 39), click(195, 156), ...[49, 56, 63, 70, 77].map((x) => click(x, 90)),
    ...typed(saving)];
  assert.ok(saved.equals(replay(clicks).set), 'the stroke painted what clicks on its cells paint');
  await steps([bar(KEY_BAR('Escape')), bar(KEY_BAR('ArrowLeft')), bar(KEY_BAR('Enter'))]);  // quit? yes
  await page.waitFor('Module.webEnded');
  assert.deepStrictEqual(page.errors, []);
  await closeTab(page);
});

// The phone's own keyboard, brought up by the button under the key bar: what
// it puts into the hidden field (a word at once, a Backspace, Enter) is typed
// to the program key by key. A phone with no key at all starts a new set,
// names it and gives its number of icons, then saves it under another name
// with the save-as button.
test('on a phone, the keyboard button types names and numbers: a new set, then save as', async () => {
  const page = await openTab(390, 844, 3);
  await load(page);
  const keyboard = (text, typed) => ({ text, typed });
  const upper = (word) => [...word].map((c) => (/\d/.test(c) ? key(`Digit${c}`, c) : key(`Key${c}`, c, 'shift')));
  const journey = [
    { bar: '#start', typed: [key('Space', ' ')] }, { bar: KEY_BAR('Enter'), typed: [key('Enter')] },
    { bar: KEY_BAR('KeyN', 2), typed: [key('KeyN', 'n', 'ctrl')] },
    keyboard('NEX', upper('NEX')), { backspace: true, typed: [key('Backspace')] }, keyboard('W', upper('W')),
    { enter: true, typed: [key('Enter')] },
    keyboard('3', upper('3')), { enter: true, typed: [key('Enter')] },
    { bar: '#help button[data-code=KeyA]', typed: [key('KeyA', 'a', 'ctrl')] },
    keyboard('COPY', upper('COPY')), { enter: true, typed: [key('Enter')] },
  ];
  for (const s of journey) {
    if (s.bar) await tapButton(page, s.bar);
    if (s.text) {
      if (await page.eval("document.activeElement.id !== 'typed'")) await tapButton(page, '#typing');
      assert.strictEqual(await page.eval('document.activeElement.id'), 'typed', 'the keyboard\'s field has the focus');
      await page.send('Input.insertText', { text: s.text });
    }
    if (s.backspace || s.enter) {
      const k = s.enter ? { key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13 } : { key: 'Backspace', code: 'Backspace', windowsVirtualKeyCode: 8 };
      await page.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', ...k });
      await page.send('Input.dispatchKeyEvent', { type: 'keyUp', ...k });
    }
    await settle(page);
  }
  const saved = await waitForDownload(page, 'COPY.ICO');
  const typed = journey.flatMap((s) => s.typed);
  assert.ok(saved.equals(replay(typed, SAMPLE, 'COPY.ICO').set), 'the set saved as the replay\'s keys save it');
  assert.strictEqual(saved.length, 22 + 3 * 256, 'a set of three icons');
  assert.notStrictEqual(await page.eval('document.activeElement.id'), 'typed', 'Enter put the keyboard away');
  assert.deepStrictEqual(page.errors, []);
  await closeTab(page);
});

// A phone's first frame is a desktop's without the cursor, which no finger
// could move: every pixel that differs lies in the cursor's reach from the
// middle of the screen, where the pointer starts.
test('a phone draws no cursor from the start; a desktop does', async () => {
  const desk = await openTab();
  await load(desk);
  const phone = await openTab(390, 844, 3);
  await load(phone);
  const theirs = Buffer.from(await desk.eval(`Array.from(${SHOWN})`));
  const box = await phone.eval(`(() => {
    const shown = ${SHOWN}, desk = Uint8Array.from(atob('${theirs.toString('base64')}'), (c) => c.charCodeAt(0));
    const box = [320, 200, -1, -1];
    for (let i = 0; i < 64000; i++)
      if ([0, 1, 2].some((k) => shown[i * 4 + k] !== desk[i * 4 + k])) {
        const x = i % 320, y = Math.floor(i / 320);
        box[0] = Math.min(box[0], x); box[1] = Math.min(box[1], y); box[2] = Math.max(box[2], x); box[3] = Math.max(box[3], y);
      }
    return box;
  })()`);
  assert.ok(box[2] >= 0, 'the desktop shows a cursor that the phone does not');
  assert.ok(box[0] >= 160 && box[1] >= 100 && box[2] < 160 + 16 && box[3] < 100 + 16, `only the cursor differs: ${box}`);
  await closeTab(phone);
  await closeTab(desk);
});

// The key bar on a phone, upright and on its side: every button whole on
// the screen and big enough for a finger, the arrows a T as on a keyboard.
test('on a phone the key bar\'s arrows stand as on a keyboard, every key whole and big enough', async () => {
  for (const [w, h] of [[390, 844], [844, 390]]) {
    const page = await openTab(w, h, 3);
    await load(page);
    const keys = await page.eval(`Object.fromEntries([...document.querySelectorAll('#keys button, #help button')].map((b) => {
      const r = b.getBoundingClientRect();
      return [b.dataset.code ? b.dataset.code + (b.dataset.mods || '') : b.id, { x: (r.left + r.right) / 2, y: (r.top + r.bottom) / 2,
        w: r.width, h: r.height, inside: r.left >= 0 && r.top >= 0 && r.right <= innerWidth && r.bottom <= innerHeight }];
    }))`);
    for (const [name, k] of Object.entries(keys)) {
      assert.ok(k.inside, `${w}x${h}: ${name} whole on the screen`);
      assert.ok(k.w >= 40 && k.h >= 36, `${w}x${h}: ${name} ${k.w}x${k.h} CSS pixels`);
    }
    const { ArrowUp: up, ArrowDown: down, ArrowLeft: left, ArrowRight: right } = keys;
    assert.ok(Math.abs(up.x - down.x) < 1 && up.y < down.y, `${w}x${h}: up above down`);
    assert.ok(Math.abs(left.y - down.y) < 1 && Math.abs(right.y - down.y) < 1 && left.x < down.x && down.x < right.x,
      `${w}x${h}: left and right beside down`);
    await closeTab(page);
  }
});

// Whether the page asks before it goes: a beforeunload listener on the window.
async function armed(page) {
  const { result } = await page.send('Runtime.evaluate', { expression: 'window' });
  const { listeners } = await page.send('DOMDebugger.getEventListeners', { objectId: result.objectId });
  return listeners.some((l) => l.type === 'beforeunload');
}

// The browser's own question comes only while the set holds unsaved changes,
// and the tab's title names the set, with a mark while it is unsaved.
test('leaving the page asks only while the set has unsaved changes', async () => {
  const page = await openTab();
  await load(page);
  await play_all(page, START);
  const saved = await page.eval('document.title');
  assert.ok(saved.includes('tango.ico'), `the title names the set: ${saved}`);
  assert.strictEqual(await armed(page), false, 'nothing to lose yet');
  await play_all(page, VISIT.slice(0, 3));  // an icon opened, a colour taken, a cell painted
  const unsaved = await page.eval('document.title');
  assert.ok(unsaved.includes('tango.ico') && unsaved !== saved, `the title marks the change: ${unsaved}`);
  assert.strictEqual(await armed(page), true);
  const asked = new Promise((resolve) => browser.on((msg) => {
    if (msg.sessionId === page.session && msg.method === 'Page.javascriptDialogOpening') resolve(msg.params.type);
  }));
  page.send('Page.reload');
  assert.strictEqual(await asked, 'beforeunload');
  await page.send('Page.handleJavaScriptDialog', { accept: false });
  await play_all(page, [key('Escape'), key('KeyS', 's', 'ctrl')]);
  await waitForDownload(page, 'tango.ico');
  assert.strictEqual(await page.eval('document.title'), saved);
  assert.strictEqual(await armed(page), false, 'saved: nothing to lose');
  await closeTab(page);
});

// Once loaded, the page comes from its worker's cache with the network gone,
// opens the stored sets and saves.
test('with the network gone the page, installable, opens again, with its sets, and saves', async () => {
  const page = await openTab();
  await load(page);
  await play_all(page, NEW_SET);
  await stored(page);
  await page.waitFor('navigator.serviceWorker.controller !== null');
  assert.deepStrictEqual((await page.send('Page.getInstallabilityErrors')).installabilityErrors, [],
    'the browser can install the page');
  await page.send('Network.enable');
  await page.send('Network.emulateNetworkConditions', { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  await load(page, '?set=NEW.ICO');
  const before = await setFile(page, 'NEW.ICO');
  assert.ok(before.equals(await waitForDownload(page, 'NEW.ICO')));
  await play_all(page, JOURNEY);
  await stored(page);
  const offline = await setFile(page, 'NEW.ICO');
  assert.ok(!offline.equals(before), 'the visit changed the set');
  await load(page, '?set=NEW.ICO');
  assert.ok((await setFile(page, 'NEW.ICO')).equals(offline), 'the offline save is stored');
  assert.strictEqual(await page.eval("performance.getEntriesByType('navigation')[0].workerStart > 0"), true,
    'the worker answered');
  await closeTab(page);
});

test('quitting ends the program and the page offers a new start', async () => {
  const page = await openTab();
  await load(page);
  await play_all(page, [...START, key('Escape'), key('ArrowLeft'), key('Enter')]);
  await page.waitFor('Module.webEnded');
  const shown = await page.eval(`[getComputedStyle(Module.canvas).display,
    getComputedStyle(document.getElementById('side')).display,
    getComputedStyle(document.getElementById('ended')).display]`);
  assert.deepStrictEqual(shown, ['none', 'none', 'block'], 'nothing left to act on the ended program');
  const [ink, paper] = await page.eval(`(() => { const a = getComputedStyle(document.querySelector('#ended a'));
    return [a.color, a.backgroundColor].map((c) => c.match(/\\d+/g).slice(0, 3).map(Number)); })()`);
  const light = (c) => c.reduce((sum, v) => sum + v, 0) / 765;
  assert.ok(Math.abs(light(ink) - light(paper)) > 0.6, `"Start again" readable: ${ink} on ${paper}`);
  await closeTab(page);
});
