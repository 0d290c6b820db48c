// Text drawing: pen advance, line feeds, shadows, the rising colour, waits,
// and glyphs at the page's edges.

#include "headless.h"
#include "machine/pc.h"
#include "support/fresh.h"
#include "support/screen_page.h"
#include "tovrenk.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <utility>
#include <vector>

namespace {

using Pixel = std::pair<int, int>;  // x, y
using Pixels = std::set<Pixel>;

constexpr uint8_t BACKGROUND = 200;

// Sets one pixel (column, row) of an 8 x 16 English glyph.
void dot8(uint8_t c, int column, int row) { fnt_english[(c - 0x21) * 16 + row] |= uint8_t(0x80 >> column); }

// Sets one pixel (column 0-15, row) of a 16 x 16 glyph of a jamo table.
void dot16(uint8_t* table, int glyph, int column, int row) {
    table[glyph * 32 + row * 2 + column / 8] |= uint8_t(0x80 >> (column % 8));
}

// The pixels of page 0 in one colour.
Pixels pixels_of(uint8_t colour) {
    Pixels found;
    for (int i = 0; i < 64000; i++)
        if (pc_display_memory[i] == colour) found.insert({i % 320, i / 320});
    return found;
}

// A page of one colour and a font whose every glyph is one dot at its top
// left; the jamo of 가 and 각 dot the columns 0, 1, 2 of their first row.
void small_font() {
    fresh_machine();
    std::memset(pc_display_memory, BACKGROUND, 64000);
    for (int c = 0x21; c <= 0x7E; c++) dot8(uint8_t(c), 0, 0);
    fnt_special[0] = 0x80;
    dot16(fnt_initials, 0, 0, 0);       // ㄱ, set 0 (가)
    dot16(fnt_medials, 0, 1, 0);        // ㅏ, set 0
    dot16(fnt_initials, 3 * 19, 0, 0);  // ㄱ, set 3 (각)
    dot16(fnt_medials, 21, 1, 0);       // ㅏ, set 1
    dot16(fnt_finals, 0, 2, 0);         // final ㄱ
}

struct PenCase {
    const char* what;
    const char* text;
    Pixels ink;  // at a start of (10, 20)
};

TEST(TextDraw, PenAdvancesByByteAndLineFeedsReturnToTheStart) {
    // clang-format off
    const PenCase cases[] = {
        {"empty text", "", {}},
        {"a line feed after a letter", "A\nB", {{10, 20}, {10, 38}}},
        {"a syllable is 16 wide", "\x88\x61" "A", {{10, 20}, {11, 20}, {26, 20}}},  // 가A
        {"a syllable with its final", "\x88\x62", {{10, 20}, {11, 20}, {12, 20}}},  // 각
        {"a space moves the pen and draws nothing", " A", {{18, 20}}},
        {"control bytes move the pen and draw nothing", "\x01\x1F" "A", {{26, 20}}},
        {"byte 7Fh draws the special font's first glyph", "\x7F", {{10, 20}}},
        {"a leading line feed", "\nA", {{10, 38}}},
        {"two line feeds", "A\n\nB", {{10, 20}, {10, 56}}},
        {"the pen comes back to the start on each line", "AB\nC\nDE",
         {{10, 20}, {18, 20}, {10, 38}, {10, 56}, {18, 56}}},
        {"a lead byte before the end draws nothing", "A\x88", {{10, 20}}},
        {"a code without a glyph draws nothing", "\x89\x01" "A", {{26, 20}}},
    };
    // clang-format on
    for (const PenCase& c : cases) {
        SCOPED_TRACE(c.what);
        small_font();
        txt_draw(10, 20, c.text, 15, 0);
        EXPECT_EQ(pixels_of(15), c.ink);
    }
}

TEST(TextDraw, ShadowsComeJamoByJamoBeforeEachFace) {
    small_font();
    // The medial's shadow, drawn after the initial's face, covers part of it.
    dot16(fnt_initials, 0, 1, 1);
    dot16(fnt_medials, 0, 0, 0);
    txt_draw_shadowed(10, 20, "\x88\x61", 15, 0, 1);  // 가
    EXPECT_EQ(pixel(11, 21), 0);                      // initial's face, covered by the medial's shadow
    EXPECT_EQ(pixel(10, 20), 15);                     // both jamo's faces
    EXPECT_EQ(pixel(11, 20), 15);
    EXPECT_EQ(pixel(12, 21), 0);  // the medial's shadow of (11, 20)
    EXPECT_EQ(pixel(12, 22), 0);  // the initial's shadow of (11, 21)
}

TEST(TextDraw, ShadowFollowsTheOffsetAndTheFaceCoversItAtZero) {
    struct Case {
        uint16_t shadow;
        Pixels shadow_ink;
    };
    const Case cases[] = {{1, {{11, 21}}}, {0x0103, {{13, 23}}}, {0, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shadow);
        small_font();
        txt_draw_shadowed(10, 20, "A", 15, 0, c.shadow);
        EXPECT_EQ(pixels_of(15), (Pixels{{10, 20}}));
        EXPECT_EQ(pixels_of(0), c.shadow_ink);
    }
}

TEST(TextDraw, GradientRisesRowByRowAndWrapsInEveryJamo) {
    small_font();
    for (int row = 0; row < 16; row++) {
        dot8('A', 0, row);
        dot16(fnt_initials, 0, 0, row);
        dot16(fnt_medials, 0, 5, row);
    }
    txt_draw_gradient(0, 0, "A\x88\x61", 250, 0);  // A가
    for (int row = 0; row < 16; row++) {
        uint8_t expected = uint8_t(250 + row);
        EXPECT_EQ(pixel(0, row), expected) << "letter, row " << row;
        EXPECT_EQ(pixel(8, row), expected) << "initial, row " << row;
        EXPECT_EQ(pixel(13, row), expected) << "medial, row " << row;
    }
}

TEST(TextDraw, EveryCharacterWaitsAndNothingElseDoes) {
    struct Case {
        const char* text;
        uint16_t delay;
        size_t waits;
    };
    const Case cases[] = {{"", 100, 0}, {"ABCDE", 100, 5}, {"A\nB", 100, 2}, {"\x88\x61 ", 7, 2}, {"ABC", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        small_font();
        uint64_t start = hl_clock_us();
        txt_draw(0, 0, c.text, 15, c.delay);
        std::vector<ServiceCall> waits = hl_calls_of(0x15, 0x8600);
        ASSERT_EQ(waits.size(), c.waits);
        for (const ServiceCall& w : waits) EXPECT_EQ(uint32_t(w.cx) << 16 | w.dx, c.delay * 1000u);
        EXPECT_GE(hl_clock_us() - start, uint64_t(c.waits) * c.delay * 1000);
    }
}

TEST(TextDraw, GlyphsAtThePageEdgesKeepToThePage) {
    struct Case {
        int x, y;
        int x1, y1, x2, y2;  // the part that lies on the page
    };
    // clang-format off
    const Case cases[] = {
        {-4, -5, 0, 0, 11, 10},       {312, 190, 312, 190, 319, 199}, {-15, 100, 0, 100, 0, 115},
        {319, 0, 319, 0, 319, 15},    {-16, 0, 0, 0, -1, -1},         {320, 0, 0, 0, -1, -1},
        {0, 200, 0, 0, -1, -1},       {0, -16, 0, 0, -1, -1},         {-32768, -32768, 0, 0, -1, -1},
    };
    // clang-format on
    uint8_t solid[32];
    std::memset(solid, 0xFF, sizeof solid);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        small_font();
        txt_put_glyph16(int16_t(c.x), int16_t(c.y), solid, 15);
        Pixels expected;
        for (int y = c.y1; y <= c.y2; y++)
            for (int x = c.x1; x <= c.x2; x++) expected.insert({x, y});
        EXPECT_EQ(pixels_of(15), expected);
    }
}

TEST(TextDraw, GlyphsGoToTheActivePage) {
    small_font();
    ASSERT_EQ(scr_alloc_pages(2), 0);
    std::memset(scr_page_address(2), 0, 64000);
    scr_active_page = 2;
    txt_draw(5, 6, "A", 15, 0);
    txt_put_glyph8_gradient(20, 6, fnt_english, 40);
    EXPECT_EQ(scr_page_address(2)[6 * 320 + 5], 15);
    EXPECT_EQ(scr_page_address(2)[6 * 320 + 20], 40);
    EXPECT_TRUE(pixels_of(15).empty());
    scr_free_pages();
}

}  // namespace
