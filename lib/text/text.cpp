// text.cpp: the text loop and the glyph plotters.

#include "text/text.h"

#include "screen/screen.h"
#include "system/system.h"
#include "text/font.h"

#include <bit>

namespace {
constexpr uint16_t START_SHADOW_COLOUR = 0;  // txt_shadow_colour's start value
}

uint16_t txt_shadow_colour = START_SHADOW_COLOUR;

void txt_reset_state() { txt_shadow_colour = START_SHADOW_COLOUR; }

namespace {

constexpr int GLYPH_ROWS = 16;
constexpr int LINE_STEP = 18;  // 16 rows of glyph and 2 of spacing

// How one text is plotted: face colour and its rise per row, and the shadow.
struct TextStyle {
    uint8_t colour;
    uint8_t colour_step;  // 0 plain, 1 gradient
    bool shadowed;
    uint8_t shadow_offset;
    uint8_t shadow_colour;
};

// Bits (bit 15 = column 0) of the glyph columns x .. x + 15 that lie on the page.
uint16_t visible_columns(int x) {
    uint32_t mask = 0xFFFF;
    if (x < 0) mask = x <= -16 ? 0 : mask >> -x;
    int keep = SCR_WIDTH - x;
    if (keep < 16) mask &= keep <= 0 ? 0 : ~(0xFFFFu >> keep);
    return uint16_t(mask);
}

// Plots a glyph of 1 or 2 bytes a row at (x, y) on the page: set bits in the
// colour, which rises by `step` after each row; pixels off the page are skipped.
void plot_glyph(uint8_t* page, int x, int y, const uint8_t* glyph, int row_bytes, uint8_t colour, uint8_t step) {
    uint16_t columns = visible_columns(x);
    for (int r = 0; r < GLYPH_ROWS; r++, glyph += row_bytes, colour = uint8_t(colour + step)) {
        int py = y + r;
        if (py < 0 || py >= SCR_HEIGHT) continue;
        uint16_t bits = uint16_t(glyph[0] << 8 | (row_bytes == 2 ? glyph[1] : 0)) & columns;
        uint8_t* row = page + py * SCR_WIDTH;
        while (bits) {
            int c = std::countl_zero(bits);
            row[x + c] = colour;
            bits = uint16_t(bits & ~(0x8000u >> c));
        }
    }
}

// One glyph in the style: its shadow first, when the style has one, then its face.
void plot_styled(uint8_t* page, int x, int y, const uint8_t* glyph, int row_bytes, const TextStyle& style) {
    if (style.shadowed) {
        int s = style.shadow_offset;
        plot_glyph(page, x + s, y + s, glyph, row_bytes, style.shadow_colour, 0);
    }
    plot_glyph(page, x, y, glyph, row_bytes, style.colour, style.colour_step);
}

// Decodes the character at fnt_text_cursor and plots its glyphs at (x, y).
// Returns the pen's advance: 16 for a syllable, 8 for a byte.
int draw_char(uint8_t* page, int x, int y, const TextStyle& style) {
    if (fnt_next_char() == 0) {
        const uint8_t* glyph = fnt_ascii_glyph(uint8_t(fnt_ascii_index + 0x20));
        if (glyph) plot_styled(page, x, y, glyph, 1, style);
        return 8;
    }
    fnt_compose();
    if (fnt_initial != 0) plot_styled(page, x, y, fnt_initial_glyph, 2, style);
    if (fnt_medial != 0) plot_styled(page, x, y, fnt_medial_glyph, 2, style);
    if (fnt_final != 0) plot_styled(page, x, y, fnt_final_glyph, 2, style);
    return 16;
}

// The loop that the three drawers share. Every line feed returns the pen to
// x, 18 rows lower. The loop keeps its own place, so a text drawn during the
// wait (from a mouse routine) cannot make it lose its way in its own text.
void draw_text(int x, int y, const char* text, const TextStyle& style, uint16_t delay) {
    uint8_t* page = scr_active_page_address();
    const uint8_t* cursor = reinterpret_cast<const uint8_t*>(text);
    int pen_x = x, pen_y = y;
    while (*cursor != 0) {
        if (*cursor == '\n') {
            cursor++;
            pen_x = x;
            pen_y += LINE_STEP;
            continue;
        }
        fnt_text_cursor = cursor;
        pen_x += draw_char(page, pen_x, pen_y, style);
        cursor = fnt_text_cursor;
        if (delay != 0) sys_delay_ms(delay);
    }
}

}  // namespace

void txt_draw(int16_t x, int16_t y, const char* text, uint16_t colour, uint16_t delay) {
    draw_text(x, y, text, TextStyle{uint8_t(colour), 0, false, 0, 0}, delay);
}

void txt_draw_shadowed(int16_t x, int16_t y, const char* text, uint16_t colour, uint16_t delay, uint16_t shadow) {
    TextStyle style{uint8_t(colour), 0, true, uint8_t(shadow), uint8_t(txt_shadow_colour)};
    draw_text(x, y, text, style, delay);
}

void txt_draw_gradient(int16_t x, int16_t y, const char* text, uint16_t colour, uint16_t delay) {
    draw_text(x, y, text, TextStyle{uint8_t(colour), 1, false, 0, 0}, delay);
}

void txt_put_glyph8(int16_t x, int16_t y, const uint8_t* glyph, uint16_t colour) {
    plot_glyph(scr_active_page_address(), x, y, glyph, 1, uint8_t(colour), 0);
}

void txt_put_glyph16(int16_t x, int16_t y, const uint8_t* glyph, uint16_t colour) {
    plot_glyph(scr_active_page_address(), x, y, glyph, 2, uint8_t(colour), 0);
}

void txt_put_glyph8_gradient(int16_t x, int16_t y, const uint8_t* glyph, uint16_t colour) {
    plot_glyph(scr_active_page_address(), x, y, glyph, 1, uint8_t(colour), 1);
}

void txt_put_glyph16_gradient(int16_t x, int16_t y, const uint8_t* glyph, uint16_t colour) {
    plot_glyph(scr_active_page_address(), x, y, glyph, 2, uint8_t(colour), 1);
}
