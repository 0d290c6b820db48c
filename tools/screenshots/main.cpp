// screenshots: runs the editor under the headless backend through two short
// journeys and writes what a user sees on the way as PNGs, twice the size:
//
//     screenshots DATA_DIR ICONSET OUT_DIR   (the README's: screenshots data samples/tango.ico docs)
//
// The set screen's journey writes editor-set.png (the set screen),
// editor-help.png and its second page editor-help-more.png, editor-buffer.png, editor-quit.png, editor-name.png and
// editor-count.png, with the mouse cursor where a user's hand would be. The
// edit screen's journey, on icon 7, writes editor-plotting.png (during a
// stroke of continuous plotting, its lamp lit), editor-edit.png (after it),
// editor-picker.png (the colour picker) and editor-edit-help.png with its
// second page editor-edit-help-more.png, without the cursor. The set is only read.

#include "editor.h"
#include "headless.h"
#include "input/keyboard.h"
#include "tovrenk.h"

#include <cstdio>
#include <initializer_list>
#include <string>

namespace {

constexpr int EDITED_ICON = 7;  // the icon the edit screen's journey opens

std::string out_dir;
int failures = 0;

// Writes page 0 as OUT_DIR/name when the program next waits for a key, with
// or without the mouse cursor.
void shot(const char* name, bool cursor) {
    hl_queue_call([name, cursor] {
        const std::string path = out_dir + "/" + name;
        if (!cursor) mou_hide();
        if (hl_save_png(path.c_str(), 2) != 0)
            failures++, std::fprintf(stderr, "screenshots: cannot write %s\n", path.c_str());
        if (!cursor) mou_show();
    });
}

void keys(std::initializer_list<uint16_t> words) {
    for (uint16_t w : words) hl_queue_key(w);
}

void text(const char* typed) {
    for (const char* c = typed; *c; c++) hl_queue_key(uint8_t(*c));
}

// The set screen, its help, a buffer, the quit question and the two prompts
// of a new set; the journey ends by quitting.
void set_screen_journey() {
    keys({KEY_WORD_SPACE, KEY_WORD_SPACE, KEY_WORD_GREATER});  // icon 0 into buffer 1, icon 3 into buffer 3
    text("1");
    keys({KEY_WORD_ENTER, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_WORD_GREATER});
    text("3");
    keys({KEY_WORD_ENTER, KEY_LEFT, KEY_DOWN});
    hl_queue_mouse_px(0, 300, 180);
    shot("editor-set.png", true);
    keys({KEY_F1});
    shot("editor-help.png", true);
    keys({KEY_WORD_ENTER});
    shot("editor-help-more.png", true);
    keys({KEY_WORD_ENTER, KEY_WORD_GREATER});
    text("2");
    shot("editor-buffer.png", true);
    keys({KEY_WORD_ESC, KEY_WORD_ESC});
    hl_queue_mouse_px(0, 113, 110);  // pointing at "네" chooses it
    shot("editor-quit.png", true);
    hl_queue_mouse_px(0, 200, 110);
    keys({KEY_WORD_ENTER, KEY_WORD_CTRL_N});
    text("TOOLBAR");
    shot("editor-name.png", true);
    keys({KEY_WORD_ENTER});
    text("12");
    shot("editor-count.png", true);
    keys({KEY_WORD_ENTER, KEY_WORD_ESC, KEY_LEFT, KEY_WORD_ENTER});
}

// The edit screen after a stroke, its colour picker and its help; the journey
// ends when its keys do, in the help box.
void edit_screen_journey() {
    keys({KEY_WORD_SPACE, KEY_WORD_SPACE});  // the title box, then the bare picture
    for (int i = 0; i < EDITED_ICON; i++) keys({KEY_RIGHT});
    keys({KEY_WORD_ENTER, KEY_WORD_ENTER, KEY_RIGHT, KEY_RIGHT, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN,
          KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_WORD_ENTER});  // colour 40
    keys({KEY_PGDN, KEY_PGDN, 'c', KEY_RIGHT, KEY_RIGHT, KEY_RIGHT});
    shot("editor-plotting.png", false);
    keys({'c', KEY_DOWN, KEY_DOWN});
    shot("editor-edit.png", false);
    keys({KEY_WORD_ENTER, KEY_RIGHT, KEY_DOWN, KEY_DOWN});
    shot("editor-picker.png", false);
    keys({KEY_WORD_ENTER, KEY_F1});
    shot("editor-edit-help.png", false);
    keys({KEY_WORD_ENTER});
    shot("editor-edit-help-more.png", false);
}

// Runs the editor on the set from a power-on machine through one journey.
// Returns the editor's exit status (0 for a journey that ends in its keys).
int run(void (*journey)(), const std::string& program, const char* set) {
    hl_start();
    ed_reset();
    journey();
    const char* const args[] = {program.c_str(), set, nullptr};
    try {
        return ed_main(2, args);
    } catch (const HeadlessScriptEnded&) {
        return 0;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: screenshots DATA_DIR ICONSET OUT_DIR\n");
        return 2;
    }
    out_dir = argv[3];
    const std::string program = std::string(argv[1]) + "/marrowby";
    const int status = run(set_screen_journey, program, argv[2]) | run(edit_screen_journey, program, argv[2]);
    return status != 0 || failures ? 1 : 0;
}
