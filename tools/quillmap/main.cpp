// quillmap: draws the background of the editor's two screens with the
// library's own frames, text and boxes, and writes it as picture 0 of a
// picture file with the default palette.
//
//   quillmap FONT_DIR OUT.TVX [OUT.PNG]
//
// FONT_DIR holds the font files (ending in a separator). The PNG is made by
// loading the written file back with pic_load, so it shows what the editor gets.

#include "headless.h"
#include "tovrenk.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr uint8_t FACE = 7, LIT = 15, SHADE = 8, LABEL = 14, WELL = 8;

// An etched line around a group: shaded on its top and left, lit on its
// bottom and right, as the engraved line of a window frame.
void etch(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    gfx_hline(x1, y1, int16_t(x2 - x1), SHADE);
    gfx_vline(x1, int16_t(y1 + 1), int16_t(y2 - y1 - 1), SHADE);
    gfx_hline(int16_t(x1 + 1), y2, int16_t(x2 - x1 - 1), LIT);
    gfx_vline(x2, int16_t(y1 + 1), int16_t(y2 - y1 - 2), LIT);
}

void label(int16_t x, int16_t y, const char* text) {
    txt_draw_shadowed(x, y, text, LABEL, 0, 1);
}

// The English face's capitals fill rows 1-10 of the cell, the Hangul
// syllables rows 1-14: a label in English alone goes 3 rows lower, so that
// its capitals end a row above the foot of the Hangul syllables.
void english_label(int16_t x, int16_t y, const char* text) {
    label(x, int16_t(y + 3), text);
}

// The whole screen as one raised window face; its groups are etched below.
void draw_face() {
    win_frame(0, 0, 319, 199);
    gfx_box(2, 2, 317, 197, FACE);
}

// The icon panel (16,23)-(147,176), which both screens fill with the face
// colour, and the cursor readout (58,182)-(105,196) of the edit screen.
void draw_icon_side() {
    label(18, 4, "\xcd\xa5\xcb\x61");  // 폰트
    english_label(58, 4, "FONTS");     // after two syllables and a space
    etch(15, 22, 148, 177);
    etch(57, 181, 106, 197);
    label(22, 181, "\xb9\xc1\xce\x61");  // 좌표
    english_label(114, 181, "X,Y");
}

// The three copy buffers at (181 + 20b, 19), 16 x 16 each, numbered below
// as the buffer prompt asks for them, 1 to 3.
void draw_buffers() {
    const char* const numbers[3] = {"1", "2", "3"};
    for (int16_t b = 0; b < 3; b++) {
        int16_t x = int16_t(181 + 20 * b);
        etch(int16_t(x - 1), 18, int16_t(x + 16), 35);
        gfx_box(x, 19, int16_t(x + 15), 34, WELL);
        english_label(int16_t(x + 4), 36, numbers[b]);
    }
    label(193, 2, "\xa4\xe1\xcc\xe1");  // 버퍼
}

// The counter: its text from (250,21), two digits, "/", two digits.
void draw_counter() {
    etch(248, 19, 300, 37);
    label(258, 2, "\xa4\xe5\xd1\xa1");  // 번호
}

// Colour c in column c / 16, row c % 16, 8 pixels apart from (175,56): each
// cell's 7 x 7 inside shows its colour, and the lines between them are the
// unchosen frames that the edit screen draws, in 15.
void draw_palette() {
    for (int c = 0; c < 256; c++) {
        int16_t x = int16_t(175 + 8 * (c / 16)), y = int16_t(56 + 8 * (c % 16));
        gfx_rect(x, y, int16_t(x + 8), int16_t(y + 8), LIT);
        gfx_box(int16_t(x + 1), int16_t(y + 1), int16_t(x + 7), int16_t(y + 7), uint16_t(c));
    }
    etch(173, 54, 305, 194);
    label(154, 61, "\xcc\x69\n\x9d\x41\n\xcb\x61");  // 팔레트, one syllable a row
    english_label(308, 61, "P\nA\nL\nE\nT\nT\nE");
}

void draw_background() {
    draw_face();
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
    draw_background();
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
