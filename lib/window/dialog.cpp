// dialog.cpp: message boxes and the yes/no choice dialogs.

#include "window/dialog.h"

#include "input/keyboard.h"
#include "input/mouse.h"
#include "screen/draw.h"
#include "text/text.h"
#include "window/window.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint8_t TEXT_COLOUR = 15;    // lines and questions
constexpr uint8_t ANSWER_COLOUR = 14;  // the choice bar
constexpr uint8_t CHOSEN_COLOUR = 9;   // the chosen box's outline
constexpr uint16_t SHADOW = 1;
constexpr int16_t BYTE_WIDTH = 8;          // screen pixels a text byte takes
constexpr int16_t LINE_HEIGHT = 18;        // screen rows from line to line
constexpr uint16_t BOX_EXTRA_WIDTH = 16;   // x2 - x1 of a message box beyond its longest line
constexpr uint16_t BOX_EXTRA_HEIGHT = 14;  // y2 - y1 beyond its lines

// One choice dialog: its window, its texts and its two answer boxes.
struct ChoiceLayout {
    int16_t x1, y1, x2, y2;  // the window
    const char* question;    // null for none
    int16_t question_x, question_y;
    const char* bar;  // the answers, spaced to sit in the boxes
    int16_t bar_x, bar_y;
    int16_t box_left[2];  // left x of each box, indexed by the choice (no first)
    int16_t box_width;    // x2 - x1 of both boxes
    int16_t box_top, box_bottom;
    uint8_t start;          // the choice at the start
    KeyCode other_end_key;  // ends the dialog besides Enter; 0 for none
};

// 정말 종료하시겠습니까? (do you really want to quit?)
constexpr char QUIT_QUESTION[] = "\xb8\xf7\xa0\x69 \xb9\xb7\x9e\x61\xd0\x61\xaf\xa1\x89\x56\xaf\x73\x93\xa1\x8c\x61?";
// "    네        아니요" (yes, no)
constexpr char QUIT_BAR[] = "    \x91\x41        \xb4\x61\x93\xa1\xb6\x61";
// "  네        아니요" (yes, no)
constexpr char YES_NO_BAR[] = "  \x91\x41        \xb4\x61\x93\xa1\xb6\x61";

constexpr ChoiceLayout CONFIRM_QUIT = {64, 72,  256,       127, QUIT_QUESTION, 72,  80,     QUIT_BAR,
                                       72, 102, {183, 88}, 50,  101,           119, DLG_NO, 0};
// dlg_confirm's window reaches this far to the left and right, room for 28 bytes a line.
constexpr int16_t CONFIRM_WIDE_X1 = 40, CONFIRM_WIDE_X2 = 280;
constexpr ChoiceLayout YES_NO = {80, 84, 240,       115, nullptr, 0,   0,       YES_NO_BAR,
                                 87, 92, {182, 88}, 50,  91,      108, DLG_YES, KEY_SPACE};

void hide_cursor() {
    if (mou_installed) mou_hide();
}

void show_cursor() {
    if (mou_installed) mou_show();
}

void outline_choice(const ChoiceLayout& d, uint8_t choice, uint8_t colour) {
    int16_t left = d.box_left[choice];
    gfx_rect(left, d.box_top, int16_t(left + d.box_width), d.box_bottom, colour);
}

// Without a block for the background (the heap is exhausted) the dialog is
// still framed and asked, and its pixels stay when it closes.
void draw_choice_window(const ChoiceLayout& d, ImageBlock** saved) {
    if (win_open(d.x1, d.y1, d.x2, d.y2, saved) != WIN_OK) win_frame(d.x1, d.y1, d.x2, d.y2);
    if (d.question) txt_draw_shadowed(d.question_x, d.question_y, d.question, TEXT_COLOUR, 0, SHADOW);
    txt_draw_shadowed(d.bar_x, d.bar_y, d.bar, ANSWER_COLOUR, 0, SHADOW);
    outline_choice(d, d.start, CHOSEN_COLOUR);
}

// Left chooses yes, Right no; any key repaints the chosen box.
uint8_t follow_key(const ChoiceLayout& d, uint8_t choice, KeyCode key) {
    hide_cursor();
    outline_choice(d, choice, WIN_FACE);
    if (key == KEY_LEFT) choice = DLG_YES;
    if (key == KEY_RIGHT) choice = DLG_NO;
    outline_choice(d, choice, CHOSEN_COLOUR);
    show_cursor();
    return choice;
}

uint8_t run_choice(const ChoiceLayout& d) {
    ImageBlock* saved = nullptr;
    hide_cursor();
    draw_choice_window(d, &saved);
    show_cursor();
    uint8_t choice = d.start;
    KeyCode key;
    do {
        key = kbd_get_key();
        choice = follow_key(d, choice, key);
    } while (key != KEY_ENTER && (d.other_end_key == 0 || key != d.other_end_key));
    hide_cursor();
    win_close(d.x1, d.y1, saved);
    show_cursor();
    return choice;
}

// Bytes in the longest of the lines (a syllable counts two).
size_t longest_line(LineList lines, uint16_t count) {
    size_t longest = 0;
    for (uint16_t i = 0; i < count; i++) longest = std::max(longest, std::strlen(lines[i]));
    return longest;
}

// The message box; with `pointed` the cursor is shown while it waits; the
// key that closed it goes to `key` when given.
uint8_t message_box(LineList lines, uint16_t count, bool pointed, KeyCode* key = nullptr) {
    if (count > DLG_MAX_LINES) return DLG_TOO_MANY_LINES;
    size_t longest = longest_line(lines, count);
    if (longest > DLG_MAX_LINE_BYTES) return DLG_LINE_TOO_LONG;
    int16_t x1, y1;
    ImageBlock* saved = nullptr;
    uint16_t width = uint16_t(BYTE_WIDTH * longest + BOX_EXTRA_WIDTH);
    uint16_t height = uint16_t(LINE_HEIGHT * count + BOX_EXTRA_HEIGHT);
    if (win_open_centred(&x1, &y1, &saved, width, height) != WIN_OK) return DLG_NO_WINDOW;
    for (uint16_t i = 0; i < count; i++)
        txt_draw_shadowed(x1 + WIN_INSET, int16_t(y1 + WIN_INSET + LINE_HEIGHT * i), lines[i], TEXT_COLOUR, 0, SHADOW);
    if (pointed) show_cursor();
    const KeyCode read = kbd_get_key();
    if (key) *key = read;
    if (pointed) hide_cursor();
    win_close(x1, y1, saved);
    return DLG_OK;
}

}  // namespace

uint8_t dlg_message_box(LineList lines, uint16_t count) { return message_box(lines, count, false); }

uint8_t dlg_message_box_pointed(LineList lines, uint16_t count) { return message_box(lines, count, true); }

uint8_t dlg_message_box_key(LineList lines, uint16_t count, KeyCode* key) {
    *key = 0;
    return message_box(lines, count, false, key);
}

uint8_t dlg_confirm_quit() { return run_choice(CONFIRM_QUIT); }

uint8_t dlg_confirm(const char* question) {
    int16_t more_lines = 0;
    for (const char* c = question; *c; c++) more_lines += *c == '\n';
    ChoiceLayout d = CONFIRM_QUIT;
    d.x1 = CONFIRM_WIDE_X1, d.x2 = CONFIRM_WIDE_X2;
    d.y1 = int16_t(CONFIRM_QUIT.y1 - LINE_HEIGHT * more_lines);
    d.question = question;
    d.question_x = int16_t(d.x1 + WIN_INSET), d.question_y = int16_t(d.y1 + WIN_INSET);
    return run_choice(d);
}

uint8_t dlg_yes_no() { return run_choice(YES_NO); }
