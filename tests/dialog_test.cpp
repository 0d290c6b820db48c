// Message boxes and the yes/no dialogs: limits, placement of the window and
// its lines, starting choices, the keys that move and end a choice, and the
// mouse cursor kept off the saved backgrounds.

#include "headless.h"
#include "support/fresh.h"
#include "support/screen_page.h"
#include "tovrenk.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint16_t ENTER = 0x1C0D, SPACE = 0x3920, ESC = 0x011B, LEFT = 0x4B00, RIGHT = 0x4D00;

// Gives the letter X a solid 8 x 16 glyph, so where a line lands shows: its
// face at (x, y) and, one pixel further, its shadow.
void solid_x_glyph() {
    std::memset(fnt_english + ('X' - 0x21) * 16, 0xFF, 16);
}

// Runs a pop-up until it waits for a key the script does not hold, leaving
// it open on the screen.
template <typename Popup>
void run_until_waiting(Popup popup) {
    EXPECT_THROW(popup(), HeadlessScriptEnded);
}

// True when the rectangle's outline is all in one colour.
bool outlined(int x1, int y1, int x2, int y2, uint8_t colour) {
    for (int x = x1; x <= x2; x++)
        if (pixel(x, y1) != colour || pixel(x, y2) != colour) return false;
    for (int y = y1; y <= y2; y++)
        if (pixel(x1, y) != colour || pixel(x2, y) != colour) return false;
    return true;
}

TEST(DlgMessageBox, WindowAndLinesLandWhereTheSizeSays) {
    struct Case { uint16_t lines; size_t bytes; int16_t x1, y1, x2, y2; };
    const Case cases[] = {
        {0, 0, 152, 93, 168, 107},
        {5, 16, 88, 48, 232, 152},
        {9, 37, 4, 12, 316, 188},
        {1, 1, 148, 84, 172, 116},
    };
    for (const Case& c : cases) {
        fresh_machine();
        solid_x_glyph();
        std::vector<std::string> texts(c.lines, std::string(c.bytes, 'X'));
        std::vector<const char*> lines;
        for (const std::string& t : texts) lines.push_back(t.c_str());
        run_until_waiting([&] { dlg_message_box(lines.data(), c.lines); });
        EXPECT_EQ(pixel(c.x1, c.y1), 15) << c.lines << " lines of " << c.bytes;
        EXPECT_EQ(pixel(c.x2, c.y2), 8);
        EXPECT_EQ(pixel(c.x1 - 1, c.y1), 0);
        EXPECT_EQ(pixel(c.x2, c.y2 + 1), 0);
        for (int i = 0; i < c.lines; i++) {
            int x = c.x1 + 8, y = c.y1 + 8 + 18 * i;
            EXPECT_EQ(pixel(x - 1, y), 7) << "line " << i;
            EXPECT_EQ(pixel(x, y), 15) << "line " << i;
            EXPECT_EQ(pixel(x + 8 * int(c.bytes) - 1, y + 15), 15);
            EXPECT_EQ(pixel(x + 8 * int(c.bytes), y + 16), 0) << "shadow of line " << i;
        }
    }
}

TEST(DlgMessageBox, OneKeyClosesItAndThePageIsAsBefore) {
    fresh_machine();
    fill_pattern();
    std::vector<uint8_t> before = page_copy();
    const char* lines[] = {"Tovrenk", "", "\xb8\xf7\xa0\x69"};  // 정말
    hl_queue_key(ESC);
    hl_queue_key(ENTER);
    EXPECT_EQ(dlg_message_box(lines, 3), DLG_OK);
    EXPECT_EQ(page_copy(), before);
    EXPECT_EQ(hl_pending(), 1u);  // only one key was read
    EXPECT_EQ(sys_machine_blocks_in_use(), 0);
}

TEST(DlgMessageBox, RefusesBeforeDrawingOrReadingAKey) {
    const std::string bytes37(37, 'a'), bytes38(38, 'a');
    std::string syllables18, syllables19;
    for (int i = 0; i < 18; i++) syllables18 += "\x91\x41";  // 네
    syllables19 = syllables18 + "\x91\x41";
    const char* ten[10] = {};
    const char* long_last[] = {"a", bytes38.c_str()};
    const char* hangul_long[] = {syllables19.c_str()};
    struct Case { const char* const* lines; uint16_t count; int fail_allocs_after; uint8_t status; };
    const Case cases[] = {
        {ten, 10, -1, DLG_TOO_MANY_LINES},  // the lines themselves are not looked at
        {nullptr, 0xFFFF, -1, DLG_TOO_MANY_LINES},
        {long_last, 2, -1, DLG_LINE_TOO_LONG},
        {hangul_long, 1, -1, DLG_LINE_TOO_LONG},  // 19 syllables are 38 bytes
        {long_last, 1, 0, DLG_NO_WINDOW},
    };
    for (const Case& c : cases) {
        fresh_machine();
        fill_pattern();
        std::vector<uint8_t> before = page_copy();
        sys_machine_fail_allocs_after(c.fail_allocs_after);
        hl_queue_key(ENTER);
        EXPECT_EQ(dlg_message_box(c.lines, c.count), c.status) << c.count << " lines";
        EXPECT_EQ(page_copy(), before);
        EXPECT_EQ(hl_pending(), 1u);
    }
    const char* widest[] = {bytes37.c_str(), syllables18.c_str()};
    for (uint16_t count : {uint16_t(1), uint16_t(2)}) {
        fresh_machine();
        hl_queue_key(ENTER);
        EXPECT_EQ(dlg_message_box(widest, count), DLG_OK);
    }
}

struct ChoiceCase {
    std::vector<uint16_t> keys;
    int answer;  // -1: still waiting when the keys ran out
};

void expect_answers(uint8_t (*dialog)(), const std::vector<ChoiceCase>& cases) {
    for (const ChoiceCase& c : cases) {
        fresh_machine();
        fill_pattern();
        std::vector<uint8_t> before = page_copy();
        for (uint16_t k : c.keys) hl_queue_key(k);
        if (c.answer < 0) {
            EXPECT_THROW(dialog(), HeadlessScriptEnded);
            continue;
        }
        EXPECT_EQ(dialog(), c.answer) << c.keys.size() << " keys";
        EXPECT_EQ(page_copy(), before);
        EXPECT_EQ(sys_machine_blocks_in_use(), 0);
    }
}

TEST(DlgConfirmQuit, StartsOnNoAndEndsOnlyWithEnter) {
    expect_answers(dlg_confirm_quit, {
        {{ENTER}, DLG_NO},
        {{LEFT, ENTER}, DLG_YES},
        {{LEFT, RIGHT, ENTER}, DLG_NO},
        {{LEFT, LEFT, ENTER}, DLG_YES},
        {{LEFT, SPACE, ESC, ENTER}, DLG_YES},
        {{SPACE}, -1},
        {{ESC}, -1},
    });
}

TEST(DlgYesNo, StartsOnYesAndEndsWithEnterOrSpace) {
    expect_answers(dlg_yes_no, {
        {{ENTER}, DLG_YES},
        {{SPACE}, DLG_YES},
        {{RIGHT, SPACE}, DLG_NO},
        {{RIGHT, ENTER}, DLG_NO},
        {{RIGHT, LEFT, SPACE}, DLG_YES},
        {{ESC}, -1},
    });
}

struct ChoiceBoxes { uint8_t (*dialog)(); int yes_x1, no_x1, y1, y2; };
const ChoiceBoxes CONFIRM_QUIT_BOXES = {dlg_confirm_quit, 88, 183, 101, 119};
const ChoiceBoxes YES_NO_BOXES = {dlg_yes_no, 88, 182, 91, 108};

TEST(DlgChoices, TheChosenBoxIsOutlinedAndTheOtherVanishes) {
    struct Case { ChoiceBoxes d; std::vector<uint16_t> keys; bool yes_chosen; };
    const Case cases[] = {
        {CONFIRM_QUIT_BOXES, {}, false},
        {CONFIRM_QUIT_BOXES, {LEFT}, true},
        {CONFIRM_QUIT_BOXES, {LEFT, LEFT}, true},
        {CONFIRM_QUIT_BOXES, {LEFT, ESC}, true},
        {YES_NO_BOXES, {}, true},
        {YES_NO_BOXES, {RIGHT}, false},
        {YES_NO_BOXES, {RIGHT, RIGHT, LEFT}, true},
    };
    for (const Case& c : cases) {
        fresh_machine();
        for (uint16_t k : c.keys) hl_queue_key(k);
        run_until_waiting(c.d.dialog);
        const int chosen = c.yes_chosen ? c.d.yes_x1 : c.d.no_x1;
        const int other = c.yes_chosen ? c.d.no_x1 : c.d.yes_x1;
        EXPECT_TRUE(outlined(chosen, c.d.y1, chosen + 50, c.d.y2, 9)) << c.keys.size() << " keys";
        EXPECT_TRUE(outlined(other, c.d.y1, other + 50, c.d.y2, 7));
    }
}

TEST(DlgChoices, WithoutMemoryForTheBackgroundTheyStillAsk) {
    for (const ChoiceBoxes& d : {CONFIRM_QUIT_BOXES, YES_NO_BOXES}) {
        fresh_machine();
        sys_machine_fail_allocs_after(0);
        hl_queue_key(LEFT);
        hl_queue_key(ENTER);
        EXPECT_EQ(d.dialog(), DLG_YES);
        EXPECT_EQ(pixel(d.yes_x1 - 1, d.y1), 7);  // framed, and left on the screen
        EXPECT_TRUE(outlined(d.yes_x1, d.y1, d.yes_x1 + 50, d.y2, 9));
        EXPECT_EQ(sys_machine_blocks_in_use(), 0);
    }
}

TEST(DlgChoices, WindowsSitWhereTheirLayoutsSay) {
    struct Case { uint8_t (*dialog)(); int x1, y1, x2, y2; };
    for (Case c : {Case{dlg_confirm_quit, 64, 72, 256, 127}, Case{dlg_yes_no, 80, 84, 240, 115}}) {
        fresh_machine();
        run_until_waiting(c.dialog);
        EXPECT_EQ(pixel(c.x1, c.y1), 15);
        EXPECT_EQ(pixel(c.x2, c.y2), 8);
        EXPECT_EQ(pixel(c.x1 - 1, c.y1), 0);
        EXPECT_EQ(pixel(c.x2 + 1, c.y2), 0);
    }
}

// With the cursor shown over the dialog, every drawing step must hide it
// first: otherwise the window saves the cursor's image, or the cursor's saved
// background goes stale and punches a hole in the dialog when it moves.
TEST(DlgChoices, CursorIsHiddenAroundEveryDrawingStep) {
    for (uint8_t (*dialog)() : {dlg_confirm_quit, dlg_yes_no}) {
        fresh_machine();
        fill_pattern();
        for (uint16_t k : {LEFT, RIGHT}) hl_queue_key(k);
        run_until_waiting(dialog);
        std::vector<uint8_t> without_mouse = page_copy();

        fresh_machine();
        fill_pattern();
        std::vector<uint8_t> before = page_copy();
        mou_init();
        mou_set_position(2 * 130, 100);  // over the right edge of the yes box
        mou_show();
        for (uint16_t k : {LEFT, RIGHT}) hl_queue_key(k);
        run_until_waiting(dialog);
        EXPECT_EQ(mou_visible, 1);
        EXPECT_NE(page_copy(), without_mouse);  // the cursor is drawn over the dialog
        mou_hide();
        EXPECT_EQ(page_copy(), without_mouse);

        fresh_machine();
        fill_pattern();
        mou_init();
        mou_show();
        hl_queue_key(ENTER);
        dialog();
        EXPECT_EQ(mou_visible, 1);
        mou_hide();
        EXPECT_EQ(page_copy(), before);
    }
}

}  // namespace
