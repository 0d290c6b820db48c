// Clicks as a user makes them: double clicks, shaky clicks, strokes that
// run over the preview, clicks on the start-up boxes and messages, and what
// the counter and the quit question show after a click.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor.h"
#include "editor/journey.h"
#include "support/files.h"

namespace {

// The left button held at (x, y) (a press, or a movement while held), and
// the button let go there.
Script press(int16_t x, int16_t y) { return {{Step::mouse, 1, x, y, {}, {}}}; }
Script release(int16_t x, int16_t y) { return move(x, y); }

// Icon 7 of the set screen (column 1, row 1) lies at (44, 52)-(59, 67); its
// cell (3, 1) at (52, 70) is where a user aims. On the edit screen that place
// is grid cell (3, 1), and (81, 41) is the preview.
constexpr int16_t ICON7_X = 52, ICON7_Y = 70;
constexpr int16_t PREVIEW_X = 81, PREVIEW_Y = 41;

bool editing(const Look& l) { return window_at(l, 67, 27, 96, 56); }  // the preview's window
bool told_not_a_set(const Look& l) { return window_at(l, 36, 75, 284, 125); }
bool asked_to_quit(const Look& l) { return window_at(l, 64, 72, 256, 127); }
std::vector<uint8_t> counter(const Look& l) { return region(l, 250, 21, 298, 32); }

class Clicks : public EditorJourney {
protected:
    void SetUp() override {
        EditorJourney::SetUp();
        write_file("SET.ICO", icon_set_file(12));
    }
    // The program on SET.ICO through the steps; then the close button and "네"
    // (and quitting without saving when asked).
    Outcome on_set(const Script& steps) {
        Outcome o = run({"SET"}, {start(), steps, close_window(), yes_to_quit()});
        EXPECT_TRUE(o.returned);
        return o;
    }
};

// However the icon is opened with the mouse, its pixels stay as the file has
// them: the press that opened it, its motion and a double click's second
// press belong to the set screen. A press after that plots.
TEST_F(Clicks, APressThatOpensAnIconPaintsNothingOnTheEditScreen) {
    struct Case {
        const char* what;
        Script steps;
    };
    const Case cases[] = {
        {"a click", click(ICON7_X, ICON7_Y)},
        {"a double click", join({click(ICON7_X, ICON7_Y), press(ICON7_X, ICON7_Y), release(ICON7_X, ICON7_Y)})},
        {"a double click that moves a pixel", join({click(ICON7_X, ICON7_Y), move(ICON7_X + 1, ICON7_Y),
                                                    press(ICON7_X + 1, ICON7_Y), release(ICON7_X + 1, ICON7_Y)})},
        {"a shaky click", join({move(ICON7_X, ICON7_Y), press(ICON7_X, ICON7_Y), press(ICON7_X + 2, ICON7_Y),
                                release(ICON7_X + 2, ICON7_Y)})},
        {"a press dragged over the grid",
         join({move(ICON7_X, ICON7_Y), press(ICON7_X, ICON7_Y), press(60, 90), press(100, 120), release(100, 120)})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        Outcome o = on_set(join({c.steps, look("opened"), ticks(20), click(ICON7_X, ICON7_Y), look("plotted")}));
        ASSERT_TRUE(editing(o.look("opened")));
        EXPECT_EQ(o.look("opened").selection, 7);
        EXPECT_EQ(slot_pixels(7)[1 * 16 + 3], 0) << "the later click plots colour 0 into cell (3, 1)";
        std::vector<uint8_t> expected = file_icon(7);
        expected[1 * 16 + 3] = 0;
        EXPECT_EQ(slot_pixels(7), expected);
    }
}

// A stroke that runs over the preview stays on the edit screen and paints
// on; only a press on the preview leaves it, and the press still held then
// selects no icon on the set screen.
TEST_F(Clicks, OnlyAPressOnThePreviewLeavesTheEditScreen) {
    const Script stroke = join({keys({key::ENTER}), move(80, 70), press(80, 70), press(PREVIEW_X, 45), press(70, 40),
                                press(40, 100), release(40, 100), look("stroked")});
    Outcome o = on_set(join({stroke, move(PREVIEW_X, PREVIEW_Y), press(PREVIEW_X, PREVIEW_Y), look("left"),
                             press(50, 40), press(ICON7_X, ICON7_Y), release(ICON7_X, ICON7_Y), look("dragged")}));
    ASSERT_TRUE(editing(o.look("stroked")));
    EXPECT_EQ(o.look("stroked").selection, 0);
    EXPECT_EQ(slot_pixels(0)[1 * 16 + 7], 0) << "the stroke's first cell, (7, 1)";
    EXPECT_EQ(slot_pixels(0)[5 * 16 + 2], 0) << "the cell where it came back onto the grid, (2, 5)";
    EXPECT_FALSE(editing(o.look("left")));
    EXPECT_FALSE(editing(o.look("dragged")));
    EXPECT_EQ(o.look("dragged").selection, 0);
    EXPECT_EQ(frame_colour(o.look("dragged"), 0), 9);
}

// The title box and the bare picture pass on a click as on a key (the click
// that closes the box does not pass the picture too), and a message at
// start-up shows the pointer and closes on a click; the press that closed it
// opens no icon.
TEST_F(Clicks, TheStartUpBoxesAndMessagesCloseOnAClick) {
    write_file("JUNK.ICO", std::vector<uint8_t>(100, 'x'));
    Outcome o = run({"JUNK"}, {click(160, 100), look("title closed"), click(160, 100), look("picture left"), ticks(20),
                               click(160, 100), look("told"), ticks(20), look("still told"), click(160, 110),
                               look("set screen"), quit()});
    ASSERT_TRUE(o.returned);
    EXPECT_FALSE(told_not_a_set(o.look("title closed")));
    EXPECT_FALSE(told_not_a_set(o.look("picture left"))) << "a double click's second press passed the picture";
    EXPECT_TRUE(told_not_a_set(o.look("told")));
    EXPECT_TRUE(o.look("told").cursor_shown);
    EXPECT_TRUE(told_not_a_set(o.look("still told")));
    EXPECT_FALSE(told_not_a_set(o.look("set screen")));
    EXPECT_EQ(o.look("set screen").count, 0);
}

// The counter shows the icon being edited from the click that opened it, and
// the quit question of the window's close button, clicked on the edit
// screen, stands over the true counter and the selection's frame.
TEST_F(Clicks, TheCounterShowsTheIconThatAClickOpened) {
    Outcome keyed = on_set(join({keys({key::DOWN, key::RIGHT}), look("selected by keys")}));
    restart();
    Outcome o = run({"SET"}, {start(), click(ICON7_X, ICON7_Y), look("editing"), close_window(), look("asked"),
                              keys({key::LEFT, key::ENTER})});
    ASSERT_TRUE(o.returned);
    const std::vector<uint8_t> seven = counter(keyed.look("selected by keys"));
    EXPECT_EQ(counter(o.look("editing")), seven);
    EXPECT_TRUE(asked_to_quit(o.look("asked")));
    EXPECT_EQ(counter(o.look("asked")), seven);
    EXPECT_EQ(frame_colour(o.look("asked"), 7), 9);
}

}  // namespace
