// fresh.cpp: the start values of the library's globals, for tests that need
// a newly loaded program. Each module's globals are put back in its own
// function; keep them beside the module's start values when these change.

#include "machine/pc.h"
#include "support/fresh.h"

#include "headless.h"
#include "tovrenk.h"

#include <cstring>

namespace {

void fresh_screen() {
    scr_active_page = 0;
    scr_page_count = 0;
    for (uint8_t*& page : scr_page_segment) page = pc_display_memory;
    for (void*& block : scr_page_block) block = nullptr;
    scr_transparent_colour = 255;
    scr_clip = ClipWindow{0, 319, 0, 199};
}
void fresh_picture() {}
void fresh_text() {
    std::memset(fnt_initials, 0, sizeof fnt_initials);
    std::memset(fnt_medials, 0, sizeof fnt_medials);
    std::memset(fnt_finals, 0, sizeof fnt_finals);
    std::memset(&fnt_latin_store, 0, sizeof fnt_latin_store);
    fnt_text_cursor = nullptr;
    fnt_initial = fnt_medial = fnt_final = fnt_ascii_index = 0;
    fnt_initial_glyph = fnt_medial_glyph = fnt_final_glyph = nullptr;
    txt_shadow_colour = 0;
}
void fresh_window() {}
void fresh_input() {
    for (uint8_t& entry : kbd_key_down) entry = 0;
    kbd_keys_down = 0;
    kbd_handler_installed = 0;
    kbd_saved_vector = nullptr;
    mou_handlers = MouseHandlers{};
    mou_x = 0, mou_y = 0;
    mou_installed = 0, mou_visible = 0;
    mou_click_ticks = 3, mou_release_tick = 0, mou_click_armed = 0;
    mou_left_down = 0, mou_right_down = 0;
    mou_double_clicked = 0, mou_dragging = 0, mou_moved = 0;
    mou_background = ImageBlock16{};
    mou_background_x = 0, mou_background_y = 0;
    mou_cursor_image = mou_arrow_image;
}
void fresh_system() {}

}  // namespace

void fresh_machine() {
    hl_start();
    fresh_screen();
    fresh_picture();
    fresh_text();
    fresh_window();
    fresh_input();
    fresh_system();
}
