// set_screen.cpp: the icon set screen, the editor's main loop, and its drawing.

#include "editor.h"

#include "tovrenk.h"

namespace {

constexpr int16_t COUNTER_X1 = 250, COUNTER_Y1 = 21, COUNTER_X2 = 298, COUNTER_Y2 = 32;
constexpr int16_t SEPARATOR_X = 270, HIGHEST_X = 280;
constexpr uint8_t NUMBER_COLOUR = 15, SEPARATOR_COLOUR = 14;

// What one run of the loop keeps: the quit flag, whether the key asks the
// quit question, and the counter's background (null when the far heap had
// no room: the digits are then drawn over the old ones).
struct SetLoop {
    bool quit;
    bool ask_quit;
    ImageBlock* counter_background;
};

// The top-left corner of icon i at its place, one pixel inside its frame.
int16_t icon_x(int16_t index) { return int16_t(ED_CELL_LEFT + 1 + ED_CELL_STEP * (index % ED_SET_COLUMNS)); }
int16_t icon_y(int16_t index) { return int16_t(ED_CELL_TOP + 1 + ED_CELL_STEP * (index / ED_SET_COLUMNS)); }

void draw_counter(int16_t selection) {
    txt_draw(COUNTER_X1, COUNTER_Y1, sys_int_text(selection), NUMBER_COLOUR, 0);
    txt_draw(SEPARATOR_X, COUNTER_Y1, "/", SEPARATOR_COLOUR, 0);
    txt_draw(HIGHEST_X, COUNTER_Y1, sys_int_text(int16_t(ed_set.count - 1)), NUMBER_COLOUR, 0);
}

// The counter of the selection over its saved background.
void show_counter(const SetLoop& loop) {
    if (loop.counter_background) img_put(COUNTER_X1, COUNTER_Y1, loop.counter_background);
    draw_counter(ed_set.selection);
}

// A reload that read or started the set begins a new history, with the
// reload as its first step.
void reload(SetLoop&) {
    ed_history_before_reload();
    if (ed_open_set()) ed_history_after_reload();
    ed_draw_set();
    ed_frame_icon(0, ED_SELECTED_COLOUR);
    ed_set.selection = 0;
}

// The counter shows the icon being edited, also when a click chose it; the
// edit screen puts ed_on_set_click back in on_left when it ends.
void edit(SetLoop& loop) {
    show_counter(loop);
    ed_edit_icon(ed_set.selection);
    mou_hide();
    ed_clear_panel();
    ed_draw_set();
}

void new_set(SetLoop&) { ed_new_set(ed_set.selection); }
void save(SetLoop&) { ed_save_command(); }
void save_as(SetLoop&) { ed_save_as_command(); }

// Undo and redo change the model (the icons, the count, the selection); the
// panel is then drawn anew from it.
void redraw_panel() {
    ed_clear_panel();
    ed_draw_set();
}
void undo(SetLoop&) {
    if (ed_undo(0)) redraw_panel();
}
void redo(SetLoop&) {
    if (ed_redo(0)) redraw_panel();
}
void quit(SetLoop& loop) { loop.ask_quit = true; }
void from_buffer(SetLoop&) { ed_copy_from_buffer(ed_set.selection); }
void to_buffer(SetLoop&) { ed_copy_to_buffer(ed_set.selection); }
// The help box shows the cursor again when it closes; the counter and the
// frame are drawn after the key, so it is hidden once more.
void help(SetLoop&) {
    ed_show_set_help();
    mou_hide();
}
void up(SetLoop&) { ed_set.selection -= ED_SET_COLUMNS; }
void left(SetLoop&) { ed_set.selection -= 1; }
void right(SetLoop&) { ed_set.selection += 1; }
void down(SetLoop&) { ed_set.selection += ED_SET_COLUMNS; }
void insert(SetLoop&) { ed_insert_icon(ed_set.selection); }
void del(SetLoop&) { ed_delete_icon(ed_set.selection); }

struct KeyAction {
    KeyCode key;
    void (*act)(SetLoop&);
};

constexpr KeyAction SET_KEYS[] = {
    {KEY_CTRL_L, reload},    {KEY_ENTER, edit},        {KEY_CTRL_N, new_set}, {KEY_CTRL_S, save}, {KEY_ESC, quit},
    {KEY_LESS, from_buffer}, {KEY_GREATER, to_buffer}, {KEY_F1, help},        {KEY_UP, up},       {KEY_LEFT, left},
    {KEY_RIGHT, right},      {KEY_DOWN, down},         {KEY_INS, insert},     {KEY_DEL, del},     {KEY_CTRL_Z, undo},
    {KEY_CTRL_Y, redo},      {KEY_CTRL_A, save_as},
};

void act_on(SetLoop& loop, KeyCode key) {
    for (const KeyAction& k : SET_KEYS)
        if (k.key == key) return k.act(loop);
}

// One key: the frame taken off, the key's action, the selection kept in the
// set, the counter and the frame drawn again; then the quit question, of Esc
// or of the window's close button (wherever it was clicked), over them.
void handle_key(SetLoop& loop, KeyCode key) {
    mou_hide();
    const int16_t remembered = ed_set.selection;
    ed_frame_icon(ed_set.selection, ED_PANEL_COLOUR);
    loop.ask_quit = false;
    act_on(loop, key);
    if (ed_set.selection >= ed_set.count || ed_set.selection < 0) ed_set.selection = remembered;
    show_counter(loop);
    ed_frame_icon(ed_set.selection, ED_SELECTED_COLOUR);
    ed_show_title();
    if (sys_take_close_request()) loop.ask_quit = true;
    if (loop.ask_quit && ed_confirm_quit()) loop.quit = true;
    mou_show();
}

}  // namespace

void ed_clear_panel() { gfx_box(ED_PANEL_X1, ED_PANEL_Y1, ED_PANEL_X2, ED_PANEL_Y2, ED_PANEL_COLOUR); }

void ed_draw_icon(int16_t index) { img_put(icon_x(index), icon_y(index), &ed_set.slots[index]); }

void ed_erase_icon(int16_t index) {
    const int16_t x = icon_x(index), y = icon_y(index);
    gfx_box(x, y, int16_t(x + ED_ICON_SIZE - 1), int16_t(y + ED_ICON_SIZE - 1), ED_PANEL_COLOUR);
}

void ed_frame_icon(int16_t index, uint8_t colour) {
    const int16_t x = int16_t(icon_x(index) - 1), y = int16_t(icon_y(index) - 1);
    gfx_rect(x, y, int16_t(x + ED_FRAME_SIZE), int16_t(y + ED_FRAME_SIZE), colour);
}

void ed_draw_set() {
    for (int16_t i = 0; i < ed_set.count; i++) ed_draw_icon(i);
    draw_counter(0);
}

uint8_t ed_confirm_quit() {
    const uint8_t was_shown = mou_visible;
    const MouseRoutine previous = mou_handlers.on_left;
    sys_take_close_request();                // a click while the question is up needs no second question
    mou_handlers.on_move = ed_on_quit_move;  // both run only while the dialog waits for a key
    mou_handlers.on_left = ed_on_quit_click;
    const uint8_t answer = dlg_confirm_quit();
    mou_handlers.on_move = nullptr;
    mou_handlers.on_left = previous;
    const uint8_t quits = answer == DLG_YES && (!ed_set_unsaved() || ed_ask_quit_unsaved());
    sys_take_close_request();
    if (!was_shown) mou_hide();
    return quits;
}

uint8_t ed_quit_if_closed() { return sys_take_close_request() ? ed_confirm_quit() : 0; }

void ed_set_screen() {
    SetLoop loop{false, false, nullptr};
    mou_hide();
    img_get(COUNTER_X1, COUNTER_Y1, COUNTER_X2, COUNTER_Y2, &loop.counter_background);
    ed_draw_set();
    ed_frame_icon(0, ED_SELECTED_COLOUR);
    ed_show_title();
    mou_show();
    mou_handlers.on_left = ed_on_set_click;  // runs only while a loop waits for a key
    if (ed_quit_if_closed()) loop.quit = true;
    while (!loop.quit) handle_key(loop, kbd_get_key());
    mou_handlers.on_left = nullptr;
    img_free(loop.counter_background);
}
