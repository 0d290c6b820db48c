// edit_journey.cpp: visits of the icon edit screen under the headless PC.

#include "editor/edit_journey.h"

#include <gtest/gtest.h>

#include "editor.h"
#include "handlers.h"
#include "headless.h"
#include "support/fresh.h"
#include "tovrenk.h"

namespace {

// Runs the edit screen without the rest of the program. start_on_set_screen builds the state, then
// visit queues every step before entering the screen, because ed_edit_icon holds control until the
// screen ends or the script runs out.
const char* const DATA_DIR = MARROWBY_SOURCE_DIR "/data/";
const char* const BACKGROUND = MARROWBY_SOURCE_DIR "/data/QUILLMAP.TVX";

void queue(const EditStep& s) {
    if (s.kind == EditStep::KEY) return hl_queue_key(s.word);
    if (s.kind == EditStep::MOUSE) return hl_queue_mouse_px(s.word, s.x, s.y);
    // The event without a button comes first, so the press is a fresh one at this pixel even if an
    // earlier step left the button held.
    hl_queue_mouse_px(0, s.x, s.y);
    hl_queue_mouse_px(1, s.x, s.y);
    hl_queue_mouse_px(0, s.x, s.y);
}

}  // namespace

void fill_pattern_icon(int16_t icon) {
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 16; x++) ed_set.slots[icon].pixels[y * 16 + x] = pattern(x, y);
}

void start_on_set_screen() {
    ed_edit_screen_reset();  // a visit of the last case whose script ran out
    fresh_machine();
    ed_set = IconSet{};
    ASSERT_EQ(fnt_load(1, 1, DATA_DIR), 0);
    ASSERT_EQ(pic_load(BACKGROUND, 0), 0);
    ed_init_store();
    mou_init();
    ed_clear_slots();
    ed_set.count = 6;
    fill_pattern_icon(3);
    mou_handlers.on_left = ed_on_set_click;
    mou_show();
}

uint8_t visit(int16_t icon, std::initializer_list<EditStep> steps) {
    for (const EditStep& s : steps) queue(s);
    try {
        ed_edit_icon(icon);
        return 1;
    } catch (const HeadlessScriptEnded&) {
        mou_hide();
        return 0;
    }
}

void save_screen(const std::string& name) {
    const std::string path = MARROWBY_BINARY_DIR "/tests/" + name + ".png";
    if (hl_save_png(path.c_str(), 2) == 0) std::printf("screen written to %s\n", path.c_str());
}
