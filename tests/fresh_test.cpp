// The fresh machine: every global of the library and the machine back to the
// value it has when the program is loaded, whatever a test left in it.

#include "editor.h"
#include "headless.h"
#include "machine/pc.h"
#include "support/fresh.h"
#include "tovrenk.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

struct Global {
    const char* name;
    void* bytes;
    size_t size;
};

#define GLOBAL(g) \
    Global { #g, static_cast < void*>(&(g)), sizeof(g) }

// clang-format off
const Global GLOBALS[] = {
    GLOBAL(pc_display_memory),   GLOBAL(pc_bios_data),         GLOBAL(scr_active_page),
    GLOBAL(scr_page_count),      GLOBAL(scr_page_segment),     GLOBAL(scr_page_block),
    GLOBAL(scr_transparent_colour), GLOBAL(scr_clip),          GLOBAL(pal_color_buffer),
    GLOBAL(fnt_initials),        GLOBAL(fnt_medials),          GLOBAL(fnt_finals),
    GLOBAL(fnt_latin_store),     GLOBAL(fnt_text_cursor),      GLOBAL(fnt_initial),
    GLOBAL(fnt_medial),          GLOBAL(fnt_final),            GLOBAL(fnt_ascii_index),
    GLOBAL(fnt_initial_glyph),   GLOBAL(fnt_medial_glyph),     GLOBAL(fnt_final_glyph),
    GLOBAL(txt_shadow_colour),   GLOBAL(kbd_key_down),         GLOBAL(kbd_keys_down),
    GLOBAL(kbd_handler_installed), GLOBAL(kbd_saved_vector),   GLOBAL(mou_handlers),
    GLOBAL(mou_x),               GLOBAL(mou_y),                GLOBAL(mou_installed),
    GLOBAL(mou_visible),         GLOBAL(mou_click_ticks),      GLOBAL(mou_release_tick),
    GLOBAL(mou_click_armed),     GLOBAL(mou_left_down),        GLOBAL(mou_right_down),
    GLOBAL(mou_double_clicked),  GLOBAL(mou_dragging),         GLOBAL(mou_moved),
    GLOBAL(mou_background),      GLOBAL(mou_cursor_image),     GLOBAL(sys_program_path_buffer),
    GLOBAL(sys_int_text_buffer),
};
// clang-format on

// The editor's globals, which ed_reset puts back.
// clang-format off
const Global EDITOR_GLOBALS[] = {
    GLOBAL(ed_set),          GLOBAL(ed_set_file),    GLOBAL(program_dir),    GLOBAL(quit_hover),  GLOBAL(ed_name_not_a_set),
    GLOBAL(ed_press),
};
// clang-format on

// Each test runs in a process of its own, so this one starts with the
// globals as loaded; it scribbles over all of them and asks for them back.
template <size_t N>
void expect_back_to_load_values(const Global (&globals)[N], void (*reset)()) {
    std::vector<std::vector<uint8_t>> loaded;
    for (const Global& g : globals) {
        const uint8_t* p = static_cast<const uint8_t*>(g.bytes);
        loaded.emplace_back(p, p + g.size);
    }
    for (const Global& g : globals) std::memset(g.bytes, 0x5A, g.size);
    reset();
    for (size_t i = 0; i < N; i++)
        EXPECT_EQ(std::memcmp(globals[i].bytes, loaded[i].data(), globals[i].size), 0) << globals[i].name;
}

TEST(Fresh, PutsEveryGlobalBackToItsLoadValue) { expect_back_to_load_values(GLOBALS, fresh_machine); }

TEST(Fresh, EdResetPutsEveryEditorGlobalBackToItsLoadValue) { expect_back_to_load_values(EDITOR_GLOBALS, ed_reset); }

}  // namespace
