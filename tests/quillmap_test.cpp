// The background picture that comes with the editor: its palette cells lie
// where the edit screen frames them, and nothing of its own artwork lies
// where either screen draws.

#include "headless.h"
#include "support/fresh.h"
#include "support/screen_page.h"
#include "tovrenk.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

const char* const BACKGROUND = MARROWBY_SOURCE_DIR "/data/QUILLMAP.TVX";

void load_background() {
    fresh_machine();
    ASSERT_EQ(pic_load(BACKGROUND, 0), 0);
}

TEST(Background, LoadsWithTheDefaultPalette) {
    load_background();
    EXPECT_EQ(std::memcmp(host_dac(), pal_default_table, PAL_TABLE_BYTES), 0);
}

// The colours found in a rectangle of the screen, corners included.
std::set<uint8_t> colours_in(int x1, int y1, int x2, int y2) {
    std::set<uint8_t> found;
    for (int y = y1; y <= y2; y++)
        for (int x = x1; x <= x2; x++) found.insert(pixel(x, y));
    return found;
}

// Colour c sits in column c / 16 and row c % 16; the edit screen draws the
// frame of cell c from (175 + 8 col, 56 + 8 row) to (183 + 8 col, 64 + 8 row),
// in 9 for the current colour and in 15 to take it away again. Inside, each
// cell shows its colour, and every edge of it stands apart from the white
// frame: blank (255) as a checker of two greys, a colour as light as the
// frame (15 and its like) inside a darker rim.
TEST(Background, EveryPaletteCellShowsItsColourInsideTheEditScreensFrame) {
    load_background();
    for (int c = 0; c < 256; c++) {
        SCOPED_TRACE("colour " + std::to_string(c));
        const int x1 = 175 + 8 * (c / 16), y1 = 56 + 8 * (c % 16), x2 = x1 + 8, y2 = y1 + 8;
        for (int y = y1 + 1; y < y2; y++)
            for (int x = x1 + 1; x < x2; x++) {
                const bool edge = x == x1 + 1 || x == x2 - 1 || y == y1 + 1 || y == y2 - 1;
                if (edge) {
                    ASSERT_FALSE(pal_alike(pixel(x, y), 15)) << "an edge lost in the frame at " << x << "," << y;
                }
                if (c != 255 && !edge) {
                    ASSERT_EQ(pixel(x, y), c) << x << "," << y;
                }
            }
        for (int x = x1; x <= x2; x++) {
            ASSERT_EQ(pixel(x, y1), 15) << "frame";
            ASSERT_EQ(pixel(x, y2), 15) << "frame";
        }
        for (int y = y1; y <= y2; y++) {
            ASSERT_EQ(pixel(x1, y), 15) << "frame";
            ASSERT_EQ(pixel(x2, y), 15) << "frame";
        }
    }
    const int bx = 175 + 8 * 15 + 1, by = 56 + 8 * 15 + 1;  // blank's 7 x 7 inside
    EXPECT_EQ(colours_in(bx, by, bx + 6, by + 6).size(), 2u) << "blank: a checker of two tones";
    EXPECT_NE(pixel(bx, by), pixel(bx + 2, by));
    EXPECT_EQ(pixel(bx, by), pixel(bx + 2, by + 2));
}

TEST(Background, AreasThatTheScreensDrawHoldNoArtwork) {
    load_background();
    // clang-format off
    struct Area { int x1, y1, x2, y2; const char* what; };
    const Area face_areas[] = {
        {16, 23, 147, 176, "icon panel, filled with the face colour by both screens"},
        {58, 182, 105, 196, "cursor readout, filled with the face colour"},
    };
    const std::set<uint8_t> lamps_off = {7, 8};  // "C" and "S" dark on the face, as the edit screen draws them off
    // clang-format on
    for (const Area& a : face_areas) EXPECT_EQ(colours_in(a.x1, a.y1, a.x2, a.y2), std::set<uint8_t>{7}) << a.what;
    EXPECT_EQ(colours_in(143, 182, 168, 196), lamps_off) << "the mode lamps' well";
    // The counter's digits (15) and "/" (14), from (250,21), and its background
    // block (250,21)-(298,32), put back after every key, lie on one plain colour
    // that is neither.
    const std::set<uint8_t> counter = colours_in(250, 21, 298, 36);
    EXPECT_EQ(counter.size(), 1u) << "counter: two digits, \"/\", two digits";
    EXPECT_EQ(counter.count(15) + counter.count(14), 0u) << "the counter's text would not show";
    for (int b = 0; b < 3; b++) {
        const int x = 181 + 20 * b;
        EXPECT_EQ(colours_in(x, 19, x + 15, 34).size(), 1u) << "buffer " << b << " is one plain well";
    }
}

}  // namespace
