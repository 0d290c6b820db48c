// draw.cpp: the drawing primitives. Every operation takes the active page
// once, cuts its request to the page once, and then writes whole rows.

#include "screen/draw.h"

#include <algorithm>

#include <cstdlib>
#include <cstring>

#include "machine/pc.h"
#include "screen/screen.h"

namespace {

constexpr int MAX_X = SCR_WIDTH - 1;
constexpr int MAX_Y = SCR_HEIGHT - 1;

// A rectangle by inclusive corners, widened to int so that no edge overflows.
struct Rect {
    int x1, y1, x2, y2;
};

bool on_page(int x, int y) { return unsigned(x) <= unsigned(MAX_X) && unsigned(y) <= unsigned(MAX_Y); }

// True when the rectangle has no pixels or all of them lie on the page.
bool within_page(const Rect& r) { return r.x2 < r.x1 || r.y2 < r.y1 || (on_page(r.x1, r.y1) && on_page(r.x2, r.y2)); }

// Cuts the rectangle to the page; false when nothing of it is left.
bool cut_to_page(Rect& r) {
    if (r.x1 < 0) r.x1 = 0;
    if (r.y1 < 0) r.y1 = 0;
    if (r.x2 > MAX_X) r.x2 = MAX_X;
    if (r.y2 > MAX_Y) r.y2 = MAX_Y;
    return r.x1 <= r.x2 && r.y1 <= r.y2;
}

// Calls op(row, width) for every row of the rectangle's part on the page.
template <class RowOp>
void each_row(uint8_t* page, Rect r, RowOp op) {
    if (!cut_to_page(r)) return;
    const uint32_t width = uint32_t(r.x2 - r.x1 + 1);
    uint8_t* row = page + scr_pixel_offset(r.x1, r.y1);
    if (width == SCR_WIDTH) {  // whole rows lie back to back: one run
        op(row, width * uint32_t(r.y2 - r.y1 + 1));
        return;
    }
    for (int y = r.y1; y <= r.y2; y++, row += SCR_WIDTH) op(row, width);
}

// Sets the rows of the rectangle to *colour, or complements them when colour is null.
void fill_rows(uint8_t* page, const Rect& r, const uint8_t* colour) {
    if (colour) {
        const uint8_t c = *colour;
        each_row(page, r, [c](uint8_t* row, uint32_t n) { std::memset(row, c, n); });
        return;
    }
    each_row(page, r, [](uint8_t* row, uint32_t n) {
        for (uint32_t i = 0; i < n; i++) row[i] ^= 0xFF;
    });
}

// Sets or complements the pixels (x + i * sx, y + i * sy), i = 0 .. span, that
// lie on the page. The first and last visible step are found once.
void step_run(uint8_t* page, int x, int y, int span, int sx, int sy, const uint8_t* colour) {
    int first = 0, last = span;
    auto narrow = [&](int start, int step, int max) {
        if (step == 0) {
            if (start < 0 || start > max) last = -1;
            return;
        }
        if (-start > first) first = -start;
        if (max - start < last) last = max - start;
    };
    narrow(x, sx, MAX_X);
    narrow(y, sy, MAX_Y);
    if (first > last) return;
    const int stride = sy * SCR_WIDTH + sx;
    uint8_t* p = page + scr_pixel_offset(x + first * sx, y + first * sy);
    for (int i = first; i <= last; i++, p += stride) *p = colour ? *colour : uint8_t(*p ^ 0xFF);
}

void outline(int x1, int y1, int x2, int y2, const uint8_t* colour) {
    SCR_RANGECHECK(within_page({x1, y1, x2, y2}));
    if (x2 < x1 || y2 < y1) return;
    uint8_t* page = scr_active_page_address();
    fill_rows(page, {x1, y1, x2, y1}, colour);
    if (y2 == y1) return;  // one row: its top and bottom are the same pixels
    step_run(page, x1, y1 + 1, y2 - y1 - 2, 0, 1, colour);
    step_run(page, x2, y1 + 1, y2 - y1 - 2, 0, 1, colour);
    fill_rows(page, {x1, y2, x2, y2}, colour);
}

// Walks the line one pixel per step along its longer axis; Checked leaves
// out the pixels off the page (only needed when an end lies off it).
template <bool Checked>
void walk_line(uint8_t* page, int x, int y, int x2, int y2, uint8_t colour) {
    const int dx = std::abs(x2 - x), dy = std::abs(y2 - y);
    const int sx = x2 >= x ? 1 : -1, sy = y2 >= y ? 1 : -1;
    const bool along_x = dx > dy;
    const int major = along_x ? dx : dy, minor = along_x ? dy : dx;
    int acc = 0;
    for (int i = 0; i <= major; i++) {
        if (!Checked || on_page(x, y)) page[scr_pixel_offset(x, y)] = colour;
        acc += minor;
        const bool side_step = 2 * acc > major;
        if (side_step) acc -= major;
        if (along_x || side_step) x += sx;
        if (!along_x || side_step) y += sy;
    }
}

}  // namespace

uint8_t gfx_get_pixel(int16_t x, int16_t y) {
    const uint8_t* page = scr_active_page_address();
    SCR_RANGECHECK(on_page(x, y));
    return on_page(x, y) ? page[scr_pixel_offset(x, y)] : 0;
}

void gfx_put_pixel(int16_t x, int16_t y, uint16_t colour) {
    uint8_t* page = scr_active_page_address();
    SCR_RANGECHECK(on_page(x, y));
    if (on_page(x, y)) page[scr_pixel_offset(x, y)] = uint8_t(colour);
}

void gfx_invert_pixel(int16_t x, int16_t y) {
    uint8_t* page = scr_active_page_address();
    SCR_RANGECHECK(on_page(x, y));
    if (on_page(x, y)) page[scr_pixel_offset(x, y)] ^= 0xFF;
}

void gfx_hline(int16_t x, int16_t y, int16_t span, uint16_t colour) {
    SCR_RANGECHECK(within_page({x, y, x + span, y}));
    const uint8_t c = uint8_t(colour);
    fill_rows(scr_active_page_address(), {x, y, x + span, y}, &c);
}

void gfx_vline(int16_t x, int16_t y, int16_t span, uint16_t colour) {
    SCR_RANGECHECK(within_page({x, y, x, y + span}));
    const uint8_t c = uint8_t(colour);
    step_run(scr_active_page_address(), x, y, span, 0, 1, &c);
}

void gfx_diagonal(int16_t x, int16_t y, int16_t span, uint16_t colour) {
    SCR_RANGECHECK(within_page({x, y, x + span, y + span}));
    const uint8_t c = uint8_t(colour);
    step_run(scr_active_page_address(), x, y, span, 1, 1, &c);
}

void gfx_line(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint16_t colour) {
    uint8_t* page = scr_active_page_address();
    const bool whole = on_page(x1, y1) && on_page(x2, y2);
    SCR_RANGECHECK(whole);
    if (whole) {
        walk_line<false>(page, x1, y1, x2, y2, uint8_t(colour));
    } else {
        walk_line<true>(page, x1, y1, x2, y2, uint8_t(colour));
    }
}

void gfx_rect(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint16_t colour) {
    const uint8_t c = uint8_t(colour);
    outline(x1, y1, x2, y2, &c);
}

void gfx_invert_rect(int16_t x1, int16_t y1, int16_t x2, int16_t y2) { outline(x1, y1, x2, y2, nullptr); }

void gfx_box(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint16_t colour) {
    uint8_t* page = scr_active_page_address();
    SCR_RANGECHECK(within_page({x1, y1, x2, y2}));
    const uint8_t c = uint8_t(colour);
    fill_rows(page, {x1, y1, x2, y2}, &c);
}

void gfx_checker(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint16_t first, uint16_t second, int16_t square) {
    const int16_t side = square < 1 ? int16_t(1) : square;
    for (int16_t y = y1; y <= y2; y = int16_t(y + side))
        for (int16_t x = x1; x <= x2; x = int16_t(x + side)) {
            const bool odd = ((x - x1) / side + (y - y1) / side) % 2;
            gfx_box(x, y, std::min(int16_t(x + side - 1), x2), std::min(int16_t(y + side - 1), y2),
                    odd ? second : first);
        }
}

void gfx_invert_box(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    uint8_t* page = scr_active_page_address();
    SCR_RANGECHECK(within_page({x1, y1, x2, y2}));
    fill_rows(page, {x1, y1, x2, y2}, nullptr);
}

void gfx_add_box(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint16_t value) {
    uint8_t* page = scr_active_page_address();
    SCR_RANGECHECK(within_page({x1, y1, x2, y2}));
    const uint8_t v = uint8_t(value);
    each_row(page, Rect{x1, y1, x2, y2}, [v](uint8_t* row, uint32_t n) {
        for (uint32_t i = 0; i < n; i++) row[i] = uint8_t(row[i] + v);
    });
}

uint16_t gfx_noise_run(uint8_t* out, uint32_t count, uint16_t state) {
    for (uint32_t i = 0; i < count; i++) {
        state = uint16_t(state + 0x4321);
        out[i] = (state & 0x8000) ? 0 : 255;
        state = uint16_t((state << 1) | (state >> 15));
    }
    return state;
}

void gfx_noise_fill() {
    uint8_t* page = scr_active_page_address();
    gfx_noise_run(page, SCR_PAGE_BYTES, pc_inpw(PC_PORT_TIMER0));
}

void gfx_noise_fill_clip() {
    uint8_t* page = scr_active_page_address();
    const ClipWindow w = scr_clip;
    SCR_RANGECHECK(within_page({w.left, w.top, w.right, w.bottom}));
    uint16_t state = pc_inpw(PC_PORT_TIMER0);
    each_row(page, Rect{w.left, w.top, w.right, w.bottom},
             [&state](uint8_t* row, uint32_t n) { state = gfx_noise_run(row, n, state); });
}
