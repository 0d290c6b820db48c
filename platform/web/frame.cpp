// frame.cpp: page 0 as canvas pixels, and canvas positions as screen pixels.

#include "web_core.h"

#include "even_scale.h"
#include "machine/pc.h"
#include "picture/palette.h"

#include <cmath>
#include <cstring>
#include <vector>

int32_t web_canvas_width = PC_SCREEN_WIDTH, web_canvas_height = PC_SCREEN_HEIGHT;

namespace {

std::vector<EvenTap> columns, rows;  // what each canvas column and row shows
std::vector<uint32_t> pixels;        // the canvas, RGBA bytes in memory order
std::vector<uint32_t> scaled[2];     // page rows across the canvas, the even in the first, the odd in the second

// The page row `y` through `colours`, scaled across the canvas's width.
void scale_row(const uint8_t* page, const uint32_t* colours, int y, uint32_t* out) {
    const uint8_t* row = page + y * PC_SCREEN_WIDTH;
    for (size_t x = 0; x < columns.size(); x++) {
        EvenTap t = columns[x];
        uint32_t c = colours[row[t.pixel]];
        out[x] = t.next ? even_blend(c, colours[row[t.pixel + 1]], t.next) : c;
    }
}

}  // namespace

void web_canvas_resize(int32_t w, int32_t h) {
    web_canvas_width = w < 1 ? 1 : w;
    web_canvas_height = h < 1 ? 1 : h;
    columns.resize(size_t(web_canvas_width));
    rows.resize(size_t(web_canvas_height));
    even_taps(columns.data(), web_canvas_width, PC_SCREEN_WIDTH);
    even_taps(rows.data(), web_canvas_height, PC_SCREEN_HEIGHT);
    pixels.assign(size_t(web_canvas_width) * size_t(web_canvas_height), 0);
    for (std::vector<uint32_t>& r : scaled) r.resize(columns.size());
}

const uint8_t* web_page_to_canvas(const uint8_t* page, const uint8_t* dac) {
    if (rows.empty()) web_canvas_resize(web_canvas_width, web_canvas_height);
    uint32_t colours[256];
    for (int i = 0; i < 256; i++) {
        uint8_t rgba[4] = {pal_widen(dac[i * 3] & 0x3F), pal_widen(dac[i * 3 + 1] & 0x3F),
                           pal_widen(dac[i * 3 + 2] & 0x3F), 255};
        std::memcpy(&colours[i], rgba, 4);
    }
    int held[2] = {-1, -1};  // the page rows that `scaled` holds
    auto row = [&](int y) {
        uint32_t* r = scaled[y & 1].data();
        if (held[y & 1] != y) scale_row(page, colours, held[y & 1] = y, r);
        return r;
    };
    uint32_t* out = pixels.data();
    const size_t width = columns.size();
    for (EvenTap t : rows) {
        const uint32_t* a = row(t.pixel);
        const uint32_t* b = t.next ? row(t.pixel + 1) : a;
        for (size_t x = 0; x < width; x++) out[x] = t.next ? even_blend(a[x], b[x], t.next) : a[x];
        out += width;
    }
    return reinterpret_cast<const uint8_t*>(pixels.data());
}

// Floor keeps positions left of the box negative: at w twice PC_SCREEN_WIDTH, px -1 gives -0.5, so
// column -1, not 0.
void web_box_to_screen(double w, double h, double px, double py, int32_t* x, int32_t* y) {
    if (w <= 0 || h <= 0) {
        *x = *y = 0;
        return;
    }
    *x = int32_t(std::floor(px * PC_SCREEN_WIDTH / w));
    *y = int32_t(std::floor(py * PC_SCREEN_HEIGHT / h));
}

// Only bits 0 and 1 pass, so 6 becomes 2.
uint16_t web_driver_buttons(int pointer_buttons) { return uint16_t(pointer_buttons & 3); }
