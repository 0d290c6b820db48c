// What the edit screen shows beside the icon's own colours: blank and white
// cells that keep their edges on the white grid lines, and the lamps of the
// two modes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor.h"
#include "editor/journey.h"
#include "support/files.h"
#include "tovrenk.h"

namespace {

// The icon's cells go blank (255), white (15), near-white (16), black (0),
// blank ... in row order, so that every kind meets every other.
uint8_t kind_of(int cell) {
    constexpr uint8_t kinds[] = {255, 15, 16, 0, 255, 40};
    return kinds[cell % 6];
}

std::vector<uint8_t> mixed_set_file() {
    std::vector<uint8_t> f = icon_set_file(1);
    for (int p = 0; p < 256; p++) f[ED_HEADER_BYTES + p] = kind_of(p);
    return f;
}

// The RGB of a look's pixel, as the user sees it.
std::vector<uint8_t> rgb(const Look& l, int x, int y) {
    const uint8_t c = pixel_of(l, x, y);
    return {l.dac[c * 3], l.dac[c * 3 + 1], l.dac[c * 3 + 2]};
}

// Whether the eye loses the edge between two pixels: each channel within 9 of 63.
bool alike(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    for (int i = 0; i < 3; i++)
        if (std::abs(a[i] - b[i]) > 9) return false;
    return true;
}

// Every cell's outermost pixels stand apart from the grid line beside them
// (the cursor frame at cell (0, 0) left out); blank cells are a checker of two
// tones; the preview, the set screen and the saved file keep 255.
TEST_F(EditorJourney, BlankAndWhiteCellsKeepTheirEdgesOnTheGrid) {
    write_file("MIXED.ICO", mixed_set_file());
    Outcome o = run({"MIXED"}, {start(), move(300, 10), keys({key::ENTER}), look("editing"), keys({key::ESC}),
                                look("set screen"), keys({key::CTRL_S}), quit()});
    ASSERT_TRUE(o.returned);
    const Look& l = o.look("editing");
    for (int cell = 1; cell < 256; cell++) {
        const int x1 = 26 + 7 * (cell % 16), y1 = 60 + 7 * (cell / 16);
        for (int k = 0; k < 6; k++) {
            ASSERT_FALSE(alike(rgb(l, x1 + k, y1), rgb(l, x1 + k, y1 - 1))) << "top edge of cell " << cell;
            ASSERT_FALSE(alike(rgb(l, x1, y1 + k), rgb(l, x1 - 1, y1 + k))) << "left edge of cell " << cell;
            ASSERT_FALSE(alike(rgb(l, x1 + 5, y1 + k), rgb(l, x1 + 6, y1 + k))) << "right edge of cell " << cell;
            ASSERT_FALSE(alike(rgb(l, x1 + k, y1 + 5), rgb(l, x1 + k, y1 + 6))) << "bottom edge of cell " << cell;
        }
    }
    const std::vector<uint8_t> blank = region(l, 26 + 7 * 4, 60, 31 + 7 * 4, 65);  // cell (4, 0)
    EXPECT_NE(blank[0], blank[2]);
    EXPECT_EQ(blank[0], blank[2 * 6 + 2]);
    EXPECT_NE(blank[0], 255);
    std::vector<uint8_t> icon(256);
    for (int p = 0; p < 256; p++) icon[size_t(p)] = kind_of(p);
    EXPECT_EQ(region(l, 74, 34, 89, 49), icon) << "the preview";
    EXPECT_EQ(shown_icon(o.look("set screen"), 0), icon);
    EXPECT_EQ(read_file("MIXED.ICO"), mixed_set_file());
}

// The lamp of continuous plotting ("C", left half of the well) and of the
// dropper ("S", right half) are lit (blue) while their mode is on, and
// both are dark again after Space and when the screen ends.
TEST_F(EditorJourney, TheLampsShowWhichModeIsOn) {
    write_file("SET.ICO", icon_set_file(3));
    Outcome o = run({"SET"}, {start(), move(300, 10), look("set screen"), keys({key::ENTER}), look("entered"),
                              keys({'c'}), look("plotting"), keys({'s'}), look("dropping"), keys({key::SPACE}),
                              look("plotted"), keys({'C', key::ESC}), look("left"), quit()});
    ASSERT_TRUE(o.returned);
    struct Case {
        const char* look;
        bool plotting, dropping;
    };
    const Case cases[] = {
        {"entered", false, false}, {"plotting", true, false}, {"dropping", false, true},
        {"plotted", false, false}, {"left", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.look);
        const Look& l = o.look(c.look);
        EXPECT_EQ(pixel_of(l, ED_LAMPS_X1, ED_LAMPS_Y1), c.plotting ? ED_LAMP_ON_FACE : ED_LAMP_OFF_FACE);
        EXPECT_EQ(pixel_of(l, ED_LAMPS_X2, ED_LAMPS_Y1), c.dropping ? ED_LAMP_ON_FACE : ED_LAMP_OFF_FACE);
    }
    // Off, the well is as the background picture has it.
    EXPECT_EQ(region(o.look("left"), ED_LAMPS_X1, ED_LAMPS_Y1, ED_LAMPS_X2, ED_LAMPS_Y2),
              region(o.look("set screen"), ED_LAMPS_X1, ED_LAMPS_Y1, ED_LAMPS_X2, ED_LAMPS_Y2));
}

}  // namespace
