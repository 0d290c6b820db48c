// soak.cpp: the editor's soak. The real program entry, ed_main, runs under
// the headless backend on a long seeded random stream of what a user can do:
// every key of both screens and the colour picker, text for the prompts,
// clicks and drags anywhere (most over the icons and the palette), the
// clock, the window's close button. It works in a scratch directory of its
// own, where Ctrl+S saves and Ctrl+L reads back. After every event (from
// the moment start-up has built the store) the store is checked: count 0 to 42, the selection inside the set, every
// slot and buffer 16 x 16, the header as saving writes it, the file name ended within its field, and a file that a save
// has just written equal, byte for byte, to the set. When the user quits, the program starts again, until the events
// are spent; each run must give back every far heap block.
//
//   marrowby_soak [--seed N] [--events N]    (default seed 1, 100000 events)
// Prints the figures and "soak: 1 passed, 0 failed"; a broken invariant
// prints what broke at which event and aborts.

#include "editor.h"
#include "headless.h"
#include "support/fresh.h"
#include "tovrenk.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr uint32_t BATCH = 256;  // events queued at a time

// Keys of the set screen, the edit screen, the colour picker, the prompts and dialogs.
// clang-format off
constexpr uint16_t KEYS[] = {
    0x260C, 0x1C0D, 0x310E, 0x1F13, 0x011B, 0x333C, 0x343E, 0x3B00,  // Ctrl+L Enter Ctrl+N Ctrl+S Esc < > F1
    0x4800, 0x4B00, 0x4D00, 0x5000, 0x5200, 0x5300,                  // Up Left Right Down Ins Del
    0x4700, 0x4900, 0x4F00, 0x5100, 0x3920, 0x2E43, 0x2E63, 0x1F53,  // Home PgUp End PgDn Space C c S
    0x1F73, 0x0E08, 0x0231, 0x0332, 0x0433, 0x0B30, 0x0D2B, 0x0C2D,  // s Backspace 1 2 3 0 + -
};
// clang-format on

struct Soak {
    std::mt19937 random;
    uint64_t wanted = 0;   // events to deliver in all
    uint64_t queued = 0;   // events queued so far (delivered, and waiting in this run's script)
    uint64_t checked = 0;  // checks run (one after each event)
    uint64_t saves = 0;    // saved files compared with the set
    uint64_t editing = 0;  // checks made while the edit screen (or its picker) waited
    uint64_t runs = 0;     // runs of ed_main
    std::string watched;   // the file last compared, and how it was then
    struct stat seen {};
};

Soak soak;

[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "soak: invariant broken after event %llu (seed run %llu): %s\n",
                 static_cast<unsigned long long>(soak.checked), static_cast<unsigned long long>(soak.runs), what);
    std::fflush(stderr);
    std::abort();
}

void check(bool holds, const char* what) {
    if (!holds) broken(what);
}

bool is_16x16(const IconSlot& s) { return s.w == ED_ICON_SIZE && s.h == ED_ICON_SIZE; }

// A file that changed since the last look must be the set as a save writes it.
void check_saved_file() {
    struct stat st {};
    if (stat(ed_set.file_name, &st) != 0) return;
    const bool changed = soak.watched != ed_set.file_name || st.st_ino != soak.seen.st_ino ||
                         st.st_size != soak.seen.st_size || st.st_mtim.tv_nsec != soak.seen.st_mtim.tv_nsec ||
                         st.st_mtim.tv_sec != soak.seen.st_mtim.tv_sec;
    const bool first_look = soak.watched != ed_set.file_name;
    soak.watched = ed_set.file_name;
    soak.seen = st;
    if (!changed || first_look) return;
    std::FILE* f = std::fopen(ed_set.file_name, "rb");
    check(f != nullptr, "a file just saved cannot be read");
    std::vector<uint8_t> bytes(size_t(st.st_size));
    const size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    check(got == bytes.size(), "a file just saved reads short");
    check(bytes.size() == ED_HEADER_BYTES + size_t(ed_set.count) * ED_ICON_PIXELS,
          "a saved file's size is not the set's");
    check(std::memcmp(bytes.data(), ed_set.header, 17) == 0 && bytes[17] == ed_set.count,
          "a saved file's header is not the set's");
    for (int16_t i = 0; i < ed_set.count; i++)
        check(std::memcmp(bytes.data() + ED_HEADER_BYTES + i * ED_ICON_PIXELS, ed_set.slots[i].pixels,
                          ED_ICON_PIXELS) == 0,
              "a saved file's icons are not the set's");
    soak.saves++;
}

// The store as every key must leave it, once start-up has built it (the
// title box waits for its key before).
void check_store() {
    soak.checked++;
    if (ed_set.header[0] == 0) return;
    if (mou_handlers.on_left == ed_on_edit_click) soak.editing++;
    check(ed_set.count >= 0 && ed_set.count <= ED_MAX_ICONS, "the count is outside 0 to 42");
    const int16_t last = ed_set.count > 0 ? int16_t(ed_set.count - 1) : 0;
    check(ed_set.selection >= 0 && ed_set.selection <= last, "the selection is outside the set");
    for (const IconSlot& s : ed_set.slots) check(is_16x16(s), "a slot is not 16 x 16");
    for (const IconSlot& b : ed_set.buffers) check(is_16x16(b), "a buffer is not 16 x 16");
    const uint8_t* h = ed_set.header;
    check(std::memcmp(h, ED_MAGIC, sizeof ED_MAGIC) == 0 && h[16] == 1 && h[18] == 16 && h[19] == 0 && h[20] == 16 &&
              h[21] == 0,
          "the header is not the one saving writes");
    check(std::memchr(ed_set.file_name, 0, ED_FILE_NAME_BYTES) != nullptr, "file_name runs past its field");
    check_saved_file();
}

uint32_t below(uint32_t n) { return uint32_t(soak.random() % n); }

// A point of the screen: mostly over the icons, the edit grid and the
// palette, the rest anywhere (also just off the edges, as a drag leaves).
void point(int16_t& x, int16_t& y) {
    switch (below(4)) {
    case 0: x = int16_t(20 + below(130)), y = int16_t(25 + below(150)); break;   // icons, edit grid
    case 1: x = int16_t(160 + below(160)), y = int16_t(20 + below(180)); break;  // palette, preview
    default: x = int16_t(int(below(340)) - 10), y = int16_t(int(below(220)) - 10); break;
    }
}

void queue_mouse(uint16_t buttons, int16_t x, int16_t y) { hl_queue_mouse_px(buttons, x, y); }

// One thing the user does, and the check after it.
void queue_event() {
    const uint32_t kind = below(100);
    int16_t x, y;
    if (kind < 40) {
        hl_queue_key(KEYS[below(sizeof KEYS / sizeof KEYS[0])]);
    } else if (kind < 62) {
        const uint8_t ch = uint8_t(0x20 + below(0x5F));  // typed text; never a '/', which could leave the directory
        hl_queue_key(uint16_t(ch == '/' ? 'q' : ch));
    } else if (kind < 72) {
        point(x, y);
        queue_mouse(0, x, y);
    } else if (kind < 86) {
        point(x, y);
        const uint16_t button = below(5) == 0 ? 2 : 1;
        queue_mouse(button, x, y);
        queue_mouse(0, x, y);
    } else if (kind < 92) {
        point(x, y);
        queue_mouse(1, x, y);
        for (uint32_t i = 0, n = 2 + below(6); i < n; i++) {
            x = int16_t(x + int(below(31)) - 15), y = int16_t(y + int(below(31)) - 15);
            queue_mouse(1, x, y);
        }
        queue_mouse(0, x, y);
    } else if (kind < 96) {
        hl_queue_ticks(uint16_t(1 + below(20)));
    } else if (kind < 98) {
        hl_queue_key(uint16_t(soak.random()));  // any word at all
    } else {
        hl_queue_close();
    }
    hl_queue_call(check_store);
    soak.queued++;
}

// Queues the next batch and, behind it, the call that queues the one after;
// once every event is queued, the user closes the window and says yes.
void queue_batch() {
    for (uint32_t i = 0; i < BATCH && soak.queued < soak.wanted; i++) queue_event();
    if (soak.queued < soak.wanted) {
        hl_queue_call(queue_batch);
        return;
    }
    for (int i = 0; i < 8; i++) {
        hl_queue_key(0x011B);
        hl_queue_close();
        hl_queue_key(0x4B00);
        hl_queue_key(0x1C0D);
    }
}

// One run of the program, from power-on until the user quits.
void run_program() {
    fresh_machine();
    ed_reset();
    soak.runs++;
    soak.watched.clear();
    queue_batch();
    const char* argv[] = {MARROWBY_SOURCE_DIR "/data/marrowby", "SOAK.ICO", nullptr};
    try {
        ed_main(2, argv);
    } catch (const HeadlessScriptEnded&) {
        broken("the program still waited after the closing quit (the script ran out)");
    }
    check(hl_blocks_in_use() == 0, "a run of the program kept far heap blocks");
    soak.queued = soak.checked;  // what was queued behind the user's quit is never delivered
}

uint64_t number_after(int argc, char** argv, const char* flag, uint64_t fallback) {
    for (int i = 1; i + 1 < argc; i++)
        if (std::strcmp(argv[i], flag) == 0) return std::strtoull(argv[i + 1], nullptr, 10);
    return fallback;
}

}  // namespace

int main(int argc, char** argv) {
    const uint64_t seed = number_after(argc, argv, "--seed", 1);
    soak.wanted = number_after(argc, argv, "--events", 100000);
    soak.random.seed(uint32_t(seed));
    char dir[] = "/tmp/marrowby_soak.XXXXXX";
    if (!mkdtemp(dir) || chdir(dir) != 0) {
        std::fprintf(stderr, "soak: cannot make a scratch directory\n");
        return 1;
    }
    while (soak.queued < soak.wanted) run_program();
    std::error_code ignored;
    const size_t files = size_t(std::distance(std::filesystem::directory_iterator(dir), {}));
    std::filesystem::remove_all(dir, ignored);
    std::printf(
        "soak: seed %llu, %llu events checked (%llu on the edit screen) in %llu runs of the editor, "
        "%llu saved files compared, %zu files made\n",
        static_cast<unsigned long long>(seed), static_cast<unsigned long long>(soak.checked),
        static_cast<unsigned long long>(soak.editing), static_cast<unsigned long long>(soak.runs),
        static_cast<unsigned long long>(soak.saves), files);
    std::printf("soak: 1 passed, 0 failed\n");
    return 0;
}
