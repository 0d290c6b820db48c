// picker.cpp: the edit screen's keyboard colour picker.

#include "edit_screen.h"
#include "input/keyboard.h"
#include "input/mouse.h"

namespace {

constexpr uint8_t LINE = 15;  // a palette frame taken away
constexpr uint8_t MARK = 9;   // the current colour's frame

// How far a key moves the colour, added modulo 256: colour c sits in column
// c / 16 and row c % 16, so Up and Down move within a column (and on to the
// next column at its ends), Left and Right by a column, the others diagonally.
struct PickerKey {
    KeyCode key;
    uint8_t step;
};

constexpr PickerKey KEYS[] = {
    {KEY_HOME, uint8_t(-17)}, {KEY_UP, uint8_t(-1)},   {KEY_PGUP, 15}, {KEY_LEFT, uint8_t(-16)},
    {KEY_RIGHT, 16},          {KEY_END, uint8_t(-15)}, {KEY_DOWN, 1},  {KEY_PGDN, 17},
};

uint8_t step_of(KeyCode key) {
    for (const PickerKey& k : KEYS)
        if (k.key == key) return k.step;
    return 0;
}

// One key: the frame moves with the colour; false when the key was Esc,
// which puts the colour back and leaves with the cursor hidden.
bool follow_key(KeyCode key, uint8_t started_with) {
    mou_hide();
    ed_frame_colour(current_colour, LINE);
    if (key == KEY_ESC) {
        current_colour = started_with;
        ed_frame_colour(current_colour, MARK);
        return false;
    }
    current_colour = uint8_t(current_colour + step_of(key));
    ed_frame_colour(current_colour, MARK);
    mou_show();
    return true;
}

}  // namespace

// The click handler stays in on_left, so clicks go on plotting and picking
// while the picker waits; a click on the preview injects Esc and cancels it.
void ed_pick_colour() {
    const uint8_t started_with = current_colour;
    mou_show();
    for (;;) {
        const KeyCode key = kbd_get_key();
        if (!follow_key(key, started_with)) return;
        if (key == KEY_ENTER) break;
    }
    mou_hide();
}
