// font-to-png: each file named draws its own section, labelled with its
// name, and no line runs off the sheet.

#include "convert_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

const std::string data_dir = std::string(MARROWBY_SOURCE_DIR) + "/data/";

// The RGBA rows [from, to) of a PNG.
Bytes rows_of(const Bytes& rgba, uint32_t w, uint32_t from, uint32_t to) {
    return Bytes(rgba.begin() + size_t(from) * w * 4, rgba.begin() + size_t(to) * w * 4);
}

TEST(ConvertFonts, TwoHangulFontsEachDrawTheirOwnSection) {
    Scratch s;
    const std::string g = data_dir + "HAN_G16.FNT", m = data_dir + "HAN_M16.FNT";
    ASSERT_EQ(run_convert({"font-to-png", g, s.path("g.png")}).status, 0);
    ASSERT_EQ(run_convert({"font-to-png", m, s.path("m.png")}).status, 0);
    ASSERT_EQ(run_convert({"font-to-png", g, m, s.path("both.png")}).status, 0);
    uint32_t w = 0, gh = 0, mh = 0, bh = 0;
    Bytes gp = read_png_rgba(s.path("g.png"), &w, &gh), mp = read_png_rgba(s.path("m.png"), &w, &mh);
    Bytes both = read_png_rgba(s.path("both.png"), &w, &bh);
    ASSERT_EQ(bh, gh + mh - 16);  // one top and one bottom margin of 8
    EXPECT_TRUE(rows_of(both, w, 0, gh - 8) == rows_of(gp, w, 0, gh - 8)) << "the first section is not HAN_G16's";
    EXPECT_TRUE(rows_of(both, w, gh - 8, bh) == rows_of(mp, w, 8, mh)) << "the second section is not HAN_M16's";
    EXPECT_FALSE(gp == mp);
}

// An English font whose every glyph is a solid 8 x 16 block: each character
// drawn is 128 pixels of its colour, so counting them counts characters.
TEST(ConvertFonts, LabelsNameTheFileAndTheSampleLineIsWhole) {
    Scratch s;
    write_file(s.path("solid.fnt"), Bytes(1504, 0xFF));
    ASSERT_EQ(run_convert({"font-to-png", s.path("solid.fnt"), data_dir + "SPECIAL.FNT", s.path("f.png")}).status, 0);
    uint32_t w = 0, h = 0;
    Bytes px = read_png_rgba(s.path("f.png"), &w, &h);
    auto count = [&](uint8_t r, uint8_t g, uint8_t b) {
        size_t n = 0;
        for (size_t i = 0; i < px.size(); i += 4) n += px[i] == r && px[i + 1] == g && px[i + 2] == b;
        return n;
    };
    auto letters = [](const std::string& t) {
        return size_t(std::count_if(t.begin(), t.end(), [](char c) { return c != ' '; }));
    };
    const std::string sample = "The quick brown fox jumps over the lazy dog 0123456789";
    const std::string labels =
        "solid.fnt: English font, 21h-7Eh"
        "SPECIAL.FNT: special font";
    EXPECT_EQ(count(0, 0, 170), letters(labels) * 128) << "the labels";
    // Ink: the 94 glyphs, the sample line, and what the special font's glyphs hold.
    Bytes special = read_file(data_dir + "SPECIAL.FNT");
    size_t special_ink = 0;
    for (uint8_t b : special) special_ink += size_t(__builtin_popcount(b));
    EXPECT_EQ(count(0, 0, 0), (94 + letters(sample)) * 128 + special_ink) << "a glyph or a character is missing";
}

}  // namespace
