// window.cpp: bevelled frames and pop-up windows.

#include "window/window.h"

#include "machine/pc.h"
#include "screen/draw.h"
#include "screen/image.h"

namespace {

// Frame limits on x2 - x1 and y2 - y1; window limits on the pixel counts.
constexpr int32_t FRAME_MIN = 13, FRAME_MAX_W = 320, FRAME_MAX_H = 200;
constexpr int32_t WINDOW_MIN = 13, WINDOW_MAX_W = 319, WINDOW_MAX_H = 199;

// A run across row y from x_from to x_to, both included.
void across(int16_t x_from, int16_t x_to, int16_t y, uint8_t colour) {
    gfx_hline(x_from, y, int16_t(x_to - x_from), colour);
}

// A run down column x from y_from to y_to, both included.
void down(int16_t x, int16_t y_from, int16_t y_to, uint8_t colour) {
    gfx_vline(x, y_from, int16_t(y_to - y_from), colour);
}

bool outside(int32_t value, int32_t least, int32_t most) { return value < least || value > most; }

// The status of win_open's size checks, on pixel counts.
uint8_t window_size_status(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (outside(x2 - x1 + 1, WINDOW_MIN, WINDOW_MAX_W)) return WIN_BAD_WIDTH;
    if (outside(y2 - y1 + 1, WINDOW_MIN, WINDOW_MAX_H)) return WIN_BAD_HEIGHT;
    return WIN_OK;
}

}  // namespace

// The lines are drawn in this order; where they overlap the later one wins.
uint8_t win_frame(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    if (outside(int32_t(x2) - x1, FRAME_MIN, FRAME_MAX_W)) return WIN_BAD_WIDTH;
    if (outside(int32_t(y2) - y1, FRAME_MIN, FRAME_MAX_H)) return WIN_BAD_HEIGHT;
    across(x1, x2, y1, WIN_LIT);  // raised edge, two pixels wide
    across(x1 + 1, x2 - 1, y1 + 1, WIN_LIT);
    down(x1, y1 + 1, y2, WIN_LIT);
    down(x1 + 1, y1 + 2, y2, WIN_LIT);
    across(x1 + 1, x2, y2, WIN_SHADE);
    across(x1 + 2, x2, y2 - 1, WIN_SHADE);
    down(x2, y1 + 1, y2 - 1, WIN_SHADE);
    down(x2 - 1, y1 + 2, y2 - 2, WIN_SHADE);
    gfx_box(x1 + 2, y1 + 2, x2 - 2, y2 - 2, WIN_FACE);
    across(x1 + 5, x2 - 5, y1 + 5, WIN_SHADE);  // engraved line five pixels in
    down(x1 + 5, y1 + 6, y2 - 5, WIN_SHADE);
    across(x1 + 6, x2 - 5, y2 - 5, WIN_LIT);
    down(x2 - 5, y1 + 6, y2 - 6, WIN_LIT);
    return WIN_OK;
}

uint8_t win_open(int16_t x1, int16_t y1, int16_t x2, int16_t y2, ImageBlock** block) {
    uint8_t status = window_size_status(x1, y1, x2, y2);
    if (status != WIN_OK) return status;
    ImageBlock* saved = nullptr;
    img_get(x1, y1, x2, y2, &saved);
    if (saved == nullptr) return WIN_NO_MEMORY;
    *block = saved;
    win_frame(x1, y1, x2, y2);
    return WIN_OK;
}

void win_close(int16_t x1, int16_t y1, ImageBlock* block) {
    if (block == nullptr) return;
    img_put(x1, y1, block);
    pc_far_free(block);
}

// Unsigned 16-bit halving: x2 - x1 is the width for odd and even widths alike.
uint8_t win_open_centred(int16_t* x1, int16_t* y1, ImageBlock** block, uint16_t width, uint16_t height) {
    *x1 = int16_t(uint16_t(PC_SCREEN_WIDTH - width) >> 1);
    *y1 = int16_t(uint16_t(PC_SCREEN_HEIGHT - height) >> 1);
    int16_t x2 = int16_t(uint16_t(width + PC_SCREEN_WIDTH) >> 1);
    int16_t y2 = int16_t(uint16_t(height + PC_SCREEN_HEIGHT) >> 1);
    return win_open(*x1, *y1, x2, y2, block);
}
