// handlers.cpp: the editor's mouse routines for the set screen, the quit
// question and the help boxes.

#include "editor.h"

#include "tovrenk.h"

constexpr int16_t QUIT_HOVER_START = 0;
int16_t quit_hover = QUIT_HOVER_START;

void ed_handlers_reset() { quit_hover = QUIT_HOVER_START; }

namespace {

constexpr uint16_t CLICK_PAUSE_MS = 200;

// The answer boxes of the quit question, inside their frames: rows 102 to
// 118, "네" columns 89 to 137, "아니요" 184 to 232.
constexpr int16_t ANSWER_TOP = 101, ANSWER_BOTTOM = 119;
constexpr int16_t YES_LEFT = 88, YES_RIGHT = 138, NO_LEFT = 183, NO_RIGHT = 233;

bool between(int16_t low, int16_t v, int16_t high) { return low < v && v < high; }

}  // namespace

void ed_on_set_click() {
    const int16_t x = mou_x, y = mou_y;
    if (x < ED_CELL_LEFT || y < ED_CELL_TOP) return;
    const int16_t column = int16_t((x - ED_CELL_LEFT) / ED_CELL_STEP), row = int16_t((y - ED_CELL_TOP) / ED_CELL_STEP);
    if (column >= ED_SET_COLUMNS) return;
    const int16_t index = int16_t(row * ED_SET_COLUMNS + column);
    if (index >= ed_set.count) return;
    mou_hide();
    ed_frame_icon(ed_set.selection, ED_PANEL_COLOUR);
    ed_set.selection = index;
    ed_frame_icon(index, ED_SELECTED_COLOUR);
    kbd_inject(KEY_ENTER);
    mou_show();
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
    if (quit_hover == 0) return;
    kbd_inject(KEY_ENTER);
    sys_delay_ms(CLICK_PAUSE_MS);
}

void ed_inject_enter() { kbd_inject(KEY_ENTER); }
