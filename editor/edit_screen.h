// edit_screen.h: the icon edit screen, its colour picker and its click handler.
//
// The screen shows one icon of the set as a grid of 16 x 16 cells of 7
// pixels, a preview at actual size in a small window, and the cursor's
// column and row; the 256-colour palette to its right belongs to the
// background picture, and the screen only frames the current colour there.
// Every plot goes straight into the icon's slot of ed_set; each key, click
// and stroke is one step of the history (history.h), which Ctrl+Z takes back.
// Two lamps below the grid show whether continuous plotting or the dropper is on.
//
// The mouse routines below run only while a loop of the editor waits for a
// key (the backends deliver input only then), so a click never interleaves
// with the drawing steps of a key.
#pragma once

#include <cstdint>

#include "input/keyboard.h"
#include "screen/image.h"

// How the grid shows a cell whose colour would melt into the grid lines (15):
// blank (255) as a checker of 2-pixel squares in two light greys, and any
// colour that looks like the lines inside a rim of dark grey. The preview,
// the set screen and the file keep the real colour.
constexpr uint8_t ED_CHECKER_LIGHT = 18, ED_CHECKER_DARK = 21;
constexpr int16_t ED_CHECKER_SQUARE = 2;
constexpr uint8_t ED_RIM = 8;

// The mode lamps in their well of the background picture, at the bottom
// right of the icon side: "C" (continuous plotting) and "S" (the dropper),
// each dark on the face while its mode is off and white on blue while on.
constexpr int16_t ED_LAMPS_X1 = 143, ED_LAMPS_Y1 = 182, ED_LAMPS_X2 = 168, ED_LAMPS_Y2 = 196;
constexpr int16_t ED_LAMP_WIDTH = 13;  // each lamp's half of the well
constexpr uint8_t ED_LAMP_OFF_FACE = 7, ED_LAMP_OFF_INK = 8, ED_LAMP_ON_FACE = 1, ED_LAMP_ON_INK = 15;

// Where the press that is painting the grid was last seen, on the grid or off it.
struct EditStroke {
    uint8_t held;  // 1 while a press of this screen is held (0 after the help box)
    int16_t x, y;  // its last position, screen pixels
};

// All of the edit screen's state, set back by one assignment (ed_edit_screen_reset).
struct EditScreen {
    uint8_t current_colour;  // the colour that plotting uses; kept between visits
    int16_t edit_x, edit_y;  // the cursor's column and row, 0 to 15
    int16_t edit_index;      // the icon being edited
    uint8_t plot_mode;       // continuous plotting, per visit
    uint8_t dropper_mode;    // the dropper, per visit; never on with plot_mode
    ImageBlock* preview;     // what lies under the preview window, from entry to exit
    EditStroke stroke;       // the drag that joins far-apart positions with cells
};

// The screen's state; its start values are current colour 0, cursor (0, 0),
// icon 0, both modes off, no preview block, no stroke.
extern EditScreen ed_edit_screen;

// The colour that plotting uses; 0 at start, kept from one visit to the next.
// Read and changed by the screen, the picker and the click handler.
inline uint8_t& current_colour = ed_edit_screen.current_colour;

// The edit cursor's column and row, 0 to 15; 0, 0 at every entry.
inline int16_t& edit_x = ed_edit_screen.edit_x;
inline int16_t& edit_y = ed_edit_screen.edit_y;

// The icon being edited, for the click handler.
inline int16_t& edit_index = ed_edit_screen.edit_index;

// Continuous plotting and the dropper: off at every entry, at most one on.
inline uint8_t& plot_mode = ed_edit_screen.plot_mode;
inline uint8_t& dropper_mode = ed_edit_screen.dropper_mode;

// Puts the screen's state back to its start values, giving back to the heap
// a preview block that a visit left behind (one whose key wait never
// returned) without drawing it. Called by ed_reset.
void ed_edit_screen_reset();

// Runs the edit screen for icon `index` (0 to 41; any other does nothing)
// until Esc, then puts ed_on_set_click back in on_left. Called by the set
// screen's Enter.
void ed_edit_icon(int16_t index);

// Sets pixel (x, y) of icon `icon` to the colour and shows it in its grid
// cell and in the preview; a place off the icon or an icon outside the
// slots is ignored. Called by the screen, its keys and the click handler.
void ed_plot(int16_t x, int16_t y, int16_t icon, uint8_t colour);

// Draws the cursor frame around cell (x, y) on the grid lines: 9 to show
// it, 15 to take it away. Called by the screen and the click handler.
void ed_frame_cell(int16_t x, int16_t y, uint8_t colour);

// Draws the frame of colour c's cell of the palette: 9 for the current
// colour, 15 to take it away. Called by the screen, the picker and the
// click handler.
void ed_frame_colour(uint8_t c, uint8_t colour);

// Shows the readout "x , y" in decimal over a cleared area. Called by the
// screen after every key and by the click handler.
void ed_show_coords(int16_t x, int16_t y);

// The keyboard colour picker: moves current_colour over the palette until
// Enter (keep) or Esc (the colour it started with). Returns with the mouse
// cursor hidden. Called by the screen's Enter.
void ed_pick_colour();

// The screen's on_left routine: plots on the grid (joining the cells that a
// fast drag skipped), picks on the palette, leaves by a press on the preview
// (injects Esc); a press that another screen spent is ignored. Called by
// mou_event_handler while the screen runs.
void ed_on_edit_click();
