// marrowby_args_fuzz.cpp: marrowby's command line, words of any bytes, given
// to the real program entry ed_main under the headless backend, which then
// sees the title box out and quits by the window's close button and "네".
//
// Input: the arguments after the program's path, separated by zero bytes
// (none for an empty input; at most 4, each up to 5000 bytes, so that names longer than the system takes
// come up). Nothing is ever saved: the script types no Ctrl+S. Checked: the
// program returns 0 (it ran and the user quit) or 2 (the argument cannot
// name a file); it never waits past the closing quit; every far heap block
// it took is given back.

#include "harness.h"

#include "editor.h"
#include "headless.h"
#include "support/fresh.h"

#include <string>
#include <vector>

namespace {

// No input is no argument (the name prompt); else the words.
std::vector<std::string> words_of(const uint8_t* data, size_t size) {
    if (size == 0) return {};
    std::vector<std::string> words(1);
    for (size_t i = 0; i < size && words.size() <= 4; i++) {
        if (data[i] == 0) words.emplace_back();
        else if (words.back().size() < 5000) words.back().push_back(char(data[i]));
    }
    if (words.size() > 4) words.pop_back();
    return words;
}

void queue_quit() {
    hl_queue_key(0x3920);  // the title box, then the bare picture
    hl_queue_key(0x3920);
    for (int i = 0; i < 6; i++) {
        hl_queue_key(0x011B);  // out of a prompt, or the quit question itself
        hl_queue_close();
        hl_queue_key(0x4B00);  // "네"
        hl_queue_key(0x1C0D);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> words = words_of(data, size);
    std::vector<const char*> argv = {MARROWBY_DATA_DIR "/marrowby"};
    for (const std::string& w : words) argv.push_back(w.c_str());
    argv.push_back(nullptr);
    fresh_machine();
    ed_reset();
    queue_quit();
    int status = -1;
    try {
        status = ed_main(int(argv.size() - 1), argv.data());
    } catch (const HeadlessScriptEnded&) {
        fz_check(false, "marrowby: still waiting after the closing quit");
    }
    fz_check(status == ED_EXIT_OK || status == ED_EXIT_USAGE, "marrowby: an exit status other than 0 or 2");
    fz_check(hl_blocks_in_use() == 0, "marrowby: far heap blocks kept after the program ended");
    return 0;
}
