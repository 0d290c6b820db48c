// main.cpp: the program marrowby on the real machine (the SDL window).
//
// Until the editor's screens take over, the program is a short tour of the
// library: primitives, a sprite, the icons of a set given on the command
// line, the software cursor following the mouse (a left drag paints), and
// every key echoed as its BIOS key word. Esc leaves through sys_shutdown.

#include "editor.h"
#include "sdl.h"
#include "tovrenk.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

constexpr uint8_t BACKGROUND = 156;  // a dark blue of the default palette
constexpr uint8_t FACE = 7, LIT = 15, SHADE = 8, LABEL = 14, TEXT = 15;
constexpr int16_t KEY_X = 176, KEY_Y = 38;  // where the last key word is shown

uint8_t fonts_loaded = 0;

// A 16 x 16 gem: a diamond of ramps with transparent corners.
ImageBlock16 make_gem() {
    ImageBlock16 gem;
    gem.w = gem.h = IMG_ICON_SIZE;
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 16; x++) {
            int d = (x < 8 ? 7 - x : x - 8) + (y < 8 ? 7 - y : y - 8);
            gem.pixels[y * 16 + x] = d > 7 ? scr_transparent_colour : uint8_t(32 + d * 2);
        }
    return gem;
}

void draw_panel(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    gfx_box(x1, y1, x2, y2, FACE);
    gfx_hline(x1, y1, int16_t(x2 - x1), LIT);
    gfx_vline(x1, y1, int16_t(y2 - y1), LIT);
    gfx_hline(x1, y2, int16_t(x2 - x1), SHADE);
    gfx_vline(x2, y1, int16_t(y2 - y1), SHADE);
}

void text(int16_t x, int16_t y, const char* s, uint8_t colour) {
    if (fonts_loaded) txt_draw_shadowed(x, y, s, colour, 0, 1);
}

void draw_primitives() {
    gfx_box(0, 0, 319, 199, BACKGROUND);
    draw_panel(4, 4, 315, 27);
    text(12, 8, "Marrowby", LABEL);
    text(84, 8, "\x95\x41\xa1\xa1", TEXT);  // 데모 (demonstration)
    for (int16_t i = 0; i <= 8; i++) gfx_line(8, 36, int16_t(8 + i * 10), 100, uint16_t(64 + i * 2));
    for (int16_t i = 0; i < 6; i++)
        gfx_rect(int16_t(118 - i * 3), int16_t(50 - i * 3), int16_t(148 + i * 3), int16_t(80 + i * 3),
                 uint16_t(40 + i * 4));
    scr_set_clip(119, 51, 147, 79);
    gfx_noise_fill_clip();
    scr_set_clip(0, 0, 319, 199);
    draw_panel(KEY_X - 8, KEY_Y - 6, 311, KEY_Y + 58);
    text(KEY_X, KEY_Y + 20, "Esc, Ctrl+F5", LABEL);
    text(KEY_X, KEY_Y + 38, "Alt+Enter", LABEL);
}

void draw_sprites() {
    ImageBlock16 gem = make_gem();
    for (int16_t i = 0; i < 5; i++) img_put_sprite(int16_t(12 + i * 28), int16_t(106 + (i % 2) * 6), &gem);
}

// Reads the set with the store's own reader, which takes a short name: the
// directory part is entered for the read and left again.
uint8_t read_set(const char* path) {
    std::string p(path);
    size_t cut = p.find_last_of('/');
    std::string dir = cut == std::string::npos ? "." : p.substr(0, cut + 1), name = p.substr(cut + 1);
    int here = open(".", O_RDONLY | O_DIRECTORY);
    if (here < 0) return 0;
    uint8_t read = 0;
    if (chdir(dir.c_str()) == 0 && ed_name_from_argument(name.c_str()) == 0) read = ed_read_set_file();
    if (fchdir(here) != 0) read = 0;
    close(here);
    return read;
}

void draw_icons(const char* path) {
    ed_init_store();
    ed_clear_slots();
    if (!read_set(path)) {
        text(12, 150, "no icon set", LABEL);
        return;
    }
    for (int16_t i = 0; i < ed_set.count; i++)
        img_put(int16_t(10 + (i % 14) * 22), int16_t(134 + (i / 14) * 20), &ed_set.slots[i]);
}

void show_key(uint16_t word) {
    if (!fonts_loaded) return;
    char line[16];
    std::snprintf(line, sizeof line, "key %04X", word);
    gfx_box(KEY_X, KEY_Y, KEY_X + 127, KEY_Y + 15, FACE);
    text(KEY_X, KEY_Y, line, TEXT);
}

void paint() {
    mou_hide();
    gfx_box(mou_x, mou_y, int16_t(mou_x + 1), int16_t(mou_y + 1), LABEL);
    mou_show();
}

void start_mouse() {
    mou_init();
    mou_handlers.on_drag = paint;
    mou_handlers.on_left = paint;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: marrowby [ICONSET]\n");
        return 2;
    }
    if (sdl_start() != 0) return 1;
    char* dir = sys_program_path(argv[0]);
    sys_program_dir(dir);
    sys_set_mode13h();
    fonts_loaded = fnt_load(1, 1, dir) == 0;
    draw_primitives();
    draw_sprites();
    if (argc == 2) draw_icons(argv[1]);
    start_mouse();
    for (;;) {
        mou_show();
        uint16_t word = kbd_read_word();
        mou_hide();
        show_key(word);
        if ((word & 0xFF) == 0x1B) break;
    }
    sys_shutdown();
    sdl_stop();
    return 0;
}
