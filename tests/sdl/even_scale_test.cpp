// even_scale_test.cpp: the even sharp scale that the backends share: every
// page pixel shown as large as every other, sharp but on its seams, and the
// seams the page pixels' blend.

#include "even_scale.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

struct Scale {
    int size, pixels;
};

// The window and canvas sizes that matter: 4:3 boxes at 3x (960 x 720), full
// screen on 1280 x 1024 (1280 x 960), 1000 x 700 (933 x 700), 1600 x 1200
// (exact: 5 across, 6 down), 1x, and sizes a page pixel or two past whole.
// clang-format off
constexpr Scale SCALES[] = {
    {960, 320}, {720, 200}, {1280, 320}, {960, 200}, {933, 320}, {700, 200}, {1600, 320}, {1200, 200},
    {320, 320}, {240, 200}, {321, 320}, {399, 200}, {1921, 320}, {1440, 200},
};
// clang-format on

// How much of each page pixel the target shows, in 256ths of a target pixel,
// and how many target pixels show it alone.
struct Shown {
    std::vector<int> area, alone;
};

Shown shown(const Scale& s) {
    Shown r{std::vector<int>(size_t(s.pixels)), std::vector<int>(size_t(s.pixels))};
    for (int t = 0; t < s.size; t++) {
        EvenTap tap = even_tap(t, s.size, s.pixels);
        r.area[tap.pixel] += 256 - tap.next;
        if (tap.next) r.area[tap.pixel + 1u] += tap.next;
        else r.alone[tap.pixel]++;
    }
    return r;
}

TEST(EvenScale, EveryPagePixelIsShownAsLargeAsEveryOther) {
    for (const Scale& s : SCALES) {
        Shown r = shown(s);
        const int want = s.size * 256 / s.pixels;  // size / pixels target pixels
        for (int p = 0; p < s.pixels; p++) {
            // Two seams a page pixel, each rounded to half a 256th.
            EXPECT_LE(std::abs(r.area[p] - want), 2) << s.size << "/" << s.pixels << " page pixel " << p;
            EXPECT_LE(std::abs(r.alone[p] - r.alone[0]), 1) << s.size << "/" << s.pixels << " page pixel " << p;
        }
    }
}

TEST(EvenScale, SeamsOnlyWhereAPagePixelEndsInsideATargetPixel) {
    for (const Scale& s : SCALES) {
        int seams = 0;
        for (int t = 0; t < s.size; t++) {
            EvenTap tap = even_tap(t, s.size, s.pixels);
            // The target pixel starts in its page pixel.
            ASSERT_EQ(tap.pixel, int64_t(t) * s.pixels / s.size) << s.size << "/" << s.pixels << " at " << t;
            seams += tap.next != 0;
        }
        // Each page pixel edge that falls inside a target pixel is one, the
        // rest fall between two (all of them in a whole multiple).
        int inside = 0;
        for (int p = 1; p < s.pixels; p++) inside += (p * s.size) % s.pixels != 0;
        EXPECT_EQ(seams, inside) << s.size << "/" << s.pixels;
    }
}

TEST(EvenScale, ThePointerFindsThePagePixelWithTheLargerWeight) {
    for (const Scale& s : SCALES) {
        for (int t = 0; t < s.size; t++) {
            EvenTap tap = even_tap(t, s.size, s.pixels);
            int under = int((2 * int64_t(t) + 1) * s.pixels / (2 * int64_t(s.size)));  // the mouse's rule
            if (tap.next == 128) continue;                                             // a tie: either
            EXPECT_EQ(under, tap.pixel + (tap.next > 128)) << s.size << "/" << s.pixels << " at " << t;
        }
    }
}

TEST(EvenScale, ATargetSmallerThanThePageShowsThePixelUnderEachCentre) {
    EvenTap taps[100];
    even_taps(taps, 100, 320);
    for (int t = 0; t < 100; t++) {
        EXPECT_EQ(taps[t].pixel, (2 * t + 1) * 320 / 200) << t;
        EXPECT_EQ(taps[t].next, 0) << t;
    }
}

TEST(EvenScale, BlendsEachChannelApartAndRounded) {
    // clang-format off
    const struct { uint32_t a, b; unsigned next; uint32_t want; } cases[] = {
        {0xFF000000u, 0xFFFFFFFFu, 0,   0xFF000000u},  // off the seam: a itself
        {0xFF000000u, 0xFFFFFFFFu, 128, 0xFF808080u},
        {0xFF000000u, 0xFFFFFFFFu, 255, 0xFFFEFEFEu},
        {0xFF102030u, 0xFF302010u, 64,  0xFF182028u},  // channels apart, no carry between them
        {0x00FF00FFu, 0xFF00FF00u, 192, 0xBF40BF40u},  // all four lanes, any order
        {0xFF7F7F7Fu, 0xFF7F7F7Fu, 77,  0xFF7F7F7Fu},  // equal colours stay exact
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(even_blend(c.a, c.b, c.next), c.want) << std::hex << c.a << " " << c.b;
}

}  // namespace
