// Font files, Johab decoding and the choice of jamo glyphs.

#include "headless.h"
#include "support/files.h"
#include "support/fresh.h"
#include "text/font.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A directory of its own for one test, removed afterwards.
struct FontDir : TempDir {
    // The prefix that fnt_load takes: the directory with its separator.
    std::string prefix() const { return path + "/"; }
    // Fills the whole file with one repeated byte, so any byte of a loaded table tells which file
    // it came from.
    void write(const std::string& name, size_t bytes, uint8_t fill) const {
        write_file(file(name), std::vector<uint8_t>(bytes, fill));
    }
};

// Three different values, none of them 0: a table that still reads 0 after a load was not touched,
// and a file read into the wrong table would show another fill.
constexpr uint8_t HANGUL_FILL = 0x11, ENGLISH_FILL = 0x22, SPECIAL_FILL = 0x33;

struct LoadCase {
    const char* what;
    uint16_t hangul_set, english_set;
    std::vector<const char*> files;  // present in the directory
    uint8_t status;
    bool hangul_loaded, english_loaded, special_loaded;
};

// The status names the file at which loading stopped: 1 Hangul, 2 English, 3 special, 0 none. What
// was read before the stop stays in its table, so English set 5 gives status 2 with the Hangul
// tables filled. A set number of 0 skips that font without an error.
TEST(FontLoad, StatusesFollowTheOrderTheFilesAreRead) {
    const LoadCase cases[] = {
        {"all three", 1, 1, {"HAN_G16.FNT", "ENG_G16.FNT", "SPECIAL.FNT"}, 0, true, true, true},
        {"Hangul missing: nothing else opened", 1, 1, {"ENG_G16.FNT", "SPECIAL.FNT"}, 1, false, false, false},
        {"English missing after Hangul", 1, 1, {"HAN_G16.FNT", "SPECIAL.FNT"}, 2, true, false, false},
        {"special missing after both", 1, 1, {"HAN_G16.FNT", "ENG_G16.FNT"}, 3, true, true, false},
        {"both sets 0: special only", 0, 0, {"SPECIAL.FNT"}, 0, false, false, true},
        {"both sets 0, special missing", 0, 0, {"HAN_G16.FNT", "ENG_G16.FNT"}, 3, false, false, false},
        {"last set numbers", 3, 4, {"HAN_P16.FNT", "ENG_O16.FNT", "SPECIAL.FNT"}, 0, true, true, true},
        {"middle set numbers", 2, 3, {"HAN_M16.FNT", "ENG_I16.FNT", "SPECIAL.FNT"}, 0, true, true, true},
        {"set 2 asks for its own file", 2, 1, {"HAN_G16.FNT", "ENG_G16.FNT", "SPECIAL.FNT"}, 1, false, false, false},
        {"Hangul set out of range", 4, 1, {"HAN_G16.FNT", "ENG_G16.FNT", "SPECIAL.FNT"}, 1, false, false, false},
        {"English set out of range", 1, 5, {"HAN_G16.FNT", "ENG_G16.FNT", "SPECIAL.FNT"}, 2, true, false, false},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, the fills of the case before would remain and a table not loaded this time
        // would look loaded.
        fresh_machine();
        FontDir dir;
        for (const char* name : c.files) {
            std::string n = name;
            if (n.starts_with("HAN")) dir.write(n, FNT_HANGUL_FILE_BYTES, HANGUL_FILL);
            else if (n.starts_with("ENG")) dir.write(n, FNT_ENGLISH_BYTES, ENGLISH_FILL);
            else dir.write(n, FNT_SPECIAL_BYTES, SPECIAL_FILL);
        }
        EXPECT_EQ(fnt_load(c.hangul_set, c.english_set, dir.prefix().c_str()), c.status);
        EXPECT_EQ(fnt_initials[0], c.hangul_loaded ? HANGUL_FILL : 0);
        // The first byte of the initials and the last byte of the finals are the two ends of the
        // Hangul file, so together they show that it was read through to its end.
        EXPECT_EQ(fnt_finals[FNT_FINALS_BYTES - 1], c.hangul_loaded ? HANGUL_FILL : 0);
        EXPECT_EQ(fnt_english[FNT_ENGLISH_BYTES - 1], c.english_loaded ? ENGLISH_FILL : 0);
        EXPECT_EQ(fnt_special[FNT_SPECIAL_BYTES - 1], c.special_loaded ? SPECIAL_FILL : 0);
    }
}

TEST(FontLoad, HangulFileFillsInitialsMedialsFinalsInThatOrder) {
    fresh_machine();
    FontDir dir;
    std::vector<uint8_t> data(FNT_HANGUL_FILE_BYTES);
    // The term i / 256 shifts the pattern by one in each 256-byte block; i * 7 alone would repeat
    // there, and a table read from an offset wrong by 256 would still match. Byte 0 is 0, while
    // byte 256 is 1.
    for (size_t i = 0; i < data.size(); i++) data[i] = uint8_t(i * 7 + i / 256);
    write_file(dir.file("han.fnt"), data);
    ASSERT_EQ(fnt_load_hangul(dir.file("han.fnt").c_str()), 0);
    EXPECT_TRUE(std::equal(fnt_initials, fnt_initials + FNT_INITIALS_BYTES, data.begin()));
    EXPECT_TRUE(std::equal(fnt_medials, fnt_medials + FNT_MEDIALS_BYTES, data.begin() + FNT_INITIALS_BYTES));
    EXPECT_TRUE(
        std::equal(fnt_finals, fnt_finals + FNT_FINALS_BYTES, data.begin() + FNT_INITIALS_BYTES + FNT_MEDIALS_BYTES));
}

// A short file still counts as loaded, with status 0. Its 100 bytes replace only entries 0 to 99
// of the initials, so entry 100 and the later tables keep the first file's 0xAA.
TEST(FontLoad, ShortFileLeavesTheRestOfTheTablesAsTheyWere) {
    fresh_machine();
    FontDir dir;
    dir.write("full.fnt", FNT_HANGUL_FILE_BYTES, 0xAA);
    dir.write("short.fnt", 100, 0x55);
    ASSERT_EQ(fnt_load_hangul(dir.file("full.fnt").c_str()), 0);
    ASSERT_EQ(fnt_load_hangul(dir.file("short.fnt").c_str()), 0);
    EXPECT_EQ(fnt_initials[99], 0x55);
    EXPECT_EQ(fnt_initials[100], 0xAA);
    EXPECT_EQ(fnt_medials[0], 0xAA);
    EXPECT_EQ(fnt_finals[0], 0xAA);
}

TEST(FontLoad, MissingFilesAndOverlongPathsAreRefused) {
    fresh_machine();
    FontDir dir;
    dir.write("SPECIAL.FNT", FNT_SPECIAL_BYTES, SPECIAL_FILL);
    EXPECT_EQ(fnt_load_hangul(dir.file("none.fnt").c_str()), 1);
    EXPECT_EQ(fnt_load_english(dir.file("none.fnt").c_str()), 1);
    // A prefix that leaves no room for the name is refused, not cut short.
    std::string prefix = dir.prefix();
    // The name SPECIAL.FNT has 11 characters. Padding to FNT_PATH_BYTES - 11 makes the full path
    // exactly FNT_PATH_BYTES long, with no byte left for the terminating zero; one slash fewer, as
    // in `fits`, is the longest prefix that works. Repeated slashes count as one, so both prefixes
    // still name the test's directory.
    std::string overlong = prefix + std::string(FNT_PATH_BYTES - prefix.size() - 11, '/');
    EXPECT_EQ(fnt_load(0, 0, overlong.c_str()), 3);
    EXPECT_EQ(fnt_special[0], 0);
    std::string fits = prefix + std::string(FNT_PATH_BYTES - prefix.size() - 12, '/');
    EXPECT_EQ(fnt_load(0, 0, fits.c_str()), 0);
    EXPECT_EQ(fnt_special[0], SPECIAL_FILL);
}

// The jamo numbers are compared only where `hangul` is 1 and `ascii_index` only where it is 0; the
// other columns are placeholders.
struct DecodeCase {
    std::vector<uint8_t> text;
    uint8_t hangul;
    int initial, medial, final, ascii_index;
    int advance;
};

// A two-byte code holds three 5-bit fields below its top bit. 0x946A has the fields 5, 3 and 10,
// which become initial 4, medial 1 and final 9: one less for the initial and final, two less for
// the medial. The fill values give 0, meaning absent. A single byte gives its distance from the
// space, so 'A' (0x41) gives 0x21.
TEST(FontDecode, CodesGiveJamoNumbersAndBytesGiveIndexes) {
    // clang-format off
    const DecodeCase cases[] = {
        {{0x88, 0x61, 0}, 1, 1, 1, 0, 0, 2},    // 가
        {{0x88, 0x62, 0}, 1, 1, 1, 1, 0, 2},    // 각
        {{0x94, 0x6A, 0}, 1, 4, 1, 9, 0, 2},    // 닭
        {{0x84, 0x61, 0}, 1, 0, 1, 0, 0, 2},    // ㅏ alone
        {{0x84, 0x44, 0}, 1, 0, 0, 3, 0, 2},    // ㄳ alone
        {{0xD3, 0xBD, 0}, 1, 19, 27, 28, 0, 2}, // 힣: the last of each
        {{'A', 0}, 0, 0, 0, 0, 0x21, 1},
        {{' ', 0}, 0, 0, 0, 0, 0, 1},
        {{0x7F, 0}, 0, 0, 0, 0, 0x5F, 1},
        {{0x88, 0}, 0, 0, 0, 0, 0, 1},          // a lead byte stops on the terminator
    };
    // clang-format on
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "first byte " << int(c.text[0]));
        fresh_machine();
        fnt_text_cursor = c.text.data();
        EXPECT_EQ(fnt_next_char(), c.hangul);
        // The lone lead byte must advance by 1 only: stepping by 2 would carry the cursor past the
        // terminator.
        EXPECT_EQ(fnt_text_cursor - c.text.data(), c.advance);
        if (c.hangul) {
            EXPECT_EQ(fnt_initial, c.initial);
            EXPECT_EQ(fnt_medial, c.medial);
            EXPECT_EQ(fnt_final, c.final);
        } else {
            EXPECT_EQ(fnt_ascii_index, c.ascii_index);
        }
    }
}

// Which glyph of its table each jamo got, or -1 when it is absent.
struct Chosen {
    int initial, medial, final;
};

// Decodes one code, then picks its glyphs; fnt_compose works on the jamo numbers that
// fnt_next_char leaves in the globals, so the order matters. Glyphs lie 32 bytes apart, which
// turns a pointer difference into a glyph number. A jamo number of 0 is tested first, because its
// glyph pointer then says nothing about this code.
Chosen compose(uint8_t lead, uint8_t trail) {
    const uint8_t text[] = {lead, trail, 0};
    fnt_text_cursor = text;
    EXPECT_EQ(fnt_next_char(), 1);
    fnt_compose();
    return {fnt_initial ? int(fnt_initial_glyph - fnt_initials) / 32 : -1,
            fnt_medial ? int(fnt_medial_glyph - fnt_medials) / 32 : -1,
            fnt_final ? int(fnt_final_glyph - fnt_finals) / 32 : -1};
}

struct ComposeCase {
    const char* what;
    uint8_t lead, trail;
    Chosen chosen;
};

// Initials come in sets of 19: set 0 for a vertical vowel, 1 for a horizontal and 2 for a compound
// one, plus 3 when there is a final. Medials have two sets of 21, the second for use with a final.
// So 닭, initial number 4 with a vertical vowel and a final, takes initial glyph 3 * 19 + 3. A code
// with one invalid field loses all three jamo, yet still decodes as Hangul.
TEST(FontCompose, VariantsFollowTheVowelAndTheFinal) {
    const ComposeCase cases[] = {
        {"가: vertical vowel, no final", 0x88, 0x61, {0, 0, -1}},
        {"각: the final moves both to their second sets", 0x88, 0x62, {3 * 19, 21, 0}},
        {"고: horizontal vowel", 0x89, 0xA1, {19, 8, -1}},
        {"과: compound vowel", 0x89, 0xC1, {2 * 19, 9, -1}},
        {"닭", 0x94, 0x6A, {3 * 19 + 3, 21, 8}},
        {"궝: compound vowel with a final", 0x8A, 0xB7, {5 * 19, 21 + 14, 21}},
        {"흉: horizontal vowel with a final", 0xD3, 0x57, {4 * 19 + 18, 21 + 17, 21}},
        {"힣: the last syllable", 0xD3, 0xBD, {3 * 19 + 18, 21 + 20, 27}},
        {"ㅏ alone: the medial only", 0x84, 0x61, {-1, 0, -1}},
        {"ㄳ alone: the final only", 0x84, 0x44, {-1, -1, 2}},
        {"ㄱ alone: the vertical-vowel set", 0x88, 0x41, {0, -1, -1}},
        {"the fill code draws nothing", 0x84, 0x41, {-1, -1, -1}},
        {"initial field 0", 0x80, 0x61, {-1, -1, -1}},
        {"initial field 15h (symbol area)", 0xD4, 0x61, {-1, -1, -1}},
        {"medial field without a vowel", 0x89, 0x01, {-1, -1, -1}},
        {"medial field 1Eh", 0x8B, 0xC1, {-1, -1, -1}},
        {"final field 0", 0x88, 0x60, {-1, -1, -1}},
        {"final field 1Eh", 0x88, 0x7E, {-1, -1, -1}},
    };
    for (const ComposeCase& c : cases) {
        SCOPED_TRACE(c.what);
        fresh_machine();
        Chosen got = compose(c.lead, c.trail);
        EXPECT_EQ(got.initial, c.chosen.initial);
        EXPECT_EQ(got.medial, c.chosen.medial);
        EXPECT_EQ(got.final, c.chosen.final);
    }
}

// English glyphs start at '!' and take 16 bytes each, so '~' (0x7E) is number 0x7E - 0x21 = 93.
// The space has no glyph, and 0x20 and 0x80 test both sides of the range that has one.
TEST(FontGlyphs, ByteSevenFSelectsTheSpecialFontBehindTheEnglishTable) {
    EXPECT_EQ(fnt_special, fnt_english + FNT_ENGLISH_BYTES);
    EXPECT_EQ(fnt_ascii_glyph(0x7F), fnt_special);
    EXPECT_EQ(fnt_ascii_glyph('!'), fnt_english);
    EXPECT_EQ(fnt_ascii_glyph('~'), fnt_english + 93 * 16);
    for (uint8_t c : {0x00, 0x0A, 0x1F, 0x20, 0x80, 0xFF}) EXPECT_EQ(fnt_ascii_glyph(c), nullptr) << int(c);
}

}  // namespace
