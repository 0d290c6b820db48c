// main.cpp: the program in the browser tab.
//
// Until the editor's entry joins it, the page runs a small stand-in: a
// screen of primitives and the set's icons, the key word of every key, a
// left drag that paints, Ctrl+S that writes the set back, Esc that ends.

#include "editor.h"
#include "tovrenk.h"
#include "web.h"
#include "web_local.h"

#include <unistd.h>
#include <cstdio>
#include <string>

namespace {

constexpr uint8_t BACKGROUND = 156, FACE = 7, LABEL = 14, TEXT = 15;
uint8_t fonts_loaded = 0;

void text(int16_t x, int16_t y, const char* s, uint8_t colour) {
    if (fonts_loaded) txt_draw_shadowed(x, y, s, colour, 0, 1);
}

void draw_screen() {
    gfx_box(0, 0, 319, 199, BACKGROUND);
    gfx_box(4, 4, 315, 27, FACE);
    text(12, 8, "Marrowby", LABEL);
    for (int16_t i = 0; i < 16; i++) gfx_box(int16_t(8 + i * 19), 40, int16_t(24 + i * 19), 56, uint16_t(32 + i));
    for (int16_t i = 0; i < ed_set.count; i++)
        img_put(int16_t(10 + (i % 14) * 22), int16_t(134 + (i / 14) * 20), &ed_set.slots[i]);
}

void show_key(uint16_t word) {
    char line[16];
    std::snprintf(line, sizeof line, "key %04X", word);
    gfx_box(176, 8, 311, 23, FACE);
    text(176, 8, line, TEXT);
}

void paint() {
    mou_hide();
    gfx_box(mou_x, mou_y, int16_t(mou_x + 1), int16_t(mou_y + 1), LABEL);
    mou_show();
}

uint8_t open_set(const std::string& path) {
    size_t cut = path.find_last_of('/');
    if (chdir(path.substr(0, cut + 1).c_str()) != 0) return 0;
    return ed_name_from_argument(path.substr(cut + 1).c_str()) == 0 && ed_read_set_file();
}

}  // namespace

int main() {
    web_start();
    const char* set = web_files_start_set();
    char* dir = sys_program_path((std::string(WEB_HOME) + "marrowby").c_str());
    sys_program_dir(dir);
    sys_set_mode13h();
    fonts_loaded = fnt_load(1, 1, dir) == 0;
    ed_init_store();
    ed_clear_slots();
    open_set(set);
    draw_screen();
    mou_init();
    mou_handlers.on_drag = paint;
    mou_handlers.on_left = paint;
    for (;;) {
        mou_show();
        uint16_t word = kbd_get_key();
        mou_hide();
        show_key(word);
        if (word == 0x0013) ed_save_set();  // Ctrl+S
        if ((word & 0xFF) == 0x1B) break;
    }
    sys_shutdown();
    return 0;
}
