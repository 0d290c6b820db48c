// The program's start and end through ed_main: the command line, the file
// name and count prompts at start, files in other directories, files that are
// not icon sets, the data files from the program's directory.

#include "editor/journey.h"

#include "editor.h"
#include "headless.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The file name prompt's window, the count prompt's, a two-line message box's.
bool name_prompt_shown(const Look& l) { return window_at(l, 84, 84, 235, 115); }
// This window shares rows 84 to 115 with the name prompt's and is only 4 pixels wider on each
// side.
bool count_prompt_shown(const Look& l) { return window_at(l, 80, 84, 239, 115); }

TEST_F(EditorJourney, WithoutAnArgumentTheNameAndCountAreAskedAndSavedAsTyped) {
    // The first Space closes the title box and the second leaves the bare picture for the name
    // prompt. Enter on an empty name must not get as far as the count.
    Outcome o =
        run({}, {keys({key::SPACE}), look("bare picture"), keys({key::SPACE}), look("name asked"), keys({key::ENTER}),
                 look("empty name asked again"), text("ICONS"), keys({key::ENTER}), look("count asked"), text("3"),
                 keys({key::ENTER}), look("set screen"), keys({key::CTRL_S}), quit()});
    ASSERT_TRUE(o.returned);
    EXPECT_EQ(o.status, ED_EXIT_OK);
    EXPECT_FALSE(name_prompt_shown(o.look("bare picture")));
    EXPECT_TRUE(name_prompt_shown(o.look("name asked")));
    EXPECT_TRUE(name_prompt_shown(o.look("empty name asked again")));
    EXPECT_TRUE(count_prompt_shown(o.look("count asked")));
    EXPECT_EQ(o.look("count asked").file_name, "ICONS.ICO");
    EXPECT_EQ(o.look("set screen").count, 3);
    EXPECT_EQ(shown_icon(o.look("set screen"), 2), blank_icon());
    // The header counts 3 but no icons follow it; resize() then fills up to 22 + 768 = 790 bytes
    // with 255, the value that blank icons are saved as.
    Bytes want = icon_set_file(3, 0);
    want.resize(22 + 3 * 256, 255);
    EXPECT_EQ(read_file("ICONS.ICO"), want);  // 22 + 256 x 3 bytes
    EXPECT_EQ(hl_mode(), 0x03);               // back in text mode
}

TEST_F(EditorJourney, APathArgumentOpensAndSavesTheFileInItsOwnDirectory) {
    ASSERT_EQ(mkdir("art", 0755), 0);
    ASSERT_EQ(mkdir("art/sets", 0755), 0);
    struct Case {
        std::string argument, saved;
        int16_t count;
    };
    // The two files differ only in the case of their extension, so their counts, 4 and 2, tell
    // which was opened. A name with a dot is used as it stands; one without gets ".ICO".
    const Case cases[] = {
        {"art/sets/toolbar-icons.ico", "art/sets/toolbar-icons.ico", 4},
        {"art/sets/toolbar-icons", "art/sets/toolbar-icons.ICO", 2},
        {temp.path + "/art/../art/sets/toolbar-icons.ico", "art/sets/toolbar-icons.ico", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        restart();
        // Both files are written again for each case, because the save shortens one: the first
        // case leaves 3 icons in the file that the third expects to open with 4.
        write_file("art/sets/toolbar-icons.ico", icon_set_file(4));
        write_file("art/sets/toolbar-icons.ICO", icon_set_file(2));  // the name without a dot, ".ICO" appended
        Outcome o =
            run({c.argument, "ignored.ico"}, {start(), look("opened"), keys({key::DEL}), keys({key::CTRL_S}), quit()});
        ASSERT_TRUE(o.returned);
        EXPECT_EQ(o.look("opened").count, c.count);
        EXPECT_EQ(read_file(c.saved).size(), 22u + 256 * (c.count - 1));
    }
    EXPECT_EQ(read_file("ignored.ico").size(), 0u);
}

TEST_F(EditorJourney, ArgumentsThatCannotNameAFileEndBeforeTheScreenIsSet) {
    // 4092 characters grow to 4096 once ".ICO" is appended, which leaves no room for the
    // terminating zero in the 4096 bytes that Linux allows a path. The last argument is too long
    // as given.
    const std::vector<std::string> arguments = {"", std::string(4092, 'A'), std::string(4096, 'A') + ".ICO"};
    for (const std::string& argument : arguments) {
        SCOPED_TRACE(argument.size());
        restart();
        testing::internal::CaptureStderr();
        Outcome o = run({argument}, {});
        // The capture has to end before the ASSERT below can leave the test, or stderr would stay
        // captured for the tests that follow.
        const std::string said = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(o.returned);
        EXPECT_EQ(o.status, ED_EXIT_USAGE);
        EXPECT_NE(said.find("marrowby: cannot open"), std::string::npos) << said;
        EXPECT_NE(said.find(argument.empty() ? "empty" : "longer than the system allows"), std::string::npos) << said;
        EXPECT_TRUE(hl_calls_of(0x10, 0x0013).empty());  // mode 13h was never asked for
    }
}

TEST_F(EditorJourney, AFileThatIsNoIconSetOpensEmptyIsSaidSoAndIsSavedOverOnlyAfterYes) {
    const Bytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    Bytes one_blank = icon_set_file(1, 0), two_blank = icon_set_file(2, 0);
    one_blank.resize(22 + 256, 255);
    two_blank.resize(22 + 512, 255);
    struct Case {
        const char* what;
        Script after_insert;
        Bytes file;
    };
    // Enter alone answers no; Left before it answers yes. In the last case the second Ctrl+S has
    // no answer behind it, and the file must still grow from 278 to 534 bytes, the size of two
    // icons.
    const Case cases[] = {
        {"no keeps the file", keys({key::CTRL_S, key::ENTER}), png},
        {"yes saves over it", keys({key::CTRL_S, key::LEFT, key::ENTER}), one_blank},
        {"once saved, no more questions", keys({key::CTRL_S, key::LEFT, key::ENTER, key::INS, key::CTRL_S}), two_blank},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        write_file("PICTURE.PNG", png);
        Outcome o = run({"PICTURE.PNG"},
                        {start(), look("told"), keys({key::ENTER}), look("set screen"), keys({key::INS, key::CTRL_S}),
                         look("asked"), keys({key::RIGHT}), c.after_insert, quit()});
        ASSERT_TRUE(o.returned);
        EXPECT_TRUE(window_at(o.look("told"), 36, 75, 284, 125));  // two lines, the longer of 29 bytes
        // A file that is refused gives an empty set at once, whereas a missing file leads to the
        // count prompt.
        EXPECT_EQ(o.look("set screen").count, 0);
        EXPECT_TRUE(window_at(o.look("asked"), 40, 36, 280, 127));
        EXPECT_EQ(read_file("PICTURE.PNG"), c.file);
    }
}

TEST_F(EditorJourney, ASetFileCutShortSaysHowManyIconsWereRead) {
    // The header says 5 but only icons 0 and 1 follow. The count stays 5, and the checks sit on
    // both sides of the cut: icon 1 is the last one read, icon 2 the first left blank.
    write_file("SHORT.ICO", icon_set_file(5, 2));
    Outcome o = run({"SHORT"}, {start(), look("told"), keys({key::ENTER}), look("set screen"), quit()});
    ASSERT_TRUE(o.returned);
    EXPECT_TRUE(window_at(o.look("told"), 40, 75, 280, 125));  // "Only 2 of 5 icons were read." and its Korean
    EXPECT_EQ(o.look("set screen").count, 5);
    EXPECT_EQ(shown_icon(o.look("set screen"), 1), file_icon(1));
    EXPECT_EQ(shown_icon(o.look("set screen"), 2), blank_icon());
}

TEST_F(EditorJourney, TheDataFilesComeFromTheProgramsDirectoryWhateverTheCurrentOne) {
    write_file("SET.ICO", icon_set_file(1));
    Outcome found = run({"SET"}, {start(), look("set screen"), quit()});
    restart();
    // The directory "nowhere" is not created, so no data file can be found beside the program,
    // while SET.ICO still comes from the current directory.
    Outcome missing = run_journey_from(temp.path + "/nowhere/marrowby", {"SET"}, {start(), look("set screen"), quit()});
    ASSERT_TRUE(found.returned);
    ASSERT_TRUE(missing.returned);  // the program goes on without its data files
    const Look& with = found.look("set screen");
    const Look& without = missing.look("set screen");
    EXPECT_NE(pixel_of(with, 0, 0), pixel_of(with, 16, 23));  // the picture's border beside the panel
    EXPECT_EQ(pixel_of(without, 0, 0), 0);                    // black where the picture would be
    EXPECT_EQ(shown_icon(without, 0), file_icon(0));
    EXPECT_EQ(frame_colour(without, 0), 9);
}

TEST_F(EditorJourney, EscAtTheStartUpNamePromptAsksAgainAndTheCloseButtonMayQuitThere) {
    // Esc has no earlier set to return to here, so the name is asked again. Enter declines the
    // first quit question and leads back to the prompt; Left, Enter accepts the second and ends
    // the run without quit().
    Outcome again =
        run({}, {start(), keys({key::ESC}), look("asked again"), close_window(), look("quit asked"), keys({key::ENTER}),
                 look("asked once more"), close_window(), keys({key::LEFT, key::ENTER})});
    ASSERT_TRUE(again.returned);
    EXPECT_EQ(again.status, ED_EXIT_OK);
    EXPECT_TRUE(name_prompt_shown(again.look("asked again")));
    EXPECT_TRUE(window_at(again.look("quit asked"), 64, 72, 256, 127));
    EXPECT_TRUE(name_prompt_shown(again.look("asked once more")));
    EXPECT_EQ(again.look("asked once more").file_name, "");
    EXPECT_EQ(hl_mode(), 0x03);
}

TEST_F(EditorJourney, TheCloseButtonAtTheTitleBoxOrTheBarePictureAsksAtOnce) {
    struct Case {
        const char* what;
        Script before;
    };
    const Case cases[] = {{"the title box", {}}, {"the bare picture", keys({key::SPACE})}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        // The close button comes before any name is typed, and its question must appear without
        // the name prompt opening first.
        Outcome o = run({}, {c.before, close_window(), look("asked"), keys({key::LEFT, key::ENTER})});
        ASSERT_TRUE(o.returned);
        EXPECT_EQ(o.status, ED_EXIT_OK);
        EXPECT_TRUE(window_at(o.look("asked"), 64, 72, 256, 127));
        EXPECT_FALSE(name_prompt_shown(o.look("asked")));
        EXPECT_EQ(hl_mode(), 0x03);
    }
}

}  // namespace
