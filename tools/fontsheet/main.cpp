// fontsheet: a page of mixed Korean and English text in every face, drawn by
// the library on a headless screen and written as a PNG.
//
//     fontsheet DATA_DIR OUT.png      (docs/fonts.png: fontsheet data docs/fonts.png)

#include "headless.h"
#include "tovrenk.h"

#include <cstdio>
#include <string>

namespace {

constexpr int16_t LEFT = 8;
constexpr int16_t LINE = 18;
constexpr uint8_t FACE = 7, INK = 0, LIT = 15, LABEL = 14, SHADE = 8, BLUE = 1;

// 다람쥐 헌 쳇바퀴에 타고파 (a line with every kind of jamo placement)
const char* const KOREAN =
    "\x94\x61\x9C\x71\xBA\xE1 \xD0\xE5 \xC1\x55\xA4\x61\xC6\xE1\xB5\x41 "
    "\xC8\x61\x89\xA1\xCC\x61";
const char* const ENGLISH = "The quick brown fox jumps 0123";

// Loads one table from the data directory; false (with a message) when missing.
bool load(uint8_t (*loader)(const char*), const std::string& dir, const char* name) {
    if (loader((dir + "/" + name).c_str()) == 0) return true;
    std::fprintf(stderr, "fontsheet: cannot open %s/%s\n", dir.c_str(), name);
    return false;
}

// One line: the face's file name (without ".FNT") as a label, then the sample.
void sample(int16_t y, const char* name, const char* text) {
    txt_draw(LEFT, y, std::string(name, 7).c_str(), LABEL, 0);
    txt_draw_shadowed(LEFT + 8 * 8, y, text, LIT, 0, 1);
}

// 글꼴 견본 (font samples), in the rising colour over a lit frame.
void title() {
    gfx_box(0, 0, 319, 199, FACE);
    gfx_box(0, 0, 319, 21, SHADE);
    txt_draw_gradient(LEFT, 3, "Tovrenk \x8B\x69\x8D\xA9 \x89\x65\xA5\xA5 / font samples", 32, 0);
}

// Hangul faces with the first English face, then English faces with the first Hangul face.
bool faces(const std::string& dir, int16_t y) {
    if (!load(fnt_load_english, dir, fnt_english_file_names[0])) return false;
    for (const char* name : fnt_hangul_file_names) {
        if (!load(fnt_load_hangul, dir, name)) return false;
        sample(y, name, KOREAN);
        y += LINE;
    }
    if (!load(fnt_load_hangul, dir, fnt_hangul_file_names[0])) return false;
    for (const char* name : fnt_english_file_names) {
        if (!load(fnt_load_english, dir, name)) return false;
        sample(y, name, ENGLISH);
        y += LINE;
    }
    return true;
}

// On a lit band: byte 7Fh, 아이콘 편집: 예/아니오 (icon editing: yes/no), and
// 키보드와 마우스로 아이콘을 그립니다 (draw icons with keyboard and mouse) in the serif faces.
void lit_band(const std::string& dir, int16_t y) {
    if (!load(fnt_load_english, dir, fnt_english_file_names[0])) return;
    gfx_box(0, int16_t(y - 4), 319, 199, LIT);
    txt_draw(LEFT, y, "7Fh \x7F", BLUE, 0);
    txt_draw(LEFT + 8 * 8, y,
             "\xB4\x61\xB7\xA1\xC5\xA5 \xCD\x65\xBB\xB3: \xB5\x81/"
             "\xB4\x61\x93\xA1\xB5\xA1 Yes/No",
             INK, 0);
    if (!load(fnt_load_hangul, dir, fnt_hangul_file_names[1])) return;
    txt_draw(LEFT, int16_t(y + LINE + 2),
             "\xC7\xA1\xA5\xA1\x97\x61\xB5\xC1 \xA0\x61\xB6\x81\xAF\x61\x9D\xA1 "
             "\xB4\x61\xB7\xA1\xC5\xA5\xB7\x69 \x8B\x61\x9F\xB3\x93\xA1\x94\x61",
             BLUE, 0);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: fontsheet DATA_DIR OUT.png\n");
        return 2;
    }
    std::string dir = argv[1];
    hl_start();
    sys_set_mode13h();
    if (fnt_load(1, 1, (dir + "/").c_str()) != 0) {
        std::fprintf(stderr, "fontsheet: the font files are not all in %s\n", dir.c_str());
        return 1;
    }
    title();
    if (!faces(dir, 28)) return 1;
    lit_band(dir, 28 + 7 * LINE + 4);
    if (hl_save_png(argv[2], 2) != 0) {
        std::fprintf(stderr, "fontsheet: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
