// editshots: opens an icon of a set on the edit screen under the headless PC,
// with the editor's own data files, and writes what a user sees at three
// moments: the screen after a few strokes, the colour picker, the help box.
//
//   editshots DATA_DIR SET.ico ICON OUT_DIR     (docs: editshots data samples/tango.ico 7 docs)
//
// DATA_DIR holds the fonts and QUILLMAP.TVX (ending in a separator). Writes
// OUT_DIR/edit_screen.png, edit_picker.png and edit_help.png at twice the size.

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "edit_screen.h"
#include "editor.h"
#include "headless.h"
#include "tovrenk.h"

namespace {

uint8_t read_icons(const char* path) {
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return 1;
    uint8_t header[ED_HEADER_BYTES];
    bool ok = std::fread(header, 1, sizeof header, f) == sizeof header;
    ed_set.count = ok ? int16_t(header[17] > ED_MAX_ICONS ? ED_MAX_ICONS : header[17]) : 0;
    for (int16_t i = 0; ok && i < ed_set.count; i++)
        ok = std::fread(ed_set.slots[i].pixels, 1, ED_ICON_PIXELS, f) == ED_ICON_PIXELS;
    std::fclose(f);
    return ok ? 0 : 1;
}

// Runs the screen on the queued keys until they run out, then writes page 0
// without the mouse cursor.
uint8_t shoot(int16_t icon, const std::string& path) {
    try {
        ed_edit_icon(icon);
    } catch (const HeadlessScriptEnded&) {
    }
    mou_hide();
    const uint8_t status = hl_save_png(path.c_str(), 2);
    ed_edit_screen_reset();
    return status;
}

// A newly started PC showing the set on the background picture, with
// current colour 40; 0 when the data and the set could be read.
uint8_t start(const std::string& data, const char* set, int16_t icon) {
    hl_start();
    sys_set_mode13h();
    if (fnt_load(1, 1, data.c_str()) != 0 || pic_load((data + "QUILLMAP.TVX").c_str(), 0) != 0) {
        std::fprintf(stderr, "editshots: cannot read the fonts or QUILLMAP.TVX in %s\n",
                     data.c_str());
        return 1;
    }
    ed_init_store();
    ed_clear_slots();
    if (read_icons(set) != 0 || icon < 0 || icon >= ed_set.count) {
        std::fprintf(stderr, "editshots: cannot read icon %d of %s\n", icon, set);
        return 1;
    }
    mou_init();
    for (int16_t i = 0; i < ed_set.count; i++)
        img_put(int16_t(24 + 20 * (i % 6)), int16_t(32 + 20 * (i / 6)), &ed_set.slots[i]);
    ed_edit_screen_reset();
    current_colour = 40;
    return 0;
}

// A stroke of continuous plotting, then the cursor a little further on.
constexpr uint16_t STROKE[] = {0x5100, 0x5100, 'c', 0x4D00, 0x4D00, 0x4D00, 'c', 0x5000, 0x5000};

struct Shot {
    const char* file;
    std::initializer_list<uint16_t> then;  // keys after the stroke
};

const Shot SHOTS[] = {
    {"edit_screen.png", {}},
    {"edit_picker.png", {0x000D, 0x4D00, 0x5000, 0x5000}},  // Enter, then the colour moves
    {"edit_help.png", {0x3B00}},                            // F1
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: editshots DATA_DIR SET.ico ICON OUT_DIR\n");
        return 2;
    }
    const std::string data = argv[1], out = argv[4];
    const int16_t icon = int16_t(std::atoi(argv[3]));
    for (const Shot& shot : SHOTS) {
        if (start(data, argv[2], icon) != 0) return 1;
        for (uint16_t k : STROKE) hl_queue_key(k);
        for (uint16_t k : shot.then) hl_queue_key(k);
        if (shoot(icon, out + "/" + shot.file) != 0) {
            std::fprintf(stderr, "editshots: cannot write %s/%s\n", out.c_str(), shot.file);
            return 1;
        }
    }
    return 0;
}
