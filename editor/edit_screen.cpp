// edit_screen.cpp: the icon edit screen: its drawing, its key loop and its keys.

#include "edit_screen.h"

#include "editor.h"
#include "handlers.h"
#include "history.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "picture/palette.h"
#include "prompts.h"
#include "screen/draw.h"
#include "system/system.h"
#include "text/text.h"
#include "window/window.h"

namespace {

constexpr EditScreen START = {0, 0, 0, 0, 0, 0, nullptr, {0, 0, 0}};

constexpr uint8_t FACE = 7;        // the readout's background
constexpr uint8_t BLACK = 0;       // the grid's background and the preview's border
constexpr uint8_t LINE = 15;       // grid lines, the readout, a frame taken away
constexpr uint8_t MARK = 9;        // the cursor frame and the current colour's frame
constexpr int16_t LAST_CELL = 15;  // the cursor's column and row run from 0 to 15

// The preview window, the border inside it and the icon at actual size.
constexpr int16_t PREVIEW_X1 = 67, PREVIEW_Y1 = 27, PREVIEW_X2 = 96, PREVIEW_Y2 = 56;
constexpr int16_t BORDER_X1 = 73, BORDER_Y1 = 33, BORDER_X2 = 90, BORDER_Y2 = 50;
constexpr int16_t ICON_X = 74, ICON_Y = 34;
// The grid: lines from (25, 59) every 7 pixels, cells 6 x 6 between them,
// and a black background one pixel wider and lower than the lines.
constexpr int16_t GRID_X = 25, GRID_Y = 59, CELL = 7, GRID_SPAN = 16 * CELL;
constexpr int16_t CELL_INSIDE = CELL - 2;  // a cell's x2 - x1
// The palette of the background picture: colour c in column c / 16, row c % 16.
constexpr int16_t PALETTE_X = 175, PALETTE_Y = 56, SWATCH = 8;
// The readout: its area, its three texts, and what Esc clears of it.
constexpr int16_t READOUT_X1 = 58, READOUT_Y1 = 182, READOUT_X2 = 105, READOUT_Y2 = 196;
constexpr int16_t COMMA_X = 78, ROW_X = 88;
constexpr int16_t CLEAR_Y1 = 183, CLEAR_Y2 = 194;
// A lamp's letter from its half of the well's top-left corner.
constexpr int16_t LAMP_LETTER_X = 3, LAMP_LETTER_Y = 1;

// Without a block for the background (the heap is exhausted) the preview is
// still framed; the set screen repaints its panel over it afterwards.
void open_preview(int16_t icon) {
    if (win_open(PREVIEW_X1, PREVIEW_Y1, PREVIEW_X2, PREVIEW_Y2, &ed_edit_screen.preview) != WIN_OK)
        win_frame(PREVIEW_X1, PREVIEW_Y1, PREVIEW_X2, PREVIEW_Y2);
    gfx_rect(BORDER_X1, BORDER_Y1, BORDER_X2, BORDER_Y2, BLACK);
    img_put(ICON_X, ICON_Y, &ed_set.slots[icon]);
}

// A cell of the grid: blank as a checker, a colour like the grid lines'
// inside a rim, any other colour plain.
void draw_cell(int16_t x1, int16_t y1, uint8_t colour) {
    const int16_t x2 = int16_t(x1 + CELL_INSIDE), y2 = int16_t(y1 + CELL_INSIDE);
    if (colour == ED_BLANK_COLOUR)
        return gfx_checker(x1, y1, x2, y2, ED_CHECKER_LIGHT, ED_CHECKER_DARK, ED_CHECKER_SQUARE);
    gfx_box(x1, y1, x2, y2, colour);
    if (pal_alike(colour, LINE)) gfx_rect(x1, y1, x2, y2, ED_RIM);
}

// The lamp of a mode: its half of the well, the mode's key letter centred.
void draw_lamp(int16_t index, const char* letter, uint8_t on) {
    const int16_t x1 = int16_t(ED_LAMPS_X1 + ED_LAMP_WIDTH * index);
    gfx_box(x1, ED_LAMPS_Y1, int16_t(x1 + ED_LAMP_WIDTH - 1), ED_LAMPS_Y2, on ? ED_LAMP_ON_FACE : ED_LAMP_OFF_FACE);
    txt_draw(int16_t(x1 + LAMP_LETTER_X), int16_t(ED_LAMPS_Y1 + LAMP_LETTER_Y), letter,
             on ? ED_LAMP_ON_INK : ED_LAMP_OFF_INK, 0);
}

void show_modes(uint8_t plotting, uint8_t dropping) {
    draw_lamp(0, "C", plotting);
    draw_lamp(1, "S", dropping);
}

void close_preview() {
    win_close(PREVIEW_X1, PREVIEW_Y1, ed_edit_screen.preview);
    ed_edit_screen.preview = nullptr;
}

// The background, the 16 upper and 16 left lines, then the bottom line (one
// pixel longer, over the background's extra column) and the right line.
void draw_grid() {
    gfx_box(GRID_X + 1, GRID_Y + 1, GRID_X + GRID_SPAN + 1, GRID_Y + GRID_SPAN + 1, BLACK);
    for (int16_t k = 0; k < 16; k++) gfx_hline(GRID_X, int16_t(GRID_Y + CELL * k), GRID_SPAN, LINE);
    for (int16_t k = 0; k < 16; k++) gfx_vline(int16_t(GRID_X + CELL * k), GRID_Y, GRID_SPAN, LINE);
    gfx_hline(GRID_X, GRID_Y + GRID_SPAN, GRID_SPAN + 1, LINE);
    gfx_vline(GRID_X + GRID_SPAN, GRID_Y, GRID_SPAN, LINE);
}

void draw_cells(int16_t icon) {
    const uint8_t* pixels = ed_set.slots[icon].pixels;
    for (int16_t y = 0; y < 16; y++)
        for (int16_t x = 0; x < 16; x++) ed_plot(x, y, icon, pixels[y * 16 + x]);
}

// The screen drawn, the cursor at (0, 0), the handlers in their slots; they
// run only while a loop waits for a key, never between the drawing steps.
void enter(int16_t icon) {
    plot_mode = dropper_mode = 0;
    mou_hide();
    ed_clear_panel();
    open_preview(icon);
    draw_grid();
    draw_cells(icon);
    edit_x = edit_y = 0;
    ed_show_coords(0, 0);
    show_modes(0, 0);
    ed_frame_cell(0, 0, MARK);
    ed_frame_colour(current_colour, MARK);
    edit_index = icon;
    ed_edit_screen.stroke = START.stroke;
    ed_history_visit_begin();
    mou_handlers.on_left = ed_on_edit_click;
    mou_show();
}

// The readout cleared, the palette's frame taken away, the lamps off, the
// preview closed and the set screen's handler back. The cursor is hidden meanwhile, so that
// its saved background keeps none of them.
void leave() {
    ed_history_visit_end();
    mou_hide();
    gfx_box(READOUT_X1, CLEAR_Y1, READOUT_X2, CLEAR_Y2, FACE);
    ed_frame_colour(current_colour, LINE);
    show_modes(0, 0);
    close_preview();
    mou_show();
    mou_handlers.on_left = ed_on_set_click;
}

// ---- The keys ---------------------------------------------------------------

struct EditKey;
using EditAction = void (*)(const EditKey& key, int16_t icon);

// A key of the screen: what it does, and for the cursor keys how far it moves.
struct EditKey {
    KeyCode key;
    EditAction act;
    int8_t dx, dy;
};

void pick(const EditKey&, int16_t) { ed_pick_colour(); }

void plot_once(const EditKey&, int16_t icon) {
    ed_plot(edit_x, edit_y, icon, current_colour);
    plot_mode = dropper_mode = 0;
}

void toggle_plotting(const EditKey&, int16_t) {
    plot_mode = !plot_mode;
    dropper_mode = 0;
}

void toggle_dropper(const EditKey&, int16_t) {
    dropper_mode = !dropper_mode;
    plot_mode = 0;
}

// The help box shows the cursor again when it closes; what follows the key
// draws, so it is hidden once more. A press held across the box is not joined.
void help(const EditKey&, int16_t) {
    ed_show_edit_help();
    mou_hide();
    ed_edit_screen.stroke = START.stroke;
}

// Undo and redo reach only what this visit did; the cells and the preview
// are drawn anew from the icon.
void undo(const EditKey&, int16_t icon) {
    if (ed_undo(1)) draw_cells(icon);
}

void redo(const EditKey&, int16_t icon) {
    if (ed_redo(1)) draw_cells(icon);
}

void move(const EditKey& k, int16_t) {
    edit_x = int16_t(edit_x + k.dx);
    edit_y = int16_t(edit_y + k.dy);
}

constexpr EditKey KEYS[] = {
    {KEY_ENTER, pick, 0, 0},      {KEY_SPACE, plot_once, 0, 0}, {'C', toggle_plotting, 0, 0},
    {'c', toggle_plotting, 0, 0}, {'S', toggle_dropper, 0, 0},  {'s', toggle_dropper, 0, 0},
    {KEY_F1, help, 0, 0},         {KEY_HOME, move, -1, -1},     {KEY_UP, move, 0, -1},
    {KEY_PGUP, move, 1, -1},      {KEY_LEFT, move, -1, 0},      {KEY_RIGHT, move, 1, 0},
    {KEY_END, move, -1, 1},       {KEY_DOWN, move, 0, 1},       {KEY_PGDN, move, 1, 1},
    {KEY_CTRL_Z, undo, 0, 0},     {KEY_CTRL_Y, redo, 0, 0},
};

// Undo and redo leave the cell under the cursor as they made it: continuous
// plotting does not paint it again.
bool takes_back(KeyCode key) { return key == KEY_CTRL_Z || key == KEY_CTRL_Y; }

void act_on(KeyCode key, int16_t icon) {
    for (const EditKey& k : KEYS)
        if (k.key == key) return k.act(k, icon);
}

// A column or row beyond 15 comes in again at 0, one below 0 at 15: Home at
// (0, 0) reaches (15, 15), End at (0, 5) reaches (15, 6).
void wrap_cursor() {
    if (edit_x > LAST_CELL) edit_x = 0;
    if (edit_y > LAST_CELL) edit_y = 0;
    if (edit_x < 0) edit_x = LAST_CELL;
    if (edit_y < 0) edit_y = LAST_CELL;
}

void take_colour_under_cursor(int16_t icon) {
    ed_frame_colour(current_colour, LINE);
    current_colour = ed_set.slots[icon].pixels[edit_y * 16 + edit_x];
    ed_frame_colour(current_colour, MARK);
}

// One key: the cursor frame taken away, the key's action, the wrap, then
// continuous plotting, the readout, the dropper and the frame again.
// Each key is one step of the history: what it and continuous plotting
// painted is taken back together.
void handle_key(KeyCode key, int16_t icon) {
    mou_hide();
    ed_frame_cell(edit_x, edit_y, LINE);
    ed_history_open(icon);
    act_on(key, icon);
    wrap_cursor();
    if (plot_mode && !takes_back(key)) ed_plot(edit_x, edit_y, icon, current_colour);
    ed_history_close();
    ed_show_coords(edit_x, edit_y);
    show_modes(plot_mode, dropper_mode);
    if (dropper_mode) take_colour_under_cursor(icon);
    ed_frame_cell(edit_x, edit_y, MARK);
    ed_show_title();
    mou_show();
}

// ---- The mouse ----------------------------------------------------------------

// The three areas, their edges left out: the grid inside its outer lines,
// the palette's 256 cells, the 16 x 16 preview.
bool on_grid(int16_t x, int16_t y) {
    return GRID_X < x && x < GRID_X + GRID_SPAN && GRID_Y < y && y < GRID_Y + GRID_SPAN;
}
bool on_palette(int16_t x, int16_t y) {
    return PALETTE_X < x && x < PALETTE_X + 16 * SWATCH && PALETTE_Y < y && y < PALETTE_Y + 16 * SWATCH;
}
bool on_preview(int16_t x, int16_t y) { return BORDER_X1 < x && x < BORDER_X2 && BORDER_Y1 < y && y < BORDER_Y2; }

int16_t step_towards(int16_t from, int16_t to) { return from < to ? 1 : from > to ? -1 : 0; }

// A walk along the line from one point to another, a point at a time.
struct LineWalk {
    int16_t x, y, to_x, to_y, sx, sy, dx, dy, err;
    LineWalk(int16_t from_x, int16_t from_y, int16_t end_x, int16_t end_y)
        : x(from_x),
          y(from_y),
          to_x(end_x),
          to_y(end_y),
          sx(step_towards(from_x, end_x)),
          sy(step_towards(from_y, end_y)),
          dx(int16_t(sx * (end_x - from_x))),
          dy(int16_t(-sy * (end_y - from_y))),
          err(int16_t(dx + dy)) {}
    bool done() const { return x == to_x && y == to_y; }
    void step() {
        const int16_t e2 = int16_t(2 * err);
        if (e2 >= dy) err = int16_t(err + dy), x = int16_t(x + sx);
        if (e2 <= dx) err = int16_t(err + dx), y = int16_t(y + sy);
    }
};

// Plots the cells on the line from one cell to another, both included: a
// line one cell wide, as a pixel artist draws one.
void plot_line(int16_t x, int16_t y, int16_t to_x, int16_t to_y) {
    for (LineWalk w(x, y, to_x, to_y);; w.step()) {
        ed_plot(w.x, w.y, edit_index, current_colour);
        if (w.done()) return;
    }
}

int16_t cell_column(int16_t x) { return int16_t((x - GRID_X) / CELL); }
int16_t cell_row(int16_t y) { return int16_t((y - GRID_Y) / CELL); }

// A movement of a held press from one position to the next, wherever they
// lie, paints the cells under the part of it on the grid: from the cell where
// it starts or comes onto the grid to the cell where it ends or leaves it. So
// a fast stroke paints what a slow one does, up to the grid's edge and back.
void join_path(int16_t x, int16_t y, int16_t to_x, int16_t to_y) {
    int16_t first_x = -1, first_y = 0, last_x = 0, last_y = 0;
    for (LineWalk w(x, y, to_x, to_y);; w.step()) {
        if (on_grid(w.x, w.y)) {
            if (first_x < 0) first_x = w.x, first_y = w.y;
            last_x = w.x, last_y = w.y;
        }
        if (w.done()) break;
    }
    if (first_x < 0) return;
    mou_hide();
    plot_line(cell_column(first_x), cell_row(first_y), cell_column(last_x), cell_row(last_y));
    mou_show();
}

// A click or a held press on the grid: the cursor moves to its cell, which
// takes the current colour.
void click_grid(int16_t x, int16_t y) {
    const int16_t cx = cell_column(x), cy = cell_row(y);
    mou_hide();
    ed_frame_cell(edit_x, edit_y, LINE);
    edit_x = cx, edit_y = cy;
    ed_frame_cell(cx, cy, MARK);
    ed_plot(cx, cy, edit_index, current_colour);
    ed_show_coords(cx, cy);
    ed_show_title();
    mou_show();
}

void click_palette(int16_t x, int16_t y) {
    mou_hide();
    ed_frame_colour(current_colour, LINE);
    current_colour = uint8_t(16 * ((x - PALETTE_X) / SWATCH) + (y - PALETTE_Y) / SWATCH);
    ed_frame_colour(current_colour, MARK);
    mou_show();
}

}  // namespace

EditScreen ed_edit_screen = START;

void ed_edit_screen_reset() {
    img_free(ed_edit_screen.preview);
    ed_edit_screen = START;
}

// A click of the window's close button types Esc, which the picker or the
// help box may have taken; the screen ends on the click all the same, and the
// set screen then asks the quit question.
void ed_edit_icon(int16_t index) {
    if (index < 0 || index >= ED_MAX_ICONS) return;
    enter(index);
    KeyCode key;
    do {
        key = kbd_get_key();
        handle_key(key, index);
    } while (key != KEY_ESC && !sys_close_requested());
    leave();
}

void ed_plot(int16_t x, int16_t y, int16_t icon, uint8_t colour) {
    if (x < 0 || x > LAST_CELL || y < 0 || y > LAST_CELL || icon < 0 || icon >= ED_MAX_ICONS) return;
    ed_set.slots[icon].pixels[y * 16 + x] = colour;
    draw_cell(int16_t(GRID_X + 1 + CELL * x), int16_t(GRID_Y + 1 + CELL * y), colour);
    gfx_put_pixel(int16_t(ICON_X + x), int16_t(ICON_Y + y), colour);
}

void ed_frame_cell(int16_t x, int16_t y, uint8_t colour) {
    const int16_t x1 = int16_t(GRID_X + CELL * x), y1 = int16_t(GRID_Y + CELL * y);
    gfx_rect(x1, y1, int16_t(x1 + CELL), int16_t(y1 + CELL), colour);
}

void ed_frame_colour(uint8_t c, uint8_t colour) {
    const int16_t x1 = int16_t(PALETTE_X + SWATCH * (c / 16)), y1 = int16_t(PALETTE_Y + SWATCH * (c % 16));
    gfx_rect(x1, y1, int16_t(x1 + SWATCH), int16_t(y1 + SWATCH), colour);
}

void ed_show_coords(int16_t x, int16_t y) {
    gfx_box(READOUT_X1, READOUT_Y1, READOUT_X2, READOUT_Y2, FACE);
    txt_draw(READOUT_X1, READOUT_Y1, sys_int_text(x), LINE, 0);
    txt_draw(COMMA_X, READOUT_Y1, ",", LINE, 0);
    txt_draw(ROW_X, READOUT_Y1, sys_int_text(y), LINE, 0);
}

// A press that opened the screen (or closed its help) is not the screen's;
// a stroke that reaches the preview stays, only a press on it leaves. A held
// press paints the cells it passed over since its last position, before the
// palette under it can change the colour.
// A new press opens a step of the history that lasts until the next press,
// key or the screen's end: the whole stroke, from press to release, is one step.
void ed_on_edit_click() {
    if (!ed_take_press()) return;
    const int16_t x = mou_x, y = mou_y;
    if (ed_press.fresh || ed_history.open_slot < 0) ed_history_open(edit_index);
    const EditStroke was = ed_edit_screen.stroke;
    ed_edit_screen.stroke = {1, x, y};
    if (!ed_press.fresh && was.held) join_path(was.x, was.y, x, y);
    if (on_grid(x, y)) return click_grid(x, y);
    if (on_palette(x, y)) return click_palette(x, y);
    if (on_preview(x, y) && ed_press.fresh) {
        kbd_inject(KEY_ESC);
        ed_spend_press();
    }
}
