// The icon set store: file names from the command line, reading and writing
// the icon set file byte for byte, and saving without ever losing the old file.

#include "editor.h"
#include "support/files.h"
#include "support/fresh.h"
#include "system/system.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Each test works in a directory of its own, since file names are relative.
class Store : public ::testing::Test {
protected:
    void SetUp() override {
        // The calls run in this order because ed_init_store and ed_clear_slots fill the store that
        // memset has just zeroed, and the old directory must be read before chdir leaves it. A
        // failed ASSERT here makes GoogleTest skip the test body, so no test runs outside its own
        // directory.
        fresh_machine();
        std::memset(&ed_set, 0, sizeof ed_set);
        ASSERT_NE(getcwd(old_cwd, sizeof old_cwd), nullptr);
        ASSERT_EQ(chdir(temp.path.c_str()), 0);
        ed_init_store();
        ed_clear_slots();
    }
    // GoogleTest calls this before it destroys the fixture's members, so the process has already
    // left the directory when temp goes.
    void TearDown() override { ASSERT_EQ(chdir(old_cwd), 0); }
    TempDir temp;
    char old_cwd[4096];
};

// An icon set file: header with the given bytes 16-21, then `icons` icons
// whose pixel p of icon i is i * 16 + p (mod 256).
Bytes set_file(uint8_t count, uint16_t icons, Bytes extra = {1, 0, 16, 0, 16, 0}) {
    Bytes f(std::begin("Tovrenk Icon___"), std::end("Tovrenk Icon___"));
    // The count replaces whatever the caller gave as the second extra byte, file byte 17: {7, 0,
    // 9, 1, 33, 0} with count 3 becomes 7, 3, 9, 1, 33, 0. It is separate from icons so that a
    // file can promise more or fewer icons than it holds.
    extra[1] = count;
    f.insert(f.end(), extra.begin(), extra.end());
    for (uint16_t i = 0; i < icons; i++)
        for (uint16_t p = 0; p < 256; p++) f.push_back(uint8_t(i * 16 + p));
    return f;
}

TEST_F(Store, NameFromArgumentAppendsIcoOnlyWithoutADotAndRefusesLongNames) {
    // file_name holds a path of up to 4095 bytes, ".ICO" included.
    const std::string longest_bare(4091, 'A'), too_long_bare(4092, 'A');
    // The limits leave one byte of the 4096 for the closing zero: 4091 + 4 for ".ICO" is 4095 and
    // fits, while 4092 + 4 is 4096 and is refused. A dotted name gets nothing appended, so it may
    // be 4095 bytes itself.
    const std::string longest_dotted = std::string(4091, 'A') + ".ICO", too_long_dotted = longest_dotted + "X";
    const std::string longest_named = longest_bare + ".ICO";
    // clang-format off
    struct Case { const char* argument; uint8_t status; const char* name; };
    // A dot anywhere counts, even in a directory part: "..\\ICONS" stays as it is. The long cases
    // point into the strings above, which must outlive this table.
    const Case cases[] = {
        {"ICONS", 0, "ICONS.ICO"},         {"ICONS.DAT", 0, "ICONS.DAT"},
        {"..\\ICONS", 0, "..\\ICONS"},     {"ABCDEFGH", 0, "ABCDEFGH.ICO"},
        {"ABCDEFGH.ICO", 0, "ABCDEFGH.ICO"}, {"ABCDEFGHI", 0, "ABCDEFGHI.ICO"},
        {"art/toolbar-icons", 0, "art/toolbar-icons.ICO"},
        {"A_VERY_LONG_FILE_NAME_INDEED.ICO", 0, "A_VERY_LONG_FILE_NAME_INDEED.ICO"},
        {longest_bare.c_str(), 0, longest_named.c_str()}, {too_long_bare.c_str(), 1, "KEPT"},
        {longest_dotted.c_str(), 0, longest_dotted.c_str()}, {too_long_dotted.c_str(), 1, "KEPT"},
        {nullptr, 1, "KEPT"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // A null argument cannot become a std::string, and a 4 KB name would swamp the failure
        // message.
        SCOPED_TRACE(c.argument ? std::string(c.argument).substr(0, 40) : "(null)");
        // A refusal must leave the earlier name alone, so a known one is put back before each
        // case.
        std::strcpy(ed_set.file_name, "KEPT");
        // Against 0xAB even a single stray closing zero would show.
        std::memset(&ed_set.buffers, 0xAB, sizeof ed_set.buffers);
        EXPECT_EQ(ed_name_from_argument(c.argument), c.status);
        EXPECT_STREQ(ed_set.file_name, c.name);
        EXPECT_EQ(reinterpret_cast<uint8_t*>(&ed_set.buffers)[0], 0xAB);  // nothing written past the field
    }
}

TEST_F(Store, StartUpGivesBlankSlotsBuffersOfZeroAndTheHeader) {
    for (const IconSlot& s : ed_set.slots) {
        ASSERT_EQ(s.w, 16);
        ASSERT_EQ(s.h, 16);
        for (uint8_t p : s.pixels) ASSERT_EQ(p, 255);
    }
    for (const IconSlot& b : ed_set.buffers) {
        EXPECT_EQ(b.w, 16);
        EXPECT_EQ(b.h, 16);
        for (uint8_t p : b.pixels) ASSERT_EQ(p, 0);
    }
    // 16 bytes are the 15 characters and the literal's closing zero, which belongs to the magic.
    EXPECT_EQ(std::memcmp(ed_set.header, "Tovrenk Icon___", 16), 0);
    EXPECT_EQ(Bytes(ed_set.header + 16, ed_set.header + 22), (Bytes{1, 0, 16, 0, 16, 0}));
}

TEST_F(Store, SaveWritesHeaderAndCountIconsWhateverTheLoadedFileHeld) {
    write_file("ODD.ICO", set_file(3, 3, {7, 0, 9, 1, 33, 0}));
    ASSERT_EQ(ed_name_from_argument("ODD"), 0);
    ASSERT_EQ(ed_read_set_file(), 1);
    ASSERT_EQ(ed_set.count, 3);
    // Changing one pixel after the read shows that the save takes its icons from memory and does
    // not copy the old file. The pixel lands at file byte 22 + 256 + 5 = 283.
    ed_set.slots[1].pixels[5] = 0x42;
    ASSERT_EQ(ed_save_set(), 0);
    Bytes want = set_file(3, 3);
    want[22 + 256 + 5] = 0x42;
    EXPECT_EQ(read_file("ODD.ICO"), want);  // 22 + 768 bytes, header 1, 3, 16, 0, 16, 0
}

TEST_F(Store, SaveRightAfterStartUpWritesTheHeaderAlone) {
    ASSERT_EQ(ed_name_from_argument("EMPTY"), 0);
    ASSERT_EQ(ed_save_set(), 0);
    EXPECT_EQ(read_file("EMPTY.ICO"), set_file(0, 0));
}

TEST_F(Store, ReadTakesCountsAndRefusesWhatIsNoIconSetFile) {
    Bytes spaced = set_file(2, 2);
    // Byte 15 is the last of the magic, so the 15 visible characters still match and the closing
    // zero alone decides.
    spaced[15] = ' ';
    Bytes cut = set_file(3, 0);
    // 17 bytes are numbers 0 to 16: the magic is whole, but the count at byte 17 is gone.
    cut.resize(17);
    // clang-format off
    struct Case { const char* what; Bytes file; uint8_t result; int16_t count; };
    const std::vector<Case> cases = {
        {"count 200 reads 42", set_file(200, 45), 1, 42},
        {"count 0 is an empty set", set_file(0, 0), 1, 0},
        {"a space for the magic's zero", spaced, 0, 5},
        {"ends before the count byte", cut, 0, 5},
        {"empty file", {}, 0, 5},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ed_clear_slots();
        // 5 is a marker: a refused read must leave both the count and the blank slots as they
        // were.
        ed_set.count = 5;
        write_file("T.ICO", c.file);
        std::strcpy(ed_set.file_name, "T.ICO");
        EXPECT_EQ(ed_read_set_file(), c.result);
        EXPECT_EQ(ed_set.count, c.count);
        // After a refusal all slots are expected blank. Pixel 1 of a read icon is i * 16 + 1,
        // which modulo 256 is never 255, so a filled slot cannot pass for a blank one.
        const int16_t read = c.result ? c.count : 0;
        for (int16_t i = 0; i < ED_MAX_ICONS; i++)
            ASSERT_EQ(ed_set.slots[i].pixels[1], i < read ? uint8_t(i * 16 + 1) : 255) << "slot " << i;
    }
    std::strcpy(ed_set.file_name, "NONE.ICO");
    EXPECT_EQ(ed_read_set_file(), 0);
}

TEST_F(Store, ReadOfAShortFileFillsTheSlotsAsFarAsItGoes) {
    // The header promises four icons but two follow. The count stays 4 after the read, and what
    // the file lacks keeps the 255 that ed_clear_slots left.
    Bytes f = set_file(4, 2);
    f.resize(f.size() + 100, 0x11);  // icon 2 cut short after 100 bytes
    write_file("SHORT.ICO", f);
    std::strcpy(ed_set.file_name, "SHORT.ICO");
    ASSERT_EQ(ed_read_set_file(), 1);
    EXPECT_EQ(ed_set.count, 4);
    EXPECT_EQ(ed_set.slots[1].pixels[255], uint8_t(16 + 255));
    EXPECT_EQ(ed_set.slots[2].pixels[99], 0x11);
    EXPECT_EQ(ed_set.slots[2].pixels[100], 255);
    EXPECT_EQ(ed_set.slots[3].pixels[0], 255);
    int16_t whole = -1;  // what the set screen's "Only 2 of 4 icons were read." counts
    ASSERT_EQ(ed_read_set_file(&whole), 1);
    EXPECT_EQ(whole, 2);
}

TEST_F(Store, SaveKeepsTheOldFilesPermissionsAndGivesNewFilesTheUmask) {
    write_file("OLD.ICO", set_file(1, 1));
    ASSERT_EQ(chmod("OLD.ICO", 0640), 0);
    std::strcpy(ed_set.file_name, "OLD.ICO");
    ed_set.count = 2;
    ASSERT_EQ(ed_save_set(), 0);
    struct stat st;
    ASSERT_EQ(stat("OLD.ICO", &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(st.st_size, 22 + 2 * 256);

    // clang-format off
    struct Case { mode_t umask; mode_t mode; };
    // The expected mode is 0644 less the umask's bits: 027 turns it into 0640, while 002 takes
    // away a bit that 0644 does not have, so it stays 0644.
    const Case cases[] = {{022, 0644}, {027, 0640}, {002, 0644}};
    // clang-format on
    const mode_t old_mask = umask(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.umask);
        // With the last round's file still there, the save would keep that file's mode and the
        // umask would not be tested.
        unlink("NEW.ICO");
        umask(c.umask);
        std::strcpy(ed_set.file_name, "NEW.ICO");
        EXPECT_EQ(ed_save_set(), 0);
        ASSERT_EQ(stat("NEW.ICO", &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.mode);
    }
    umask(old_mask);
    EXPECT_EQ(directory_entries(temp.path).size(), 2u);  // no temporary file left
}

TEST_F(Store, SaveThroughASymbolicLinkReplacesTheFileItNames) {
    write_file("REAL.ICO", set_file(1, 1));
    ASSERT_EQ(symlink("REAL.ICO", "LINK.ICO"), 0);
    std::strcpy(ed_set.file_name, "LINK.ICO");
    ed_set.count = 0;
    ASSERT_EQ(ed_save_set(), 0);
    struct stat st;
    // lstat looks at the link itself, where stat would follow it and could not tell whether the
    // save had replaced the link with a plain file.
    ASSERT_EQ(lstat("LINK.ICO", &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(read_file("REAL.ICO"), set_file(0, 0));

    // A link to a file not made yet (through a second link) makes that file.
    ASSERT_EQ(mkdir("SUB", 0755), 0);
    ASSERT_EQ(symlink("SUB/HOP.ICO", "AHEAD.ICO"), 0);
    // A relative link target counts from the link's own directory, so the new file belongs at
    // SUB/MADE.ICO and not beside AHEAD.ICO.
    ASSERT_EQ(symlink("MADE.ICO", "SUB/HOP.ICO"), 0);
    std::strcpy(ed_set.file_name, "AHEAD.ICO");
    ASSERT_EQ(ed_save_set(), 0);
    ASSERT_EQ(lstat("AHEAD.ICO", &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(read_file("SUB/MADE.ICO"), set_file(0, 0));
}

TEST_F(Store, FailedSavesKeepTheOldFileAndLeaveNoTemporaryFile) {
    const Bytes old = set_file(1, 1);
    write_file("KEEP.ICO", old);
    ASSERT_EQ(mkdir("ADIR.ICO", 0755), 0);
    ed_set.count = 3;
    const IconSet before = ed_set;

    std::strcpy(ed_set.file_name, "NODIR/X.ICO");  // a directory that is not there
    EXPECT_EQ(ed_save_set(), SYS_REPLACE_NO_DIRECTORY);

    std::strcpy(ed_set.file_name, "ADIR.ICO");  // a directory cannot be replaced by a file
    EXPECT_EQ(ed_save_set(), SYS_REPLACE_DIRECTORY);

    std::strcpy(ed_set.file_name, "KEEP.ICO");  // the disk fills up half-way
    // A write past the file size limit raises SIGXFSZ, which ends the process by default. Ignored,
    // it lets the write fail with an error that ed_save_set can report.
    signal(SIGXFSZ, SIG_IGN);
    // Three icons need 22 + 768 = 790 bytes. At 300 the header and the first icon fit (278 bytes),
    // and the second is cut after 22.
    rlimit limit{300, RLIM_INFINITY};
    rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    const uint8_t status = ed_save_set();
    // The limit holds for the whole process, so it is lifted before any check might print to a log
    // file.
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_EQ(status, SYS_REPLACE_NO_ROOM);

    EXPECT_EQ(read_file("KEEP.ICO"), old);
    EXPECT_EQ(std::memcmp(ed_set.slots, before.slots, sizeof before.slots), 0);
    EXPECT_EQ(ed_set.count, 3);
    EXPECT_EQ(std::memcmp(ed_set.header, before.header, sizeof before.header), 0);
    EXPECT_EQ(directory_entries(temp.path).size(), 2u);  // KEEP.ICO and ADIR.ICO only
}

TEST_F(Store, SavedSetReadsBackIntoTheSamePixels) {
    // 31 and 7 are odd, so modulo 256 the icons all start with different values and no value
    // repeats within an icon. Swapped icons or shifted pixels would therefore show.
    for (int16_t i = 0; i < ED_MAX_ICONS; i++)
        for (uint16_t p = 0; p < 256; p++) ed_set.slots[i].pixels[p] = uint8_t(i * 31 + p * 7);
    ed_set.count = ED_MAX_ICONS;
    const IconSet saved = ed_set;
    std::strcpy(ed_set.file_name, "FULL.ICO");
    ASSERT_EQ(ed_save_set(), 0);
    // Blank slots and a wrong count make sure that what matches below came from the file. The
    // comparison covers the slots whole, sizes included.
    ed_clear_slots();
    ed_set.count = 1;
    ASSERT_EQ(ed_read_set_file(), 1);
    EXPECT_EQ(ed_set.count, ED_MAX_ICONS);
    EXPECT_EQ(std::memcmp(ed_set.slots, saved.slots, sizeof saved.slots), 0);
}

}  // namespace
