// Bad inputs and bad command lines: a clear message naming the file, exit
// status 1 or 2, and nothing left behind.

#include "convert_support.h"

#include <gtest/gtest.h>
#include <png.h>

namespace {

// Fixtures in a scratch directory: a sound set and PNG, and damaged files.
void make_fixtures(const Scratch& s) {
    write_file(s.path("good.ico"), set_file_bytes({pattern_icon(1)}));
    Bytes bad_magic = set_file_bytes({pattern_icon(1)});
    bad_magic[15] = ' ';
    write_file(s.path("space.ico"), bad_magic);
    write_file(s.path("text.png"), Bytes{'h', 'e', 'l', 'l', 'o'});
    write_png(s.path("good.png"), 16, 16, PNG_FORMAT_GRAY, Bytes(256, 7));
    Bytes png = read_file(s.path("good.png"));
    write_file(s.path("cut.png"), Bytes(png.begin(), png.begin() + png.size() / 2));
    Bytes flipped = png;
    flipped[20] ^= 0xFF;  // inside IHDR: its CRC no longer holds
    write_file(s.path("crc.png"), flipped);
    write_png(s.path("odd.png"), 20, 16, PNG_FORMAT_GRAY, Bytes(320, 7));
    write_file(s.path("bad.gpl"), Bytes{'G', 'I', 'M', 'P', ' ', 'P', 'a', 'l', 'e', 't', 't', 'e', '\n',
                                         '1', ' ', '2', '\n'});
    write_file(s.path("hot.pal"), Bytes(768, 64));
    write_file(s.path("odd.fnt"), Bytes(100, 0));
    Bytes pic(300, 0);
    std::copy_n("Tovrenk Picture ", 16, pic.begin());
    write_file(s.path("space.tvx"), pic);
}

TEST(ConvertErrors, DamagedInputsFailWithTheFileNamedAndLeaveNothing) {
    struct Case {
        std::vector<std::string> args;  // "@" marks the output file
        std::string named, reason;
    };
    const Case cases[] = {
        {{"set-to-png", "space.ico", "@.png"}, "space.ico", "not an icon set file"},
        {{"set-to-png", "missing.ico", "@.png"}, "missing.ico", "cannot open"},
        {{"png-to-set", "text.png", "@.ico"}, "text.png", "not a PNG"},
        {{"png-to-set", "cut.png", "@.ico"}, "cut.png", "damaged PNG"},
        {{"png-to-set", "crc.png", "@.ico"}, "crc.png", "damaged PNG"},
        {{"png-to-set", "good.png", "odd.png", "@.ico"}, "odd.png", "not a whole number of 16 x 16 cells"},
        {{"set-to-png", "good.ico", "@.png", "--palette", "bad.gpl"}, "bad.gpl", "line 2"},
        {{"set-to-png", "good.ico", "@.png", "--palette", "hot.pal"}, "hot.pal", "above 63"},
        {{"palette", "space.tvx", "@.gpl"}, "space.tvx", "not a palette file"},
        {{"font-to-png", "odd.fnt", "@.png"}, "odd.fnt", "not a font file"},
        {{"picture-to-png", "space.tvx", "@.png"}, "space.tvx", "not a picture file"},
        {{"packed-to-png", "missing.scr", "@.png"}, "missing.scr", "cannot open"},
    };
    for (const Case& c : cases) {
        Scratch s;
        make_fixtures(s);
        std::vector<std::string> before = s.names();
        std::vector<std::string> args = {c.args[0]};
        for (size_t i = 1; i < c.args.size(); i++) {
            const std::string& a = c.args[i];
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
        EXPECT_NE(r.err.find("--help"), std::string::npos) << r.err;
    }
    EXPECT_EQ(s.names(), before);
    EXPECT_EQ(read_file(s.path("good.ico")), set_file_bytes({pattern_icon(1)}));
}

TEST(ConvertErrors, ASetCutShortIsDrawnAsTheEditorReadsItWithAWarning) {
    Scratch s;
    write_file(s.path("short.ico"), set_file_bytes({pattern_icon(1), pattern_icon(2)}, 3));
    Outcome r = run_convert({"set-to-png", s.path("short.ico"), s.path("a.png")});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("short.ico: warning: the file ends inside icon 2"), std::string::npos) << r.err;
    ASSERT_EQ(run_convert({"png-to-set", s.path("a.png"), s.path("b.ico"), "--count", "3"}).status, 0);
    EXPECT_EQ(read_file(s.path("b.ico")), set_file_bytes({pattern_icon(1), pattern_icon(2), Bytes(256, 255)}));
}

TEST(ConvertErrors, HelpListsEveryCommand) {
    Outcome r = run_convert({"--help"});
    EXPECT_EQ(r.status, 0);
    for (const char* c : {"set-to-png", "png-to-set", "picture-to-png", "png-to-picture", "packed-to-png",
                          "palette", "font-to-png", "info"})
        EXPECT_NE(r.out.find(c), std::string::npos) << c;
}

TEST(ConvertInfo, VerdictsOnSoundAndDamagedFiles) {
    Scratch s;
    make_fixtures(s);
    write_file(s.path("short.ico"), set_file_bytes({pattern_icon(1), pattern_icon(2)}, 5));
    write_file(s.path("many.ico"), set_file_bytes({pattern_icon(1)}, 200));
    struct Case {
        std::string file;
        int status;
        std::string says;
    };
    // clang-format off
    const Case cases[] = {
        {"good.ico", 0, "icon count 1"},
        {"good.png", 0, "16 x 16"},
        {"short.ico", 1, "ends inside icon 2"},
        {"many.ico", 1, "first 42"},
        {"space.ico", 1, "zero"},
        {"crc.png", 1, "damaged PNG"},
        {"hot.pal", 1, "above 63"},
    };
    // clang-format on
    for (const Case& c : cases) {
        Outcome r = run_convert({"info", s.path(c.file)});
        EXPECT_EQ(r.status, c.status) << c.file << ": " << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.file << ": " << r.out;
        EXPECT_NE(r.out.find(c.status ? "DAMAGED" : "sound"), std::string::npos) << r.out;
    }
}

}  // namespace
