// Palette files: every format carries the default palette there and back, and
// the text formats look as other programs write them.

#include "convert_support.h"

#include "picture/palette.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

namespace {

std::vector<std::string> lines_of(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    // getline removes only the line feed. A carriage return would stay at the end of the line.
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

TEST(ConvertPalettes, EveryFormatCarriesTheDefaultPaletteThereAndBack) {
    // 256 entries of three levels each, in the 0 to 63 range of the VGA.
    const Bytes table(pal_default_table, pal_default_table + 768);
    // The first item of each row is the file name, the rest are options for the export.
    const std::vector<std::vector<std::string>> exports = {
        {"p.gpl"}, {"p.pal"}, {"p.pal", "--format", "jasc"}, {"p.act"}, {"p.raw", "--format", "raw"}};
    for (const auto& e : exports) {
        Scratch s;
        std::vector<std::string> args = {"palette", "default", s.path(e[0])};
        args.insert(args.end(), e.begin() + 1, e.end());
        ASSERT_EQ(run_convert(args).status, 0) << e[0];
        // The import is given no input format, so it has to recognise each file by itself. Writing
        // the result as raw allows a byte-for-byte comparison with the table, which also shows
        // that widening the levels to 8 bits and back loses nothing.
        ASSERT_EQ(run_convert({"palette", s.path(e[0]), s.path("back.pal"), "--format", "raw"}).status, 0);
        EXPECT_EQ(read_file(s.path("back.pal")), table) << e[0];
    }
}

TEST(ConvertPalettes, BinaryFormatsHoldTheLevelsAsStored) {
    Scratch s;
    ASSERT_EQ(run_convert({"palette", "default", s.path("p.act")}).status, 0);
    ASSERT_EQ(run_convert({"palette", "default", s.path("p.pal"), "--format", "raw"}).status, 0);
    // An .act file holds the colours widened to 8 bits, the raw format the 6-bit levels of the
    // table unchanged.
    EXPECT_EQ(read_file(s.path("p.act")), default_rgb());
    EXPECT_EQ(read_file(s.path("p.pal")), Bytes(pal_default_table, pal_default_table + 768));
}

// GIMP's palette files: the header lines, then "R G B<tab>name", each value right-aligned in 3.
void expect_gimp_layout(const std::vector<std::string>& lines, const std::string& what) {
    ASSERT_GT(lines.size(), 4u) << what;
    EXPECT_EQ(lines[0], "GIMP Palette") << what;
    EXPECT_EQ(lines[1].rfind("Name: ", 0), 0u) << what;
    // Three right-aligned numbers take 11 characters; a tab and a name may follow.
    const std::regex colour(R"([ 0-9]{3} [ 0-9]{3} [ 0-9]{3}(\t.*)?)");
    size_t first = 2;
    while (first < lines.size() && (lines[first].rfind("Columns: ", 0) == 0 || lines[first][0] == '#')) first++;
    // Once the header ends, every line must be a colour. A comment or blank line further down
    // fails.
    for (size_t i = first; i < lines.size(); i++)
        EXPECT_TRUE(std::regex_match(lines[i], colour)) << what << ": " << lines[i];
}

TEST(ConvertPalettes, GplExportIsLaidOutAsGimpWritesIt) {
    Scratch s;
    ASSERT_EQ(run_convert({"palette", "default", s.path("p.gpl"), "--name", "Icons"}).status, 0);
    std::vector<std::string> ours = lines_of(s.path("p.gpl"));
    expect_gimp_layout(ours, "our export");
    EXPECT_EQ(ours[1], "Name: Icons");
    EXPECT_EQ(ours.size(), 4u + 256);
    // Four header lines come first, so this is entry 6, the brown.
    EXPECT_EQ(ours[4 + 6].substr(0, 11), "170  85   0");
    const std::filesystem::path gimp = "/usr/share/gimp/2.0/palettes";
    // The skip ends the test here, after the checks of our own export have run. Only the
    // comparison with GIMP's files depends on what is installed.
    if (!std::filesystem::exists(gimp)) GTEST_SKIP() << "GIMP's palettes (gimp-data) are not installed";
    for (const char* name : {"Ega.gpl", "Named_Colors.gpl", "Bears.gpl"})
        if (std::filesystem::exists(gimp / name)) expect_gimp_layout(lines_of(gimp / name), name);
}

TEST(ConvertPalettes, JascExportHasItsHeaderAndCrLf) {
    Scratch s;
    // Without --format, the .pal extension selects the JASC format.
    ASSERT_EQ(run_convert({"palette", "default", s.path("p.pal")}).status, 0);
    Bytes b = read_file(s.path("p.pal"));
    std::string text(b.begin(), b.end());
    EXPECT_EQ(text.substr(0, 35), "JASC-PAL\r\n0100\r\n256\r\n0 0 0\r\n0 0 170");
}

TEST(ConvertPalettes, AShortPaletteFileFillsTheRestWithBlack) {
    Scratch s;
    const std::string gpl = "GIMP Palette\nName: Two\n#\n255 128   0\tOrange\n  1   2   3\n";
    write_file(s.path("two.gpl"), Bytes(gpl.begin(), gpl.end()));
    ASSERT_EQ(run_convert({"palette", s.path("two.gpl"), s.path("two.pal"), "--format", "raw"}).status, 0);
    // Two colours fill the first six bytes; the other 254 entries stay black.
    Bytes want(768, 0);
    // 128 * 63 / 255 is 31.6 and gives 32, where cutting off would give 31. Likewise 3 gives 0.74
    // and so 1 in the next line, while 1 and 2 fall to 0.
    want[0] = 63, want[1] = 32, want[2] = 0;  // 8-bit levels rounded to the nearest 6-bit one
    want[3] = 0, want[4] = 0, want[5] = 1;
    EXPECT_EQ(read_file(s.path("two.pal")), want);
}

}  // namespace
