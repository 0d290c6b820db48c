// Icon sets through PNG sheets: round trips, colour mapping, transparency,
// the 42-icon limit.

#include "convert_support.h"

#include <gtest/gtest.h>
#include <png.h>

namespace {

// A set whose icons use every colour, 255 (blank) included.
std::vector<Bytes> sample_icons(int n) {
    // Each icon gets its own arguments, (0, 1), (37, 3), (74, 5) and so on, so that icons put back
    // in the wrong order would not compare equal.
    std::vector<Bytes> icons;
    for (int i = 0; i < n; i++) icons.push_back(pattern_icon(i * 37, 1 + 2 * i));
    // This makes the first pixel of the first icon blank whatever the pattern holds there. It
    // indexes icons[0], so n must be at least 1.
    icons[0][0] = 255;
    return icons;
}

// Each case exports a set, checks the size of the sheet, imports it again and compares the whole
// file, header included. Seven icons at six a row need two rows of twelve cells, so the five
// padding cells must not come back as icons.
TEST(ConvertIcons, SetToPngAndBackKeepsEveryByte) {
    struct Case {
        int icons;
        std::vector<std::string> out_options, in_options;
        // The expected sheet size in pixels. Three icons in 2 columns at scale 3 give 2 * 16 * 3 =
        // 96 each way; 42 icons fill 7 rows, 7 * 16 = 112 high; one icon with --columns 8 is still
        // only 16 wide, since a sheet is no wider than its icons need.
        uint32_t width, height;
    };
    // clang-format off
    const Case cases[] = {
        {7, {}, {}, 96, 32},                                              // six a row, padded
        {3, {"--columns", "2", "--scale", "3"}, {"--scale", "3"}, 96, 96},
        {42, {"--transparent"}, {}, 96, 112},
        {1, {"--columns", "8"}, {}, 16, 16},
    };
    // clang-format on
    for (const Case& c : cases) {
        Scratch s;
        Bytes set = set_file_bytes(sample_icons(c.icons));
        write_file(s.path("a.ico"), set);
        std::vector<std::string> out = {"set-to-png", s.path("a.ico"), s.path("a.png")};
        out.insert(out.end(), c.out_options.begin(), c.out_options.end());
        ASSERT_EQ(run_convert(out).status, 0) << c.icons;
        uint32_t w = 0, h = 0;
        read_png_rgba(s.path("a.png"), &w, &h);
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
        // Only the scale has to be repeated on the way back; the number of columns follows from
        // the width of the sheet.
        std::vector<std::string> in = {"png-to-set", s.path("a.png"), s.path("b.ico")};
        in.insert(in.end(), c.in_options.begin(), c.in_options.end());
        Outcome r = run_convert(in);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(read_file(s.path("b.ico")), set) << c.icons << " icons";
    }
}

// On a sheet, a blank icon at the end looks the same as padding. Import therefore drops it unless
// --count says how many icons there are.
TEST(ConvertIcons, TrailingBlankIconsNeedCount) {
    Scratch s;
    std::vector<Bytes> icons = sample_icons(2);
    // 256 bytes of 255 are one 16 x 16 icon with nothing but blank pixels.
    icons.push_back(Bytes(256, 255));
    write_file(s.path("a.ico"), set_file_bytes(icons));
    ASSERT_EQ(run_convert({"set-to-png", s.path("a.ico"), s.path("a.png")}).status, 0);
    ASSERT_EQ(run_convert({"png-to-set", s.path("a.png"), s.path("two.ico")}).status, 0);
    EXPECT_EQ(read_file(s.path("two.ico")), set_file_bytes(sample_icons(2)));
    // The same PNG now gives three icons, so the blank one was on the sheet and was dropped only
    // by the import above.
    ASSERT_EQ(run_convert({"png-to-set", s.path("a.png"), s.path("three.ico"), "--count", "3"}).status, 0);
    EXPECT_EQ(read_file(s.path("three.ico")), set_file_bytes(icons));
}

TEST(ConvertIcons, SeveralSmallFilesMakeOneSetInOrder) {
    Scratch s;
    std::vector<Bytes> icons = sample_icons(3);
    std::vector<std::string> args = {"png-to-set"};
    for (int i = 0; i < 3; i++) {
        // one.ico is rewritten on each pass, while every PNG has a name of its own because all
        // three are needed together at the end.
        write_file(s.path("one.ico"), set_file_bytes({icons[i]}));
        std::string png = s.path("icon" + std::to_string(i) + ".png");
        ASSERT_EQ(run_convert({"set-to-png", s.path("one.ico"), png}).status, 0);
        args.push_back(png);
    }
    // The last operand is the output, so it must be added after all the inputs.
    args.push_back(s.path("all.ico"));
    ASSERT_EQ(run_convert(args).status, 0);
    EXPECT_EQ(read_file(s.path("all.ico")), set_file_bytes(icons));
}

// Pixel colours and the palette index each must give.
struct ColourCase {
    // Alpha reaches the PNG only in a four-channel format. For RGB and grey input it appears just
    // in the failure message.
    uint8_t r, g, b, a;
    uint8_t index;
};

// Puts the colour of case i in pixel i of a single 16 x 16 icon and returns the 256 indexes the
// import gave, so result i belongs to case i. There can be at most 256 cases, and channels must
// agree with format. Pixels past the last case stay zero.
Bytes mapped_indexes(const std::vector<ColourCase>& cases, uint32_t format, int channels) {
    Scratch s;
    Bytes pixels(256 * channels, 0);
    for (size_t i = 0; i < cases.size(); i++) {
        const uint8_t c[4] = {cases[i].r, cases[i].g, cases[i].b, cases[i].a};
        // A grey PNG has one byte per pixel and takes it from r; g and b are then ignored.
        for (int k = 0; k < channels; k++) pixels[i * channels + k] = channels == 1 ? c[0] : c[k];
    }
    write_png(s.path("in.png"), 16, 16, format, pixels);
    Outcome r = run_convert({"png-to-set", s.path("in.png"), s.path("out.ico")});
    EXPECT_EQ(r.status, 0) << r.err;
    Bytes set = read_file(s.path("out.ico"));
    // A set of one icon is a 22-byte header and 256 pixels. Any other size gives an empty result,
    // which expect_indexes reports instead of comparing bytes at the wrong offset.
    return set.size() == 22 + 256 ? Bytes(set.begin() + 22, set.end()) : Bytes();
}

void expect_indexes(const std::vector<ColourCase>& cases, const Bytes& got) {
    // The assertion leaves the function on a wrong size, so the loop below cannot read past the
    // end of got.
    ASSERT_EQ(got.size(), 256u);
    for (size_t i = 0; i < cases.size(); i++)
        EXPECT_EQ(int(got[i]), int(cases[i].index)) << "colour " << int(cases[i].r) << "," << int(cases[i].g) << ","
                                                    << int(cases[i].b) << " alpha " << int(cases[i].a);
}

TEST(ConvertIcons, TrueColourMapsToTheNearestPaletteColour) {
    // clang-format off
    const std::vector<ColourCase> cases = {
        {0, 0, 0, 255, 0},          // black is both 0 and 224: the first
        {255, 255, 255, 255, 15},   // white is both 15 and 255: the first
        {170, 85, 0, 255, 6},       // brown, exactly entry 6
        {172, 84, 2, 255, 6},       // near it
        {255, 0, 0, 255, 32},       // full red, first of 32 and 55
        {2, 2, 250, 255, 144},      // near full blue
        {0x9a, 0x9a, 0x9a, 255, 22},  // exactly grey 26h
    };
    // clang-format on
    expect_indexes(cases, mapped_indexes(cases, PNG_FORMAT_RGB, 3));
}

TEST(ConvertIcons, TransparencyGivesBlankAndHalfTransparencyIsLaidOverTheBackground) {
    // The rows pin the order of the steps: alpha is held against the threshold first, and only
    // what passes is mixed with the background. With no option, 127 is blank and 170 is kept.
    // Black at alpha 1 with threshold 1 passes, but over white it comes to 254 in each channel, so
    // it maps to 15.
    struct Case {
        ColourCase colour;
        std::vector<std::string> options;
    };
    const Case cases[] = {
        {{170, 85, 0, 0, 255}, {}},
        {{170, 85, 0, 0, 255}, {"--alpha-threshold", "1"}},  // wholly transparent is always blank
        {{170, 85, 0, 127, 255}, {}},
        {{170, 85, 0, 255, 6}, {}},
        {{255, 255, 255, 170, 15}, {}},                          // over the blank's colour, white
        {{255, 255, 255, 170, 7}, {"--background", "#000000"}},  // 170 of white over black: grey 170
        {{255, 255, 255, 170, 7}, {"--background", "0"}},        // a palette index names black too
        {{255, 255, 255, 170, 255}, {"--alpha-threshold", "200"}},
        {{0, 0, 0, 1, 15}, {"--alpha-threshold", "1"}},
    };
    for (const Case& c : cases) {
        Scratch s;
        const ColourCase& k = c.colour;
        Bytes pixels(256 * 4, 0);
        // The other 255 pixels are opaque black. When the tested pixel turns blank, the icon as a
        // whole does not, so it is not dropped as a trailing blank one.
        for (int i = 0; i < 256; i++) pixels[i * 4 + 3] = 255;
        std::copy_n(Bytes{k.r, k.g, k.b, k.a}.begin(), 4, pixels.begin());
        write_png(s.path("in.png"), 16, 16, PNG_FORMAT_RGBA, pixels);
        std::vector<std::string> args = {"png-to-set", s.path("in.png"), s.path("out.ico")};
        args.insert(args.end(), c.options.begin(), c.options.end());
        Outcome r = run_convert(args);
        ASSERT_EQ(r.status, 0) << r.err;
        // Byte 22 is the first pixel after the header, the one that holds the tested colour.
        EXPECT_EQ(int(read_file(s.path("out.ico"))[22]), int(k.index))
            << int(k.r) << "," << int(k.g) << "," << int(k.b) << " alpha " << int(k.a) << " "
            << (c.options.empty() ? "" : c.options[0] + " " + c.options[1]);
    }
    // Five hex digits are no colour. No file is set up under either name, so status 2 and this
    // message show that the option is refused before the input is opened.
    Outcome bad = run_convert({"png-to-set", "x.png", "y.ico", "--background", "#12345"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("--background takes"), std::string::npos) << bad.err;
}

TEST(ConvertIcons, ASheetDrawnEnlargedGetsAHintToGiveScale) {
    Scratch s;
    // At scale 3 this icon is drawn 48 x 48, which also reads as nine icons of normal size. That
    // is within the limit, so import succeeds and can only warn.
    write_file(s.path("one.ico"), set_file_bytes({pattern_icon(3)}));
    // At scale 2 the full sheet of 6 x 7 icons reads as 12 x 14 = 168 cells. That is over the
    // limit of 42, so import fails, and the hint has to come with the error.
    write_file(s.path("all.ico"), set_file_bytes(std::vector<Bytes>(42, pattern_icon(4))));
    ASSERT_EQ(run_convert({"set-to-png", s.path("one.ico"), s.path("one.png"), "--scale", "3"}).status, 0);
    ASSERT_EQ(run_convert({"set-to-png", s.path("all.ico"), s.path("all.png"), "--scale", "2"}).status, 0);
    Outcome one = run_convert({"png-to-set", s.path("one.png"), s.path("a.ico")});
    EXPECT_EQ(one.status, 0);
    EXPECT_NE(one.err.find("one.png: warning: looks enlarged 3 times"), std::string::npos) << one.err;
    EXPECT_NE(one.err.find("give --scale 3"), std::string::npos) << one.err;
    Outcome all = run_convert({"png-to-set", s.path("all.png"), s.path("b.ico")});
    EXPECT_EQ(all.status, 1);
    EXPECT_NE(all.err.find("give --scale 2"), std::string::npos) << all.err;
    Outcome right = run_convert({"png-to-set", s.path("all.png"), s.path("b.ico"), "--scale", "2"});
    EXPECT_EQ(right.status, 0);
    // With the right scale nothing at all is printed, so the hint does not appear for a sheet read
    // correctly.
    EXPECT_EQ(right.err, "");
}

TEST(ConvertIcons, GreyPngsMapToo) {
    const std::vector<ColourCase> cases = {{0, 0, 0, 255, 0}, {255, 0, 0, 255, 15}, {0x9a, 0, 0, 255, 22}};
    expect_indexes(cases, mapped_indexes(cases, PNG_FORMAT_GRAY, 1));
}

TEST(ConvertIcons, IndexedPngWithAnotherPaletteIsMappedByColour) {
    Scratch s;
    // Entry 0 is brown, entry 1 see-through, entry 2 full red: none where the default table has them.
    Bytes colormap = {170, 85, 0, 255, 10, 20, 30, 0, 255, 0, 0, 255};
    // Indexes copied straight from the PNG would come out as 0, 1 and 2. The 6, 255 and 32
    // expected below can only come from looking up the colours.
    Bytes pixels(256, 2);
    pixels[0] = 0;
    pixels[1] = 1;
    write_png(s.path("in.png"), 16, 16, PNG_FORMAT_RGBA | PNG_FORMAT_FLAG_COLORMAP, pixels, colormap, 3);
    ASSERT_EQ(run_convert({"png-to-set", s.path("in.png"), s.path("out.ico")}).status, 0);
    Bytes set = read_file(s.path("out.ico"));
    ASSERT_EQ(set.size(), 22u + 256);
    EXPECT_EQ(set[22], 6);
    EXPECT_EQ(set[23], 255);
    EXPECT_EQ(set[24], 32);
}

TEST(ConvertIcons, DitheringMixesTwoColoursForOneBetween) {
    Scratch s;
    // Between the reds of entries 37 (190) and 38 (178): neither is exact.
    Bytes pixels(256 * 3, 0);
    // 184 lies 6 away from both reds, so plain mapping settles on one of them everywhere, while
    // dithering has to use more than one index.
    for (int i = 0; i < 256; i++) pixels[i * 3] = 184;
    write_png(s.path("in.png"), 16, 16, PNG_FORMAT_RGB, pixels);
    ASSERT_EQ(run_convert({"png-to-set", s.path("in.png"), s.path("plain.ico")}).status, 0);
    ASSERT_EQ(run_convert({"png-to-set", s.path("in.png"), s.path("dith.ico"), "--dither"}).status, 0);
    auto distinct = [](const Bytes& set) {
        std::vector<bool> seen(256);
        int n = 0;
        // The comma makes the order certain: an index is counted if not yet seen, and only then
        // marked as seen.
        for (size_t i = 22; i < set.size(); i++) n += !seen[set[i]], seen[set[i]] = true;
        return n;
    };
    EXPECT_EQ(distinct(read_file(s.path("plain.ico"))), 1);
    EXPECT_GE(distinct(read_file(s.path("dith.ico"))), 2);
}

TEST(ConvertIcons, AFortyThirdIconIsRefused) {
    Scratch s;
    // Colour 0 is black, not blank, so the 43rd cell cannot be taken for padding and dropped.
    Bytes pixels(size_t(43 * 16) * 16, 0);  // 43 cells of colour 0 in one row
    write_png(s.path("wide.png"), 43 * 16, 16, PNG_FORMAT_GRAY, pixels);
    Outcome r = run_convert({"png-to-set", s.path("wide.png"), s.path("out.ico")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("wide.png"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("at most 42"), std::string::npos) << r.err;
    // A refused import leaves nothing behind, neither out.ico nor a temporary file.
    EXPECT_EQ(s.names(), std::vector<std::string>{"wide.png"});
    // --count keeps the first 42 cells, which makes the same sheet acceptable.
    ASSERT_EQ(run_convert({"png-to-set", s.path("wide.png"), s.path("out.ico"), "--count", "42"}).status, 0);
    EXPECT_EQ(read_file(s.path("out.ico")).size(), 22u + 42 * 256);
}

}  // namespace
