// mouse.cpp: the mouse driver calls, the software cursor and the event handler.

#include "input/mouse.h"

#include "machine/pc.h"
#include "screen/screen.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint16_t MOU_EVENT_MASK =
    PC_MOUSE_MOVED | PC_MOUSE_LEFT_DOWN | PC_MOUSE_LEFT_UP | PC_MOUSE_RIGHT_DOWN | PC_MOUSE_RIGHT_UP;
constexpr uint16_t MOU_LEFT = 1, MOU_RIGHT = 2, MOU_BOTH = 3;
constexpr int16_t MOU_CURSOR_REACH = IMG_ICON_SIZE - 1;  // last pixel from the corner

constexpr uint8_t T = 0xFF;  // transparent
// clang-format off
constexpr ImageBlock16 arrow = {
    {IMG_ICON_SIZE, IMG_ICON_SIZE},
    {
        0, 0, T, T, T, T, T, T, T, T, T, T, T, T, T, T,
        0, 15, 0, T, T, T, T, T, T, T, T, T, T, T, T, T,
        0, 24, 15, 0, T, T, T, T, T, T, T, T, T, T, T, T,
        0, 8, 7, 15, 0, T, T, T, T, T, T, T, T, T, T, T,
        0, 8, 7, 7, 15, 0, T, T, T, T, T, T, T, T, T, T,
        0, 8, 7, 7, 7, 15, 0, T, T, T, T, T, T, T, T, T,
        0, 8, 7, 7, 7, 7, 15, 0, T, T, T, T, T, T, T, T,
        0, 8, 7, 7, 7, 7, 7, 15, 0, T, T, T, T, T, T, T,
        0, 8, 7, 7, 7, 7, 8, 8, 15, 0, T, T, T, T, T, T,
        0, 8, 7, 8, 8, 15, 0, 0, 0, T, T, T, T, T, T, T,
        0, 8, 8, 0, 8, 15, 0, T, T, T, T, T, T, T, T, T,
        0, 8, 0, T, 0, 8, 15, 0, T, T, T, T, T, T, T, T,
        0, 0, T, T, 0, 8, 15, 0, T, T, T, T, T, T, T, T,
        T, T, T, T, T, 0, 8, 15, 0, T, T, T, T, T, T, T,
        T, T, T, T, T, 0, 8, 8, 0, T, T, T, T, T, T, T,
        T, T, T, T, T, T, 0, 0, T, T, T, T, T, T, T, T,
    },
};
// clang-format on

// All of the module's state in one struct, so that a reset is one assignment
// and cannot forget a field; the globals of mouse.h are its fields.
struct Mouse {
    MouseHandlers handlers;
    int16_t x, y;  // mou_x, mou_y
    uint8_t installed, visible;
    int16_t click_ticks;
    uint16_t release_tick, click_armed;
    uint8_t left_down, right_down, double_clicked, dragging, moved;
    uint8_t left_down_before;            // left_down as the event being handled found it
    ImageBlock16 background;             // mou_background
    int16_t background_x, background_y;  // the corner the background was taken from
    ImageBlock16 cursor_image;
    uint8_t drawn_hidden;  // pc_pointer_hidden() when the cursor was last drawn: its shape left out
};

// Everything empty, hidden, not installed, the double-click interval 3 ticks,
// the arrow as the cursor.
// clang-format off
constexpr Mouse START = {
    .handlers = {},
    .x = 0, .y = 0,
    .installed = 0, .visible = 0,
    .click_ticks = 3,
    .release_tick = 0, .click_armed = 0,
    .left_down = 0, .right_down = 0, .double_clicked = 0, .dragging = 0, .moved = 0,
    .left_down_before = 0,
    .background = {},
    .background_x = 0, .background_y = 0,
    .cursor_image = arrow,
    .drawn_hidden = 0,
};
// clang-format on

constinit Mouse mouse = START;

}  // namespace

constinit MouseHandlers& mou_handlers = mouse.handlers;
constinit int16_t& mou_x = mouse.x;
constinit int16_t& mou_y = mouse.y;
constinit uint8_t& mou_installed = mouse.installed;
constinit uint8_t& mou_visible = mouse.visible;
constinit int16_t& mou_click_ticks = mouse.click_ticks;
constinit uint16_t& mou_release_tick = mouse.release_tick;
constinit uint16_t& mou_click_armed = mouse.click_armed;
constinit uint8_t& mou_left_down = mouse.left_down;
constinit uint8_t& mou_right_down = mouse.right_down;
constinit uint8_t& mou_double_clicked = mouse.double_clicked;
constinit uint8_t& mou_dragging = mouse.dragging;
constinit uint8_t& mou_moved = mouse.moved;
constinit ImageBlock16& mou_background = mouse.background;
constinit ImageBlock16& mou_cursor_image = mouse.cursor_image;
const ImageBlock16 mou_arrow_image = arrow;

void mou_reset_state() { mouse = START; }

namespace {

void call(MouseRoutine routine) {
    if (routine) routine();
}

// The driver's position in screen pixels; returns its buttons.
uint16_t driver_state(int16_t* x, int16_t* y) {
    uint16_t x2 = 0, dy = 0;
    uint16_t buttons = pc_int33_get_state(&x2, &dy);
    *x = int16_t(x2 >> 1);
    *y = int16_t(dy);
    return buttons;
}

// Runs the cursor work with page 0 active, then makes the earlier page
// active again.
template <class Work>
void on_page0(Work work) {
    const int16_t page = scr_active_page;
    scr_active_page = 0;
    work();
    scr_active_page = page;
}

// Saves what lies under the cursor at (x, y), cut to the clip window, and
// draws the cursor there, but while the host's pointer is a finger. The clipped capture starts at the window's edge
// when the cursor reaches past its left or top, so that corner is kept for
// the put back. Page 0 is active.
void draw_cursor(int16_t x, int16_t y) {
    mouse.background_x = std::max(x, scr_clip.left);
    mouse.background_y = std::max(y, scr_clip.top);
    img_get_clipped_into(x, y, int16_t(x + MOU_CURSOR_REACH), int16_t(y + MOU_CURSOR_REACH), &mouse.background);
    mouse.drawn_hidden = pc_pointer_hidden();
    if (!mouse.drawn_hidden) img_put_sprite(x, y, &mouse.cursor_image);
}

// Puts the saved pixels back where they were taken. Page 0 is active. A
// capture that found nothing inside the window leaves width and height 0,
// which draws nothing.
void erase_cursor() { img_put(mouse.background_x, mouse.background_y, &mouse.background); }

// Puts the pixels back at the old place and draws the cursor at (x, y).
void move_cursor(int16_t x, int16_t y) {
    erase_cursor();
    draw_cursor(x, y);
}

// The release that ends a click counts for a double click when the next
// press comes fewer than mouse.click_ticks later. A negative difference means
// the 16-bit count wrapped during a long pause: no double click.
uint8_t double_click_due() {
    int16_t since = int16_t(uint16_t(pc_bios_ticks() - mouse.release_tick));
    return since >= 0 && since < mouse.click_ticks;
}

void on_moved(uint16_t buttons, int16_t x, int16_t y) {
    mouse.moved = 1;
    mouse.double_clicked = 0;
    mouse.click_armed = 0;
    if (buttons == MOU_LEFT) {
        mouse.dragging = 1;
        call(mouse.handlers.on_drag);
    }
    if (mouse.visible != 1) return;
    on_page0([x, y] { move_cursor(x, y); });
    mouse.x = x, mouse.y = y;
    call(mouse.handlers.on_move);
}

void on_left_held() {
    mouse.left_down = 1;
    call(mouse.handlers.on_left);
    if (mouse.click_armed == 1 && double_click_due()) {
        mouse.double_clicked = 1;
        call(mouse.handlers.on_double_click);
    }
    mouse.click_armed = 1;
}

void on_released() {
    mouse.left_down = 0, mouse.right_down = 0;
    mouse.double_clicked = 0, mouse.dragging = 0;
    if (mouse.click_armed == 1 && mouse.moved != 1) mouse.release_tick = pc_bios_ticks();
}

void on_buttons(uint16_t buttons) {
    switch (buttons) {
    case MOU_LEFT: on_left_held(); break;
    case MOU_RIGHT: mouse.right_down = 1, call(mouse.handlers.on_right); break;
    case MOU_BOTH: mouse.right_down = 1, call(mouse.handlers.on_both); break;
    default: on_released(); break;
    }
}

}  // namespace

void mou_init() {
    mouse.handlers = MouseHandlers{};
    pc_int33_reset();
    pc_int33_set_event_routine(MOU_EVENT_MASK, mou_event_handler);
    mouse.installed = 1;
}

void mou_set_cursor(const ImageBlock* image) {
    std::memcpy(&mouse.cursor_image, image, sizeof mouse.cursor_image);
    if (!mouse.visible) return;
    driver_state(&mouse.x, &mouse.y);
    on_page0([] { move_cursor(mouse.x, mouse.y); });
}

void mou_show() {
    if (mouse.visible) return;
    driver_state(&mouse.x, &mouse.y);
    on_page0([] { draw_cursor(mouse.x, mouse.y); });
    mouse.visible = 1;
}

void mou_hide() {
    if (!mouse.visible) return;
    on_page0(erase_cursor);
    mouse.visible = 0;
}

void mou_reset() {
    pc_int33_reset();
    mou_hide();
    mouse.installed = 0;
}

void mou_set_range(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    pc_int33_set_y_range(uint16_t(std::max(top, scr_clip.top)), uint16_t(std::min(bottom, scr_clip.bottom)));
    pc_int33_set_x_range(uint16_t(2 * std::max(left, scr_clip.left)), uint16_t(2 * std::min(right, scr_clip.right)));
}

uint16_t mou_get_state(int16_t* x, int16_t* y) { return driver_state(x, y); }

uint8_t mou_buttons_down(uint16_t mask) {
    int16_t x, y;
    return (driver_state(&x, &y) & mask) == mask;
}

void mou_set_position(int16_t x, int16_t y) { pc_int33_set_position(uint16_t(x), uint16_t(y)); }

void mou_set_ratio(uint16_t vertical, uint16_t horizontal) { pc_int33_set_ratio(horizontal, vertical); }

void mou_set_sensitivity(uint16_t horizontal, uint16_t vertical, uint16_t threshold) {
    pc_int33_set_sensitivity(horizontal, vertical, threshold);
}

uint8_t mou_left_held_before() { return mouse.left_down_before; }

uint8_t mou_in_rect(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    return left <= mouse.x && mouse.x <= right && top <= mouse.y && mouse.y <= bottom;
}

// Interrupts stay off for the whole run on the PC; here the driver calls it
// only from the key wait, so it never interleaves with the program's drawing.
void mou_event_handler(uint16_t buttons, uint16_t x2, uint16_t y) {
    mouse.left_down_before = mouse.left_down;
    if (mouse.visible == 1 && mouse.drawn_hidden != pc_pointer_hidden())
        on_page0([] { move_cursor(mouse.x, mouse.y); });  // the shape goes or comes back
    int16_t x = int16_t(x2 >> 1);
    if (x == mouse.x && int16_t(y) == mouse.y) {
        mouse.moved = 0;
        mouse.dragging = 0;
    } else {
        on_moved(buttons, x, int16_t(y));
    }
    on_buttons(buttons);
}
