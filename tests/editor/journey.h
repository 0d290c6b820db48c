// journey.h: journeys through the editor's real program entry, ed_main,
// under the headless backend: what the user does (keys, clicks, ticks, the
// window's close button), looks taken on the way, and what came of it.
//
//   EditorJourney fixture: a power-on machine and editor, the test's own
//   current directory (temp), and on failure a PNG of every look.
//   Outcome o = run_journey({"ICONS"}, {start(), keys({RIGHT, RIGHT}), look("two right"), quit()});
//   EXPECT_EQ(o.look("two right").selection, 2);
#pragma once

#include "support/files.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

// BIOS key words as the keyboard types them.
namespace key {
constexpr uint16_t ENTER = 0x1C0D, ESC = 0x011B, BACKSPACE = 0x0E08, SPACE = 0x3920;
constexpr uint16_t UP = 0x4800, LEFT = 0x4B00, RIGHT = 0x4D00, DOWN = 0x5000;
constexpr uint16_t INS = 0x5200, DEL = 0x5300, F1 = 0x3B00;
constexpr uint16_t CTRL_L = 0x260C, CTRL_N = 0x310E, CTRL_S = 0x1F13;
constexpr uint16_t LESS = 0x333C, GREATER = 0x343E;  // "<" and ">"
constexpr uint16_t CTRL_Z = 0x2C1A, CTRL_Y = 0x1519, CTRL_A = 0x1E01;
}  // namespace key

// One thing the user does, or a look at what they see.
struct Step {
    enum Kind { key, mouse, ticks, close, look, act } kind;
    uint16_t value;                // the key word, the buttons or the ticks
    int16_t x, y;                  // screen pixels of a mouse event
    std::string label;             // a look's name
    std::function<void()> action;  // what act does
};
using Script = std::vector<Step>;

Script keys(std::initializer_list<uint16_t> words);
Script text(const char* typed);                    // each character as its key, then nothing else
Script start();                                    // the keys for the title box and the bare picture
Script move(int16_t x, int16_t y);                 // the pointer to (x, y), no button
Script click(int16_t x, int16_t y);                // move there, press and release the left button
Script ticks(uint16_t count);                      // the clock moves on
Script close_window();                             // the window's close button
Script look(const std::string& label);             // remember what the user sees now
Script act(std::function<void()> action);          // something else happens now (a file goes, the disk fills)
Script yes_to_quit();                              // "네" to the quit question, and quitting without saving when asked
Script quit();                                     // Esc on the set screen, then yes_to_quit
Script join(std::initializer_list<Script> parts);  // one script of several, in order

// What the user saw at a look: page 0 with its palette, and the model.
struct Look {
    std::string label;
    std::vector<uint8_t> page, dac;
    int16_t selection = 0, count = 0;
    std::string file_name;
    uint8_t cursor_shown = 0;
    std::string title;    // the window's title as the program last named it
    uint8_t unsaved = 0;  // and whether it said so of unsaved changes
};

// What came of a journey.
struct Outcome {
    bool returned = false;  // ed_main returned (false: the script ran out while it waited)
    int status = -1;        // its exit status when it returned
    std::vector<Look> looks;
    // Whether the journey came as far as the look of that label.
    bool took(const std::string& label) const;
    // The look of that label; a failure of the test when there is none.
    const Look& look(const std::string& label) const;
};

// Runs ed_main with argument 0 in the data directory (fonts and picture
// found there) and the given further arguments, through the script.
Outcome run_journey(const std::vector<std::string>& arguments, std::initializer_list<Script> parts);

// The same with argument 0 of the caller's choosing.
Outcome run_journey_from(const std::string& program, const std::vector<std::string>& arguments,
                         std::initializer_list<Script> parts);

// An icon set file: the header, then `count` icons whose pixel p of icon i is
// (i * 16 + p) mod 256, or `icons` of them when given.
std::vector<uint8_t> icon_set_file(uint8_t count, int icons = -1);

// Pixel (x, y) of a look's page.
inline uint8_t pixel_of(const Look& l, int x, int y) { return l.page[size_t(y) * 320 + size_t(x)]; }

// The pixels of the rectangle (x1, y1)-(x2, y2) of a look, row by row.
std::vector<uint8_t> region(const Look& l, int x1, int y1, int x2, int y2);

// True when a bevelled window frame stands at (x1, y1)-(x2, y2): lit corner,
// shaded corner and the engraved line inside.
bool window_at(const Look& l, int x1, int y1, int x2, int y2);

// The colour of the whole frame of icon `index` on the set screen, or -1
// when its pixels differ.
int frame_colour(const Look& l, int index);

// The 256 pixels of icon `index` as the set screen shows them.
std::vector<uint8_t> shown_icon(const Look& l, int index);

// The 256 pixels of slot `index` of the store, and an icon of the test file's pattern.
std::vector<uint8_t> slot_pixels(int index);
std::vector<uint8_t> file_icon(int i);
std::vector<uint8_t> blank_icon(uint8_t colour = 255);

// A power-on machine and editor for each test, in a directory of its own;
// a failed test leaves a PNG of each of its looks under the build directory.
class EditorJourney : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    Outcome run(const std::vector<std::string>& arguments, std::initializer_list<Script> parts);
    // A power-on machine and editor again, for the next case of a table.
    void restart();
    TempDir temp;

private:
    std::string old_cwd;
    std::vector<Look> looks_seen;
};
