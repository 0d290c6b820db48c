// editorshots: runs the editor under the headless backend through a short
// journey and writes its screens as PNGs, twice the size:
//
//     editorshots DATA_DIR ICONSET OUT_DIR   (the README's: editorshots data samples/tango.ico docs)
//
// OUT_DIR gets editor-set.png (the set screen), editor-help.png, editor-quit.png,
// editor-name.png, editor-count.png and editor-buffer.png. The set is only read.

#include "editor.h"
#include "headless.h"
#include "system/system.h"

#include <cstdio>
#include <string>

namespace {

constexpr uint16_t SPACE = 0x3920, ENTER = 0x1C0D, ESC = 0x011B, RIGHT = 0x4D00, DOWN = 0x5000;
constexpr uint16_t F1 = 0x3B00, CTRL_N = 0x310E, GREATER = 0x343E, LEFT = 0x4B00;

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
    keys({SPACE, SPACE, GREATER});  // icon 0 into buffer 1, icon 3 into buffer 3
    text("1");
    keys({ENTER, RIGHT, RIGHT, RIGHT, GREATER});
    text("3");
    keys({ENTER, LEFT, DOWN});
    hl_queue_mouse_px(0, 300, 180);
    shot("editor-set.png");
    keys({F1});
    shot("editor-help.png");
    keys({ENTER, GREATER});
    text("2");
    shot("editor-buffer.png");
    keys({ESC, ESC});
    hl_queue_mouse_px(0, 113, 110);  // pointing at "네" chooses it
    shot("editor-quit.png");
    hl_queue_mouse_px(0, 200, 110);
    keys({ENTER, CTRL_N});
    text("TOOLBAR");
    shot("editor-name.png");
    keys({ENTER});
    text("12");
    shot("editor-count.png");
    keys({ENTER, ESC, LEFT, ENTER});
    const char* args[] = {program.c_str(), argv[2], nullptr};
    const int status = ed_main(2, args);
    return status != 0 || failures ? 1 : 0;
}
