// The icon set screen through the real program: the selection, its frame and
// the counter; clicks on icons; insertion and deletion; the copy buffers;
// reloading and new sets; the help box and the quit question.

#include "editor/journey.h"

#include "editor.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using Words = std::vector<uint16_t>;

// Each word becomes a script step of its own, in the order given, so a test table can hold plain
// key words and still be run. An empty list gives an empty script.
Script keys_of(const Words& words) {
    Script s;
    for (uint16_t w : words) s.push_back(keys({w})[0]);
    return s;
}

// The parentheses pick the constructor that takes a count and a value: repeat(key::RIGHT, 4) is
// four words, where braces would make a list of the two numbers. A negative count would turn into
// a huge size_t, so times must be 0 or more.
Words repeat(uint16_t word, int times) { return Words(size_t(times), word); }

// The left list is taken by value, so appending to it leaves the caller's list as it was.
// repeat(key::RIGHT, 3) + Words{key::DOWN} gives four words, Down last.
Words operator+(Words a, const Words& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Only the selection is framed in 9; every other icon's frame is the panel's 7.
void expect_frames(const Look& l, int selection, int icons) {
    // EXPECT goes on after a mismatch, so one run names every icon whose frame is wrong. With
    // icons at 0 the loop checks nothing, so an empty set needs a check of its own.
    for (int i = 0; i < icons; i++) EXPECT_EQ(frame_colour(l, i), i == selection ? 9 : 7) << "frame of icon " << i;
}

TEST_F(EditorJourney, ArrowKeysMoveTheSelectionWithinTheSetAndNeverWrap) {
    struct Case {
        const char* what;
        Words keys;
        int16_t selection;
    };
    // Ten icons lie in rows of six: 0 to 5, then 6 to 9. Up and Down move by six and do nothing
    // when no such icon exists: from 4, Down would need icon 10. Left and Right go by index and do
    // cross a row's edge, as from 6 back to 5.
    const Case cases[] = {
        {"Right on the last icon", repeat(key::RIGHT, 10), 9},
        {"Left on icon 0", {key::LEFT}, 0},
        {"Up in the first row", {key::RIGHT, key::RIGHT, key::UP}, 2},
        {"Down with no icon six further", repeat(key::RIGHT, 4) + Words{key::DOWN}, 4},
        {"Down onto the second row", repeat(key::RIGHT, 3) + Words{key::DOWN}, 9},
        {"Left on icon 6", {key::DOWN, key::LEFT}, 5},
        {"Up from icon 7", {key::DOWN, key::RIGHT, key::UP}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        write_file("TEN.ICO", icon_set_file(10));
        Outcome o = run({"TEN.ICO"}, {start(), keys_of(c.keys), look("moved"), quit()});
        // ASSERT leaves the whole test function, so the cases after this one are not run either.
        // The looks below mean something only if the program came back.
        ASSERT_TRUE(o.returned);
        EXPECT_EQ(o.look("moved").selection, c.selection);
        expect_frames(o.look("moved"), c.selection, 10);
    }
}

TEST_F(EditorJourney, TheCounterShowsTheSelectionAndTheHighestIndex) {
    // The same digits drawn by different roads give the same pixels.
    auto counter = [&](uint8_t icons, const Words& words) {
        restart();
        write_file("C.ICO", icon_set_file(icons));
        Outcome o = run({"C.ICO"}, {start(), keys_of(words), look("counter"), quit()});
        // The digits are not read; the counter's pixels are returned as they are, to be compared
        // between runs.
        return region(o.look("counter"), 250, 21, 298, 36);
    };
    // Deleting icon 4 of five leaves four icons and moves the selection back to 3, which is also
    // where three Rights lead in a set of four.
    const Bytes after_delete = counter(5, repeat(key::RIGHT, 4) + Words{key::DEL});  // 3 / 3
    const Bytes moved = counter(4, repeat(key::RIGHT, 3));                           // 3 / 3
    const Bytes other = counter(4, repeat(key::RIGHT, 2));                           // 2 / 3
    EXPECT_EQ(after_delete, moved);
    // Without a pair that must differ, a counter that is not drawn at all, or never changes, would
    // pass the comparison above.
    EXPECT_NE(moved, other);
}

TEST_F(EditorJourney, AClickOnAnIconOrItsCellSelectsItAndElsewhereNothing) {
    struct Case {
        const char* what;
        // The selection expected after the click. Icon 2 is selected beforehand and no case clicks
        // on it, so a 2 here means that the click did nothing.
        int16_t x, y, selection;
    };
    // Cells are 20 pixels apart and start at (23, 31), one pixel before the icon, so the column is
    // (x - 23) / 20 and the row (y - 31) / 20. (42, 50) is still column 0, row 0; (43, 51) is
    // column 1, row 1, icon 1 * 6 + 1 = 7. x 143 would be column 6, which does not exist, and
    // (104, 52) gives icon 10, one more than the set has.
    const Case cases[] = {
        {"the icon's first pixel", 24, 32, 0},
        {"the frame's corner", 23, 31, 0},
        {"the frame's last row", 40, 48, 0},
        {"the gap right of and below it", 42, 50, 0},
        {"the next row and column", 43, 51, 7},
        {"the last icon", 24 + 20 * 3, 32 + 20, 9},
        {"left of x 23", 22, 40, 2},
        {"above y 31", 30, 30, 2},
        {"right of the sixth column", 143, 40, 2},
        {"a place without an icon", 24 + 20 * 4, 52, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        write_file("TEN.ICO", icon_set_file(10));
        // A click that selects an icon opens it on the edit screen, which Esc leaves.
        const Script leave = c.selection != 2 ? keys({key::ESC}) : Script{};
        // The pointer is moved to the lower right before the look, because the cursor is drawn
        // into the picture and would cover the icon or frame that was clicked.
        Outcome o = run({"TEN.ICO"}, {start(), keys({key::RIGHT, key::RIGHT}), click(c.x, c.y), leave, move(300, 190),
                                      look("clicked"), quit()});
        ASSERT_TRUE(o.returned);
        EXPECT_EQ(o.look("clicked").selection, c.selection);
        expect_frames(o.look("clicked"), c.selection, 10);
    }
}

// Both are negative so that they cannot be mistaken for an icon's index in the file, which starts
// at 0.
constexpr int BLANK = -1, PANEL = -7;  // in the tables below: a blank icon, one painted in the panel's colour

// A code of 0 or more stands for the icon that had this index in the file as it was written,
// wherever it has moved since.
Bytes expected_icon(int code) { return code == BLANK ? blank_icon() : code == PANEL ? blank_icon(7) : file_icon(code); }

TEST_F(EditorJourney, InsAndDelMoveTheIconsAndKeepTheSetBetweenOneAnd42) {
    struct Case {
        const char* what;
        uint8_t icons;
        Words keys;
        std::vector<int> shown;
        int16_t count, selection;
    };
    // The lists start at icon 0 and need not reach the end of the set: the full set names three of
    // its 42. A closing PANEL is the place just past the end, which a Del leaves painted. In the
    // case of Del and then Ins, Del leaves 0 to 3 with 3 selected; Ins puts the blank there and
    // pushes icon 3 into the painted place 4.
    const Case cases[] = {
        {"Ins in the middle", 5, repeat(key::RIGHT, 3) + Words{key::INS}, {0, 1, 2, BLANK, 3, 4}, 6, 3},
        {"Ins at the first icon", 3, {key::INS}, {BLANK, 0, 1, 2}, 4, 0},
        {"Del of the last icon", 5, repeat(key::RIGHT, 4) + Words{key::DEL}, {0, 1, 2, 3, PANEL}, 4, 3},
        {"Del in the middle", 5, {key::RIGHT, key::DEL}, {0, 2, 3, 4, PANEL}, 4, 1},
        {"Del of the first icon", 3, {key::DEL}, {1, 2, PANEL}, 2, 0},
        {"Ins over the place a Del painted",
         5,
         repeat(key::RIGHT, 4) + Words{key::DEL, key::INS},
         {0, 1, 2, BLANK, 3},
         5,
         3},
        {"Ins into a full set does nothing", 42, {key::INS}, {0, 1, 2}, 42, 0},
        {"Del of the only icon does nothing", 1, {key::DEL}, {0}, 1, 0},
        {"Ins into an empty set", 0, {key::INS}, {BLANK}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        write_file("S.ICO", icon_set_file(c.icons));
        Outcome o = run({"S.ICO"}, {start(), keys_of(c.keys), look("after"), quit()});
        ASSERT_TRUE(o.returned);
        const Look& after = o.look("after");
        EXPECT_EQ(after.count, c.count);
        // Ins leaves the selection's index alone, so the new blank icon is the selected one. Del
        // keeps it too, except on the last icon, where it drops by one to stay inside the set.
        EXPECT_EQ(after.selection, c.selection);
        for (size_t i = 0; i < c.shown.size(); i++) {
            EXPECT_EQ(shown_icon(after, int(i)), expected_icon(c.shown[i])) << "icon " << i;
            // The stored pixels must agree with the screen, also in the slot past the end: Del
            // fills that slot with the panel's colour and does not just paint over its picture.
            EXPECT_EQ(slot_pixels(int(i)), expected_icon(c.shown[i])) << "slot " << i;
        }
        expect_frames(after, c.selection, c.count);
    }
}

TEST_F(EditorJourney, AnEmptySetShowsNoIconsAndItsFrameAtTheFirstPlace) {
    write_file("EMPTY.ICO", icon_set_file(0));
    Outcome o = run({"EMPTY.ICO"}, {start(), look("empty"), keys({key::RIGHT, key::DEL}), look("keys"), quit()});
    ASSERT_TRUE(o.returned);
    EXPECT_EQ(o.look("empty").count, 0);
    // Icon 0 does not exist here, yet its place carries the selection's frame. This is asked
    // directly because expect_frames would loop over no icons.
    EXPECT_EQ(frame_colour(o.look("empty"), 0), 9);
    EXPECT_EQ(shown_icon(o.look("empty"), 0), blank_icon(7));  // the panel, no icon
    EXPECT_EQ(o.look("keys").selection, 0);
    // Comparing the whole page shows that Right and Del drew nothing, neither a moved frame nor a
    // changed counter.
    EXPECT_EQ(o.look("keys").page, o.look("empty").page);
}

// The buffer prompt's window; buffer b's image on the screen.
bool buffer_prompt_shown(const Look& l) { return window_at(l, 96, 84, 223, 115); }
// b counts from 0 while the prompt takes 1 to 3, so typing 2 fills b = 1, shown at x 201 to 216.
// The corners are inclusive, which makes the region 16 by 16.
Bytes shown_buffer(const Look& l, int b) { return region(l, 181 + 20 * b, 19, 196 + 20 * b, 34); }

TEST_F(EditorJourney, BuffersCarryIconsAcrossNewSetsAndReloads) {
    write_file("FIVE.ICO", icon_set_file(5));
    // Opening or reloading this file brings up a message, since it is shorter than its header
    // says. The script therefore has one more Enter after the name, and another after Ctrl+L.
    write_file("TWO.ICO", icon_set_file(2, 0));  // a header of 2 and no icons: the slots keep what they held
    Outcome o = run({"FIVE.ICO"}, {start(),
                                   keys({key::RIGHT, key::GREATER}),
                                   look("asked"),
                                   text("2"),
                                   keys({key::ENTER}),
                                   look("in buffer 2"),
                                   keys({key::RIGHT, key::RIGHT, key::LESS}),
                                   text("2"),
                                   keys({key::ENTER}),
                                   look("back in icon 3"),
                                   keys({key::CTRL_N, key::LEFT, key::ENTER}),  // the change thrown away
                                   text("TWO"),
                                   keys({key::ENTER, key::ENTER}),
                                   keys({key::LESS}),
                                   text("2"),
                                   keys({key::ENTER}),
                                   look("into the new set"),
                                   keys({key::CTRL_L}),
                                   keys({key::ENTER, key::RIGHT, key::LESS}),
                                   text("2"),
                                   keys({key::ENTER}),
                                   look("after the reload"),
                                   quit()});
    ASSERT_TRUE(o.returned);
    EXPECT_TRUE(buffer_prompt_shown(o.look("asked")));
    EXPECT_EQ(shown_buffer(o.look("in buffer 2"), 1), file_icon(1));
    // Icon 3 now has icon 1's pixels, which makes the set unsaved; that is why Ctrl+N next asks
    // its question, answered with Left and Enter.
    EXPECT_EQ(shown_icon(o.look("back in icon 3"), 3), file_icon(1));
    EXPECT_EQ(o.look("into the new set").file_name, "TWO.ICO");
    EXPECT_EQ(o.look("into the new set").selection, 0);
    EXPECT_EQ(shown_icon(o.look("into the new set"), 0), file_icon(1));
    EXPECT_EQ(shown_icon(o.look("after the reload"), 1), file_icon(1));
    // The pictures compare pixels alone; this also covers the bytes of the slot that are not
    // pixels.
    EXPECT_EQ(std::memcmp(&ed_set.buffers[1], &ed_set.slots[1], sizeof(IconSlot)), 0);  // all 260 bytes
}

TEST_F(EditorJourney, TheBufferPromptTakesOnly1To3AndEscCancelsTheCopy) {
    write_file("FIVE.ICO", icon_set_file(5));
    // Had 0, 4 or + been accepted, the window would have closed and the keys after it would have
    // gone to the set screen. The last copy, into buffer 3, shows that the refused entries and
    // both cancels leave the prompt working.
    Outcome o =
        run({"FIVE.ICO"}, {start(), look("before"), keys({key::GREATER}), text("0"), keys({key::ENTER}), text("4"),
                           keys({key::ENTER}), text("+"), keys({key::ENTER, key::ENTER}), look("still asked"),
                           keys({key::ESC}), look("cancelled"), keys({key::LESS, key::ESC}), look("cancelled back"),
                           keys({key::GREATER}), text("3"), keys({key::ENTER}), look("in buffer 3"), quit()});
    ASSERT_TRUE(o.returned);
    EXPECT_TRUE(buffer_prompt_shown(o.look("still asked")));
    EXPECT_EQ(o.look("cancelled").page, o.look("before").page);
    // Esc after "<" must leave icon 0 and the buffers' pictures untouched, hence the whole page
    // again.
    EXPECT_EQ(o.look("cancelled back").page, o.look("before").page);
    EXPECT_EQ(shown_buffer(o.look("in buffer 3"), 2), file_icon(0));
    EXPECT_EQ(shown_icon(o.look("in buffer 3"), 0), file_icon(0));
}

// A click on an icon while a prompt waits (the cursor hidden, so its drawn
// place stands still at (110, 80), over icon 16) selects the icon under the
// click, icon 19, and answers the prompt with Enter: the typed buffer takes
// the icon that was selected when ">" was pressed. The frame moves to icon
// 19 once the window has closed, and nothing of the window stays behind
// when the pointer moves on.
TEST_F(EditorJourney, AClickOnAnIconInAPromptSelectsItAndAnswersEnter) {
    write_file("SET.ICO", icon_set_file(24));
    // By the cells of 20 pixels, (50, 100) is column 1, row 3, icon 19, and (110, 80) is column 4,
    // row 2, icon 16. The set needs 24 icons for both to exist.
    Outcome o = run({"SET.ICO"}, {start(), move(110, 80), look("before"), keys({key::GREATER}), text("2"),
                                  look("typed"), click(50, 100), move(310, 195), look("answered"), quit()});
    ASSERT_TRUE(o.returned);
    EXPECT_TRUE(buffer_prompt_shown(o.look("typed")));
    const Look& answered = o.look("answered");
    EXPECT_FALSE(buffer_prompt_shown(answered));
    EXPECT_EQ(answered.selection, 19);
    EXPECT_EQ(frame_colour(answered, 19), 9);
    // Icon 0 was selected when the prompt opened and must lose its frame; icon 16 lies under the
    // cursor's drawn place and must not be taken for the clicked one.
    EXPECT_EQ(frame_colour(answered, 0), 7);
    EXPECT_EQ(frame_colour(answered, 16), 7);
    EXPECT_EQ(shown_buffer(answered, 1), file_icon(0));
    // The window's right part, clear of every icon and frame.
    EXPECT_EQ(region(answered, 143, 84, 223, 115), region(o.look("before"), 143, 84, 223, 115));
}

TEST_F(EditorJourney, TheCountPromptBringsWhatIsTypedInto1To42) {
    struct Case {
        const char* typed;
        uint16_t end;
        int16_t count;
    };
    // A missing or negative number counts as 1 and a large one as 42. A sign in front is read, and
    // one behind the digits ends the number, so "4-" is 4. Esc drops what was typed: "12" gives 1,
    // not 12.
    const Case cases[] = {
        {"7", key::ENTER, 7},    {"", key::ENTER, 1},    {"0", key::ENTER, 1},  {"-", key::ENTER, 1},
        {"-5", key::ENTER, 1},   {"99", key::ENTER, 42}, {"+9", key::ENTER, 9}, {"4-", key::ENTER, 4},
        {"427", key::ENTER, 42}, {"12", key::ESC, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        restart();
        // No NEW.ICO is written, so the program asks for a count at the start.
        Outcome o = run({"NEW"}, {start(), text(c.typed), keys({c.end}), look("set screen"), quit()});
        ASSERT_TRUE(o.returned);
        EXPECT_EQ(o.look("set screen").count, c.count);
        // The last icon is looked at because it shows that the set was made blank right up to its
        // count.
        EXPECT_EQ(shown_icon(o.look("set screen"), c.count - 1), blank_icon());
    }
}

TEST_F(EditorJourney, CtrlNAsksForANameAndStartsOrReadsThatSet) {
    write_file("OLD.ICO", icon_set_file(5));
    write_file("THERE.ICO", icon_set_file(3));
    struct Case {
        const char* what;
        Script typed;
        std::string name;
        int16_t count;
        int first;
    };
    // Where two Enters follow a name, the first ends the name and the second accepts the empty
    // count, which gives 1. THERE needs one Enter, as its count comes from the file.
    const Case cases[] = {
        {"a name without a file asks for a count",
         join({text("FRESH"), keys({key::ENTER}), text("4"), keys({key::ENTER})}), "FRESH.ICO", 4, BLANK},
        {"a name with a dot gets .ICO all the same", join({text("A.B"), keys({key::ENTER, key::ENTER})}), "A.B.ICO", 1,
         BLANK},
        {"at most 8 characters", join({text("ABCDEFGHIJ"), keys({key::ENTER, key::ENTER})}), "ABCDEFGH.ICO", 1, BLANK},
        {"an empty name is asked again", join({keys({key::ENTER}), text("X"), keys({key::ENTER, key::ENTER})}), "X.ICO",
         1, BLANK},
        {"an existing set is read", join({text("THERE"), keys({key::ENTER})}), "THERE.ICO", 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        // Right changes no icon, so Ctrl+N goes straight to the name prompt, with no question
        // about unsaved changes. It also puts the selection on 1, so the 0 expected below shows
        // that it was reset.
        Outcome o = run({"OLD.ICO"}, {start(), keys({key::RIGHT, key::CTRL_N}), c.typed, look("new"), quit()});
        ASSERT_TRUE(o.returned);
        const Look& l = o.look("new");
        EXPECT_EQ(l.file_name, c.name);
        EXPECT_EQ(l.count, c.count);
        EXPECT_EQ(l.selection, 0);
        EXPECT_EQ(shown_icon(l, 0), expected_icon(c.first));
        // OLD.ICO had five icons and no new set here has more than four, so this place held an old
        // icon that would still show if the panel were not cleared.
        EXPECT_EQ(shown_icon(l, c.count), blank_icon(7));  // the panel was cleared behind the set
        expect_frames(l, 0, c.count);
    }
}

TEST_F(EditorJourney, EscInTheNewSetsNamePromptLeavesSetNameAndScreenAsTheyWere) {
    write_file("OLD.ICO", icon_set_file(5));
    // The Del makes the set unsaved, so Left and Enter first answer the question about throwing
    // changes away; the name is asked after that.
    Outcome o = run({"OLD.ICO"},
                    {start(), keys({key::RIGHT, key::DEL}), look("before"), keys({key::CTRL_N, key::LEFT, key::ENTER}),
                     look("asked"), text("NEWNAME"), keys({key::ESC}), look("after"), quit()});
    ASSERT_TRUE(o.returned);
    EXPECT_TRUE(window_at(o.look("asked"), 84, 84, 235, 115));
    EXPECT_EQ(o.look("after").page, o.look("before").page);
    EXPECT_EQ(o.look("after").file_name, "OLD.ICO");
    // Still 4, not the 5 in the file: agreeing to throw the changes away discards nothing until a
    // name has been entered.
    EXPECT_EQ(o.look("after").count, 4);
    EXPECT_EQ(o.look("after").selection, 1);
}

TEST_F(EditorJourney, CtrlLReadsTheFileAgainOrAsksForACountWhenItHasGone) {
    struct Case {
        const char* what;
        // Run after the edits and just before Ctrl+L, so the file changes while the set is open.
        std::function<void()> meanwhile;
        Script answer;
        int16_t count;
        Bytes icon1;
    };
    // Deleting icon 1 of five leaves 0, 2, 3, 4. Place 1 thus tells the outcomes apart:
    // file_icon(1) means that the file was read again, file_icon(2) that the edited pixels stayed.
    // A typed count of 2 shortens the set but keeps those pixels.
    const Case cases[] = {
        {"unsaved changes are thrown away", [] {}, {}, 5, file_icon(1)},
        {"a file that is no set any more changes no icon", [] { write_file("FIVE.ICO", Bytes(40, 'x')); },
         keys({key::ENTER}), 4, file_icon(2)},
        {"a file that has gone: Esc keeps the count and the pixels", [] { std::remove("FIVE.ICO"); }, keys({key::ESC}),
         4, file_icon(2)},
        {"a file that has gone: a count of 2", [] { std::remove("FIVE.ICO"); }, join({text("2"), keys({key::ENTER})}),
         2, file_icon(2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        write_file("FIVE.ICO", icon_set_file(5));
        Outcome o = run({"FIVE.ICO"}, {start(), keys({key::RIGHT, key::DEL, key::RIGHT}), act(c.meanwhile),
                                       keys({key::CTRL_L}), c.answer, look("reloaded"), quit()});
        ASSERT_TRUE(o.returned);
        const Look& l = o.look("reloaded");
        EXPECT_EQ(l.count, c.count);
        // The keys left icon 2 selected, so 0 shows that Ctrl+L resets the selection in each case,
        // even when the file could not be read or Esc was pressed.
        EXPECT_EQ(l.selection, 0);
        EXPECT_EQ(shown_icon(l, 1), c.icon1);
        expect_frames(l, 0, c.count);
    }
}

}  // namespace
