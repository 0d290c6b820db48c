// prompts.cpp: the editor's prompts, help boxes, messages and their texts.

#include "editor.h"

#include "tovrenk.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// The padding of the help lines puts every "-" at byte 10 (edit help) or 11
// (set help): 8 pixels a byte, a syllable being two bytes.
// clang-format off
const char* const ed_texts[ED_TEXT_COUNT] = {
    " Marrowby",
    "        Ver " MARROWBY_VERSION,  // the project's version, from CMake
    "",
    " \xa0\x65\x97\x65\xb7\xa1 : Marrowby \x88\x81\xa4\x69\xcb\xb1",  //  만든이 : Marrowby 개발팀 (made by the Marrowby team)
    "          MIT License, 2026",
    "\xb8\xf1 \xbf\xa2\x8b\xa1   - [SPACE]",                        // 점 찍기   - [SPACE] (plot a point)
    "\x89\x81\xad\xa2 \xbf\xa2\x8b\xa1 - [C]",                      // 계속 찍기 - [C] (plot continuously)
    "\xaf\x61\xcd\xa1\xb7\xa1\x97\x61  - [S]",                      // 스포이드  - [S] (dropper)
    "\xac\x82\x8c\x69 \xac\xe5\xc8\x82 - [ENTER]",                  // 색깔 선택 - [ENTER] (choose a colour)
    "\x8f\x7b\x90\x81\x8b\xa1    - [ESC]",                          // 끝내기    - [ESC] (finish)
    "\xcd\xa5\xcb\x61 \xac\xe5\xc8\x82  - [ENTER]",                 // 폰트 선택  - [ENTER] (choose a font)
    "\xac\x81 \xd1\xc1\xb7\xa9    - [Ctrl]+[N]",                    // 새 화일    - [Ctrl]+[N] (new file)
    "\xd1\xc1\xb7\xa9 \x9d\xa1\x97\x61  - [Ctrl]+[L]",              // 화일 로드  - [Ctrl]+[L] (load file)
    "\xd1\xc1\xb7\xa9 \xb8\xe1\xb8\x77  - [Ctrl]+[S]",              // 화일 저장  - [Ctrl]+[S] (save file)
    "\xcd\xa5\xcb\x61 \xac\x73\xb7\xb3  - [Ins]",                   // 폰트 삽입  - [Ins] (insert a font)
    "\xcd\xa5\xcb\x61 \xac\x62\xb9\x41  - [Del]",                   // 폰트 삭제  - [Del] (delete a font)
    "\xa4\xe1\xcc\xe1\x9d\xa1..   - [>]",                           // 버퍼로..   - [>] (to a buffer)
    "\xa4\xe1\xcc\xe1\xb5\x41\xac\xe1.. - [<]",                     // 버퍼에서.. - [<] (from a buffer)
    "\xb9\xb7\x9e\x61       - [ESC]",                               // 종료       - [ESC] (quit)
};

// The help boxes' second pages, padded as the first ones: the "-" of the
// edit help 80 pixels into its line, of the set help 152 (its longest name).
const char* const ed_edit_help_more[ED_EDIT_MORE_LINES] = {
    "\x96\x41\x95\xa9\x9f\xa1\x8b\xa1  - [Ctrl]+[Z]",  // 되돌리기  - [Ctrl]+[Z] (undo)
    "\x94\x61\xaf\xa1 \xd0\x61\x8b\xa1 - [Ctrl]+[Y]",  // 다시 하기 - [Ctrl]+[Y] (redo)
};
const char* const ed_set_help_more[ED_SET_MORE_LINES] = {
    "\x96\x41\x95\xa9\x9f\xa1\x8b\xa1           - [Ctrl]+[Z]",  // 되돌리기 (undo)
    "\x94\x61\xaf\xa1 \xd0\x61\x8b\xa1          - [Ctrl]+[Y]",  // 다시 하기 (redo)
    "\x94\x61\x9f\x65 \xb7\xa1\x9f\x71\xb7\x61\x9d\xa1 \xb8\xe1\xb8\x77 - [Ctrl]+[A]",  // 다른 이름으로 저장 (save as)
};

namespace {

constexpr char FILE_LABEL[] = "\xd1\xc1\xb7\xa9\xa1\x77 :";                    // 화일명 : (file name)
constexpr char COUNT_LABEL[] = "\xcd\xa5\xcb\x61 \x88\x95\xae\x81(1~42):";     // 폰트 갯수(1~42): (number of fonts)
constexpr char BUFFER_LABEL[] = "\xa4\xe1\xcc\xe1\x93\x65?(1~3)";             // 버퍼는?(1~3) (which buffer?)

// 폰트 화일이 아닙니다. (this is not a font file)
constexpr char NOT_A_SET[] = "\xcd\xa5\xcb\x61 \xd1\xc1\xb7\xa9\xb7\xa1 \xb4\x61\x93\xb3\x93\xa1\x94\x61.";
// 폰트 화일이 아닙니다. / 덮어쓸까요? (this is not a font file; write over it?)
constexpr char SAVE_OVER[] = "\xcd\xa5\xcb\x61 \xd1\xc1\xb7\xa9\xb7\xa1 \xb4\x61\x93\xb3\x93\xa1\x94\x61.\n"
                             "Not an icon set file.\n"
                             "\x94\xfc\xb4\xe1\xb3\x69\x8c\x61\xb6\x61? Save over it?";
// 이미 있는 화일입니다. / 덮어쓸까요? (the file exists already; write over it?)
constexpr char SET_EXISTS[] = "\xb7\xa1\xa3\xa1 \xb7\xb6\x93\x65 \xd1\xc1\xb7\xa9\xb7\xb3\x93\xa1\x94\x61.\n"
                              "The file exists already.\n"
                              "\x94\xfc\xb4\xe1\xb3\x69\x8c\x61\xb6\x61? Save over it?";
// 다른 이름으로 저장할까요? (save under another name?)
constexpr char SAVE_ELSEWHERE[] = "\x94\x61\x9f\x65 \xb7\xa1\x9f\x71\xb7\x61\x9d\xa1 "
                                  "\xb8\xe1\xb8\x77\xd0\x69\x8c\x61\xb6\x61?\n"
                                  "Save under another name?";
// 변경을 저장하지 않았습니다. / 저장하지 않고 끝낼까요? (the changes are not saved; quit without saving?)
constexpr char QUIT_UNSAVED[] = "\xa5\x65\x89\x77\xb7\x69 \xb8\xe1\xb8\x77\xd0\x61\xbb\xa1 "
                                "\xb4\x67\xb4\x76\xaf\x73\x93\xa1\x94\x61.\n"
                                "\xb8\xe1\xb8\x77\xd0\x61\xbb\xa1 \xb4\x67\x89\xa1 "
                                "\x8f\x7b\x90\x89\x8c\x61\xb6\x61?\n"
                                "The set has unsaved changes;\n"
                                "quit without saving?";
// 저장하지 않은 변경을 / 버릴까요? (throw away the changes that are not saved?)
constexpr char DISCARD_UNSAVED[] = "\xb8\xe1\xb8\x77\xd0\x61\xbb\xa1 \xb4\x67\xb7\x65 \xa5\x65\x89\x77\xb7\x69\n"
                                   "\xa4\xe1\x9f\xa9\x8c\x61\xb6\x61?\n"
                                   "Throw away unsaved changes?";
// "%d개 중 %d개만 읽었습니다." (only %d of %d fonts were read)
constexpr char SHORT_SET[] = "%d\x88\x81 \xba\x97 %d\x88\x81\xa0\x65 \xb7\xaa\xb4\xf6\xaf\x73\x93\xa1\x94\x61.";
// clang-format on

constexpr uint8_t LABEL_COLOUR = 14, ANSWER_COLOUR = 15, SHADOW = 1;

// One prompt window: its size, label, field and the box cleared before each
// try; places are counted from the window's top-left corner.
struct PromptLayout {
    uint16_t width, height;
    const char* label;
    int16_t field_x, field_y;           // where the answer is echoed
    uint8_t mode, length;               // the field's mode letter and longest answer
    int16_t clear_right, clear_bottom;  // the box cleared before a try, from the field; 0 for none
};

constexpr PromptLayout FILE_PROMPT = {151, 31, FILE_LABEL, 80, 8, 'x', 8, 64, 16};
constexpr PromptLayout COUNT_PROMPT = {159, 31, COUNT_LABEL, 136, 8, 'n', 2, 0, 0};
constexpr PromptLayout BUFFER_PROMPT = {127, 31, BUFFER_LABEL, 106, 8, 'n', 1, 14, 15};

// An open prompt window.
struct Prompt {
    const PromptLayout& layout;
    int16_t x1, y1;
    ImageBlock* saved;
};

Prompt open_prompt(const PromptLayout& layout) {
    Prompt p{layout, 0, 0, nullptr};
    win_open_centred(&p.x1, &p.y1, &p.saved, layout.width, layout.height);
    txt_draw_shadowed(int16_t(p.x1 + WIN_INSET), int16_t(p.y1 + WIN_INSET), layout.label, LABEL_COLOUR, 0, SHADOW);
    return p;
}

// One try: clears the field's box (if the prompt has one) and reads the
// answer into `text` (length + 1 bytes); returns 13 for Enter, 27 for Esc.
uint8_t read_answer(const Prompt& p, char* text) {
    const PromptLayout& l = p.layout;
    const int16_t x = int16_t(p.x1 + l.field_x), y = int16_t(p.y1 + l.field_y);
    if (l.clear_right) gfx_box(x, y, int16_t(x + l.clear_right), int16_t(y + l.clear_bottom), WIN_FACE);
    return txt_input_line(x, y, text, ANSWER_COLOUR, l.mode, l.length);
}

// The prompts open with the cursor hidden, but the set screen's click
// routine stays installed while they wait and shows it again over the
// window; it is hidden before the window closes, as the prompt found it.
void close_prompt(const Prompt& p) {
    mou_hide();
    win_close(p.x1, p.y1, p.saved);
}

// The help box: a left click anywhere acts as Enter while it is shown.
// A key but Esc (or a click) turns to the second page, the keys added since
// the first was written; a key or a click there closes it.
void show_help(uint16_t first, uint16_t lines, LineList more, uint16_t more_lines) {
    const MouseRoutine previous = mou_handlers.on_left;
    mou_handlers.on_left = ed_inject_enter;  // runs only while the box waits for a key
    mou_hide();
    KeyCode key = 0;
    if (dlg_message_box_key(ed_texts + first, lines, &key) == DLG_OK && key != KEY_ESC)
        dlg_message_box(more, more_lines);
    mou_show();
    mou_handlers.on_left = previous;
}

}  // namespace

uint8_t ed_ask_file_name() {
    Prompt p = open_prompt(FILE_PROMPT);
    char typed[FILE_PROMPT.length + 1] = "";
    uint8_t key;
    do key = read_answer(p, typed);
    while (key != KEY_ESC && typed[0] == 0);
    close_prompt(p);
    if (key == KEY_ESC) return ED_CANCELLED;
    std::snprintf(ed_set.file_name, sizeof ed_set.file_name, "%s.ICO", typed);
    return ED_ANSWERED;
}

int16_t ed_ask_icon_count() {
    Prompt p = open_prompt(COUNT_PROMPT);
    char typed[COUNT_PROMPT.length + 1] = "";
    const uint8_t key = read_answer(p, typed);
    close_prompt(p);
    if (key == KEY_ESC) return ed_set.count < 1 ? 1 : ed_set.count;
    return int16_t(std::clamp(std::atoi(typed), 1, int(ED_MAX_ICONS)));
}

int16_t ed_ask_buffer() {
    Prompt p = open_prompt(BUFFER_PROMPT);
    char typed[BUFFER_PROMPT.length + 1];
    int16_t buffer = ED_NO_BUFFER;
    do {
        typed[0] = 0;
        if (read_answer(p, typed) == KEY_ESC) break;
        buffer = int16_t(std::atoi(typed) - 1);
    } while (buffer < 0 || buffer > 2);
    close_prompt(p);
    return buffer < 0 || buffer > 2 ? ED_NO_BUFFER : buffer;
}

void ed_show_set_help() { show_help(ED_SET_HELP_FIRST, ED_SET_HELP_LINES, ed_set_help_more, ED_SET_MORE_LINES); }

void ed_show_edit_help() { show_help(ED_EDIT_HELP_FIRST, ED_EDIT_HELP_LINES, ed_edit_help_more, ED_EDIT_MORE_LINES); }

// As a help box, the message borrows on_left, so that a click closes it and
// draws nothing behind it, from start-up on; the pointer is shown while it
// waits, so that the user sees where to click.
void ed_show_message(LineList lines, uint16_t count) {
    const uint8_t was_shown = mou_visible;
    const MouseRoutine previous = mou_handlers.on_left;
    mou_handlers.on_left = ed_inject_enter;  // runs only while the box waits for a key
    mou_hide();
    dlg_message_box_pointed(lines, count);
    if (was_shown) mou_show();
    mou_handlers.on_left = previous;
}

void ed_show_not_a_set() {
    const char* const lines[] = {NOT_A_SET, "This file is not an icon set."};
    ed_show_message(lines, 2);
}

void ed_show_short_set(int16_t read, int16_t count) {
    char korean[64], english[64];  // at most 37 bytes with counts of 0 to 42
    std::snprintf(korean, sizeof korean, SHORT_SET, count, read);
    std::snprintf(english, sizeof english, "Only %d of %d icons were read.", read, count);
    const char* const lines[] = {korean, english};
    ed_show_message(lines, 2);
}

// The question shows the cursor when it closes; it is hidden again when it
// was hidden before, as the set screen draws after the key.
uint8_t ed_ask_question(const char* question) {
    const uint8_t was_shown = mou_visible;
    const MouseRoutine previous = mou_handlers.on_left;
    mou_handlers.on_move = ed_on_quit_move;  // the boxes stand where the quit dialog has them
    mou_handlers.on_left = ed_on_quit_click;
    const uint8_t answer = dlg_confirm(question);
    mou_handlers.on_move = nullptr;
    mou_handlers.on_left = previous;
    if (!was_shown) mou_hide();
    return answer;
}

uint8_t ed_ask_save_over() { return ed_ask_question(SAVE_OVER); }

uint8_t ed_ask_write_over_set() { return ed_ask_question(SET_EXISTS); }

uint8_t ed_ask_save_elsewhere() { return ed_ask_question(SAVE_ELSEWHERE); }

uint8_t ed_ask_quit_unsaved() { return ed_ask_question(QUIT_UNSAVED); }

uint8_t ed_ask_discard_unsaved() { return ed_ask_question(DISCARD_UNSAVED); }
