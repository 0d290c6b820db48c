// Message boxes and the yes/no dialogs: limits, placement of the window and
// its lines, starting choices, the keys that move and end a choice, and the
// mouse cursor kept off the saved backgrounds.

#include "headless.h"
#include "machine/pc.h"
#include "support/fresh.h"
#include "support/screen_page.h"
#include "tovrenk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint16_t ENTER = 0x1C0D, SPACE = 0x3920, ESC = 0x011B, LEFT = 0x4B00, RIGHT = 0x4D00;

// Gives the letter X a solid 8 x 16 glyph, so where a line lands shows: its
// face at (x, y) and, one pixel further, its shadow.
void solid_x_glyph() { std::memset(fnt_english + ('X' - 0x21) * 16, 0xFF, 16); }

// What a pop-up showed while it waited for a key, taken by a left click that
// the script delivers after the keys queued so far: the click's routine hides
// the cursor, copies the screen, shows the cursor again if it was shown and
// answers Enter, so the pop-up then closes as it would for the user.
std::vector<uint8_t> seen;
uint8_t seen_cursor_shown;  // whether the cursor was shown when the click looked

void look_then_enter() {
    seen_cursor_shown = mou_visible;
    mou_hide();
    seen = page_copy();
    if (seen_cursor_shown) mou_show();
    kbd_inject(ENTER);
}

void click_to_look(int16_t x = 0, int16_t y = 0) {
    mou_init();
    mou_handlers.on_left = look_then_enter;
    mou_set_position(int16_t(2 * x), y);
    hl_queue_mouse_px(1, x, y);
}

// The colour of pixel (x, y) in the copy that the click took.
uint8_t seen_pixel(int x, int y) { return seen[y * 320 + x]; }

// True when the rectangle's outline was all in one colour when the click looked.
bool outlined(int x1, int y1, int x2, int y2, uint8_t colour) {
    for (int x = x1; x <= x2; x++)
        if (seen_pixel(x, y1) != colour || seen_pixel(x, y2) != colour) return false;
    for (int y = y1; y <= y2; y++)
        if (seen_pixel(x1, y) != colour || seen_pixel(x2, y) != colour) return false;
    return true;
}

TEST(DlgMessageBox, WindowAndLinesLandWhereTheSizeSays) {
    // clang-format off
    struct Case { uint16_t lines; size_t bytes; int16_t x1, y1, x2, y2; };
    const Case cases[] = {
        {0, 0, 152, 93, 168, 107},
        {5, 16, 88, 48, 232, 152},
        {9, 37, 4, 12, 316, 188},
        {1, 1, 148, 84, 172, 116},
    };
    // clang-format on
    for (const Case& c : cases) {
        fresh_machine();
        solid_x_glyph();
        std::vector<std::string> texts(c.lines, std::string(c.bytes, 'X'));
        std::vector<const char*> lines;
        for (const std::string& t : texts) lines.push_back(t.c_str());
        click_to_look();
        ASSERT_EQ(dlg_message_box(lines.data(), c.lines), DLG_OK);
        EXPECT_EQ(seen_pixel(c.x1, c.y1), 15) << c.lines << " lines of " << c.bytes;
        EXPECT_EQ(seen_pixel(c.x2, c.y2), 8);
        EXPECT_EQ(seen_pixel(c.x1 - 1, c.y1), 0);
        EXPECT_EQ(seen_pixel(c.x2, c.y2 + 1), 0);
        for (int i = 0; i < c.lines; i++) {
            int x = c.x1 + 8, y = c.y1 + 8 + 18 * i;
            EXPECT_EQ(seen_pixel(x - 1, y), 7) << "line " << i;
            EXPECT_EQ(seen_pixel(x, y), 15) << "line " << i;
            EXPECT_EQ(seen_pixel(x + 8 * int(c.bytes) - 1, y + 15), 15);
            EXPECT_EQ(seen_pixel(x + 8 * int(c.bytes), y + 16), 0) << "shadow of line " << i;
        }
        EXPECT_EQ(page_copy(), std::vector<uint8_t>(PC_PAGE_BYTES, 0));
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
    EXPECT_EQ(hl_blocks_in_use(), 0);
}

TEST(DlgMessageBox, RefusesBeforeDrawingOrReadingAKey) {
    const std::string bytes37(37, 'a'), bytes38(38, 'a');
    std::string syllables18, syllables19;
    for (int i = 0; i < 18; i++) syllables18 += "\x91\x41";  // 네
    syllables19 = syllables18 + "\x91\x41";
    const char* ten[10] = {};
    const char* long_last[] = {"a", bytes38.c_str()};
    const char* hangul_long[] = {syllables19.c_str()};
    // clang-format off
    struct Case { const char* const* lines; uint16_t count; int fail_allocs_after; uint8_t status; };
    const Case cases[] = {
        {ten, 10, -1, DLG_TOO_MANY_LINES},  // the lines themselves are not looked at
        {nullptr, 0xFFFF, -1, DLG_TOO_MANY_LINES},
        {long_last, 2, -1, DLG_LINE_TOO_LONG},
        {hangul_long, 1, -1, DLG_LINE_TOO_LONG},  // 19 syllables are 38 bytes
        {long_last, 1, 0, DLG_NO_WINDOW},
    };
    // clang-format on
    for (const Case& c : cases) {
        fresh_machine();
        fill_pattern();
        std::vector<uint8_t> before = page_copy();
        hl_fail_allocs_after(c.fail_allocs_after);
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

constexpr uint16_t LATER_KEY = 0x1E61;  // "a", queued after the keys that should end a dialog

void expect_answers(uint8_t (*dialog)(), const std::vector<ChoiceCase>& cases) {
    for (const ChoiceCase& c : cases) {
        fresh_machine();
        fill_pattern();
        std::vector<uint8_t> before = page_copy();
        for (uint16_t k : c.keys) hl_queue_key(k);
        if (c.answer < 0) {
            click_to_look();
            dialog();
            EXPECT_EQ(hl_pending(), 0u) << "the keys did not end it, so it waited for the click";
            continue;
        }
        hl_queue_key(LATER_KEY);
        EXPECT_EQ(dialog(), c.answer) << c.keys.size() << " keys";
        EXPECT_EQ(hl_pending(), 1u) << "it ended on the last key";
        EXPECT_EQ(page_copy(), before);
        EXPECT_EQ(hl_blocks_in_use(), 0);
    }
}

TEST(DlgConfirmQuit, StartsOnNoAndEndsOnlyWithEnter) {
    // clang-format off
    expect_answers(dlg_confirm_quit, {
        {{ENTER}, DLG_NO},
        {{LEFT, ENTER}, DLG_YES},
        {{LEFT, RIGHT, ENTER}, DLG_NO},
        {{LEFT, LEFT, ENTER}, DLG_YES},
        {{LEFT, SPACE, ESC, ENTER}, DLG_YES},
        {{SPACE}, -1},
        {{ESC}, -1},
    });
    // clang-format on
}

TEST(DlgYesNo, StartsOnYesAndEndsWithEnterOrSpace) {
    // clang-format off
    expect_answers(dlg_yes_no, {
        {{ENTER}, DLG_YES},
        {{SPACE}, DLG_YES},
        {{RIGHT, SPACE}, DLG_NO},
        {{RIGHT, ENTER}, DLG_NO},
        {{RIGHT, LEFT, SPACE}, DLG_YES},
        {{ESC}, -1},
    });
    // clang-format on
}

// dlg_confirm with a question of three lines and of one.
uint8_t confirm_three_lines() { return dlg_confirm("First line\nSecond line\nThird line?"); }
uint8_t confirm_one_line() { return dlg_confirm("Save over it?"); }

TEST(DlgConfirm, StartsOnNoAndEndsOnlyWithEnter) {
    // clang-format off
    expect_answers(confirm_three_lines, {
        {{ENTER}, DLG_NO},
        {{LEFT, ENTER}, DLG_YES},
        {{LEFT, RIGHT, ENTER}, DLG_NO},
        {{SPACE}, -1},
        {{ESC}, -1},
    });
    // clang-format on
}

// clang-format off
struct ChoiceBoxes { uint8_t (*dialog)(); int yes_x1, no_x1, y1, y2; };
const ChoiceBoxes CONFIRM_QUIT_BOXES = {dlg_confirm_quit, 88, 183, 101, 119};
const ChoiceBoxes CONFIRM_BOXES = {confirm_three_lines, 88, 183, 101, 119};  // where the quit dialog has them
const ChoiceBoxes YES_NO_BOXES = {dlg_yes_no, 88, 182, 91, 108};
// clang-format on

TEST(DlgChoices, TheChosenBoxIsOutlinedAndTheOtherVanishes) {
    // clang-format off
    struct Case { ChoiceBoxes d; std::vector<uint16_t> keys; bool yes_chosen; };
    const Case cases[] = {
        {CONFIRM_QUIT_BOXES, {}, false},
        {CONFIRM_QUIT_BOXES, {LEFT}, true},
        {CONFIRM_QUIT_BOXES, {LEFT, LEFT}, true},
        {CONFIRM_QUIT_BOXES, {LEFT, ESC}, true},
        {CONFIRM_BOXES, {}, false},
        {CONFIRM_BOXES, {LEFT}, true},
        {YES_NO_BOXES, {}, true},
        {YES_NO_BOXES, {RIGHT}, false},
        {YES_NO_BOXES, {RIGHT, RIGHT, LEFT}, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        fresh_machine();
        for (uint16_t k : c.keys) hl_queue_key(k);
        click_to_look();
        c.d.dialog();
        const int chosen = c.yes_chosen ? c.d.yes_x1 : c.d.no_x1;
        const int other = c.yes_chosen ? c.d.no_x1 : c.d.yes_x1;
        EXPECT_TRUE(outlined(chosen, c.d.y1, chosen + 50, c.d.y2, 9)) << c.keys.size() << " keys";
        EXPECT_TRUE(outlined(other, c.d.y1, other + 50, c.d.y2, 7));
    }
}

TEST(DlgChoices, WithoutMemoryForTheBackgroundTheyStillAsk) {
    for (const ChoiceBoxes& d : {CONFIRM_QUIT_BOXES, YES_NO_BOXES}) {
        fresh_machine();
        hl_fail_allocs_after(0);
        hl_queue_key(LEFT);
        click_to_look();
        EXPECT_EQ(d.dialog(), DLG_YES);
        EXPECT_TRUE(outlined(d.yes_x1, d.y1, d.yes_x1 + 50, d.y2, 9));
        mou_hide();
        EXPECT_EQ(pixel(d.yes_x1 - 1, d.y1), 7);  // framed, and left on the screen
        EXPECT_EQ(hl_blocks_in_use(), 0);
    }
}

TEST(DlgChoices, WindowsSitWhereTheirLayoutsSay) {
    // clang-format off
    struct Case { uint8_t (*dialog)(); int x1, y1, x2, y2; };
    for (Case c : {Case{dlg_confirm_quit, 64, 72, 256, 127}, Case{dlg_yes_no, 80, 84, 240, 115},
                   Case{confirm_one_line, 40, 72, 280, 127}, Case{confirm_three_lines, 40, 36, 280, 127}}) {
        // clang-format on
        fresh_machine();
        click_to_look();
        c.dialog();
        EXPECT_EQ(seen_pixel(c.x1, c.y1), 15);
        EXPECT_EQ(seen_pixel(c.x2, c.y2), 8);
        EXPECT_EQ(seen_pixel(c.x1 - 1, c.y1), 0);
        EXPECT_EQ(seen_pixel(c.x2 + 1, c.y2), 0);
    }
}

// Where the ink of one colour lies inside a window's face, as x and y ranges.
struct Ink {
    int x1 = 999, x2 = -1, y1 = 999, y2 = -1;
    bool none() const { return x2 < 0; }
};

Ink ink_in(int x1, int y1, int x2, int y2, uint8_t colour) {
    Ink ink;
    for (int y = y1; y <= y2; y++)
        for (int x = x1; x <= x2; x++)
            if (seen_pixel(x, y) == colour) {
                ink = {std::min(ink.x1, x), std::max(ink.x2, x), std::min(ink.y1, y), std::max(ink.y2, y)};
            }
    return ink;
}

// With the real fonts: the question in 15 on its row of 22 bytes, and the
// answers in 14 with 네 and 아니요 each in its own cells and nothing between.
TEST(DlgChoices, QuestionAndAnswersSitInTheirCellsAndColours) {
    struct Case {
        uint8_t (*dialog)();
        int face_x1, face_y1, face_x2, face_y2;  // inside the engraved line
        int question_y;                          // -1: no question
        int bar_y, yes_x, no_x;                  // the first cell of 네 and of 아니요
    };
    const Case cases[] = {
        {dlg_confirm_quit, 70, 78, 250, 121, 80, 102, 104, 184},
        {dlg_yes_no, 86, 90, 234, 109, -1, 92, 103, 183},
    };
    for (const Case& c : cases) {
        fresh_machine();
        ASSERT_EQ(fnt_load(1, 1, MARROWBY_SOURCE_DIR "/data/"), 0);
        click_to_look();
        c.dialog();
        const Ink question = ink_in(c.face_x1, c.face_y1, c.face_x2, c.face_y2, 15);
        if (c.question_y < 0) {
            EXPECT_TRUE(question.none());
        } else {
            EXPECT_GE(question.x1, 72);
            EXPECT_LE(question.x2, 72 + 8 * 22 - 1);
            EXPECT_GE(question.y1, c.question_y);
            EXPECT_LE(question.y2, c.question_y + 15);
        }
        const Ink answers = ink_in(c.face_x1, c.face_y1, c.face_x2, c.face_y2, 14);
        EXPECT_GE(answers.x1, c.yes_x);
        EXPECT_LE(answers.x1, c.yes_x + 15);
        EXPECT_GE(answers.x2, c.no_x);
        EXPECT_LE(answers.x2, c.no_x + 47);
        EXPECT_GE(answers.y1, c.bar_y);
        EXPECT_LE(answers.y2, c.bar_y + 15);
        EXPECT_TRUE(ink_in(c.yes_x + 16, c.bar_y, c.no_x - 1, c.bar_y + 15, 14).none());
    }
}

// With the cursor shown over the dialog, every drawing step must hide it
// first: otherwise the window saves the cursor's image, or the cursor's saved
// background goes stale and punches a hole in the dialog when it is hidden.
TEST(DlgChoices, CursorIsHiddenAroundEveryDrawingStep) {
    for (uint8_t (*dialog)() : {dlg_confirm_quit, dlg_yes_no}) {
        std::vector<uint8_t> screens[2];
        const int16_t cursor_x[2] = {0, 130};  // away from the window; over the yes box's right edge
        for (int run = 0; run < 2; run++) {
            fresh_machine();
            fill_pattern();
            std::vector<uint8_t> before = page_copy();
            for (uint16_t k : {LEFT, RIGHT}) hl_queue_key(k);
            click_to_look(cursor_x[run], 100);
            mou_show();
            dialog();
            screens[run] = seen;
            EXPECT_EQ(seen_cursor_shown, 1) << "shown again after every key";
            EXPECT_EQ(mou_visible, 1);
            mou_hide();
            EXPECT_EQ(page_copy(), before);
        }
        EXPECT_EQ(screens[0], screens[1]);
    }
}

}  // namespace
