// web_main.cpp: the program marrowby in a browser tab.
//
// The program and its data files (the fonts, the background picture, the
// sample set) are packed into the build under /marrowby/ (programs/CMakeLists.txt);
// its sets live in the browser's storage. When the user quits, the page says
// so and offers a new start.

#include "start.h"
#include "web.h"

namespace {

// The Ctrl chords the editor answers (save, new set, load, undo, redo, save
// as), which the page keeps from the browser; every other Ctrl or Alt chord
// stays the browser's.
constexpr KeyCode CHORDS[] = {KEY_CTRL_S, KEY_CTRL_N, KEY_CTRL_L, KEY_CTRL_Z, KEY_CTRL_Y, KEY_CTRL_A, 0};

constexpr WebProgram PROGRAM = {CHORDS, "/sets", "/marrowby/samples/tango.ico"};

}  // namespace

int main() {
    const char* set = web_start(PROGRAM);
    const char* argv[] = {"/marrowby/marrowby", set, nullptr};
    return ed_main(2, argv);
}
