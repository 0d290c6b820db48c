// screenshot.js: the page as a PNG, in the middle of an edit visit.
//
//   node tests/web/screenshot.js docs/web.png [WIDTH HEIGHT]

'use strict';

const path = require('node:path');
const { serve, launch, Page } = require('./browser.js');
const { play } = require('./journey.js');
const { START, VISIT } = require('./visit.js');

const ROOT = path.resolve(__dirname, '../..');

(async () => {
  const [file, width = 1000, height = 720] = process.argv.slice(2);
  const server = await serve(process.env.MARROWBY_WEB || path.join(ROOT, 'build-web'));
  const browser = launch();
  const page = await Page.open(browser, Number(width), Number(height));
  await page.goto(server.url);
  await page.waitFor('Module.webFrames > 0 && Module.webIdle');
  for (const s of [...START, ...VISIT.slice(0, -1)]) {
    await play(page, s);
    await page.waitFor('Module.webIdle');
  }
  await page.screenshot(file);
  await browser.close();
  server.close();
})();
