// The converter's PNGs against programs that are not ours: pngcheck accepts
// them, ImageMagick reads the same pixels and palette, and what ImageMagick
// writes back from them imports as the set it came from.

#include "convert_support.h"

#include <gtest/gtest.h>
#include <png.h>

#include <regex>
#include <sstream>

namespace {

// Runs the converter in a scratch directory, hands its PNGs to pngcheck and ImageMagick, and sends
// ImageMagick's rewritten files back through png-to-set. The pixel test does not rely on the
// project's own PNG reader: sheet_indexes lays the icons out as a sheet and expected_rgba turns
// that into the bytes ImageMagick must print. Each test asks for its tools first and skips without
// them. The round trips compare set files, by bytes where a colour names one index and by colour
// where it may name two.
std::vector<Bytes> mixed_icons() {
    std::vector<Bytes> icons;
    for (int i = 0; i < 8; i++) icons.push_back(pattern_icon(i * 29, 1 + 2 * i));
    return icons;
}

// The RGBA that an indexed PNG of these indexes shows with the default
// palette; a transparent blank carries its colour with blue one step off.
Bytes expected_rgba(const Bytes& indexes, bool transparent) {
    // The palette holds three bytes per index, so index k starts at byte k * 3.
    Bytes pal = default_rgb(), out;
    for (uint8_t k : indexes) {
        out.insert(out.end(), pal.begin() + k * 3, pal.begin() + k * 3 + 3);
        // The last byte in the output is still blue here, because alpha is pushed afterwards. In
        // the other order the flipped bit would land in alpha.
        if (transparent && k == 255) out.back() ^= 1;
        out.push_back(transparent && k == 255 ? 0 : 255);
    }
    return out;
}

// The sheet's indexes, six icons a row, blank cells 255, for --scale 1.
Bytes sheet_indexes(const std::vector<Bytes>& icons) {
    // Adding 5 rounds up to whole rows: 8 icons give 13 / 6 = 2 rows, a sheet of 96 x 32.
    const uint32_t w = 96, rows = uint32_t((icons.size() + 5) / 6);
    Bytes out(size_t(w) * rows * 16, 255);
    // Icon 7 goes to row 7 / 6 = 1 and column 7 % 6 = 1, so its first pixel is at 16 * 96 + 16 =
    // 1552.
    for (size_t i = 0; i < icons.size(); i++)
        for (int y = 0; y < 16; y++)
            for (int x = 0; x < 16; x++) out[((i / 6) * 16 + y) * w + (i % 6) * 16 + x] = icons[i][y * 16 + x];
    return out;
}

// Colour-map entries as `identify -verbose` lists them: "  12: (255,85,85) #FF5555 ...".
Bytes identify_colormap(const std::string& path) {
    // The status is not looked at; a failed run without a listing gives an empty map, which cannot
    // equal the palette.
    Outcome r = run_tool({"identify", "-verbose", path});
    std::istringstream in(r.out);
    // The bracket must close after the third number, so an entry with an alpha channel does not
    // match.
    const std::regex entry(R"(^\s+(\d+): \(\s*(\d+),\s*(\d+),\s*(\d+)\).*)");
    Bytes out;
    bool inside = false;
    // Lines before the heading are passed over even if they look like entries. After it, an entry
    // counts only if its number is the next one due: with 36 bytes gathered that is 12. The first
    // other line ends the map.
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (line.find("Colormap:") != std::string::npos) inside = true;
        else if (inside && std::regex_match(line, m, entry) && std::stoul(m[1]) == out.size() / 3)
            for (int k = 2; k <= 4; k++) out.push_back(uint8_t(std::stoi(m[k])));
        else if (inside) break;
    }
    return out;
}

// Compares colours, not indexes, since the palette holds some colours under two indexes.
bool same_colour(uint8_t a, uint8_t b) {
    Bytes pal = default_rgb();
    return std::equal(pal.begin() + a * 3, pal.begin() + a * 3 + 3, pal.begin() + b * 3);
}

TEST(ConvertReference, EveryKindOfPngWeWritePassesPngcheckAndReadsAlikeInImageMagick) {
    // One of the two tools is enough to run; the loop below leaves out the checks of the missing
    // one.
    const bool pngcheck = have_tool("pngcheck"), magick = have_tool("convert");
    if (!pngcheck && !magick) GTEST_SKIP() << "neither pngcheck nor ImageMagick is installed";
    Scratch s;
    write_file(s.path("a.ico"), set_file_bytes(mixed_icons()));
    Bytes english(1504);
    for (size_t i = 0; i < english.size(); i++) english[i] = uint8_t(i * 7);
    write_file(s.path("e.fnt"), english);
    Bytes packed;  // 1015 runs of 63 and one of 55: 64000 pixels
    // The low six bits of 0xFF are the length 63. Since 63 does not divide 320, runs cross row
    // ends: the sixth covers pixels 315 to 377.
    for (int r = 0; r < 1015; r++) packed.insert(packed.end(), {0xFF, uint8_t(r)});
    packed.insert(packed.end(), {0xC0 | 55, 7});
    write_file(s.path("screen.scr"), packed);
    Bytes grey(64000);
    // The cast wraps, so columns 256 to 319 repeat the greys 0 to 63.
    for (size_t i = 0; i < grey.size(); i++) grey[i] = uint8_t(i % 320);
    write_png(s.path("grey.png"), 320, 200, PNG_FORMAT_GRAY, grey);
    // The picture is made by the converter itself and is the input of the last run below, so a
    // failure here ends the test.
    ASSERT_EQ(run_convert({"png-to-picture", s.path("grey.png"), s.path("p.tvx")}).status, 0);
    // The output path must stay third in every row, because the loop takes it from args[2].
    const std::vector<std::vector<std::string>> runs = {
        {"set-to-png", s.path("a.ico"), s.path("plain.png")},
        {"set-to-png", s.path("a.ico"), s.path("clear.png"), "--transparent", "--scale", "3"},
        {"set-to-png", s.path("a.ico"), s.path("tall.png"), "--columns", "1"},
        {"font-to-png", s.path("e.fnt"), s.path("font.png"), "--scale", "2"},
        {"packed-to-png", s.path("screen.scr"), s.path("packed.png")},
        {"picture-to-png", s.path("p.tvx"), s.path("picture.png"), "--scale", "2"},
    };
    for (const auto& args : runs) {
        const std::string& png = args[2];
        ASSERT_EQ(run_convert(args).status, 0) << png;
        if (pngcheck) {
            Outcome r = run_tool({"pngcheck", png});
            EXPECT_EQ(r.status, 0) << r.out << r.err;
        }
        if (magick) {
            uint32_t w = 0, h = 0;
            // This output is bare RGBA bytes without a header, one byte per channel, so it
            // compares directly with decoded pixels.
            Outcome r = run_tool({"convert", png, "-depth", "8", "rgba:-"});
            EXPECT_TRUE(Bytes(r.out.begin(), r.out.end()) == read_png_rgba(png, &w, &h)) << png;
        }
    }
}

TEST(ConvertReference, ImageMagickReadsTheSamePixelsAndPalette) {
    if (!have_tool("convert") || !have_tool("identify")) GTEST_SKIP() << "ImageMagick is not installed";
    Scratch s;
    std::vector<Bytes> icons = mixed_icons();
    write_file(s.path("a.ico"), set_file_bytes(icons));
    for (bool transparent : {false, true}) {
        std::vector<std::string> args = {"set-to-png", s.path("a.ico"), s.path("a.png")};
        if (!transparent) args.push_back("--opaque");
        ASSERT_EQ(run_convert(args).status, 0);
        Outcome rgba = run_tool({"convert", s.path("a.png"), "-depth", "8", "rgba:-"});
        Bytes got(rgba.out.begin(), rgba.out.end());
        EXPECT_TRUE(got == expected_rgba(sheet_indexes(icons), transparent)) << "transparent " << transparent;
        // Only the opaque sheet can match the default palette exactly; in the transparent one the
        // blank's blue differs by one.
        if (!transparent) {
            EXPECT_EQ(identify_colormap(s.path("a.png")), default_rgb());
        }
    }
}

// Icons of every colour that the default palette holds once (so that a
// colour names one index), blank and white among them, padded on the sheet.
std::vector<Bytes> single_colour_icons() {
    // Leaving out six indexes keeps 250 colours.
    Bytes colours;
    for (int k = 0; k < 256; k++)
        if (k != 224 && k != 21 && k != 27 && k != 55 && k != 96 && k != 254) colours.push_back(uint8_t(k));
    std::vector<Bytes> icons(7, Bytes(256));
    // 7 and 250 share no factor, so 250 steps in a row visit every colour once, and each icon of
    // 256 pixels holds them all.
    for (size_t i = 0; i < 7 * 256; i++) icons[i / 256][i % 256] = colours[(i * 7) % colours.size()];
    return icons;
}

TEST(ConvertReference, ASheetSavedAsRgbOrRgbaByImageMagickComesBackByteForByte) {
    if (!have_tool("convert")) GTEST_SKIP() << "ImageMagick is not installed";
    Scratch s;
    Bytes original = set_file_bytes(single_colour_icons());
    write_file(s.path("a.ico"), original);
    ASSERT_EQ(run_convert({"set-to-png", s.path("a.ico"), s.path("a.png")}).status, 0);
    // RGB and RGBA at 8 and then 16 bits a channel. None of them keeps indexes, so the importer
    // has only the colour to go by.
    for (const char* form : {"PNG24:", "PNG32:", "PNG48:", "PNG64:"}) {
        ASSERT_EQ(run_tool({"convert", s.path("a.png"), std::string(form) + s.path("im.png")}).status, 0);
        // No count is given: the seven icons leave five blank cells in the second row, and these
        // must not come back as icons.
        Outcome r = run_convert({"png-to-set", s.path("im.png"), s.path("b.ico")});
        ASSERT_EQ(r.status, 0) << form << r.err;
        EXPECT_TRUE(read_file(s.path("b.ico")) == original) << form;
    }
}

TEST(ConvertReference, WhatImageMagickWritesBackImportsAsTheSameSet) {
    if (!have_tool("convert")) GTEST_SKIP() << "ImageMagick is not installed";
    Scratch s;
    std::vector<Bytes> icons = mixed_icons();
    Bytes original = set_file_bytes(icons);
    write_file(s.path("a.ico"), original);
    ASSERT_EQ(run_convert({"set-to-png", s.path("a.ico"), s.path("a.png")}).status, 0);
    for (const char* form : {"PNG8:", "PNG24:", "PNG32:", "PNG48:"}) {
        ASSERT_EQ(run_tool({"convert", s.path("a.png"), std::string(form) + s.path("im.png")}).status, 0);
        // The count is given here, so the size of the set does not depend on how blank cells are
        // read.
        Outcome r = run_convert({"png-to-set", s.path("im.png"), s.path("b.ico"), "--count", "8"});
        ASSERT_EQ(r.status, 0) << form << r.err;
        Bytes back = read_file(s.path("b.ico"));
        // The loop below indexes the original by the size of the file read back, so the sizes must
        // agree first.
        ASSERT_EQ(back.size(), original.size()) << form;
        // Counts bytes whose index changed although the colour held. The limit is a twentieth of
        // the file, rounded down: 2000 bytes would allow 99.
        int moved = 0;
        for (size_t i = 22; i < back.size(); i++) {
            EXPECT_TRUE(same_colour(back[i], original[i])) << form << " byte " << i;
            moved += back[i] != original[i];
        }
        // Only colours that the palette holds twice may come back under the other index.
        EXPECT_LT(moved, int(back.size()) / 20) << form;
    }
}

}  // namespace
