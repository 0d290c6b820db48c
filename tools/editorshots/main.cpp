// editorshots: runs the editor under the headless backend through a short
// journey and writes its screens as PNGs, twice the size:
//
//     editorshots DATA_DIR ICONSET OUT_DIR   (the README's: editorshots data samples/tango.ico docs)
//
// OUT_DIR gets editor-set.png (the set screen), editor-help.png, editor-quit.png,
// editor-name.png, editor-count.png and editor-buffer.png. The set is only read.

#include "editor.h"
#include "headless.h"
#include "input/keyboard.h"
#include "system/system.h"

#include <cstdio>
#include <string>

namespace {

std::string out_dir;
int failures = 0;

void shot(const char* name) {
    hl_queue_call([name] {
        const std::string path = out_dir + "/" + name;
        if (hl_save_png(path.c_str(), 2) != 0)
            failures++, std::fprintf(stderr, "editorshots: cannot write %s\n", path.c_str());
    });
}

void keys(std::initializer_list<uint16_t> words) {
    for (uint16_t w : words) hl_queue_key(w);
}

void text(const char* typed) {
    for (const char* c = typed; *c; c++) hl_queue_key(uint8_t(*c));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: editorshots DATA_DIR ICONSET OUT_DIR\n");
        return 2;
    }
    out_dir = argv[3];
    const std::string program = std::string(argv[1]) + "/marrowby";
    hl_start();
    ed_reset();
    keys({KEY_WORD_SPACE, KEY_WORD_SPACE, KEY_WORD_GREATER});  // icon 0 into buffer 1, icon 3 into buffer 3
    text("1");
    keys({KEY_WORD_ENTER, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_WORD_GREATER});
    text("3");
    keys({KEY_WORD_ENTER, KEY_LEFT, KEY_DOWN});
    hl_queue_mouse_px(0, 300, 180);
    shot("editor-set.png");
    keys({KEY_F1});
    shot("editor-help.png");
    keys({KEY_WORD_ENTER, KEY_WORD_GREATER});
    text("2");
    shot("editor-buffer.png");
    keys({KEY_WORD_ESC, KEY_WORD_ESC});
    hl_queue_mouse_px(0, 113, 110);  // pointing at "네" chooses it
    shot("editor-quit.png");
    hl_queue_mouse_px(0, 200, 110);
    keys({KEY_WORD_ENTER, KEY_WORD_CTRL_N});
    text("TOOLBAR");
    shot("editor-name.png");
    keys({KEY_WORD_ENTER});
    text("12");
    shot("editor-count.png");
    keys({KEY_WORD_ENTER, KEY_WORD_ESC, KEY_LEFT, KEY_WORD_ENTER});
    const char* args[] = {program.c_str(), argv[2], nullptr};
    const int status = ed_main(2, args);
    return status != 0 || failures ? 1 : 0;
}
