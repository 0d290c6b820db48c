// text_draw_fuzz.cpp: txt_draw, txt_draw_shadowed and txt_draw_gradient on
// any Johab text at positions on, partly off and wholly off the page.
//
// Input: which drawer (byte 0, low two bits; bit 7 takes x and y as they
// stand, else they are brought to -40 .. 359 and -40 .. 239), x and y (16-bit,
// little-endian), the colour, the shadow offset and colour, then the text,
// copied to a heap block of exactly its length and a zero. The glyph tables
// hold a pattern. Checked: nothing drawn outside the cells the text's
// characters take (16 x 16 from each pen position, the shadow offset
// further), nothing read past the text's zero, the DAC untouched.

#include "font_tables.h"
#include "harness.h"

#include "tovrenk.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

struct Request {
    uint8_t drawer;
    int16_t x, y;
    uint8_t colour, shadow, shadow_colour;
};

constexpr size_t REQUEST_BYTES = 8;

Request request_of(const uint8_t* d) {
    Request r{uint8_t(d[0] & 3), int16_t(d[1] | d[2] << 8), int16_t(d[3] | d[4] << 8), d[5], d[6], d[7]};
    if (!(d[0] & 0x80)) {
        r.x = int16_t(uint16_t(r.x) % 400 - 40);
        r.y = int16_t(uint16_t(r.y) % 280 - 40);
    }
    return r;
}

// Marks on `mask` the cells that the text may draw in: one 16 x 16 cell (and
// its shadow) at every pen position, whatever the character.
void mark_cells(const Request& r, const char* text, std::vector<uint8_t>& mask) {
    const int reach = 16 + (r.drawer == 1 ? r.shadow : 0);
    int pen_x = r.x, pen_y = r.y;
    for (const uint8_t* p = reinterpret_cast<const uint8_t*>(text); *p;) {
        if (*p == '\n') {
            pen_x = r.x, pen_y += 18, p++;
            continue;
        }
        for (int y = std::max(pen_y, 0); y < std::min(pen_y + reach, int(SCR_HEIGHT)); y++)
            for (int x = std::max(pen_x, 0); x < std::min(pen_x + reach, int(SCR_WIDTH)); x++)
                mask[y * SCR_WIDTH + x] = 1;
        const bool syllable = *p >= 0x80 && p[1] != 0;
        pen_x += syllable ? 16 : 8;
        p += syllable ? 2 : 1;
    }
}

void draw(const Request& r, const char* text) {
    if (r.drawer == 1) {
        txt_shadow_colour = r.shadow_colour;
        txt_draw_shadowed(r.x, r.y, text, r.colour, 0, r.shadow);
    } else if (r.drawer == 2) {
        txt_draw_gradient(r.x, r.y, text, r.colour, 0);
    } else {
        txt_draw(r.x, r.y, text, r.colour, 0);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < REQUEST_BYTES) return 0;
    const Request r = request_of(data);
    const size_t length = strnlen(reinterpret_cast<const char*>(data + REQUEST_BYTES), size - REQUEST_BYTES);
    char* text = new char[length + 1];
    std::memcpy(text, data + REQUEST_BYTES, length);
    text[length] = 0;
    const uint8_t* page = fz_fresh_page();
    static FontTables model;
    fz_fill_fonts(model);
    draw(r, text);
    static std::vector<uint8_t> mask(SCR_PAGE_BYTES);
    std::fill(mask.begin(), mask.end(), 0);
    mark_cells(r, text, mask);
    const uint8_t* pattern = fz_page_pattern();
    for (uint32_t i = 0; i < SCR_PAGE_BYTES; i++)
        fz_check(mask[i] || page[i] == pattern[i], "text drawing: a pixel changed outside the text's cells");
    fz_check(fz_dac_untouched(), "text drawing: the DAC changed");
    delete[] text;
    return 0;
}
