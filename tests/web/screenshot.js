// screenshot.js: the page as PNGs, in the middle of an edit visit: on a
// desktop (after a key, so without the key bar), and on a phone upright and
// on its side (by touch, with the key bar).
//
//   node tests/web/screenshot.js [DIR]     (default docs: web.png, web-phone.png, web-phone-landscape.png)

'use strict';

const path = require('node:path');
const { serve, launch, Page } = require('./browser.js');
const { play } = require('./journey.js');
const { START, VISIT } = require('./visit.js');

const ROOT = path.resolve(__dirname, '../..');

const SHOTS = [
  { file: 'web.png', width: 1000, height: 720, scale: 1 },
  { file: 'web-phone.png', width: 390, height: 844, scale: 2 },
  { file: 'web-phone-landscape.png', width: 844, height: 390, scale: 2 },
];

// A tap at a CSS point, for the phones, which have no mouse.
async function tap(page, x, y) {
  await page.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y, id: 1 }] });
  await page.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// One step of the visit: keys as keys, clicks as taps on a phone.
async function step(page, s, phone) {
  if (!phone || !s.click) return play(page, s);
  const [x, y] = await page.eval(`(() => { const b = Module.canvas.getBoundingClientRect();
    return [b.left + (${s.click[0]} + 0.5) * b.width / 320, b.top + (${s.click[1]} + 0.5) * b.height / 200]; })()`);
  return tap(page, x, y);
}

(async () => {
  const dir = process.argv[2] || path.join(ROOT, 'docs');
  const server = await serve(process.env.MARROWBY_WEB || path.join(ROOT, 'build-web'));
  const browser = launch();
  for (const shot of SHOTS) {
    const { browserContextId } = await browser.send('Target.createBrowserContext');
    const page = await Page.open(browser, shot.width, shot.height, browserContextId, shot.scale);
    await page.goto(server.url);
    await page.waitFor('Module.webFrames > 0 && Module.webIdle');
    for (const s of [...START, ...VISIT.slice(0, -1)]) {
      await step(page, s, shot.scale > 1);
      await page.waitFor('Module.webIdle');
    }
    await page.screenshot(path.join(dir, shot.file));
    await browser.send('Target.disposeBrowserContext', { browserContextId });
  }
  await browser.close();
  server.close();
})();
