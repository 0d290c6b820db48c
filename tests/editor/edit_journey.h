// edit_journey.h: visits of the icon edit screen under the headless PC, as a
// user would make them: keys, presses, drags and releases, then what the
// screen shows and what the icon holds.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "edit_screen.h"
#include "input/keyboard.h"

// One thing the user does: a key, one mouse event at a screen pixel, or a
// whole click (the pointer moves there, the left button goes down and up).
struct EditStep {
    enum Kind : uint8_t { KEY, MOUSE, CLICK } kind;
    uint16_t word;  // the key, or the buttons held (bit 0 left)
    int16_t x, y;   // screen pixels
};

inline EditStep key(KeyCode k) { return {EditStep::KEY, k, 0, 0}; }
inline EditStep press(int16_t x, int16_t y) {
    return {EditStep::MOUSE, 1, x, y};
}  // left held here
inline EditStep up(int16_t x, int16_t y) { return {EditStep::MOUSE, 0, x, y}; }  // no button here
inline EditStep click(int16_t x, int16_t y) { return {EditStep::CLICK, 1, x, y}; }

// The screen pixel in the middle of grid cell (x, y) and of palette colour c.
inline int16_t cell_px(int16_t x) { return int16_t(26 + 7 * x + 3); }
inline int16_t cell_py(int16_t y) { return int16_t(60 + 7 * y + 3); }
inline int16_t swatch_px(uint8_t c) { return int16_t(176 + 8 * (c / 16) + 3); }
inline int16_t swatch_py(uint8_t c) { return int16_t(57 + 8 * (c % 16) + 3); }

// The set screen as the edit screen finds it: the background picture and the
// fonts from data/, an empty store, the mouse installed with the set screen's
// handler, the cursor shown at the driver's start (160, 100). Icon 3 holds
// the test pattern: pixel (x, y) has colour 16 y + x.
void start_on_set_screen();

// The test pattern's colour at (x, y), and a fresh copy of it in icon `icon`.
inline uint8_t pattern(int x, int y) { return uint8_t(16 * y + x); }
void fill_pattern_icon(int16_t icon);

// Queues the steps and runs the edit screen on `icon`. Returns 1 when the
// screen ended (Esc), 0 when the steps ran out while it waited for a key; the
// screen is then still open, with the cursor hidden so that page 0 shows
// only what the screen drew.
uint8_t visit(int16_t icon, std::initializer_list<EditStep> steps);

// Writes page 0 to <name>.png in the test's directory, for a failing case.
void save_screen(const std::string& name);
