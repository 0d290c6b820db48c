// File names found as DOS finds them: where no file has exactly the name
// given, the one that differs only in letter case is opened and saved.

#include "editor/journey.h"

#include "editor.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Each case: the files there are, how the name is given, the file that is
// read (its count tells which) and the one that Ctrl+S then writes.
TEST_F(EditorJourney, ANameIsFoundWhateverTheCaseOfItsLettersAndSavedUnderItsOwnName) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, uint8_t>> files;  // name, icon count
        std::vector<std::string> arguments;
        Script given;
        std::string opened;
        int16_t count;
    };
    const Case cases[] = {
        {"tango from the command line", {{"tango.ico", 4}}, {"tango"}, {}, "tango.ico", 4},
        {"tango typed at the name prompt",
         {{"tango.ico", 4}},
         {},
         join({text("tango"), keys({key::ENTER})}),
         "tango.ico",
         4},
        {"a path whose last part differs", {{"art/Tango.Ico", 3}}, {"art/TANGO.ICO"}, {}, "art/Tango.Ico", 3},
        {"the exact name wins", {{"tango.ico", 4}, {"tango.ICO", 2}}, {"tango"}, {}, "tango.ICO", 2},
        {"then the first in byte order",
         {{"tango.ico", 4}, {"TANGO.ico", 2}, {"Tango.ico", 3}},
         {"tango"},
         {},
         "TANGO.ico",
         2},
        {"a directory is no file",
         {{"tango.ico/x", 4}},
         {"tango"},
         join({text("2"), keys({key::ENTER})}),
         "tango.ICO",
         2},
        {"a new name stays as typed",
         {{"tangos.ico", 4}},
         {"tango"},
         join({text("5"), keys({key::ENTER})}),
         "tango.ICO",
         5},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        const std::string here = temp.file("case" + std::to_string(n++));  // a directory of its own
        ASSERT_EQ(mkdir(here.c_str(), 0755), 0);
        ASSERT_EQ(chdir(here.c_str()), 0);
        mkdir("art", 0755);
        for (const auto& [name, count] : c.files) {
            if (name == "tango.ico/x") mkdir("tango.ico", 0755);
            write_file(name, icon_set_file(count));
        }
        Outcome o = run(c.arguments, {keys({key::SPACE, key::SPACE}), c.given, look("opened"), keys({key::DEL}),
                                      keys({key::CTRL_S}), quit()});
        ASSERT_TRUE(o.returned);
        EXPECT_EQ(o.look("opened").file_name, c.opened);
        EXPECT_EQ(o.look("opened").count, c.count);
        EXPECT_EQ(read_file(c.opened).size(), 22u + 256 * (c.count - 1));  // Del, then Ctrl+S wrote this file
        for (const auto& [name, count] : c.files) {
            if (name == c.opened || name == "tango.ico/x") continue;
            EXPECT_EQ(read_file(name), icon_set_file(count)) << name;
        }
    }
}

TEST_F(EditorJourney, CtrlNWithTangoOpensTheLowercaseSample) {
    write_file("tango.ico", icon_set_file(6));
    write_file("OTHER.ICO", icon_set_file(2));
    Outcome o = run({"OTHER"}, {start(), keys({key::CTRL_N}), text("tango"), keys({key::ENTER}), look("new set"),
                                keys({key::INS, key::CTRL_S}), quit()});
    ASSERT_TRUE(o.returned);
    EXPECT_EQ(o.look("new set").file_name, "tango.ico");
    EXPECT_EQ(o.look("new set").count, 6);
    EXPECT_EQ(read_file("tango.ico").size(), 22u + 256 * 7);
    EXPECT_TRUE(read_file("tango.ICO").empty());
}

}  // namespace

namespace {

// A save that fails offers Save as; the set then belongs to the new file,
// and the read-only one is as it was.
TEST_F(EditorJourney, ASaveThatFailsOffersSaveAsAndTheSetMovesToTheNewFile) {
    const Bytes old = icon_set_file(3);
    write_file("LOCKED.ICO", old);
    chmod("LOCKED.ICO", 0444);
    write_file("other.ico", icon_set_file(5));
    Outcome o = run({"LOCKED"}, {start(), keys({key::INS, key::CTRL_S}), look("told"), keys({key::ENTER}),
                                 look("offered"), keys({key::LEFT, key::ENTER}), look("name asked"), text("other"),
                                 keys({key::ENTER}), look("asked to write over"), keys({key::LEFT, key::ENTER}),
                                 look("saved elsewhere"), keys({key::DEL, key::CTRL_S}), quit()});
    ASSERT_TRUE(o.returned);
    EXPECT_TRUE(window_at(o.look("name asked"), 84, 84, 235, 115));
    EXPECT_EQ(o.look("saved elsewhere").file_name, "other.ico");  // found whatever the case, as at every prompt
    EXPECT_EQ(o.look("saved elsewhere").title, "other.ico - Marrowby");
    EXPECT_EQ(read_file("LOCKED.ICO"), old);
    EXPECT_EQ(read_file("other.ico").size(), 22u + 256 * 3);  // Ctrl+S now writes the new file
}

// Ctrl+A saves under a new name; Esc at its prompt, or "no" to writing over
// another set, keeps the set's file as it was.
TEST_F(EditorJourney, SaveAsWritesTheSetUnderTheNameTyped) {
    write_file("SET.ICO", icon_set_file(3));
    write_file("TAKEN.ICO", icon_set_file(5));
    Outcome o = run({"SET.ICO"}, {start(), keys({key::INS, key::CTRL_A, key::ESC}), look("cancelled"),
                                  keys({key::CTRL_A}), text("TAKEN"), keys({key::ENTER, key::ENTER}), look("declined"),
                                  keys({key::CTRL_A}), text("COPY"), keys({key::ENTER}), look("saved as"), quit()});
    ASSERT_TRUE(o.returned);
    EXPECT_EQ(o.look("cancelled").file_name, "SET.ICO");
    EXPECT_EQ(o.look("declined").file_name, "SET.ICO");
    EXPECT_EQ(read_file("TAKEN.ICO"), icon_set_file(5));
    EXPECT_EQ(o.look("saved as").file_name, "COPY.ICO");
    EXPECT_EQ(o.look("saved as").unsaved, 0);
    EXPECT_EQ(read_file("COPY.ICO").size(), 22u + 256 * 4);
    EXPECT_EQ(read_file("SET.ICO"), icon_set_file(3));
}

}  // namespace
