// set_screen.h: the icon set screen, the editor's main loop, and its drawing.
#pragma once

#include <cstdint>

// The icon panel, its colour (also what erases a frame) and the selection's frame colour.
constexpr int16_t ED_PANEL_X1 = 16, ED_PANEL_Y1 = 23, ED_PANEL_X2 = 147, ED_PANEL_Y2 = 176;
constexpr uint8_t ED_PANEL_COLOUR = 7;
constexpr uint8_t ED_SELECTED_COLOUR = 9;

// The grid: six icons a row; icon i's frame has its top-left corner at
// (23 + 20 x column, 31 + 20 x row), the icon one pixel further in.
constexpr int16_t ED_SET_COLUMNS = 6;
constexpr int16_t ED_CELL_LEFT = 23, ED_CELL_TOP = 31, ED_CELL_STEP = 20;
constexpr int16_t ED_FRAME_SIZE = 17;  // x2 - x1 of a frame

// The copy buffers' images: buffer b at (181 + 20 x b, 19).
constexpr int16_t ED_BUFFER_X = 181, ED_BUFFER_Y = 19, ED_BUFFER_STEP = 20;

// Fills the icon panel with its colour. Called by the set screen, the set
// commands and the edit screen, which each clear the panel before drawing on it.
void ed_clear_panel();

// Draws icon `index` at its place. Called by the set commands and ed_draw_set.
void ed_draw_icon(int16_t index);

// Erases icon `index`'s place with the panel's colour. Called by ed_delete_icon.
void ed_erase_icon(int16_t index);

// Draws the frame of icon `index` in the colour (9 selects, 7 erases). Called
// by the set screen, the set commands and the click routine.
void ed_frame_icon(int16_t index, uint8_t colour);

// Draws icons 0 to count - 1, then the counter "0 / count - 1" over whatever
// lies there. Called by the set screen and ed_new_set.
void ed_draw_set();

// The icon set screen: reads keys and acts on them by its key table until
// the user confirms quitting. Called once by ed_main.
void ed_set_screen();

// The quit question with its mouse routines; 1 when the user answered "네"
// and, while the set has unsaved changes, then chose to quit without saving.
// Called by the set screen's Esc and by ed_quit_if_closed.
uint8_t ed_confirm_quit();

// After a click of the window's close button (which typed an Esc that the
// screen or prompt has answered), asks the quit question; 1 when the user
// chose to quit (as ed_confirm_quit). 0 at once without a click. Called by the set screen after
// every key and by the start-up.
uint8_t ed_quit_if_closed();
