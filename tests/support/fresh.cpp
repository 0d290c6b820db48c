// fresh.cpp: the start values of the library's globals, for tests that need
// a newly loaded program. Each module's globals are put back in its own
// function; keep them beside the module's start values when these change.

#include "support/fresh.h"

#include "headless.h"
#include "tovrenk.h"

namespace {

void fresh_screen() {}
void fresh_picture() {}
void fresh_text() {}
void fresh_window() {}
void fresh_input() {
    for (uint8_t& entry : kbd_key_down) entry = 0;
    kbd_keys_down = 0;
    kbd_handler_installed = 0;
    kbd_saved_vector = nullptr;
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
