// layout.cpp: where page 0 lies in the window and which page pixels each
// window pixel shows.
//
// The picture fills the largest 4:3 box that fits, by the even sharp scale
// (platform/even_scale.h): every page pixel as large as every other, each
// window pixel its page pixel but on the one seam column or row where two
// meet, which blends them. Where the box is a whole multiple of the page
// across or down there are no seams that way (1600 x 1200: blocks of 5 x 6).
// Square pixels instead: the largest whole multiple of 320 x 200 that fits.
// The mouse finds the page pixel under the pointer's centre in the same box.

#include "sdl_local.h"

#include "machine/pc.h"

namespace {

// The first of the box pixels whose start lies in each page pixel (the one
// after a page pixel that a box smaller than the page leaves out), and the
// box's size after them.
void starts(int* start, const std::vector<EvenTap>& taps, int pixels) {
    int p = 0;
    for (int d = 0; d < int(taps.size()); d++)
        for (; p <= taps[size_t(d)].pixel; p++) start[p] = d;
    for (; p <= pixels; p++) start[p] = int(taps.size());
}

void lay_out(std::vector<EvenTap>* taps, int* start, int size, int pixels) {
    taps->resize(size_t(size > 0 ? size : 0));
    even_taps(taps->data(), int(taps->size()), pixels);
    starts(start, *taps, pixels);
}

// How a box column mapping fills each page column's box columns: enough
// 4-pixel stores for the longest run, and the seam weight of each one's last
// column, four times over (once a channel).
void spread_out(SdlLayout* l) {
    l->spread = 0;
    l->seams.clear();
    if (l->factor || l->box.w < PC_SCREEN_WIDTH) return;
    l->seams.resize(4 * PC_SCREEN_WIDTH);
    for (int p = 0; p < PC_SCREEN_WIDTH; p++) {
        int run = l->column_start[p + 1] - l->column_start[p] + 1;  // and the seam before
        if (run > 4 * l->spread) l->spread = (run + 3) / 4;
        for (int c = 0; c < 4; c++) l->seams[size_t(4 * p + c)] = l->columns[size_t(l->column_start[p + 1] - 1)].next;
    }
}

}  // namespace

SdlBox sdl_picture_box(int w, int h, uint8_t square) {
    int k = w / PC_SCREEN_WIDTH < h / PC_SCREEN_HEIGHT ? w / PC_SCREEN_WIDTH : h / PC_SCREEN_HEIGHT;
    if (!square || k < 1) return sdl_fit_box(w, h);
    int bw = k * PC_SCREEN_WIDTH, bh = k * PC_SCREEN_HEIGHT;
    return {(w - bw) / 2, (h - bh) / 2, bw, bh};
}

void sdl_layout(SdlLayout* l, int w, int h, uint8_t square) {
    l->box = sdl_picture_box(w, h, square);
    l->factor = l->box.w % PC_SCREEN_WIDTH == 0 ? l->box.w / PC_SCREEN_WIDTH : 0;
    lay_out(&l->columns, l->column_start, l->box.w, PC_SCREEN_WIDTH);
    lay_out(&l->rows, l->row_start, l->box.h, PC_SCREEN_HEIGHT);
    spread_out(l);
}
