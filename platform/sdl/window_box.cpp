// window_box.cpp: where the 4:3 screen lies in the window, and the mouse
// mapped between window positions and screen pixels through that box.

#include "sdl_local.h"

#include "machine/pc.h"

SdlBox sdl_fit_box(int w, int h) {
    if (w <= 0 || h <= 0) return {0, 0, 0, 0};
    int bh = w * 3 / 4 < h ? w * 3 / 4 : h;
    int bw = bh * 4 / 3 < w ? bh * 4 / 3 : w;
    return {(w - bw) / 2, (h - bh) / 2, bw, bh};
}

namespace {

// The screen pixel under the centre of window pixel `d` of a box `size` wide
// that shows `pixels`, rounded down also left of the box (-0.2 is -1, not 0).
int32_t to_screen(int64_t d, int size, int pixels) {
    if (size <= 0) return 0;
    int64_t n = (2 * d + 1) * pixels, q = 2 * int64_t(size);
    return int32_t(n >= 0 ? n / q : -((-n + q - 1) / q));
}

}  // namespace

void sdl_box_to_screen(const SdlBox& box, int wx, int wy, int32_t* x, int32_t* y) {
    *x = to_screen(wx - box.x, box.w, PC_SCREEN_WIDTH);
    *y = to_screen(wy - box.y, box.h, PC_SCREEN_HEIGHT);
}

void sdl_screen_to_box(const SdlBox& box, int x, int y, int* wx, int* wy) {
    *wx = box.x + int((int64_t(x) * 2 + 1) * box.w / (2 * PC_SCREEN_WIDTH));
    *wy = box.y + int((int64_t(y) * 2 + 1) * box.h / (2 * PC_SCREEN_HEIGHT));
}
