// The data files beside the program: each one that cannot be read is named
// on standard error with the reason, once, and the program goes on.

#include "editor/journey.h"

#include "editor.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// Copies the program's data files into a directory of their own, damages them in one way per case,
// and runs the editor as if it lived there. Standard error is captured during the run and compared
// whole with the expected lines, so a missing, extra or repeated message fails. The run must also
// end normally with the icon set loaded, whatever happened to the data.
const char* const DATA_FILES[] = {"HAN_G16.FNT", "ENG_G16.FNT", "SPECIAL.FNT", "QUILLMAP.TVX"};

// The data files copied into a directory of the test's, then changed by `harm`.
std::string program_with_data(const std::string& dir, const std::function<void(const std::string&)>& harm) {
    std::filesystem::create_directory(dir);
    for (const char* name : DATA_FILES)
        write_file(dir + "/" + name, read_file(std::string(MARROWBY_SOURCE_DIR "/data/") + name));
    // Runs after all the copies are made. The trailing slash lets a case append a bare file name.
    harm(dir + "/");
    // No file is created under this name; the path only places the program beside the data.
    return dir + "/marrowby";
}

// Keeps the first `bytes` bytes. A count above the file's size would pad it with zeros instead.
void cut(const std::string& path, size_t bytes) {
    std::vector<uint8_t> b = read_file(path);
    b.resize(bytes);
    write_file(path, b);
}

TEST_F(EditorJourney, EachDataFileNotReadIsNamedOnStandardErrorWithItsReason) {
    using Harm = std::function<void(const std::string&)>;
    struct Case {
        const char* what;
        Harm harm;
        std::vector<std::string> lines;
    };
    const std::string none = ": No such file or directory";
    // clang-format off
    const Case cases[] = {
        {"all there", [](const std::string&) {}, {}},
        {"no Hangul font", [](const std::string& d) { unlink((d + "HAN_G16.FNT").c_str()); }, {"HAN_G16.FNT" + none}},
        {"no special font", [](const std::string& d) { unlink((d + "SPECIAL.FNT").c_str()); }, {"SPECIAL.FNT" + none}},
        {"no picture", [](const std::string& d) { unlink((d + "QUILLMAP.TVX").c_str()); }, {"QUILLMAP.TVX" + none}},
        {"a picture that is none", [](const std::string& d) { write_file(d + "QUILLMAP.TVX", {'G', 'I', 'F'}); },
         {"QUILLMAP.TVX: it is not a picture file"}},
        {"a directory for the picture", [](const std::string& d) {
             // The file has to go first, since a directory can't be created under a name that a
             // file holds.
             std::filesystem::remove(d + "QUILLMAP.TVX");
             std::filesystem::create_directory(d + "QUILLMAP.TVX");
         }, {"QUILLMAP.TVX: it is not a regular file"}},
        {"the header cut", [](const std::string& d) { cut(d + "QUILLMAP.TVX", 100); },
         {"QUILLMAP.TVX: it is cut short"}},
        {"the pixels cut", [](const std::string& d) { cut(d + "QUILLMAP.TVX", 2000); },
         {"QUILLMAP.TVX: its picture is cut short"}},
        {"no directory", [](const std::string& d) { std::filesystem::remove_all(d); },
         {"HAN_G16.FNT" + none, "QUILLMAP.TVX" + none}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        write_file("SET.ICO", icon_set_file(2));
        const std::string dir = temp.file("program");
        const std::string program = program_with_data(dir, c.harm);
        testing::internal::CaptureStderr();
        Outcome o = run_journey_from(program, {"SET"}, {start(), look("set screen"), quit()});
        // Ends the capture before the first assertion, which could otherwise leave the test with
        // it still open.
        const std::string said = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(o.returned);
        EXPECT_EQ(o.status, ED_EXIT_OK);
        EXPECT_EQ(o.look("set screen").count, 2);
        // Lines are expected in the listed order. With no directory, two are expected although all
        // four files are gone.
        std::string want;
        for (const std::string& line : c.lines) want += "marrowby: cannot read " + dir + "/" + line + "\n";
        EXPECT_EQ(said, want);
        // The next case uses the same path and needs undamaged copies.
        std::filesystem::remove_all(dir);
    }
}

}  // namespace
