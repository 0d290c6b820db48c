// window.h: bevelled frames and pop-up windows that save what lies under them.
//
// A window is a rectangle of the active page, given by inclusive corners,
// whose previous pixels are saved in an ImageBlock from the far heap before
// a bevelled frame is drawn over it. The caller keeps the corner and the
// block until win_close puts the pixels back and frees the block; windows
// closed in the reverse order of opening leave the page as it was. None of
// these operations touches the mouse cursor: callers with a visible cursor
// hide it around them (the dialogs do).
#pragma once

#include "screen/image.h"

#include <cstdint>

// Frame colours: lit edges, shaded edges, the face.
constexpr uint8_t WIN_LIT = 15;
constexpr uint8_t WIN_SHADE = 8;
constexpr uint8_t WIN_FACE = 7;

// Statuses of win_frame and win_open.
constexpr uint8_t WIN_OK = 0;
constexpr uint8_t WIN_BAD_WIDTH = 1;   // frame: x2 - x1 outside 13..320; window: width outside 13..319
constexpr uint8_t WIN_BAD_HEIGHT = 2;  // frame: y2 - y1 outside 13..200; window: height outside 13..199
constexpr uint8_t WIN_NO_MEMORY = 3;   // window only: the far heap could not hold the saved block

// Contents of a window start this far inside its top-left corner.
constexpr int16_t WIN_INSET = 8;

// Draws the bevelled frame (raised two-pixel edge, face, engraved line five
// pixels in) over (x1, y1)-(x2, y2) of the active page; draws nothing unless
// it returns WIN_OK. Called by win_open and by programs that draw panels.
uint8_t win_frame(int16_t x1, int16_t y1, int16_t x2, int16_t y2);

// Saves (x1, y1)-(x2, y2) of the active page into a new block, stores it in
// *block and draws the frame; a failed size check or allocation leaves *block
// and the page unchanged. The frame's own status is not passed on, so a
// 13-pixel window is saved but not framed. Called by the dialogs and the editor.
uint8_t win_open(int16_t x1, int16_t y1, int16_t x2, int16_t y2, ImageBlock** block);

// Puts the saved block back with its top-left pixel at (x1, y1) and frees
// it. Called by whoever opened the window, in the reverse order of opening.
void win_close(int16_t x1, int16_t y1, ImageBlock* block);

// Opens a window in the middle of the screen whose x2 - x1 is `width` and
// y2 - y1 is `height` (so it is width + 1 by height + 1 pixels). Stores the
// top-left corner in *x1, *y1 before opening, so also when it fails; returns
// win_open's status. Called by the message box and the editor's prompts.
uint8_t win_open_centred(int16_t* x1, int16_t* y1, ImageBlock** block, uint16_t width, uint16_t height);
