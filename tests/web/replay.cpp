// replay.cpp: web_replay, a journey of the browser test played through the
// headless backend, for the test to compare what the page gave with.
//
//   web_replay JOURNEY SET [SCREEN]
//
// Runs the editor on SET with the journey's keys and clicks, each translated
// by the browser backend's own key table and given to the machine as the page
// would give it, until the journey ends. As in the page, the set's directory
// is the current one: what the editor saves lands in SET, or beside it under
// a name the journey types.
// SCREEN, when named, receives page 0 and the DAC at the end (64000 + 768
// bytes). The journey's lines (tests/web/journey.js writes them):
//   key CODE KEY MODS    KeyboardEvent.code, .key percent-encoded, WEB_SHIFT ... summed
//   click X Y            the left button pressed and released on screen pixel (x, y)
//   finger BUTTONS X Y   a finger's event on screen pixel (x, y): 1 on the glass, 0 lifted
// Exits 0, or 1 with a message when a file cannot be read or written.

#include "headless.h"
#include "machine/host.h"
#include "machine/pc.h"
#include "start.h"
#include "web_core.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// KeyboardEvent.key as journey.js wrote it, with %XX for what is not plain.
std::string percent_decoded(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); i++) {
        if (s[i] == '%' && i + 2 < s.size()) {
            out += char(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// The bytes and the word of one press and release, as the page queues them.
void queue_key(const std::string& code, const std::string& key, uint8_t mods) {
    uint8_t bytes[2];
    for (bool release : {false, true}) {
        int n = web_key_scan_bytes(code.c_str(), release, bytes);
        for (int i = 0; i < n; i++) hl_queue_scan(bytes[i]);
        WebKeyPress p = web_key_press(code.c_str(), key.c_str(), mods);
        if (!release && p.word) hl_queue_key(p.word);
    }
}

void queue_click(int16_t x, int16_t y) {
    hl_queue_mouse_px(0, x, y);
    hl_queue_mouse_px(1, x, y);
    hl_queue_mouse_px(0, x, y);
}

// A touch as the page gives it: the machine told that no cursor is to be seen.
void queue_finger(uint16_t buttons, int16_t x, int16_t y) {
    hl_queue_call([] { host_pointer_hidden(1); });
    hl_queue_mouse_px(buttons, x, y);
}

bool queue_journey(const char* path) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind, code, key;
        int a = 0, b = 0, c = 0;
        words >> kind;
        if (kind == "key" && words >> code >> key >> a) queue_key(code, percent_decoded(key), uint8_t(a));
        if (kind == "click" && words >> a >> b) queue_click(int16_t(a), int16_t(b));
        if (kind == "finger" && words >> a >> b >> c) queue_finger(uint16_t(a), int16_t(b), int16_t(c));
    }
    return true;
}

bool write_screen(const char* path) {
    FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    bool ok = std::fwrite(pc_display_memory, 1, PC_PAGE_BYTES, f) == PC_PAGE_BYTES &&
              std::fwrite(host_dac(), 1, 768, f) == 768;
    return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: web_replay JOURNEY SET [SCREEN]\n");
        return 2;
    }
    hl_start();
    ed_reset();
    if (!queue_journey(argv[1])) {
        std::fprintf(stderr, "web_replay: cannot read %s\n", argv[1]);
        return 1;
    }
    std::string set = argv[2];
    size_t slash = set.rfind('/');
    if (slash != std::string::npos && chdir(set.substr(0, slash + 1).c_str()) != 0) {
        std::fprintf(stderr, "web_replay: cannot enter the directory of %s\n", argv[2]);
        return 1;
    }
    char program[] = MARROWBY_DATA_DIR "/marrowby";
    const char* args[] = {program, set.c_str(), nullptr};
    try {
        ed_main(2, args);
    } catch (const HeadlessScriptEnded&) {
        // the journey is over while the editor waits for the next key
    }
    if (argc == 4 && !write_screen(argv[3])) {
        std::fprintf(stderr, "web_replay: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
