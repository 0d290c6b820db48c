// The texts of the title and help boxes, and the editor's own mouse cursor.

#include "editor/journey.h"

#include "editor.h"
#include "input/mouse.h"
#include "system/system.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

// 8 pixels a byte: a "-" 80 pixels into an edit help line is byte 10, 88
// pixels into a set help line byte 11; on the set help's second page 152
// pixels, byte 19.
TEST(EditorTexts, HelpLinesArePaddedToPutEveryDashInOneColumn) {
    struct Box {
        const char* const* lines;
        uint16_t count;
        size_t dash_byte;
    };
    const Box boxes[] = {
        {ed_texts + ED_EDIT_HELP_FIRST, ED_EDIT_HELP_LINES, 10},
        {ed_texts + ED_SET_HELP_FIRST, ED_SET_HELP_LINES, 11},
        {ed_edit_help_more, ED_EDIT_MORE_LINES, 10},
        {ed_set_help_more, ED_SET_MORE_LINES, 19},
    };
    for (const Box& b : boxes)
        for (uint16_t i = 0; i < b.count; i++) {
            const char* line = b.lines[i];
            EXPECT_EQ(std::strcspn(line, "-"), b.dash_byte) << line;
            EXPECT_EQ(line[b.dash_byte - 1], ' ') << line;
            EXPECT_LE(std::strlen(line), DLG_MAX_LINE_BYTES) << line;
        }
    for (const char* line : ed_texts) EXPECT_LE(std::strlen(line), DLG_MAX_LINE_BYTES) << line;
    EXPECT_STREQ(ed_texts[0], " Marrowby");
    EXPECT_STREQ(ed_texts[1], "        Ver 3.0");
    EXPECT_EQ(std::strspn(ed_texts[4], " "), 10u);
}

// A failed save's message names its cause in a line of its own in each
// language; a line too long would keep the whole message box from opening.
TEST(EditorTexts, EveryCauseOfAFailedSaveHasItsOwnWordsThatFitAMessageLine) {
    std::set<std::string> korean, english;
    for (uint8_t status = 1; status < SYS_REPLACE_CAUSES; status++) {
        SCOPED_TRACE(sys_replace_cause(status));
        const std::string k = ed_save_causes[status], e = sys_replace_cause(status);
        EXPECT_TRUE(!k.empty() && k.size() <= DLG_MAX_LINE_BYTES);
        EXPECT_TRUE(!e.empty() && e.size() + 1 <= DLG_MAX_LINE_BYTES);  // with its full stop
        EXPECT_TRUE(korean.insert(k).second && english.insert(e).second) << "two causes say the same";
    }
    EXPECT_STREQ(ed_save_causes[0], "");
    EXPECT_STREQ(sys_replace_cause(0), "");
}

TEST_F(EditorJourney, TheEditorsCursorFollowsThePointerOnTheSetScreen) {
    write_file("SET.ICO", icon_set_file(1));
    Outcome o = run({"SET.ICO"}, {start(), move(200, 150), look("pointed"), quit()});
    ASSERT_TRUE(o.returned);
    const Look& l = o.look("pointed");
    EXPECT_TRUE(l.cursor_shown);
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 16; x++) {
            const uint8_t shape = ed_cursor_image.pixels[y * 16 + x];
            if (shape != 255) {
                ASSERT_EQ(pixel_of(l, 200 + x, 150 + y), shape) << x << ", " << y;
            }
        }
    EXPECT_EQ(ed_cursor_image.pixels[1 * 16 + 1], 0xC8);
    EXPECT_EQ(ed_cursor_image.pixels[7 * 16 + 11], 0x40);
}

}  // namespace
