// Undo and redo through the real program: every kind of step taken back and
// put back, the saved file equal byte for byte to the one before the step;
// the edit screen's own visit; a history per set; the window's title.

#include "editor/journey.h"

#include "editor.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Screen pixels of the edit grid's cell (x, y), inside its lines.
int16_t cell_x(int x) { return int16_t(25 + 7 * x + 3); }
int16_t cell_y(int y) { return int16_t(59 + 7 * y + 3); }

Script press(int16_t x, int16_t y) { return {{Step::mouse, 1, x, y, {}, {}}}; }
Script release(int16_t x, int16_t y) { return {{Step::mouse, 0, x, y, {}, {}}}; }

// Each case is a thing the user does, from the set screen with icon 0 of ten
// selected, and how many steps it makes. The set is saved before it, after
// it, after that many Ctrl+Z and after as many Ctrl+Y; one Ctrl+Z fewer
// still leaves a change, so each step is taken back alone.
TEST_F(EditorJourney, EveryKindOfStepIsTakenBackAndPutBackByteForByte) {
    struct Case {
        const char* what;
        Script step;
        int steps;
    };
    const Case cases[] = {
        {"a plot by Space", keys({key::ENTER, key::RIGHT, key::SPACE, key::ESC}), 1},
        {"continuous plotting, a cell at each cursor key",
         keys({key::ENTER, key::RIGHT, 'c', key::RIGHT, key::DOWN, key::ESC}), 3},
        {"a click on the grid", join({keys({key::ENTER}), click(cell_x(2), cell_y(3)), keys({key::ESC})}), 1},
        {"a stroke from press to release",
         join({keys({key::ENTER}), move(cell_x(1), cell_y(1)), press(cell_x(1), cell_y(1)), press(cell_x(6), cell_y(1)),
               press(cell_x(6), cell_y(7)), release(cell_x(6), cell_y(7)), keys({key::ESC})}),
         1},
        {"two strokes",
         join({keys({key::ENTER}), click(cell_x(4), cell_y(4)), click(cell_x(5), cell_y(5)), keys({key::ESC})}), 2},
        {"Ins", keys({key::RIGHT, key::RIGHT, key::INS}), 1},
        {"Del", keys({key::RIGHT, key::DEL}), 1},
        {"Del of the last icon", keys({key::DOWN, key::RIGHT, key::RIGHT, key::RIGHT, key::DEL}), 1},
        {"<",
         keys({key::RIGHT, key::RIGHT, key::RIGHT, key::GREATER, '1', key::ENTER, key::LEFT, key::LESS, '1',
               key::ENTER}),
         1},
        {"Ctrl+L", join({act([] { write_file("SET.ICO", icon_set_file(4)); }), keys({key::CTRL_L})}), 1},
        {"Ins and Del and a plot", keys({key::INS, key::RIGHT, key::DEL, key::ENTER, key::RIGHT, key::SPACE, key::ESC}),
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        write_file("SET.ICO", icon_set_file(10));
        Bytes before, after, almost, undone, redone;
        auto saved_as = [](Bytes& into) {
            return join({keys({key::CTRL_S}), act([&into] { into = read_file("SET.ICO"); })});
        };
        Script undos, redos;
        for (int i = 0; i < c.steps - 1; i++) undos.push_back(keys({key::CTRL_Z})[0]);
        for (int i = 0; i < c.steps; i++) redos.push_back(keys({key::CTRL_Y})[0]);
        Outcome o = run({"SET.ICO"}, {start(), saved_as(before), c.step, saved_as(after), undos, saved_as(almost),
                                      keys({key::CTRL_Z}), saved_as(undone), look("undone"), redos, saved_as(redone),
                                      look("redone"), quit()});
        ASSERT_TRUE(o.returned);
        EXPECT_NE(after, before);
        if (c.steps > 1) {
            EXPECT_NE(almost, before);
        }
        EXPECT_EQ(undone, before);
        EXPECT_EQ(redone, after);
        const Look& l = o.look("undone");  // the screen shows the set as it is
        for (int i = 0; i < l.count; i++) EXPECT_EQ(shown_icon(l, i), file_icon(i)) << "icon " << i;
        EXPECT_EQ(frame_colour(l, l.selection), 9);
    }
}

// The edit screen takes back only what this visit did, and shows it at once
// in the cell and the preview; the set screen then takes back the rest.
TEST_F(EditorJourney, TheEditScreenTakesBackOnlyWhatThisVisitDid) {
    write_file("SET.ICO", icon_set_file(3));
    auto cell = [](const Look& l, int x, int y) { return pixel_of(l, cell_x(x), cell_y(y)); };
    auto preview = [](const Look& l, int x, int y) { return pixel_of(l, 74 + x, 34 + y); };
    Outcome o = run({"SET.ICO"}, {start(), keys({key::ENTER, key::RIGHT, key::SPACE, key::ESC}), keys({key::ENTER}),
                                  keys({key::DOWN, key::SPACE}), look("plotted"), keys({key::CTRL_Z}), look("one back"),
                                  keys({key::CTRL_Z}), look("no further"), keys({key::CTRL_Y}), look("put back"),
                                  keys({key::CTRL_Z, key::ESC, key::CTRL_Z}), look("set screen"), quit()});
    ASSERT_TRUE(o.returned);
    EXPECT_EQ(cell(o.look("plotted"), 0, 1), 0);
    EXPECT_EQ(cell(o.look("one back"), 0, 1), 16);  // pixel 16 of icon 0
    EXPECT_EQ(preview(o.look("one back"), 0, 1), 16);
    EXPECT_EQ(cell(o.look("no further"), 1, 0), 0);  // the first visit's plot stays
    EXPECT_EQ(cell(o.look("put back"), 0, 1), 0);
    EXPECT_EQ(shown_icon(o.look("set screen"), 0), file_icon(0));
}

// Ctrl+N and a reload begin a new history; the reload itself can be taken back.
TEST_F(EditorJourney, TheHistoryLastsForTheSet) {
    write_file("SET.ICO", icon_set_file(3));
    write_file("NEW.ICO", icon_set_file(5));
    Outcome o =
        run({"SET.ICO"}, {start(), keys({key::INS, key::INS}), act([] { write_file("SET.ICO", icon_set_file(2)); }),
                          keys({key::CTRL_L}), look("reloaded"), keys({key::CTRL_Z}), look("reload back"),
                          keys({key::CTRL_Z}), look("no further"), keys({key::DEL, key::CTRL_N, key::LEFT, key::ENTER}),
                          text("NEW"), keys({key::ENTER, key::CTRL_Z}), look("new set"), quit()});
    ASSERT_TRUE(o.returned);
    EXPECT_EQ(o.look("reloaded").count, 2);
    EXPECT_EQ(o.look("reload back").count, 5);  // the two Ins are back
    EXPECT_EQ(o.look("no further").count, 5);
    EXPECT_EQ(o.look("new set").count, 5);  // the Del of the old set is not taken back into the new
}

// The window's title names the file, marked while it has unsaved changes;
// taking the change back to the saved state takes the mark away.
TEST_F(EditorJourney, TheTitleNamesTheFileAndMarksUnsavedChanges) {
    write_file("tango.ico", icon_set_file(3));
    Outcome o = run({"tango"}, {start(), look("opened"), keys({key::INS}), look("changed"), keys({key::CTRL_Z}),
                                look("undone"), keys({key::CTRL_Y, key::CTRL_S}), look("saved"),
                                keys({key::ENTER, key::SPACE}), look("plotted"), keys({key::ESC}), quit()});
    ASSERT_TRUE(o.returned);
    EXPECT_EQ(o.look("opened").title, "tango.ico - Marrowby");
    EXPECT_EQ(o.look("opened").unsaved, 0);
    EXPECT_EQ(o.look("changed").title, "*tango.ico - Marrowby");
    EXPECT_EQ(o.look("changed").unsaved, 1);
    EXPECT_EQ(o.look("undone").title, "tango.ico - Marrowby");
    EXPECT_EQ(o.look("saved").title, "tango.ico - Marrowby");
    EXPECT_EQ(o.look("plotted").title, "*tango.ico - Marrowby");
}

// The title names the file that is opened as soon as its name is known: while
// a message about it is up, or the count of a new set is asked, and after.
// Whatever that file turns out to be, it is unmarked, also when Ctrl+N threw
// unsaved changes away.
TEST_F(EditorJourney, TheTitleNamesTheFileThatIsOpenedUnmarked) {
    struct Case {
        const char* what;
        Script keys;                // from the set screen of SET.ICO with a change: the keys that open OTHER
        std::vector<uint8_t> file;  // OTHER.ICO, none when empty
        Script answer;              // what closes its message or answers its prompt
    };
    const Script ctrl_n = join({keys({key::CTRL_N, key::LEFT, key::ENTER}), text("OTHER"), keys({key::ENTER})});
    const std::vector<uint8_t> not_a_set(100, 'x'), short_set = icon_set_file(10, 3);
    const Script enter = keys({key::ENTER});
    const Case cases[] = {
        {"at the start, a file that is not a set", {}, not_a_set, enter},
        {"at the start, a set shorter than its header", {}, short_set, enter},
        {"at the start, no file yet", {}, {}, enter},
        {"after Ctrl+N, an icon set", ctrl_n, icon_set_file(5), {}},
        {"after Ctrl+N, a file that is not a set", ctrl_n, not_a_set, enter},
        {"after Ctrl+N, a set shorter than its header", ctrl_n, short_set, enter},
        {"after Ctrl+N, no file yet", ctrl_n, {}, enter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        write_file("SET.ICO", icon_set_file(3));
        std::remove("OTHER.ICO");
        if (!c.file.empty()) write_file("OTHER.ICO", c.file);
        const bool at_start = c.keys.empty();
        Outcome o = run({at_start ? "OTHER" : "SET"}, {start(), at_start ? Script{} : keys({key::INS}), c.keys,
                                                       look("asked or told"), c.answer, look("opened"), quit()});
        ASSERT_TRUE(o.returned);
        for (const char* moment : {"asked or told", "opened"}) {
            EXPECT_EQ(o.look(moment).title, "OTHER.ICO - Marrowby") << moment;
            EXPECT_EQ(o.look(moment).unsaved, 0) << moment;
        }
    }
}

// The history keeps at least 10,000 steps, and not many more.
TEST_F(EditorJourney, TheHistoryKeepsTenThousandSteps) {
    ed_clear_slots();
    ed_set.count = 1;
    for (int i = 0; i < 12000; i++) {
        ed_history_open(0);
        ed_set.slots[0].pixels[i % 256] ^= 1;
        ed_history_close();
    }
    int undone = 0;
    while (ed_undo(0)) undone++;
    EXPECT_GE(undone, int(ED_HISTORY_STEPS));
    EXPECT_LE(undone, int(ED_HISTORY_STEPS + ED_HISTORY_SLACK));
}

}  // namespace
