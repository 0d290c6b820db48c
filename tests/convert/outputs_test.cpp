// Outputs: what may never be replaced, --force, and the command-line
// conventions ("-", --out-dir, one-letter flags, --quiet, --verbose, --version).

#include "convert_support.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace {

// A directory of inputs and of existing files that outputs must not replace.
void make_files(const Scratch& s) {
    write_file(s.path("good.ico"), set_file_bytes({pattern_icon(1)}));
    // sets.ico and sets.dat both hold one icon but differ in name: an .ico name already tells what
    // the file is, while .dat forces a look at the content.
    write_file(s.path("sets.ico"), set_file_bytes({pattern_icon(2)}));
    write_file(s.path("sets.dat"), set_file_bytes({pattern_icon(3)}));
    write_png(s.path("icon1.png"), 16, 16, PNG_FORMAT_GRAY, Bytes(256, 7));
    write_png(s.path("icon2.png"), 16, 16, PNG_FORMAT_GRAY, Bytes(256, 90));
    write_png(s.path("alt.png"), 320, 200, PNG_FORMAT_GRAY, Bytes(64000, 30));
    // The same image goes in twice, so q.tvx holds two pictures, which the info test counts. A
    // failed ASSERT here returns from make_files alone: the calling test carries on with the later
    // files absent.
    ASSERT_EQ(run_convert({"png-to-picture", s.path("alt.png"), s.path("alt.png"), s.path("q.tvx")}).status, 0);
    ASSERT_EQ(run_convert({"set-to-png", s.path("good.ico"), s.path("pal.png")}).status, 0);
    write_file(s.path("notes"), Bytes{'t', 'o', ' ', 'd', 'o', '\n'});
    // ro.png is a real PNG, so nothing but its mode can stand in the way of replacing it. It has
    // to be written before the mode is set.
    write_file(s.path("ro.png"), read_file(s.path("icon1.png")));
    ::chmod(s.path("ro.png").c_str(), 0444);
    std::filesystem::create_directory(s.path("sub"));
    // A directory sits on the first name that --all derives from out.png, so the check has to
    // cover the numbered names and not just the one typed.
    std::filesystem::create_directory(s.path("out-01.png"));
    std::filesystem::create_symlink(s.path("good.ico"), s.path("link.png"));
    // Both links give an input a second name: link.png leads to good.ico, and hard.ico is the very
    // same file as icon1.png, so comparing path strings would not reveal either.
    std::filesystem::create_hard_link(s.path("icon1.png"), s.path("hard.ico"));
}

TEST(ConvertOutputs, NothingIsReplacedThatMayNotBe) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string named, reason;
    };
    // An @ marks a file in the scratch directory. Status 2 goes with a refused name, kind of file
    // or option; status 1 with the read-only file and the absent directory. out.jpg does not
    // exist, so it is refused by name alone, and a file given to --palette counts as an input too.
    const Case cases[] = {
        {{"png-to-set", "@icon1.png", "@icon2.png"}, 2, "icon2.png", "the name is that of a PNG"},
        {{"set-to-png", "@good.ico", "@sets.ico"}, 2, "sets.ico", "the name is that of an icon set"},
        {{"set-to-png", "@good.ico", "@out.jpg"}, 2, "out.jpg", "another format"},
        {{"palette", "default", "@icon1.png", "--format", "gpl"}, 2, "icon1.png", "the name is that of a PNG"},
        {{"png-to-set", "@icon1.png", "@notes"}, 2, "notes", "it is not an icon set"},
        {{"set-to-png", "@good.ico", "@sets.dat"}, 2, "sets.dat", "holds an icon set, not a PNG"},
        {{"png-to-picture", "@alt.png", "@q.tvx", "--palette", "@q.tvx"}, 2, "q.tvx", "is also an input"},
        {{"set-to-png", "@good.ico", "@pal.png", "--palette", "@pal.png"}, 2, "pal.png", "is also an input"},
        {{"set-to-png", "@good.ico", "@link.png"}, 2, "link.png", "is also an input"},
        {{"png-to-set", "@icon1.png", "@hard.ico"}, 2, "hard.ico", "is also an input"},
        {{"set-to-png", "@good.ico", "@sub"}, 2, "sub", "is a directory"},
        {{"picture-to-png", "@q.tvx", "@out.png", "--all"}, 2, "out-01.png", "is a directory"},
        {{"set-to-png", "@good.ico", "@ro.png"}, 1, "ro.png", "is read-only"},
        {{"set-to-png", "@good.ico", "@none/x.png"}, 1, "x.png", "not written: no such directory"},
        {{"set-to-png", "@good.ico", "@new.png", "-x"}, 2, "", "set-to-png has no option -x"},
    };
    for (const Case& c : cases) {
        // Each row gets its own directory, so a file that one row wrongly writes cannot change the
        // result of the next.
        Scratch s;
        make_files(s);
        auto before = snapshot(s);
        Outcome r = run_convert(in_scratch(s, c.args));
        EXPECT_EQ(r.status, c.status) << c.args[0] << " " << c.named << ": " << r.err;
        // The message must put the file's name right before a colon, as in "ro.png: ". For the -x
        // row the name is empty, so this asks just for a colon and a space.
        EXPECT_NE(r.err.find(c.named + ": "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
        EXPECT_TRUE(snapshot(s) == before) << c.named << ": a file changed, appeared or was left behind";
    }
}

// The trial's case: a link to another user's directory, planted in a shared
// sticky directory by a third, is not followed on the way to the output.
TEST(ConvertOutputs, ADirectoryLinkPlantedInASharedDirectoryIsNotFollowed) {
    if (geteuid() != 0) GTEST_SKIP() << "planting a link as another user takes root (setpriv)";
    if (access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "no setpriv to plant the link as another user";
    // The modes let uid 2001 reach st and create an entry there. They are set with chmod because
    // the umask can strip the write bits from the mode given to mkdir.
    Scratch s;
    ::chmod(s.dir.path.c_str(), 0755);
    ::mkdir(s.path("st").c_str(), 0755);
    ::chmod(s.path("st").c_str(), 01777);
    ::mkdir(s.path("vict").c_str(), 0755);
    write_file(s.path("good.ico"), set_file_bytes({pattern_icon(1)}));
    // The target is already a PNG, which set-to-png may replace, so a refusal has to come from the
    // link in the directory part of the path.
    write_png(s.path("vict/keep.png"), 16, 16, PNG_FORMAT_GRAY, Bytes(256, 7));
    const Bytes kept = read_file(s.path("vict/keep.png"));
    const std::string plant =
        "setpriv --reuid=2001 --regid=2001 --clear-groups ln -s '" + s.path("vict") + "' '" + s.path("st/d") + "'";
    ASSERT_EQ(std::system(plant.c_str()), 0);
    Outcome r = run_convert({"set-to-png", s.path("good.ico"), s.path("st/d/keep.png")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("keep.png: not written: a link was refused\n"), std::string::npos) << r.err;
    EXPECT_EQ(read_file(s.path("vict/keep.png")), kept);
    // The iterator skips "." and "..", so a count of 1 means keep.png alone, with no temporary
    // file next to it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(s.path("vict")), {}), 1) << "a file left beside it";
}

TEST(ConvertOutputs, ADeviceOrAPipeIsNeverRenamedOver) {
    Scratch s;
    write_file(s.path("good.ico"), set_file_bytes({pattern_icon(1)}));
    ASSERT_EQ(::mkfifo(s.path("pipe.png").c_str(), 0644), 0);
    // --force lifts the checks on a file's kind but not this one. No process reads the pipe, so a
    // plain blocking open for writing would hang here.
    Outcome r = run_convert({"set-to-png", s.path("good.ico"), s.path("pipe.png"), "--force"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("pipe.png: is not a plain file"), std::string::npos) << r.err;
    EXPECT_TRUE(std::filesystem::is_fifo(s.path("pipe.png")));
}

TEST(ConvertOutputs, ForceEmptyFilesAndFlagsAfterTheOperands) {
    struct Case {
        std::vector<std::string> args;
        std::string written;
    };
    // The first two outputs are refused without --force, as the table of refusals shows. An empty
    // file may be replaced without it, and -d after the operands must not be taken for the output.
    const Case cases[] = {
        {{"png-to-set", "@icon1.png", "@notes", "--force"}, "notes"},
        {{"png-to-set", "@icon1.png", "@icon2.png", "-f"}, "icon2.png"},
        {{"set-to-png", "@good.ico", "@empty.png"}, "empty.png"},
        {{"png-to-set", "@icon1.png", "@new.ico", "-d"}, "new.ico"},
    };
    for (const Case& c : cases) {
        Scratch s;
        make_files(s);
        write_file(s.path("empty.png"), {});
        // The listing is taken after empty.png is made, so new.ico is the one name that a row may
        // add.
        std::vector<std::string> names = s.names();
        Outcome r = run_convert(in_scratch(s, c.args));
        EXPECT_EQ(r.status, 0) << c.written << ": " << r.err;
        Bytes got = read_file(s.path(c.written));
        // A PNG starts with an 8-byte signature whose second byte is 'P'; the size test comes
        // first, so got[1] exists. A set of one icon is 22 + 256 = 278 bytes.
        EXPECT_TRUE(c.args[0] == "set-to-png" ? got.size() > 8 && got[1] == 'P' : got.size() == 22 + 256) << c.written;
        // The name goes in at its sorted place, because the vectors are compared element by
        // element.
        if (c.written == "new.ico") names.insert(std::lower_bound(names.begin(), names.end(), "new.ico"), "new.ico");
        EXPECT_EQ(s.names(), names) << "a file named after an option was made";
    }
}

TEST(ConvertOutputs, StandardInputAndOutput) {
    Scratch s;
    make_files(s);
    ASSERT_EQ(run_convert({"set-to-png", s.path("good.ico"), s.path("a.png")}).status, 0);
    Outcome out = run_convert({"set-to-png", s.path("good.ico"), "-"});
    EXPECT_EQ(out.status, 0) << out.err;
    EXPECT_TRUE(Bytes(out.out.begin(), out.out.end()) == read_file(s.path("a.png")));
    // The second argument of run_convert is the file fed to standard input. Going from set to PNG
    // and back must give the same bytes as good.ico.
    Outcome in = run_convert({"png-to-set", "-", s.path("b.ico")}, s.path("a.png"));
    EXPECT_EQ(in.status, 0) << in.err;
    EXPECT_EQ(read_file(s.path("b.ico")), read_file(s.path("good.ico")));
    Outcome both = run_convert({"set-to-png", "-", "-", "--scale", "2"}, s.path("good.ico"));
    EXPECT_EQ(both.status, 0) << both.err;
    Outcome info = run_convert({"info", "-"}, s.path("q.tvx"));
    EXPECT_NE(info.out.find("picture count 2"), std::string::npos) << info.out;
    Outcome stats = run_convert({"png-to-set", s.path("icon1.png"), "-", "--stats"});
    EXPECT_EQ(stats.out.size(), 22u + 256) << "the figures must not mix with the set";
    EXPECT_NE(stats.err.find("1 icons"), std::string::npos) << stats.err;
}

TEST(ConvertOutputs, OutDirGivesEachInputItsOwnOutput) {
    Scratch s;
    make_files(s);
    std::filesystem::create_directory(s.path("d"));
    write_file(s.path("B.ICO"), set_file_bytes({pattern_icon(5), pattern_icon(6)}));
    Outcome r = run_convert({"set-to-png", s.path("good.ico"), s.path("B.ICO"), "--out-dir", s.path("d"), "-v"});
    EXPECT_EQ(r.status, 0) << r.err;
    // The new extension follows the case of the old one: B.ICO becomes B.PNG, not B.png.
    EXPECT_NE(r.err.find("wrote " + s.path("d") + "/B.PNG"), std::string::npos) << r.err;
    ASSERT_EQ(run_convert({"set-to-png", s.path("B.ICO"), s.path("b.png")}).status, 0);
    EXPECT_EQ(read_file(s.path("d/B.PNG")), read_file(s.path("b.png")));
    r = run_convert({"png-to-set", s.path("icon1.png"), s.path("icon2.png"), "--out-dir", s.path("d")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_file(s.path("d/icon2.ico")).size(), 22u + 256);
    // One refused output stops the batch before anything is written.
    write_file(s.path("d/good.png"), Bytes{'x'});
    auto before = snapshot(s);
    // good.ico comes second on purpose: d/good.png now holds one byte that is no PNG, while
    // d/sets.png would be free to write. Its absence afterwards shows that all outputs are checked
    // before the first is written.
    r = run_convert({"set-to-png", s.path("sets.ico"), s.path("good.ico"), "--out-dir", s.path("d")});
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_FALSE(std::filesystem::exists(s.path("d/sets.png")));
}

TEST(ConvertOutputs, QuietVerboseAndVersion) {
    Scratch s;
    // The file announces two icons but carries the data of one. Icons count from 0, so the warning
    // names icon 1, and the conversion still succeeds.
    write_file(s.path("short.ico"), set_file_bytes({pattern_icon(1)}, 2));
    struct Case {
        std::vector<std::string> options;
        bool warned, told;
    };
    // The last row shows that the two options are independent: -q drops the warning while
    // --verbose still reports what was written.
    const Case cases[] = {{{}, true, false}, {{"--quiet"}, false, false}, {{"-q", "--verbose"}, false, true}};
    for (const Case& c : cases) {
        // All rows write the same a.png; from the second row on it replaces a PNG, which needs no
        // --force.
        std::vector<std::string> args = {"set-to-png", s.path("short.ico"), s.path("a.png")};
        args.insert(args.end(), c.options.begin(), c.options.end());
        Outcome r = run_convert(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err.find("warning: the file ends inside icon 1") != std::string::npos, c.warned) << r.err;
        EXPECT_EQ(r.err.find("wrote") != std::string::npos, c.told) << r.err;
    }
    Outcome v = run_convert({"--version"});
    EXPECT_EQ(v.status, 0);
    // Searching backwards from position 0 can match at the very start only, so this tests for a
    // prefix.
    EXPECT_EQ(v.out.rfind("marrowby-convert ", 0), 0u) << v.out;
}

}  // namespace
