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

// The start values of the module's globals that do not start as zero: the
// definitions below take them and mou_reset_state puts them back.
constexpr int16_t START_CLICK_TICKS = 3;
constexpr const ImageBlock16& START_CURSOR = arrow;

}  // namespace

MouseHandlers mou_handlers = {};
int16_t mou_x = 0, mou_y = 0;
uint8_t mou_installed = 0;
uint8_t mou_visible = 0;
int16_t mou_click_ticks = START_CLICK_TICKS;
uint16_t mou_release_tick = 0;
uint16_t mou_click_armed = 0;
uint8_t mou_left_down = 0, mou_right_down = 0;
uint8_t mou_double_clicked = 0;
uint8_t mou_dragging = 0;
uint8_t mou_moved = 0;
ImageBlock16 mou_background = {};
int16_t mou_background_x = 0, mou_background_y = 0;
constinit ImageBlock16 mou_cursor_image = START_CURSOR;
const ImageBlock16 mou_arrow_image = arrow;

void mou_reset_state() {
    mou_handlers = MouseHandlers{};
    mou_x = 0, mou_y = 0;
    mou_installed = 0, mou_visible = 0;
    mou_click_ticks = START_CLICK_TICKS, mou_release_tick = 0, mou_click_armed = 0;
    mou_left_down = 0, mou_right_down = 0;
    mou_double_clicked = 0, mou_dragging = 0, mou_moved = 0;
    mou_background = ImageBlock16{};
    mou_background_x = 0, mou_background_y = 0;
    mou_cursor_image = START_CURSOR;
}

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
// draws the cursor there. The clipped capture starts at the window's edge
// when the cursor reaches past its left or top, so that corner is kept for
// the put back. Page 0 is active.
void draw_cursor(int16_t x, int16_t y) {
    mou_background_x = std::max(x, scr_clip.left);
    mou_background_y = std::max(y, scr_clip.top);
    img_get_clipped_into(x, y, int16_t(x + MOU_CURSOR_REACH), int16_t(y + MOU_CURSOR_REACH), &mou_background);
    img_put_sprite(x, y, &mou_cursor_image);
}

// Puts the saved pixels back where they were taken. Page 0 is active. A
// capture that found nothing inside the window leaves width and height 0,
// which draws nothing.
void erase_cursor() { img_put(mou_background_x, mou_background_y, &mou_background); }

// Puts the pixels back at the old place and draws the cursor at (x, y).
void move_cursor(int16_t x, int16_t y) {
    erase_cursor();
    draw_cursor(x, y);
}

// The release that ends a click counts for a double click when the next
// press comes fewer than mou_click_ticks later. A negative difference means
// the 16-bit count wrapped during a long pause: no double click.
uint8_t double_click_due() {
    int16_t since = int16_t(uint16_t(pc_bios_ticks() - mou_release_tick));
    return since >= 0 && since < mou_click_ticks;
}

void on_moved(uint16_t buttons, int16_t x, int16_t y) {
    mou_moved = 1;
    mou_double_clicked = 0;
    mou_click_armed = 0;
    if (buttons == MOU_LEFT) {
        mou_dragging = 1;
        call(mou_handlers.on_drag);
    }
    if (mou_visible != 1) return;
    on_page0([x, y] { move_cursor(x, y); });
    mou_x = x, mou_y = y;
    call(mou_handlers.on_move);
}

void on_left_held() {
    mou_left_down = 1;
    call(mou_handlers.on_left);
    if (mou_click_armed == 1 && double_click_due()) {
        mou_double_clicked = 1;
        call(mou_handlers.on_double_click);
    }
    mou_click_armed = 1;
}

void on_released() {
    mou_left_down = 0, mou_right_down = 0;
    mou_double_clicked = 0, mou_dragging = 0;
    if (mou_click_armed == 1 && mou_moved != 1) mou_release_tick = pc_bios_ticks();
}

void on_buttons(uint16_t buttons) {
    switch (buttons) {
    case MOU_LEFT: on_left_held(); break;
    case MOU_RIGHT: mou_right_down = 1, call(mou_handlers.on_right); break;
    case MOU_BOTH: mou_right_down = 1, call(mou_handlers.on_both); break;
    default: on_released(); break;
    }
}

}  // namespace

void mou_init() {
    mou_handlers = MouseHandlers{};
    pc_int33_reset();
    pc_int33_set_event_routine(MOU_EVENT_MASK, mou_event_handler);
    mou_installed = 1;
}

void mou_set_cursor(const ImageBlock* image) {
    std::memcpy(&mou_cursor_image, image, sizeof mou_cursor_image);
    if (!mou_visible) return;
    driver_state(&mou_x, &mou_y);
    on_page0([] { move_cursor(mou_x, mou_y); });
}

void mou_show() {
    if (mou_visible) return;
    driver_state(&mou_x, &mou_y);
    on_page0([] { draw_cursor(mou_x, mou_y); });
    mou_visible = 1;
}

void mou_hide() {
    if (!mou_visible) return;
    on_page0(erase_cursor);
    mou_visible = 0;
}

void mou_reset() {
    pc_int33_reset();
    mou_hide();
    mou_installed = 0;
}

void mou_set_range(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    pc_int33_set_y_range(uint16_t(std::max(top, scr_clip.top)), uint16_t(std::min(bottom, scr_clip.bottom)));
    pc_int33_set_x_range(uint16_t(2 * std::max(left, scr_clip.left)), uint16_t(2 * std::min(right, scr_clip.right)));
}

uint16_t mou_get_state(int16_t* x, int16_t* y) { return driver_state(x, y); }

uint16_t mou_get_presses(uint16_t button, int16_t* x, int16_t* y) {
    uint16_t count = 0, x2 = 0, dy = 0;
    pc_int33_get_presses(button, &count, &x2, &dy);
    *x = int16_t(x2 >> 1);
    *y = int16_t(dy);
    return count;
}

uint8_t mou_buttons_down(uint16_t mask) {
    int16_t x, y;
    return (driver_state(&x, &y) & mask) == mask;
}

void mou_set_position(int16_t x, int16_t y) { pc_int33_set_position(uint16_t(x), uint16_t(y)); }

void mou_set_ratio(uint16_t vertical, uint16_t horizontal) { pc_int33_set_ratio(horizontal, vertical); }

void mou_set_sensitivity(uint16_t horizontal, uint16_t vertical, uint16_t threshold) {
    pc_int33_set_sensitivity(horizontal, vertical, threshold);
}

uint8_t mou_in_rect(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    return left <= mou_x && mou_x <= right && top <= mou_y && mou_y <= bottom;
}

// Interrupts stay off for the whole run on the PC; here the driver calls it
// only from the key wait, so it never interleaves with the program's drawing.
void mou_event_handler(uint16_t buttons, uint16_t x2, uint16_t y) {
    int16_t x = int16_t(x2 >> 1);
    if (x == mou_x && int16_t(y) == mou_y) {
        mou_moved = 0;
        mou_dragging = 0;
    } else {
        on_moved(buttons, x, int16_t(y));
    }
    on_buttons(buttons);
}
