// journey.js: what a user does, as steps that the browser test plays in the
// page and the replay tool (web_replay) plays through the headless backend.
//
// A step is { key: CODE, text: KEY, mods: [...] } (KeyboardEvent.code and
// .key), { click: [x, y] } in screen pixels, or { finger: [[x, y], ...] }, a
// finger put on the first point, moved along the others and lifted (a tap
// when there is one). The replay reads them as lines:
//   key CODE KEY MODS       KEY percent-encoded, MODS a sum of WEB_SHIFT ...
//   click X Y
//   finger BUTTONS X Y      1 on the glass, 0 lifted

'use strict';

const MODS = { shift: 1, ctrl: 2, alt: 4 };      // web_core.h's WEB_SHIFT, WEB_CTRL, WEB_ALT
const CDP_MODS = { shift: 8, ctrl: 2, alt: 1 };  // the DevTools protocol's bits

function key(code, text, ...mods) { return { key: code, text: text ?? code, mods }; }
function click(x, y) { return { click: [x, y] }; }
function finger(...points) { return { finger: points }; }

// The journey as the replay tool reads it.
function replayText(steps) {
  return steps.map((s) => {
    if (s.click) return `click ${s.click[0]} ${s.click[1]}`;
    if (s.finger) {
      const last = s.finger[s.finger.length - 1];
      return [...s.finger.map(([x, y]) => `finger 1 ${x} ${y}`), `finger 0 ${last[0]} ${last[1]}`].join('\n');
    }
    const mods = s.mods.reduce((sum, m) => sum + MODS[m], 0);
    return `key ${s.key} ${encodeURIComponent(s.text)} ${mods}`;
  }).join('\n') + '\n';
}

// Where screen pixel (x, y) lies on the page: the centre of its box on the
// canvas, laid out first for the page as it is now (the key bar that a key
// took away may not have been laid out yet).
async function pagePoint(page, x, y) {
  return page.eval(`(() => { webLayout(); const b = Module.canvas.getBoundingClientRect();
    return [b.left + (${x} + 0.5) * b.width / 320, b.top + (${y} + 0.5) * b.height / 200]; })()`);
}

// Plays one step in the page, as the user's keyboard, mouse or finger would.
async function play(page, s) {
  if (s.finger) {
    const at = async ([x, y]) => {
      const [px, py] = await pagePoint(page, x, y);
      return [{ x: px, y: py, radiusX: 2, radiusY: 2, force: 1, id: 1 }];
    };
    await page.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: await at(s.finger[0]) });
    for (const p of s.finger.slice(1)) await page.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: await at(p) });
    await page.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    return;
  }
  if (s.click) {
    const [x, y] = await pagePoint(page, s.click[0], s.click[1]);
    await page.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x, y, buttons: 0 });
    await page.send('Input.dispatchMouseEvent', { type: 'mousePressed', x, y, button: 'left', buttons: 1, clickCount: 1 });
    await page.send('Input.dispatchMouseEvent', { type: 'mouseReleased', x, y, button: 'left', buttons: 0, clickCount: 1 });
    return;
  }
  const modifiers = s.mods.reduce((sum, m) => sum + CDP_MODS[m], 0);
  const printable = [...s.text].length === 1 && !s.mods.includes('ctrl') && !s.mods.includes('alt');
  const down = { type: printable ? 'keyDown' : 'rawKeyDown', code: s.key, key: s.text, modifiers };
  if (printable) down.text = s.text;
  await page.send('Input.dispatchKeyEvent', down);
  await page.send('Input.dispatchKeyEvent', { type: 'keyUp', code: s.key, key: s.text, modifiers });
}

module.exports = { key, click, finger, replayText, play, pagePoint };
