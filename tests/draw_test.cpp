// Drawing primitives: which pixels each one sets, the complementing and
// shifting boxes, lines, the noise generator, and requests off the page.

#include "machine/pc.h"
#include "screen/draw.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "headless.h"
#include "screen/screen.h"
#include "support/fresh.h"
#include "support/off_limits.h"
#include "support/screen_page.h"

namespace {

using Pixels = std::vector<std::pair<int, int>>;  // (x, y), row by row

// The marker for an untouched pixel. changed() sees only pixels that differ from it, so a colour
// drawn in these tests must not have 7 as its low byte, or the pixel would count as not drawn.
constexpr uint8_t BACK = 7;

// A fresh machine with the active page (the display) all BACK.
void start() {
    // The fill comes after the reset, so the page is all BACK whatever the reset leaves there.
    fresh_machine();
    std::memset(pc_display_memory, BACK, SCR_PAGE_BYTES);
}

// The pixels of the active page that are no longer BACK, row by row.
Pixels changed() {
    // The scan goes by y, then x, and the result is compared as a vector, so expected lists need
    // the same order whatever way a shape was drawn: the line from (3, 9) up to (3, 6) is listed
    // from (3, 6) down.
    Pixels out;
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 320; x++)
            if (at(x, y) != BACK) out.push_back({x, y});
    return out;
}

// Both ends count: row(10, 14, 5) gives five pixels. With x2 < x1 the list is empty.
Pixels row(int x1, int x2, int y) {
    Pixels out;
    for (int x = x1; x <= x2; x++) out.push_back({x, y});
    return out;
}

// Corners are inclusive and the order is that of changed(), so the two compare directly.
Pixels box(int x1, int y1, int x2, int y2) {
    Pixels out;
    for (int y = y1; y <= y2; y++)
        for (int x = x1; x <= x2; x++) out.push_back({x, y});
    return out;
}

// One drawing call and the pixels it may change, listed in the order of changed(). Only the place
// of a change is compared, not its colour.
struct DrawCase {
    const char* what;
    std::function<void()> draw;
    Pixels expected;
};

// A span is the distance to the last pixel, not a count: span 4 from x = 10 sets 10 to 14, span 0
// sets one pixel and span -1 none. Boxes and rects take inclusive corners, and crossed corners
// draw nothing.
TEST(Draw, PrimitivesSetExactlyTheirPixels) {
    // clang-format off
    const DrawCase cases[] = {
        {"pixel", [] { gfx_put_pixel(319, 199, 1); }, {{319, 199}}},
        {"colour's low byte", [] { gfx_put_pixel(3, 4, 0x1234); }, {{3, 4}}},
        {"hline span 4", [] { gfx_hline(10, 5, 4, 1); }, row(10, 14, 5)},
        {"hline span 0", [] { gfx_hline(10, 5, 0, 1); }, {{10, 5}}},
        {"hline span -1", [] { gfx_hline(10, 5, -1, 1); }, {}},
        {"hline odd start, even count", [] { gfx_hline(1, 0, 317, 1); }, row(1, 318, 0)},
        {"vline span 0", [] { gfx_vline(4, 6, 0, 1); }, {{4, 6}}},
        {"vline span 2", [] { gfx_vline(4, 6, 2, 1); }, {{4, 6}, {4, 7}, {4, 8}}},
        {"diagonal span 2", [] { gfx_diagonal(4, 6, 2, 1); }, {{4, 6}, {5, 7}, {6, 8}}},
        {"rect 3 x 3",
         [] { gfx_rect(10, 10, 12, 12, 1); },
         {{10, 10}, {11, 10}, {12, 10}, {10, 11}, {12, 11}, {10, 12}, {11, 12}, {12, 12}}},
        {"rect one column", [] { gfx_rect(10, 10, 10, 13, 1); }, box(10, 10, 10, 13)},
        {"box", [] { gfx_box(2, 3, 4, 5, 1); }, box(2, 3, 4, 5)},
        {"box of whole rows", [] { gfx_box(0, 198, 319, 199, 1); }, box(0, 198, 319, 199)},
        {"box x2 = x1 - 1", [] { gfx_box(5, 5, 4, 9, 1); }, {}},
        // Fewer rows or columns than the shapes ask for: what is left of them.
        {"hline span -5", [] { gfx_hline(10, 3, -5, 1); }, {}},
        {"vline negative span", [] { gfx_vline(2, 10, -3, 1); }, {}},
        {"diagonal negative span", [] { gfx_diagonal(2, 10, -1, 1); }, {}},
        {"rect of two rows", [] { gfx_rect(3, 4, 5, 5, 1); }, box(3, 4, 5, 5)},
        {"rect of one row", [] { gfx_rect(3, 4, 5, 4, 1); }, row(3, 5, 4)},
        {"inverted rect of one row", [] { gfx_invert_rect(3, 4, 5, 4); }, row(3, 5, 4)},
        {"rect with crossed corners", [] { gfx_rect(10, 10, 5, 20, 1); }, {}},
        {"rect upside down", [] { gfx_rect(5, 20, 10, 10, 1); }, {}},
        {"box with no rows", [] { gfx_box(0, 10, 5, 9, 1); }, {}},
        {"inverted box with no columns", [] { gfx_invert_box(6, 0, 5, 9); }, {}},
        {"added box with no rows", [] { gfx_add_box(0, 10, 5, 9, 1); }, {}},
        {"line, one point", [] { gfx_line(8, 8, 8, 8, 1); }, {{8, 8}}},
        {"line right", [] { gfx_line(0, 0, 5, 0, 1); }, row(0, 5, 0)},
        {"line left", [] { gfx_line(5, 0, 0, 0, 1); }, row(0, 5, 0)},
        {"line down", [] { gfx_line(3, 9, 3, 6, 1); }, {{3, 6}, {3, 7}, {3, 8}, {3, 9}}},
        {"line 45", [] { gfx_line(0, 0, 3, 3, 1); }, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {"line 45 up-left", [] { gfx_line(3, 3, 0, 0, 1); }, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {"line shallow, halves round down",
         [] { gfx_line(0, 0, 4, 2, 1); },
         {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
    };
    // clang-format on
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs its own clean page, since changed() would also report what an earlier
        // case drew.
        start();
        c.draw();
        EXPECT_EQ(changed(), c.expected);
    }
}

// The tables of pixels don't look at the value written, so it is checked here: 0x12AB must store
// 0xAB and 0xFF05 must store 0x05.
TEST(Draw, ColourIsTheLowByte) {
    start();
    gfx_hline(0, 0, 2, 0x12AB);
    gfx_box(0, 1, 2, 1, 0xFF05);
    EXPECT_EQ(at(1, 0), 0xAB);
    EXPECT_EQ(at(2, 1), 0x05);
}

// Lines of every direction and slope: max(dx, dy) + 1 pixels, both ends,
// one pixel per step of the longer axis, the other axis moving at most one.
TEST(Draw, LinesAreUnbrokenAndEndOnTheSecondPoint) {
    // The ends cover both longer axes and both directions on each. The nearly flat line (10,
    // 100)-(300, 101) has dx = 290 and dy = 1, so 291 pixels; the nearly upright (160, 0)-(161,
    // 199) has 200.
    const int ends[][4] = {{0, 0, 319, 199}, {319, 0, 0, 199}, {10, 100, 300, 101},  {160, 0, 161, 199},
                           {50, 50, 20, 10}, {0, 199, 319, 0}, {100, 100, 107, 103}, {100, 100, 93, 97}};
    for (const auto& e : ends) {
        SCOPED_TRACE(testing::Message() << e[0] << "," << e[1] << " - " << e[2] << "," << e[3]);
        start();
        gfx_line(e[0], e[1], e[2], e[3], 1);
        const Pixels px = changed();
        const int dx = std::abs(e[2] - e[0]), dy = std::abs(e[3] - e[1]);
        ASSERT_EQ(px.size(), size_t(std::max(dx, dy) + 1));
        EXPECT_EQ(at(e[0], e[1]), 1);
        EXPECT_EQ(at(e[2], e[3]), 1);
        // One counter for each step along the longer axis, indexed by the distance from the first
        // point. Every counter must end at 1: a 0 is a gap in the line, a 2 is a step drawn
        // double.
        std::vector<int> per_major(std::max(dx, dy) + 1, 0);
        for (auto [x, y] : px) per_major[dx > dy ? std::abs(x - e[0]) : std::abs(y - e[1])]++;
        for (int n : per_major) EXPECT_EQ(n, 1);
    }
}

// A checker of 2-pixel squares over 5 x 3: the first colour at the corner,
// the squares at the right and bottom edges cut; a square of 0 counts as 1.
TEST(Draw, CheckerAlternatesItsSquaresAndCutsThemAtTheEdges) {
    // The expected block is flat, row by row, five values to a row, as the loop below collects it.
    struct Case {
        int16_t square;
        std::vector<uint8_t> rows;
    };
    // clang-format off
    const Case cases[] = {
        {2, {1, 1, 2, 2, 1,
             1, 1, 2, 2, 1,
             2, 2, 1, 1, 2}},
        {0, {1, 2, 1, 2, 1,
             2, 1, 2, 1, 2,
             1, 2, 1, 2, 1}},
    };
    // clang-format on
    for (const Case& c : cases) {
        start();
        // Corners are inclusive, so this is 5 x 3 pixels. With squares of 2, column 14 is the
        // first half of a third square and row 22 the first half of a second row of squares.
        gfx_checker(10, 20, 14, 22, 1, 2, c.square);
        std::vector<uint8_t> got;
        for (int y = 20; y <= 22; y++)
            for (int x = 10; x <= 14; x++) got.push_back(at(x, y));
        EXPECT_EQ(got, c.rows) << "square " << c.square;
        // Colours 1 and 2 both differ from BACK, so every pixel of the block counts as changed,
        // and one outside it would show.
        EXPECT_EQ(changed(), box(10, 20, 14, 22));
    }
}

TEST(Draw, ComplementsUndoThemselves) {
    start();
    // A varied page, not a plain one: neighbouring bytes differ by 13 modulo 256, so a complement
    // at the wrong place or a pixel not restored shows up in the comparison.
    for (int i = 0; i < 64000; i++) pc_display_memory[i] = uint8_t(i * 13);
    std::vector<uint8_t> before = page_copy();
    auto same = [&] { return std::memcmp(pc_display_memory, before.data(), 64000) == 0; };

    gfx_invert_pixel(5, 5);
    EXPECT_EQ(at(5, 5), uint8_t(before[5 * 320 + 5] ^ 0xFF));
    gfx_invert_pixel(5, 5);
    EXPECT_TRUE(same());
    gfx_invert_rect(10, 10, 40, 30);
    EXPECT_EQ(at(40, 20), uint8_t(before[20 * 320 + 40] ^ 0xFF));
    // (40, 20) lies on the right side and is complemented; (20, 20) lies inside, and a rect leaves
    // its inside alone.
    EXPECT_EQ(at(20, 20), before[20 * 320 + 20]);
    gfx_invert_rect(10, 10, 40, 30);
    EXPECT_TRUE(same());
    gfx_invert_box(0, 0, 319, 199);
    EXPECT_EQ(at(100, 100), uint8_t(before[100 * 320 + 100] ^ 0xFF));
    gfx_invert_box(0, 0, 319, 199);
    EXPECT_TRUE(same());
}

// With x1 = x2 both sides fall on the same column, and a pixel complemented twice is back at its
// old value. So rows 11 to 13 are expected unchanged and only rows 10 and 14 differ, unlike
// gfx_rect, which sets the whole column.
TEST(Draw, InvertRectOfOneColumnChangesOnlyItsEnds) {
    start();
    gfx_invert_rect(10, 10, 10, 14);
    EXPECT_EQ(changed(), (Pixels{{10, 10}, {10, 14}}));
    EXPECT_EQ(at(10, 10), BACK ^ 0xFF);
}

TEST(Draw, AddBoxWrapsModulo256) {
    start();
    const uint8_t colours[] = {0, 1, 128, 255};
    for (int i = 0; i < 4; i++) at(i, 0) = colours[i];
    // Adding 255 is the same as subtracting 1 modulo 256: 1 + 255 = 256 gives 0, 128 + 255 = 383
    // gives 127, and 255 + 255 = 510 gives 254.
    gfx_add_box(0, 0, 3, 0, 255);
    EXPECT_EQ(at(0, 0), 255);
    EXPECT_EQ(at(1, 0), 0);
    EXPECT_EQ(at(2, 0), 127);
    EXPECT_EQ(at(3, 0), 254);
    gfx_add_box(1, 0, 2, 0, 0x0103);  // only the low byte, 3, counts
    EXPECT_EQ(at(1, 0), 3);
    EXPECT_EQ(at(2, 0), 130);
    // The box is one row high, so the row below must keep its value.
    EXPECT_EQ(at(0, 1), BACK);
}

TEST(Draw, NoiseFromSeedZero) {
    uint8_t out[8];
    gfx_noise_run(out, 8, 0);
    const uint8_t expected[8] = {255, 0, 0, 0, 255, 0, 255, 0};
    EXPECT_EQ(std::memcmp(out, expected, 8), 0);
    uint8_t split[8];  // a run continued from the returned state is the same run
    // The inner call is an argument, so it runs first: it fills bytes 0 to 2 and returns the state
    // from which the outer call fills bytes 3 to 7.
    gfx_noise_run(split + 3, 5, gfx_noise_run(split, 3, 0));
    EXPECT_EQ(std::memcmp(split, expected, 8), 0);
}

// The values read from the timer port since the machine started.
std::vector<uint16_t> timer_reads() {
    // Picks the port reads out of the log of host calls; ax holds the value that was read. The
    // noise tests take their seed from here and so can work out the same noise themselves.
    std::vector<uint16_t> out;
    for (const ServiceCall& c : hl_calls())
        if (c.kind == HOST_CALL_IN && c.dx == PC_PORT_TIMER0) out.push_back(c.ax);
    return out;
}

TEST(Draw, NoiseFillCoversThePageFromOneTimerRead) {
    start();
    scr_set_clip(100, 50, 120, 60);  // not for this fill
    gfx_noise_fill();
    // Must stop the test on failure, because the seed is taken from element 0 below.
    ASSERT_EQ(timer_reads().size(), 1u);
    std::vector<uint8_t> expected(64000);
    gfx_noise_run(expected.data(), 64000, timer_reads()[0]);
    EXPECT_EQ(std::memcmp(pc_display_memory, expected.data(), 64000), 0);
}

TEST(Draw, NoiseFillClipRunsOnRowByRowInsideTheWindow) {
    struct Case {
        int16_t left, top, right, bottom;
    } cases[] = {{37, 20, 37, 20}, {0, 0, 319, 199}, {5, 7, 12, 9}, {0, 190, 319, 199}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << "," << c.top << " - " << c.right << "," << c.bottom);
        start();
        scr_set_clip(c.left, c.top, c.right, c.bottom);
        gfx_noise_fill_clip();
        ASSERT_EQ(timer_reads().size(), 1u);
        // Window edges are inclusive: (5, 7)-(12, 9) is 8 x 3, so 24 bytes of noise.
        const int w = c.right - c.left + 1, h = c.bottom - c.top + 1;
        std::vector<uint8_t> expected(size_t(w) * h);
        gfx_noise_run(expected.data(), uint32_t(expected.size()), timer_reads()[0]);
        std::vector<uint8_t> got;
        // Each pixel is put back to BACK once collected, so that changed() afterwards can report
        // only pixels outside the window.
        for (int y = c.top; y <= c.bottom; y++)
            for (int x = c.left; x <= c.right; x++) got.push_back(at(x, y)), at(x, y) = BACK;
        EXPECT_EQ(got, expected);
        EXPECT_EQ(changed(), Pixels{});  // nothing outside the window
    }
}

// Requests that reach off the page draw the part on it and nothing beyond.
// Drawn on a heap page of exactly 64000 bytes, so that a sanitizer build
// also catches a stray write.
TEST(Draw, OffThePageDrawsOnlyWhatLiesOnIt) {
    // clang-format off
    const DrawCase cases[] = {
        {"pixel left", [] { gfx_put_pixel(-1, 0, 1); }, {}},
        {"pixel below", [] { gfx_put_pixel(0, 200, 1); }, {}},
        {"invert pixel right", [] { gfx_invert_pixel(320, 0); }, {}},
        {"hline from the left", [] { gfx_hline(-5, 3, 9, 1); }, row(0, 4, 3)},
        {"hline past the right", [] { gfx_hline(315, 3, 100, 1); }, row(315, 319, 3)},
        {"hline above", [] { gfx_hline(0, -1, 10, 1); }, {}},
        {"vline past the bottom", [] { gfx_vline(2, 197, 9, 1); }, {{2, 197}, {2, 198}, {2, 199}}},
        {"diagonal from the top left", [] { gfx_diagonal(-2, -1, 3, 1); }, {{0, 1}, {1, 2}}},
        {"diagonal off the right", [] { gfx_diagonal(318, 0, 5, 1); }, {{318, 0}, {319, 1}}},
        {"rect over the corner",
         [] { gfx_rect(317, 197, 330, 210, 1); },
         {{317, 197}, {318, 197}, {319, 197}, {317, 198}, {317, 199}}},
        {"box over the top left", [] { gfx_box(-10, -10, 1, 1, 1); }, box(0, 0, 1, 1)},
        {"box of huge extent", [] { gfx_box(-32768, -32768, 32767, 32767, 1); },
         box(0, 0, 319, 199)},
        {"invert box past the bottom", [] { gfx_invert_box(0, 199, 1, 250); }, row(0, 1, 199)},
        {"add box past the right", [] { gfx_add_box(319, 0, 400, 0, 1); }, {{319, 0}}},
        {"line from off the page", [] { gfx_line(-3, -3, 2, 2, 1); }, {{0, 0}, {1, 1}, {2, 2}}},
        {"line wholly off", [] { gfx_line(-100, 50, -1, 60, 1); }, {}},
    };
    // clang-format on
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.what);
        start();
        // Comes after start(), so the case draws on this page and not on the display that start()
        // filled.
        ScratchPage page(BACK);
        // A draw that was stopped off limits leaves no result to compare, so the case ends here.
        if (STOPPED_OFF_LIMITS(c.draw())) continue;
        EXPECT_EQ(changed(), c.expected);
        // The display isn't the page drawn on, so its first byte must still be BACK, even for the
        // boxes that cover (0, 0).
        EXPECT_EQ(pc_display_memory[0], BACK);
    }
}

TEST(Draw, PixelOffThePageReadsAsZero) {
    start();
    if (STOPPED_OFF_LIMITS(gfx_get_pixel(-1, 0))) return;
    EXPECT_EQ(gfx_get_pixel(-1, 0), 0);
    EXPECT_EQ(gfx_get_pixel(0, 200), 0);
    // The last pixel on the page reads BACK, which shows that the zeros above come from the
    // position and not from an empty page.
    EXPECT_EQ(gfx_get_pixel(319, 199), BACK);
}

}  // namespace
