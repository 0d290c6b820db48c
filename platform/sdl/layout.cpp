// layout.cpp: where page 0 lies in the window and which page pixel each
// window pixel shows.
//
// A whole factor across keeps every page pixel the same width; rows are
// always mapped, since 4:3 makes each page row 1.2 times the factor high.
// Every window pixel shows the page pixel under its centre, the rule by
// which the mouse finds the pixel under the pointer.

#include "sdl_local.h"

#include "machine/pc.h"

namespace {

// The page pixel under the centre of box pixel `d` of a box `size` wide that shows `pixels`.
int source_of(int d, int size, int pixels) { return int((2 * int64_t(d) + 1) * pixels / (2 * int64_t(size))); }

// The first of `size` box pixels that shows each of `pixels` page pixels
// (none for a page pixel that a smaller box leaves out), and `size` after them.
void starts(int* start, int size, int pixels) {
    int p = 0;
    for (int d = 0; d < size; d++)
        for (int under = source_of(d, size, pixels); p <= under; p++) start[p] = d;
    for (; p <= pixels; p++) start[p] = size;
}

}  // namespace

SdlBox sdl_picture_box(int w, int h) {
    SdlBox fit = sdl_fit_box(w, h);
    int k = fit.w / PC_SCREEN_WIDTH;
    if (k < 1 || k * PC_SCREEN_WIDTH * 8 < fit.w * 7) return fit;
    int bw = k * PC_SCREEN_WIDTH, bh = k * 240;
    return {(w - bw) / 2, (h - bh) / 2, bw, bh};
}

void sdl_layout(SdlLayout* l, int w, int h) {
    l->box = sdl_picture_box(w, h);
    l->factor = l->box.w % PC_SCREEN_WIDTH == 0 ? l->box.w / PC_SCREEN_WIDTH : 0;
    l->columns.assign(l->factor ? 0 : size_t(l->box.w), 0);
    for (int x = 0; x < int(l->columns.size()); x++) l->columns[x] = uint16_t(source_of(x, l->box.w, PC_SCREEN_WIDTH));
    starts(l->column_start, l->box.w, PC_SCREEN_WIDTH);
    starts(l->row_start, l->box.h, PC_SCREEN_HEIGHT);
}
