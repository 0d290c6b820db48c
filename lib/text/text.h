// text.h: drawing Johab text and single glyphs onto the active page.
//
// A syllable advances the pen by 16 pixels, every byte below 80h by 8 (the
// space and bytes without a glyph too); a line feed returns the pen to the x
// at which the text began, 18 pixels lower. No background is painted: clear
// bits leave the page as it was. Glyph pixels that fall off the 320 x 200
// page are not written; nothing else is clipped (the clip window is ignored).
#pragma once

#include <cstdint>

// Low byte: the colour of drop shadows. 0 at start; no operation changes it.
// Read by txt_draw_shadowed.
extern uint16_t txt_shadow_colour;

// Puts txt_shadow_colour back to its start value. Called by the tests' fresh machine.
void txt_reset_state();

// Draws the text at (x, y) in the colour, waiting `delay` ms after each
// character (0 for none). Called by the editor's screens and prompts.
void txt_draw(int16_t x, int16_t y, const char* text, uint16_t colour, uint16_t delay);

// As txt_draw, but each glyph is first plotted at (x + s, y + s) in the shadow
// colour, s the low byte of `shadow` (0-255), then at (x, y) in the colour.
// Called by the message boxes and dialogs.
void txt_draw_shadowed(int16_t x, int16_t y, const char* text, uint16_t colour, uint16_t delay, uint16_t shadow);

// As txt_draw, with pixel row r (0-15) of every glyph in colour + r (mod 256).
void txt_draw_gradient(int16_t x, int16_t y, const char* text, uint16_t colour, uint16_t delay);

// Plots an 8 x 16 glyph (16 bytes) at (x, y) in the colour, as the text
// drawers plot each glyph. Called by the line input's echo.
void txt_put_glyph8(int16_t x, int16_t y, const uint8_t* glyph, uint16_t colour);

// Plots a 16 x 16 glyph (32 bytes) at (x, y) in the colour, as the text
// drawers plot each syllable's parts. For programs that draw a glyph of their own.
void txt_put_glyph16(int16_t x, int16_t y, const uint8_t* glyph, uint16_t colour);

// The same with row r in colour + r (mod 256), as txt_draw_gradient plots
// each glyph. For programs that draw a glyph of their own.
void txt_put_glyph8_gradient(int16_t x, int16_t y, const uint8_t* glyph, uint16_t colour);
void txt_put_glyph16_gradient(int16_t x, int16_t y, const uint8_t* glyph, uint16_t colour);
