// Bad inputs and bad command lines: a clear message naming the file, exit
// status 1 or 2, and nothing left behind.

#include "convert_support.h"

#include <gtest/gtest.h>
#include <png.h>

namespace {

void write_text(const std::string& path, const std::string& text) { write_file(path, Bytes(text.begin(), text.end())); }

// A PNG that is only its signature, an IHDR of this size (8-bit grey) and IEND.
Bytes header_only_png(uint32_t w, uint32_t h) {
    // The sizes go in high byte first, so 8192 becomes 0, 0, 32, 0. There is no image data chunk:
    // a converter that refuses the file by its size does so from the header alone.
    Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (uint32_t v : {w, h})
        for (int k = 3; k >= 0; k--) b.push_back(uint8_t(v >> (8 * k)));
    b.insert(b.end(), {8, 0, 0, 0, 0});
    uint32_t crc = ~0u;
    // PNG's CRC covers the chunk's type and data but not its length, hence the start at index 12:
    // 17 bytes, 4 of type and 13 of data. It has to be right, or the file could be refused as
    // damaged instead of for its size.
    for (size_t i = 12; i < b.size(); i++) {
        crc ^= b[i];
        for (int k = 0; k < 8; k++) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    crc = ~crc;
    for (int k = 3; k >= 0; k--) b.push_back(uint8_t(crc >> (8 * k)));
    b.insert(b.end(), {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82});
    return b;
}

// Fixtures in a scratch directory: a sound set and PNG, and damaged files.
void make_fixtures(const Scratch& s) {
    write_file(s.path("good.ico"), set_file_bytes({pattern_icon(1)}));
    Bytes bad_magic = set_file_bytes({pattern_icon(1)});
    // Index 15 is the zero that ends the first 16 bytes of a set; the rest of the file stays as it
    // was.
    bad_magic[15] = ' ';
    write_file(s.path("space.ico"), bad_magic);
    write_file(s.path("text.png"), Bytes{'h', 'e', 'l', 'l', 'o'});
    write_png(s.path("good.png"), 16, 16, PNG_FORMAT_GRAY, Bytes(256, 7));
    Bytes png = read_file(s.path("good.png"));
    // Half the file still holds the whole signature, so the case tests a damaged PNG and not a
    // file that is no PNG.
    write_file(s.path("cut.png"), Bytes(png.begin(), png.begin() + png.size() / 2));
    Bytes flipped = png;
    flipped[20] ^= 0xFF;  // inside IHDR: its CRC no longer holds
    write_file(s.path("crc.png"), flipped);
    write_png(s.path("odd.png"), 20, 16, PNG_FORMAT_GRAY, Bytes(320, 7));
    write_file(s.path("bad.gpl"),
               Bytes{'G', 'I', 'M', 'P', ' ', 'P', 'a', 'l', 'e', 't', 't', 'e', '\n', '1', ' ', '2', '\n'});
    // The size is that of a full palette, 256 x 3; only the level is wrong, one above the highest
    // six-bit value.
    write_file(s.path("hot.pal"), Bytes(768, 64));
    write_file(s.path("odd.fnt"), Bytes(100, 0));
    Bytes pic(300, 0);
    // The 16 characters end in a space, and the literal's own zero is not copied.
    std::copy_n("Tovrenk Picture ", 16, pic.begin());
    write_file(s.path("space.tvx"), pic);
    write_png(s.path("wide.png"), 9000, 1, PNG_FORMAT_GRAY, Bytes(9000, 0));
    // 8192 is the longest side the converter reads, so this image passes that limit and is refused
    // by the next ones: too many rows for a set, too large for a screen.
    write_file(s.path("huge.png"), header_only_png(8192, 8192));
    // At --scale 25 this is exactly 320 x 200, so the memory limit is what refuses it: 8000 x 5000
    // x 4 bytes is 160,000,000, or 152 MiB.
    write_file(s.path("tall.png"), header_only_png(8000, 5000));  // 39 KB in the trial, 152 MiB decoded
    Bytes noise(64000 * 3);  // colours all over the palette: too few runs for a packed screen
    for (size_t i = 0; i < noise.size(); i++) noise[i] = uint8_t((i * 2654435761u) >> 13);
    write_png(s.path("noise.png"), 320, 200, PNG_FORMAT_RGB, noise);
    // The numbers in these three files would look valid if cut to 32 bits: 4294967297 is 2^32 + 1
    // and would read as 1, -4294967041 as 255, and the count 4294967298 as 2.
    write_text(s.path("wrap.gpl"), "GIMP Palette\n4294967297 0 0\n");
    write_text(s.path("neg.gpl"), "GIMP Palette\n0 -4294967041 0\n");
    write_text(s.path("count.pal"), "JASC-PAL\n0100\n4294967298\n1 2 3\n");
}

TEST(ConvertErrors, DamagedInputsFailWithTheFileNamedAndLeaveNothing) {
    struct Case {
        std::vector<std::string> args;  // "@" marks the output file
        std::string named, reason;
    };
    const Case cases[] = {
        {{"set-to-png", "space.ico", "@.png"}, "space.ico", "not an icon set file"},
        {{"set-to-png", "missing.ico", "@.png"}, "missing.ico", "no such file"},
        {{"png-to-set", "text.png", "@.ico"}, "text.png", "not a PNG"},
        {{"png-to-set", "cut.png", "@.ico"}, "cut.png", "damaged PNG"},
        {{"png-to-set", "crc.png", "@.ico"}, "crc.png", "damaged PNG"},
        {{"png-to-set", "good.png", "odd.png", "@.ico"}, "odd.png", "not a whole number of 16 x 16 cells"},
        {{"set-to-png", "good.ico", "@.png", "--palette", "bad.gpl"}, "bad.gpl", "line 2"},
        {{"set-to-png", "good.ico", "@.png", "--palette", "hot.pal"}, "hot.pal", "above 63"},
        {{"palette", "space.tvx", "@.gpl"}, "space.tvx", "not a palette file"},
        {{"font-to-png", "odd.fnt", "@.png"}, "odd.fnt", "not a font file"},
        {{"picture-to-png", "space.tvx", "@.png"}, "space.tvx", "not a picture file"},
        {{"packed-to-png", "missing.scr", "@.png"}, "missing.scr", "no such file"},
        {{"png-to-set", "wide.png", "@.ico"}, "wide.png", "9000 x 1 pixels; the converter reads PNGs of at most 8192"},
        {{"png-to-set", "huge.png", "@.ico"}, "huge.png", "more rows than a set of at most 42 icons fills"},
        {{"png-to-picture", "huge.png", "@.tvx"}, "huge.png", "a screen is 320 x 200"},
        {{"png-to-picture", "tall.png", "@.tvx", "--scale", "25"}, "tall.png", "would take 152 MiB decoded"},
        {{"png-to-packed", "noise.png", "@.scr"}, "noise.png", "more than the 65535 that a packed screen may have"},
        {{"set-to-png", "good.ico", "@.png", "--palette", "wrap.gpl"},
         "wrap.gpl",
         "line 2 is not a colour (three levels 0-255): '4294967297'"},
        {{"set-to-png", "good.ico", "@.png", "--palette", "neg.gpl"},
         "neg.gpl",
         "line 2 is not a colour (three levels 0-255): '-4294967041'"},
        {{"set-to-png", "good.ico", "@.png", "--palette", "count.pal"},
         "count.pal",
         "line 3: the colour count '4294967298' is not"},
    };
    // Each case gets fresh fixtures, and the listing is taken before the run, so a leftover of one
    // case cannot upset another.
    for (const Case& c : cases) {
        Scratch s;
        make_fixtures(s);
        std::vector<std::string> before = s.names();
        std::vector<std::string> args = {c.args[0]};
        for (size_t i = 1; i < c.args.size(); i++) {
            const std::string& a = c.args[i];
            // Options, output marks and the word after --scale pass unchanged; other words are
            // taken for files. In the tall.png case `25` stays a number, while a name after
            // --palette becomes a scratch path. A new case whose option takes a value that is no
            // file needs its option named here.
            args.push_back(a[0] == '@' || a[0] == '-' || args.back() == "--scale" ? a : s.path(a));
        }
        for (std::string& a : args)
            if (a[0] == '@') a = s.path("out" + a.substr(1));
        Outcome r = run_convert(args);
        EXPECT_EQ(r.status, 1) << c.args[0] << " " << c.named << ": " << r.err;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
        EXPECT_EQ(s.names(), before) << c.named << ": an output or a temporary file was left";
    }
}

TEST(ConvertErrors, BadCommandLinesExitWithTwo) {
    Scratch s;
    make_fixtures(s);
    // The last case gives one file as input and output; the check of good.ico's bytes at the end
    // shows that it was not overwritten.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"shrink"},
        {"set-to-png", s.path("good.ico")},
        {"set-to-png", s.path("good.ico"), s.path("o.png"), "--sharpen"},
        {"set-to-png", s.path("good.ico"), s.path("o.png"), "--scale", "0"},
        {"set-to-png", s.path("good.ico"), s.path("o.png"), "--columns", "x"},
        {"set-to-png", s.path("good.ico"), s.path("o.png"), "--scale"},
        {"palette", "default", s.path("o.txt")},
        {"palette", "default", s.path("o.pal"), "--format", "bmp"},
        {"set-to-png", s.path("good.ico"), s.path("good.ico")},
    };
    std::vector<std::string> before = s.names();
    for (const auto& args : cases) {
        Outcome r = run_convert(args);
        EXPECT_EQ(r.status, 2) << (args.empty() ? "" : args[0]) << ": " << r.err;
        size_t hint = r.err.find("--help");
        EXPECT_NE(hint, std::string::npos) << r.err;
        // Should no hint be found, `hint` is npos and hint + 1 wraps to 0; the second search then
        // finds nothing either, and only the expectation above fails.
        EXPECT_EQ(r.err.find("--help", hint + 1), std::string::npos) << "one usage hint, not two: " << r.err;
    }
    EXPECT_EQ(s.names(), before);
    EXPECT_EQ(read_file(s.path("good.ico")), set_file_bytes({pattern_icon(1)}));
}

TEST(ConvertErrors, ASetCutShortIsDrawnAsTheEditorReadsItWithAWarning) {
    Scratch s;
    // The header claims three icons and the file holds two. The message counts icons from 0, so
    // the missing third is icon 2.
    write_file(s.path("short.ico"), set_file_bytes({pattern_icon(1), pattern_icon(2)}, 3));
    Outcome r = run_convert({"set-to-png", s.path("short.ico"), s.path("a.png")});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("short.ico: warning: the file ends inside icon 2"), std::string::npos) << r.err;
    ASSERT_EQ(run_convert({"png-to-set", s.path("a.png"), s.path("b.ico"), "--count", "3"}).status, 0);
    // The icon that was missing comes back as 256 pixels of 255; the two present ones must survive
    // the trip through the PNG unchanged.
    EXPECT_EQ(read_file(s.path("b.ico")), set_file_bytes({pattern_icon(1), pattern_icon(2), Bytes(256, 255)}));
}

TEST(ConvertErrors, HelpListsEveryCommand) {
    // Help that was asked for goes to standard output with status 0, unlike the hint after a bad
    // command line, which is looked for in standard error.
    Outcome r = run_convert({"--help"});
    EXPECT_EQ(r.status, 0);
    for (const char* c : {"set-to-png", "png-to-set", "picture-to-png", "png-to-picture", "packed-to-png", "palette",
                          "font-to-png", "info"})
        EXPECT_NE(r.out.find(c), std::string::npos) << c;
}

TEST(ConvertInfo, VerdictsOnSoundAndDamagedFiles) {
    Scratch s;
    make_fixtures(s);
    write_file(s.path("short.ico"), set_file_bytes({pattern_icon(1), pattern_icon(2)}, 5));
    // many.ico and over.ico both claim 200 icons. The first holds one and counts as damaged; the
    // second holds the 42 that the editor reads, so its high count alone is no damage.
    write_file(s.path("many.ico"), set_file_bytes({pattern_icon(1)}, 200));
    write_file(s.path("over.ico"), set_file_bytes(std::vector<Bytes>(42, pattern_icon(3)), 200));
    ASSERT_EQ(run_convert({"palette", "default", s.path("raw.pal"), "--format", "raw"}).status, 0);
    ASSERT_EQ(run_convert({"palette", "default", s.path("dump.raw"), "--format", "raw"}).status, 0);
    struct Case {
        std::string file;
        int status;
        std::string says, verdict;
    };
    // clang-format off
    const Case cases[] = {
        {"good.ico", 0, "icon count 1", "sound"},
        {"good.png", 0, "16 x 16", "sound"},
        {"over.ico", 0, "above 42: not damage, the editor reads the first 42 icons", "sound"},
        {"raw.pal", 0, "palette file", "sound"},
        {"dump.raw", 0, "palette file", "sound"},
        {"short.ico", 1, "ends inside icon 2", "DAMAGED"},
        {"many.ico", 1, "ends inside icon 1", "DAMAGED"},
        {"space.ico", 1, "zero", "DAMAGED"},
        {"crc.png", 1, "damaged PNG", "DAMAGED"},
        {"hot.pal", 1, "above 63", "DAMAGED"},
        {"missing.ico", 1, "no such file", "MISSING"},
        {"/dev/zero", 1, "is larger than 64 MiB", "UNREADABLE"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // An absolute path is used as it is. /dev/zero has no end, so the converter must stop at
        // its own limit instead of reading to the end of the file.
        std::string path = c.file[0] == '/' ? c.file : s.path(c.file);
        Outcome r = run_convert({"info", path});
        EXPECT_EQ(r.status, c.status) << c.file << ": " << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.file << ": " << r.out;
        EXPECT_NE(r.out.find("verdict: " + c.verdict + "\n"), std::string::npos) << r.out;
        if (c.status) {
            EXPECT_NE(r.err.find(path + ": "), std::string::npos) << r.err;
        }
    }
}

}  // namespace
