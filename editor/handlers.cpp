// handlers.cpp: the editor's mouse routines for the set screen, the quit
// question and the boxes, and the press that they share.

#include "editor.h"

#include "tovrenk.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr EditorPress NO_PRESS = {0, 0, 0, 0, 0, 0};
constexpr int16_t QUIT_HOVER_START = 0;

constexpr uint16_t CLICK_PAUSE_MS = 200;

// A second press this close to a spending press (pixels either way) and this
// soon after it (ticks, about half a second, as desktops time a double
// click) is the second half of its double click.
constexpr int16_t DOUBLE_CLICK_REACH = 4;
constexpr uint16_t DOUBLE_CLICK_TICKS = 9;

// The answer boxes of the quit question, inside their frames: rows 102 to
// 118, "네" columns 89 to 137, "아니요" 184 to 232.
constexpr int16_t ANSWER_TOP = 101, ANSWER_BOTTOM = 119;
constexpr int16_t YES_LEFT = 88, YES_RIGHT = 138, NO_LEFT = 183, NO_RIGHT = 233;

bool between(int16_t low, int16_t v, int16_t high) { return low < v && v < high; }

bool seconds_spent_press(const EditorPress& p, int16_t x, int16_t y, uint16_t now) {
    return p.spent && !p.seconded && std::abs(x - p.x) <= DOUBLE_CLICK_REACH &&
           std::abs(y - p.y) <= DOUBLE_CLICK_REACH && uint16_t(now - p.tick) <= DOUBLE_CLICK_TICKS;
}

// A new press: it is the routines' own, unless it seconds a spending press.
void begin_press(int16_t x, int16_t y) {
    const uint16_t now = sys_ticks();
    const uint8_t second = seconds_spent_press(ed_press, x, y, now);
    ed_press = {1, second, second, x, y, now};
}

// The icon of the set screen under (x, y), or -1: each cell of the grid holds
// an icon's frame and the gap right of and below it.
int16_t icon_at(int16_t x, int16_t y) {
    if (x < ED_CELL_LEFT || y < ED_CELL_TOP) return -1;
    const int16_t column = int16_t((x - ED_CELL_LEFT) / ED_CELL_STEP), row = int16_t((y - ED_CELL_TOP) / ED_CELL_STEP);
    if (column >= ED_SET_COLUMNS) return -1;
    const int16_t index = int16_t(row * ED_SET_COLUMNS + column);
    return index < ed_set.count ? index : -1;
}

}  // namespace

EditorPress ed_press = NO_PRESS;
int16_t quit_hover = QUIT_HOVER_START;

void ed_handlers_reset() {
    std::memset(&ed_press, 0, sizeof ed_press);  // NO_PRESS, its padding too
    ed_press = NO_PRESS;
    quit_hover = QUIT_HOVER_START;
}

uint8_t ed_take_press() {
    if (mou_left_held_before()) {
        ed_press.fresh = 0;
    } else {
        int16_t x, y;
        mou_get_state(&x, &y);
        begin_press(x, y);
    }
    return !ed_press.spent;
}

void ed_spend_press() { ed_press.spent = 1; }

// The cursor is hidden while a prompt waits, and the position it was last
// drawn at stays where it was: the driver tells where the click is. The
// prompt's window may cover icons, so the frame is left to the set screen,
// which draws it when the prompt has its Enter.
void ed_on_set_click() {
    if (!ed_take_press()) return;
    int16_t x, y;
    mou_get_state(&x, &y);
    const int16_t index = icon_at(x, y);
    if (index < 0) return;
    if (mou_visible) {
        mou_hide();
        ed_frame_icon(ed_set.selection, ED_PANEL_COLOUR);
        ed_frame_icon(index, ED_SELECTED_COLOUR);
        mou_show();
    }
    ed_set.selection = index;
    kbd_inject(KEY_ENTER);
    ed_spend_press();
}

void ed_on_quit_move() {
    const bool on_row = between(ANSWER_TOP, mou_y, ANSWER_BOTTOM);
    if (on_row && between(YES_LEFT, mou_x, YES_RIGHT)) {
        kbd_inject(KEY_LEFT);
        quit_hover = 1;
    } else if (on_row && between(NO_LEFT, mou_x, NO_RIGHT)) {
        kbd_inject(KEY_RIGHT);
        quit_hover = 1;
    } else {
        quit_hover = 0;
    }
}

void ed_on_quit_click() {
    if (!ed_take_press() || quit_hover == 0) return;
    kbd_inject(KEY_ENTER);
    ed_spend_press();
    sys_delay_ms(CLICK_PAUSE_MS);
}

void ed_inject_enter() {
    if (!ed_take_press()) return;
    kbd_inject(KEY_ENTER);
    ed_spend_press();
}
