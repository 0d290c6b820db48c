// The command line: the options and their answers on standard output or
// error, the exit statuses, and which word names the icon set file.

#include "editor/journey.h"

#include "editor.h"
#include "headless.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Feeds word lists to the argument check and to the file lookup directly, then opens a dash-named
// file through a whole run. One check's status and both streams travel together from check() to
// the assertions, where says() judges each stream. The two tables leave out the program name,
// which is put in front before each call.
struct Said {
    int status;
    std::string out, err;
};

Said check(std::vector<const char*> words) {
    // The vector came by value, so the name goes into a copy and the caller's case keeps its own
    // words.
    words.insert(words.begin(), "marrowby");
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // The count includes the program name, so a case without words passes 1. No null pointer
    // follows the last word; the count alone marks the end.
    const int status = ed_check_arguments(int(words.size()), words.data());
    Said said{status, testing::internal::GetCapturedStdout(), ""};
    // Fetching a stream also ends its capture, so both are restored before a failing assertion
    // prints.
    said.err = testing::internal::GetCapturedStderr();
    return said;
}

// Whether a stream said the text (nothing at all when the text is empty).
bool says(const std::string& got, const char* want) {
    // Empty text needs its own branch because find("") matches at position 0 of whatever was
    // printed. Other text may stand anywhere in the output.
    return *want ? got.find(want) != std::string::npos : got.empty();
}

TEST(CommandLine, OptionsAnswerOnTheirStreamWithTheirStatus) {
    struct Case {
        std::vector<const char*> words;
        int status;
        const char* out;
        const char* err;
    };
    // clang-format off
    const Case cases[] = {
        {{"--help"},                   ED_EXIT_OK,    "usage: marrowby [FILE]\n", ""},
        {{"-h"},                       ED_EXIT_OK,    "usage: marrowby [FILE]\n", ""},
        {{"SET", "--help"},            ED_EXIT_OK,    "usage: marrowby [FILE]\n", ""},
        {{"--version"},                ED_EXIT_OK,    "marrowby " MARROWBY_VERSION "\n", ""},
        {{"--bogus"},                  ED_EXIT_USAGE, "", "marrowby: unknown option \"--bogus\""},
        {{"--help", "-x"},             ED_EXIT_USAGE, "", "marrowby: unknown option \"-x\""},
        {{"-"},                        ED_EXIT_USAGE, "", "marrowby: unknown option \"-\""},
        {{"--", ""},                   ED_EXIT_USAGE, "", "the file name is empty"},
        {{},                           ED_GO_ON,      "", ""},
        {{"SET", "--", "--help"},      ED_GO_ON,      "", ""},
        {{"--", "-x"},                 ED_GO_ON,      "", ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.words));
        const Said said = check(c.words);
        EXPECT_EQ(said.status, c.status);
        EXPECT_TRUE(says(said.out, c.out)) << said.out;
        EXPECT_TRUE(says(said.err, c.err)) << said.err;
    }
}

TEST(CommandLine, TheFileIsTheFirstWordThatIsNoOption) {
    struct Case {
        std::vector<const char*> words;
        const char* file;
    };
    // Only the first double dash ends the options, so the second one in "-- -- x" is itself the
    // file. The lookup passes over "-v" without rejecting it; refusing unknown options is the
    // check's part.
    const Case cases[] = {
        {{}, nullptr},        {{"--"}, nullptr},         {{"A.ICO", "B.ICO"}, "A.ICO"},
        {{"--", "-x"}, "-x"}, {{"--", "--", "x"}, "--"}, {{"-v", "A", "--", "B"}, "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.words));
        std::vector<const char*> words = c.words;
        words.insert(words.begin(), "marrowby");
        const char* file = ed_file_argument(int(words.size()), words.data());
        // A std::string must not be built from a null pointer, so no file becomes "(none)" on both
        // sides and the comparison is by text.
        EXPECT_EQ(file ? std::string(file) : "(none)", c.file ? std::string(c.file) : "(none)");
    }
}

TEST_F(EditorJourney, AFileWhoseNameBeginsWithADashOpensAfterTheDoubleDash) {
    write_file("-dash.ico", icon_set_file(3));
    Outcome o = run({"--", "-dash.ico"}, {start(), look("opened"), quit()});
    ASSERT_TRUE(o.returned);
    EXPECT_EQ(o.look("opened").file_name, "-dash.ico");
    EXPECT_EQ(o.look("opened").count, 3);
}

}  // namespace
