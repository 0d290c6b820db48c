// draw.h: pixels, runs, lines, rectangles, boxes and noise fills on the
// active page.
//
// None of these clips to scr_clip except gfx_noise_fill_clip. Callers keep
// what they draw on the page; what lies off it is not drawn (and a debug
// build with TOVRENK_RANGECHECK stops on it). Colours and values are 16-bit
// arguments of which the low byte counts. A run is given by its first pixel
// and its span, the pixel count minus one; rectangles by inclusive corners.
#pragma once

#include <cstdint>

// The colour of pixel (x, y); 0 off the page.
uint8_t gfx_get_pixel(int16_t x, int16_t y);

// Sets pixel (x, y). Called by the editor's plots and the glyph plotters.
void gfx_put_pixel(int16_t x, int16_t y, uint16_t colour);

// Complements pixel (x, y): colour c becomes c XOR 255.
void gfx_invert_pixel(int16_t x, int16_t y);

// Pixels (x .. x + span, y); a span of -1 draws nothing.
void gfx_hline(int16_t x, int16_t y, int16_t span, uint16_t colour);

// Pixels (x, y .. y + span).
void gfx_vline(int16_t x, int16_t y, int16_t span, uint16_t colour);

// Pixels (x + i, y + i) for i = 0 .. span.
void gfx_diagonal(int16_t x, int16_t y, int16_t span, uint16_t colour);

// A line from (x1, y1) to (x2, y2), both ends included, max(dx, dy) + 1 pixels.
void gfx_line(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint16_t colour);

// The outline of the rectangle. Called by the editor's frames and grids and
// the window frames.
void gfx_rect(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint16_t colour);

// Complements the outline; drawing it twice restores the page.
void gfx_invert_rect(int16_t x1, int16_t y1, int16_t x2, int16_t y2);

// Fills the rectangle; x2 = x1 - 1 draws nothing. Called by the panels,
// swatches, window faces and prompt backgrounds.
void gfx_box(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint16_t colour);

// Fills the rectangle with squares of `square` pixels a side (0 counts as 1),
// `first` at its top-left corner, alternating with `second` across and down;
// the squares at the right and bottom edges are cut. Called by the editor's
// grid and the background picture's palette, which show blank as a checker.
void gfx_checker(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint16_t first, uint16_t second, int16_t square);

// Complements every pixel of the rectangle.
void gfx_invert_box(int16_t x1, int16_t y1, int16_t x2, int16_t y2);

// Adds value to every colour index of the rectangle, modulo 256.
void gfx_add_box(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint16_t value);

// Fills the whole active page with black (0) and white (255) noise, seeded
// by one read of the timer port 40h.
void gfx_noise_fill();

// The same for the rectangle of scr_clip only, edges included.
void gfx_noise_fill_clip();

// The noise generator: writes count pixels of noise from state and returns
// the state that follows them. Called by the two noise fills, row by row.
uint16_t gfx_noise_run(uint8_t* out, uint32_t count, uint16_t state);
