// editshots: the editor under the headless PC, with its own data files, on a
// set: opens an icon on the edit screen and writes what a user sees at three
// moments: the screen after a stroke of continuous plotting, the colour
// picker, the edit screen's help box.
//
//   editshots DATA_DIR SET.ico ICON OUT_DIR     (docs: editshots data/ samples/tango.ico 7 docs)
//
// DATA_DIR holds the fonts and QUILLMAP.TVX (ending in a separator). Writes
// OUT_DIR/edit_screen.png, edit_picker.png and edit_help.png at twice the size,
// without the mouse cursor.

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "editor.h"
#include "headless.h"
#include "tovrenk.h"

namespace {

void keys(std::initializer_list<uint16_t> words) {
    for (uint16_t w : words) hl_queue_key(w);
}

// Writes page 0 when the program next waits for a key.
void shoot(const std::string& path, int& failed) {
    hl_queue_call([path, &failed] {
        mou_hide();
        if (hl_save_png(path.c_str(), 2) != 0)
            failed = 1, std::fprintf(stderr, "editshots: cannot write %s\n", path.c_str());
        mou_show();
    });
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: editshots DATA_DIR SET.ico ICON OUT_DIR\n");
        return 2;
    }
    const std::string program = std::string(argv[1]) + "marrowby", out = argv[4];
    const int icon = std::atoi(argv[3]);
    int failed = 0;
    hl_start();
    ed_reset();
    keys({KEY_WORD_SPACE, KEY_WORD_SPACE});  // the title box, then the bare picture
    for (int i = 0; i < icon; i++) keys({KEY_RIGHT});
    keys({KEY_WORD_ENTER, KEY_WORD_ENTER, KEY_RIGHT, KEY_RIGHT, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN,
          KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_WORD_ENTER});  // colour 40
    keys({KEY_PGDN, KEY_PGDN, 'c', KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, 'c', KEY_DOWN, KEY_DOWN});
    shoot(out + "/edit_screen.png", failed);
    keys({KEY_WORD_ENTER, KEY_RIGHT, KEY_DOWN, KEY_DOWN});
    shoot(out + "/edit_picker.png", failed);
    keys({KEY_WORD_ENTER, KEY_F1});
    shoot(out + "/edit_help.png", failed);
    const char* const args[] = {program.c_str(), argv[2], nullptr};
    try {
        ed_main(2, args);
    } catch (const HeadlessScriptEnded&) {
    }
    return failed;
}
