// edit_screen.h: the icon edit screen, its colour picker and its click handler.
#pragma once

#include <cstdint>

// The colour that plotting uses; 0 at start, kept from one visit to the next.
extern uint8_t current_colour;

// The edit cursor's column and row, 0 to 15; 0, 0 at every entry.
extern int16_t edit_x, edit_y;

// The icon being edited, for the click handler.
extern int16_t edit_index;

// Puts current_colour, edit_x, edit_y and edit_index back to their start values.
// Called by ed_reset.
void ed_edit_screen_reset();

// Runs the edit screen for icon `index` until Esc. Called by the set screen's Enter.
void ed_edit_icon(int16_t index);

// The edit screen's on_left routine: plots on the grid, picks on the palette,
// leaves by the preview. Called by mou_event_handler while the screen runs.
void ed_on_edit_click();
