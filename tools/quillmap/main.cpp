// quillmap: draws the background of the editor's two screens with the
// library's own frames, text and boxes, and writes it as picture 0 of a
// picture file with the default palette.
//
//   quillmap FONT_DIR OUT.TVX [OUT.PNG]
//
// FONT_DIR holds the font files (ending in a separator). The PNG is made by
// loading the written file back with pic_load, so it shows what the editor gets.
//
// The screen is one raised face in the window module's colours, on which
// each group sits in a sunken panel; the labels are engraved in the face on
// three rows: the top (y 2), the row between the buffers and the palette
// (y 37: the buffers' numbers, and the palette's name in English, which is
// shorter, at its right edge) and the bottom (y 181).

#include "headless.h"
#include "tovrenk.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr uint8_t FACE = 7, LIT = 15, SHADE = 8;
constexpr uint8_t LABEL = 0;         // labels: engraved in the face
constexpr uint8_t WELL = 8;          // an empty buffer
constexpr uint8_t TITLE_INK = 15;    // the program's name, on the title strip
constexpr uint8_t TITLE_DARK = 159;  // the title strip's blues: darkest on the left,
constexpr uint8_t TITLE_STEPS = 12;  // lighter to the right in this many steps
constexpr uint8_t DISPLAY = 1;       // the counter's well, for its white digits
constexpr uint8_t BLANK = 255;       // blank, shown as a checker of these two greys
constexpr uint8_t CHECKER_LIGHT = 18, CHECKER_DARK = 21;

// A bevel `width` pixels wide around (x1, y1)-(x2, y2), its outermost pixels
// included: sunken (shaded top and left, lit bottom and right) or raised.
void bevel(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int width, bool sunken) {
    const uint8_t top = sunken ? SHADE : LIT, bottom = sunken ? LIT : SHADE;
    for (int i = 0; i < width; i++) {
        const int16_t a = int16_t(x1 + i), b = int16_t(y1 + i), c = int16_t(x2 - i), d = int16_t(y2 - i);
        gfx_hline(a, b, int16_t(c - a), top);
        gfx_vline(a, int16_t(b + 1), int16_t(d - b - 1), top);
        gfx_hline(int16_t(a + 1), d, int16_t(c - a - 1), bottom);
        gfx_vline(c, int16_t(b + 1), int16_t(d - b - 1), bottom);
    }
}

// A sunken panel whose inside is (x1, y1)-(x2, y2), filled with `fill`.
void sunken_panel(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int width, uint8_t fill) {
    bevel(int16_t(x1 - width), int16_t(y1 - width), int16_t(x2 + width), int16_t(y2 + width), width, true);
    gfx_box(x1, y1, x2, y2, fill);
}

// Labels are engraved in the face: dark, with a lit edge below and to the right.
void label(int16_t x, int16_t y, const char* text) {
    const uint16_t shadow = txt_shadow_colour;
    txt_shadow_colour = LIT;
    txt_draw_shadowed(x, y, text, LABEL, 0, 1);
    txt_shadow_colour = shadow;
}

// The English face's capitals fill rows 1-10 of the cell, the Hangul
// syllables rows 1-14: English beside Hangul goes 2 rows lower, so that
// both stand centred on one line.
void english_label(int16_t x, int16_t y, const char* text) { label(x, int16_t(y + 2), text); }

// The whole screen as one raised face, as a window's outer edge.
void draw_face() {
    gfx_box(0, 0, 319, 199, FACE);
    bevel(0, 0, 319, 199, 2, false);
}

// The title strip over the icon panel: the program's name on blues that
// lighten from left to right, in a sunken edge. The edge comes after the
// name, so that the shadow of the "y" does not break its lit bottom line.
void draw_title(const std::string& fonts) {
    for (int16_t x = 15; x <= 148; x++) gfx_vline(x, 4, 14, uint8_t(TITLE_DARK - (x - 15) * TITLE_STEPS / 134));
    fnt_load_english((fonts + "ENG_M16.FNT").c_str());
    txt_draw_shadowed(20, 3, "Marrowby", TITLE_INK, 0, 1);
    fnt_load_english((fonts + "ENG_G16.FNT").c_str());
    bevel(14, 3, 149, 19, 1, true);
}

// The icon panel (16,23)-(147,176), which both screens fill with the face
// colour, the cursor readout (58,182)-(105,196) of the edit screen and the
// well of its two mode lamps, (143,182)-(168,196): "C" for continuous
// plotting and "S" for the dropper, dark while off (the edit screen lights them).
void draw_icon_side() {
    bevel(14, 21, 149, 178, 2, true);
    sunken_panel(58, 182, 105, 196, 1, FACE);
    label(16, 181, "\xb9\xc1\xce\x61");  // 좌표
    english_label(112, 181, "X,Y");
    sunken_panel(143, 182, 168, 196, 1, FACE);
    txt_draw(146, 183, "C", SHADE, 0);
    txt_draw(159, 183, "S", SHADE, 0);
}

// The three copy buffers at (181 + 20b, 19), 16 x 16 each, numbered below
// as the buffer prompt asks for them, 1 to 3.
void draw_buffers() {
    const char* const numbers[3] = {"1", "2", "3"};
    label(181, 2, "\xa4\xe1\xcc\xe1");  // 버퍼
    for (int16_t b = 0; b < 3; b++) {
        int16_t x = int16_t(181 + 20 * b);
        sunken_panel(x, 19, int16_t(x + 15), 34, 1, WELL);
        english_label(int16_t(x + 4), 37, numbers[b]);
    }
}

// The counter: its text from (250,21), two digits, "/", two digits, in a
// sunken panel that ends where the palette's does.
void draw_counter() {
    sunken_panel(250, 21, 303, 36, 2, DISPLAY);
    label(250, 2, "\xa4\xe5\xd1\xa1");  // 번호
}

// A swatch's 7 x 7 inside, as the edit screen's grid shows a cell: blank
// (255) as a checker of two light greys in 2-pixel squares, a colour that
// looks like the white lines around it inside a dark grey rim.
void draw_swatch(int16_t x1, int16_t y1, uint8_t c) {
    const int16_t x2 = int16_t(x1 + 6), y2 = int16_t(y1 + 6);
    if (c == BLANK) return gfx_checker(x1, y1, x2, y2, CHECKER_LIGHT, CHECKER_DARK, 2);
    gfx_box(x1, y1, x2, y2, c);
    if (pal_alike(c, LIT)) gfx_rect(x1, y1, x2, y2, SHADE);
}

// Colour c in column c / 16, row c % 16, 8 pixels apart from (175,56): each
// cell's 7 x 7 inside shows its colour, and the lines between them are the
// unchosen frames that the edit screen draws, in 15.
void draw_palette() {
    bevel(173, 54, 305, 186, 2, true);
    for (int c = 0; c < 256; c++) {
        int16_t x = int16_t(175 + 8 * (c / 16)), y = int16_t(56 + 8 * (c % 16));
        gfx_rect(x, y, int16_t(x + 8), int16_t(y + 8), LIT);
        draw_swatch(int16_t(x + 1), int16_t(y + 1), uint8_t(c));
    }
    english_label(248, 37, "PALETTE");  // at its right edge, after the buffers' numbers
}

void draw_background(const std::string& fonts) {
    draw_face();
    draw_title(fonts);
    draw_icon_side();
    draw_buffers();
    draw_counter();
    draw_palette();
}

uint8_t write_picture(const char* path) {
    PictureSource picture = {scr_page_address(0), pal_default_table, 1};
    return pic_write_file(path, &picture, 1);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: quillmap FONT_DIR OUT.TVX [OUT.PNG]\n");
        return 2;
    }
    hl_start();
    pal_set_default();
    if (fnt_load(1, 1, argv[1]) != 0) {  // the labels would come out blank
        std::fprintf(stderr, "quillmap: the fonts are not all in %s\n", argv[1]);
        return 1;
    }
    draw_background(argv[1]);
    if (write_picture(argv[2]) != 0) {
        std::fprintf(stderr, "quillmap: cannot write %s\n", argv[2]);
        return 1;
    }
    std::memset(scr_page_address(0), 0, SCR_PAGE_BYTES);
    if (pic_load(argv[2], 0) != 0) {
        std::fprintf(stderr, "quillmap: %s does not load back\n", argv[2]);
        return 1;
    }
    if (argc > 3 && hl_save_png(argv[3], 2) != 0) {
        std::fprintf(stderr, "quillmap: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
