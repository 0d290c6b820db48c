// visit.js: the editor's journeys that the browser test and the figures share.
//
// START passes the title box and the bare picture; VISIT opens icon 1 of the
// set screen with a click, picks a colour from the palette, paints a cell
// with a click and the one beside it below with the keys, and leaves with Esc.

'use strict';

const { key, click } = require('./journey.js');

const START = [key('Space', ' '), key('Space', ' ')];

const VISIT = [
  click(51, 39),    // icon 1: column 1, row 0 of the set screen
  click(195, 156),  // palette colour 2Ch: column 2, row 12
  click(49, 90),    // grid cell (3, 4)
  key('ArrowRight'), key('ArrowDown'), key('Space', ' '),  // the cursor from (3, 4) to (4, 5)
  key('Escape'),
];

module.exports = { START, VISIT };
