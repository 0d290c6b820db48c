// The font maker: Johab helpers against the C library's converter, the fit
// on a font it must recover, the PCF reader against Unifont's hex, the
// English treatments, and the files in data/.

#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>

#include "screen/screen.h"
#include "text/font.h"
#include "text/text.h"

#include "bitmap_sources.h"
#include "counters.h"
#include "jamo_fit.h"
#include "latin_faces.h"

namespace {

// Checks the font maker from its parts up to its results: syllable codes and glyph choice, the
// fit, the font readers, the Latin treatments, the counters, and then the finished files as bytes
// and as drawn. Small cases are written as pictures of '#' and compared cell by cell, while
// syllable tests walk the whole Hangul range. Some tests go through the library's global state
// (text cursor, loaded English font, screen page), so they set what they need before reading it.
// Tests that need an outside converter or font skip when it is absent. The helper here writes the
// three-byte form of UTF-8, which covers U+0800 to U+FFFF and so the syllables.
std::string utf8(uint32_t c) { return {char(0xE0 | c >> 12), char(0x80 | (c >> 6 & 0x3F)), char(0x80 | (c & 0x3F))}; }

TEST(FontgenJohab, EverySyllableEncodesAsTheCLibraryDoes) {
    // iconv_open takes the target encoding first, then the source.
    iconv_t cd = iconv_open("JOHAB", "UTF-8");
    if (cd == iconv_t(-1)) GTEST_SKIP() << "the C library has no JOHAB converter";
    for (int s = 0; s < HANGUL_SYLLABLES; ++s) {
        std::string in = utf8(HANGUL_FIRST + s);
        unsigned char out[4];
        // iconv advances these pointers and lowers the counts, so they are set afresh for every
        // syllable.
        char *ip = in.data(), *op = reinterpret_cast<char*>(out);
        size_t il = in.size(), ol = sizeof out;
        ASSERT_NE(iconv(cd, &ip, &il, &op, &ol), size_t(-1));
        // The converter writes the lead byte first, hence the shift by 8 to rebuild the 16-bit
        // code.
        ASSERT_EQ(jh_johab_of_syllable(s), out[0] << 8 | out[1]) << "syllable " << s;
    }
    iconv_close(cd);
}

// Expected numbers are slots within each kind's own bank, with -1 for an absent part. Initials
// come in sets of 19 and vowels in sets of 21, so 57 + 3 is initial 3 of set 3 (3 x 19 = 57), and
// 21 + 13 is vowel 13 of set 1.
TEST(FontgenJohab, ComposeChoosesTheVariantsOfTheWorkedExamples) {
    struct Case {
        uint16_t code;
        GlyphChoice want;
    } cases[] = {
        {0x8861, {0, 0, -1}},             // 가: set 0, medial set 0
        {0x8862, {57, 21, 0}},            // 각: set 3, medial set 1, ㄱ
        {0x89A1, {19, 8, -1}},            // 고: horizontal vowel
        {0x89C1, {38, 9, -1}},            // 과: compound vowel
        {0x946A, {57 + 3, 21, 8}},        // 닭: ㄷ set 3, ㄺ
        {0x9295, {76 + 2, 21 + 13, 19}},  // 눗: ㄴ set 4 (horizontal, final), ㅜ, ㅅ slot 19
        {0x8461, {-1, 0, -1}},            // lone ㅏ
        {0x8444, {-1, -1, 2}},            // lone ㄳ
    };
    for (const Case& c : cases) {
        GlyphChoice g = jh_compose(c.code);
        EXPECT_EQ(g.initial, c.want.initial) << std::hex << c.code;
        EXPECT_EQ(g.medial, c.want.medial) << std::hex << c.code;
        EXPECT_EQ(g.final_, c.want.final_) << std::hex << c.code;
    }
}

// The fit is only as good as its agreement with what the library draws.
TEST(FontgenJohab, EverySyllableComposesToTheGlyphsTheLibraryPicks) {
    for (int s = 0; s < HANGUL_SYLLABLES; ++s) {
        uint16_t code = jh_johab_of_syllable(s);
        // The code goes in high byte first, as Johab text is stored, with a zero to end the
        // string.
        const uint8_t text[3] = {uint8_t(code >> 8), uint8_t(code), 0};
        // The cursor is global and points into this pass's local array, so it must be set again
        // before each read.
        fnt_text_cursor = text;
        ASSERT_EQ(fnt_next_char(), 1);
        fnt_compose();
        GlyphChoice g = jh_compose(code);
        ASSERT_NE(fnt_initial, 0);
        ASSERT_NE(fnt_medial, 0);
        // A glyph takes 32 bytes (16 rows of two), so the distance from the start of its bank is
        // 32 times the slot number.
        ASSERT_EQ(fnt_initial_glyph - fnt_initials, 32 * g.initial) << s;
        ASSERT_EQ(fnt_medial_glyph - fnt_medials, 32 * g.medial) << s;
        // A syllable without a final has no glyph pointer worth comparing, so the final's code is
        // checked instead.
        if (g.final_ < 0) ASSERT_EQ(fnt_final, 0) << s;
        else ASSERT_EQ(fnt_final_glyph - fnt_finals, 32 * g.final_) << s;
    }
}

TEST(FontgenJohab, EveryFinalOfASyllableAvoidsTheUnusedSlot) {
    // The fit relies on this: no sample can shape that slot, and the recovery test below expects
    // it to be the one glyph without a use.
    for (int s = 0; s < HANGUL_SYLLABLES; ++s)
        ASSERT_NE(jh_compose(jh_johab_of_syllable(s)).final_, FINAL_UNUSED_SLOT) << s;
}

// A font of random sparse glyphs; its own syllables must be fitted back exactly.
TEST(FontgenFit, RecoversAFontThatTheModelCanDraw) {
    // The seed is fixed and the raw output is used, not a library distribution, so the same font
    // arises on every platform.
    std::mt19937 rng(7);
    JamoFont truth;
    for (int g = 0; g < JAMO_GLYPHS; ++g)
        for (int p = 0; p < 256; ++p)
            if (rng() % 8 == 0 && (g - INITIAL_GLYPHS - MEDIAL_GLYPHS) != FINAL_UNUSED_SLOT)
                cell_set(truth.glyphs[g], p % 16, p / 16);
    // Each initial and vowel without and with a final, and each final once.
    std::vector<int> syllables;
    // A syllable number is initial x 588 + vowel x 28 + final, with 588 = 21 x 28 and final 0 for
    // none. For l = 2 and v = 3 this adds 1260 (no final) and 1266 (final 1 + 5 % 27 = 6).
    for (int l = 0; l < 19; ++l)
        for (int v = 0; v < 21; ++v)
            syllables.push_back(l * 588 + v * 28), syllables.push_back(l * 588 + v * 28 + 1 + (l + v) % 27);
    // The remainders vary initial and vowel along with the final; t = 20 gives initial 1, vowel
    // 20, final 20, which is 588 + 560 + 20 = 1168.
    for (int t = 1; t < 28; ++t) syllables.push_back(t % 19 * 588 + t % 21 * 28 + t);
    std::vector<FitSample> samples;
    for (int s : syllables) {
        // The probe has a blank target and serves just to learn which glyphs the code uses;
        // composing the true font with them gives the real target.
        FitSample probe = fit_sample(jh_johab_of_syllable(s), Cell{});
        samples.push_back(fit_sample(jh_johab_of_syllable(s), fit_compose(truth, probe)));
    }
    std::array<int, JAMO_GLYPHS> uses = fit_glyph_uses(samples);
    EXPECT_EQ(std::count(uses.begin(), uses.end(), 0), 1) << "only the unused final slot";
    FitOptions quick;
    // Without random kicks, the starts by vote and the descent from them must find the answer
    // alone.
    quick.rounds = 0;
    JamoFont fitted = fit_font(samples, quick);
    FitScore score = fit_score(fitted, samples);
    // The score compares composed syllables, not single glyphs, because a pixel covered by another
    // glyph in its samples can differ without any visible change.
    EXPECT_EQ(score.exact, int(samples.size()));
    EXPECT_DOUBLE_EQ(score.pooled_iou, 1.0);
}

TEST(FontgenFit, FileBytesRoundTripInRowOrderLeftByteFirst) {
    JamoFont font;
    cell_set(font.glyphs[0], 0, 0);      // byte 0, bit 7
    cell_set(font.glyphs[0], 9, 1);      // byte 3, bit 6
    cell_set(font.glyphs[183], 15, 15);  // the last byte, bit 0
    std::vector<uint8_t> bytes = fit_font_bytes(font);
    ASSERT_EQ(bytes.size(), size_t(HANGUL_FILE_BYTES));
    EXPECT_EQ(bytes[0], 0x80);
    EXPECT_EQ(bytes[3], 0x40);
    // The offset is glyph x 32 + row x 2, plus 1 for the right half: 183 x 32 + 15 x 2 + 1 = 5887.
    EXPECT_EQ(bytes[5887], 0x01);
    EXPECT_EQ(fit_font_from_bytes(bytes).glyphs, font.glyphs);
}

// ---- Readers: Unifont comes as hex and as PCF --------------------------------------

const char* const HEX = "/usr/share/unifont/unifont.hex";
const char* const PCF = "/usr/share/fonts/X11/misc/unifont.pcf.gz";

TEST(FontgenReaders, PcfAgreesWithHexOnUnifont) {
    std::map<uint32_t, SourceGlyph> hex = src_read_hex(HEX);
    if (hex.empty()) GTEST_SKIP() << HEX << " is missing (Debian package unifont)";
    std::map<uint32_t, SourceGlyph> pcf = src_read_pcf(PCF);
    if (pcf.empty()) GTEST_SKIP() << PCF << " is missing (Debian package xfonts-unifont)";
    std::vector<uint32_t> points;
    for (uint32_t cp = 0x21; cp < 0x7F; ++cp) points.push_back(cp);
    for (int s = 0; s < HANGUL_SYLLABLES; ++s) points.push_back(HANGUL_FIRST + s);
    for (uint32_t cp : points) {
        ASSERT_TRUE(pcf.count(cp)) << std::hex << cp;
        // Indexing adds an empty glyph when the hex map lacks the point, so a point found just in
        // the PCF is compared with a blank cell of width 0.
        ASSERT_EQ(pcf[cp].cell, hex[cp].cell) << std::hex << cp;
        ASSERT_EQ(pcf[cp].width, hex[cp].width) << std::hex << cp;
    }
}

// ---- English treatments --------------------------------------------------------------

Cell picture(std::initializer_list<const char*> rows) {
    // Strings are rows from the top and characters are columns from the left; rows left out stay
    // blank. Nothing checks the bounds, so a picture must keep to 16 rows of 16 characters.
    Cell c;
    int y = 0;
    for (const char* r : rows) {
        for (int x = 0; r[x]; ++x)
            if (r[x] == '#') cell_set(c, x, y);
        ++y;
    }
    return c;
}

TEST(FontgenLatin, NarrowMergesTheMostAlikeColumnsAndCentres) {
    Cell wide = picture({"#.........#", "##.......##", "#.#.....#.#", "#..#...#..#", "#...#.#...#", "#....#....#"});
    Cell narrow = latin_narrow({wide})[0];
    uint16_t cols = 0;
    for (uint16_t r : narrow.rows) cols |= r;
    // The high byte holds columns 0 to 7, so 0xFF00 means ink in each of the eight and none to
    // their right.
    EXPECT_EQ(cols, 0xFF00) << "11 columns into 8, no spare column";
    EXPECT_EQ(narrow.rows[0], 0x8100) << "the outer strokes stay";
    Cell dot = picture({"....##"});
    // Two columns of ink in eight leave three on either side, so pixels 3 and 4 are set: 0x1000 |
    // 0x0800.
    EXPECT_EQ(latin_narrow({dot})[0].rows[0], 0x1800) << "centred";
}

TEST(FontgenLatin, OutlineIsTheRingWhereItFitsAndSolidBoldWhereStrokesAreClose) {
    struct Case {
        const char* what;
        Cell glyph, face;
    } cases[] = {
        {"a block gets its ring", picture({"", "..##", "..##"}), picture({".####", ".#..#", ".#..#", ".####"})},
        {"stems two apart stay apart, as in m", picture({"", "#######", "#..#..#", "#..#..#"}),
         picture({"", "########", "########", "##.##.##", "##.##.##"})},
        {"three long stems, as in m and w, are merged two apart and share the walls of their rings",
         picture({"", "#..#..#", "#..#..#", "#..#..#", "#..#..#", "#..#..#"}),
         picture({"#######", "#.#.#.#", "#.#.#.#", "#.#.#.#", "#.#.#.#", "#.#.#.#", "#######"})},
        {"a dot stays off its stem, as in i", picture({"", "..#", "", "..#", "..#"}),
         picture({"", "..##", "", "..##", "..##", "..##"})},
        {"a stroke across all 8 columns is bold, not a ring cut off at the sides", picture({"", "########"}),
         picture({"", "########", "########"})},
    };
    // The treatments take and return whole lists of glyphs, so a single cell is wrapped in a list
    // and element 0 is read back.
    for (const Case& c : cases) EXPECT_EQ(latin_outline({c.glyph})[0], c.face) << c.what;
}

TEST(FontgenLatin, ObliqueLeansOnePixelInFourRows) {
    Cell stem;
    for (int y = 0; y < 12; ++y) cell_set(stem, 0, y);
    Cell lean = latin_oblique({stem}, 12)[0];
    // Integer division makes the steps: rows 9 to 11 stay at column 4, rows 5 to 8 move to 5, rows
    // 1 to 4 to 6, and row 0 to 7.
    for (int y = 0; y < 12; ++y) EXPECT_TRUE(cell_pixel(lean, 4 + (12 - y) / 4, y)) << "row " << y;
}

TEST(FontgenLatin, RaiseMovesEveryGlyphUpButCutsNoInk) {
    struct Case {
        Cell glyph, raised;
    } cases[] = {
        {picture({"", "", "", "#", "#"}), picture({"#", "#"})},    // moves the full 3 rows
        {picture({"", "#", "#", "#"}), picture({"#", "#", "#"})},  // an accent stops at the top
        {picture({"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "#"}),
         picture({"", "", "", "", "", "", "", "", "", "", "", "", "#"})},  // the last row leaves no trace
    };
    // The arguments are the rows to move and the topmost row that ink may reach. In the second
    // case ink starts at row 1, so the glyph moves one row instead of three.
    for (const Case& c : cases) EXPECT_EQ(latin_raise({c.glyph}, 3, 0)[0], c.raised);
    EXPECT_EQ(latin_raise({picture({"", "", "#"})}, 3, 1)[0], picture({"", "#"})) << "stops at row 1";
}

TEST(FontgenLatin, FitRowsMergesTheMostAlikeRowsAndKeepsTheTop) {
    struct Case {
        const char* what;
        Cell glyph;
        int first, last;
        Cell fitted;
    } cases[] = {
        {"within the band", picture({"", "#", ".#"}), 1, 2, picture({"", "#", ".#"})},
        {"the repeated row goes", picture({"", "#", ".#", ".#", "..#"}), 1, 3, picture({"", "#", ".#", "..#"})},
        {"two rows go", picture({"", "#", "#", ".#", ".#"}), 1, 2, picture({"", "#", ".#"})},
        {"unlike rows are ORed", picture({"#", ".#"}), 0, 0, picture({"##"})},
        {"moved down into the band", picture({"#", ".#"}), 2, 5, picture({"", "", "#", ".#"})},
        {"moved down and merged", picture({"#", "#", ".#"}), 1, 2, picture({"", "#", ".#"})},
        {"blank", Cell{}, 1, 11, Cell{}},
    };
    // Both ends of the band count: first 1 and last 3 leave three rows, so the four inked rows of
    // the second case lose one of their equal pair.
    for (const Case& c : cases) EXPECT_EQ(latin_fit_rows(c.glyph, c.first, c.last), c.fitted) << c.what;
}

// ---- Counters under a shadow -------------------------------------------------------

TEST(FontgenCounters, AShadowFillsANarrowCounterUnlessItsGuardStaysBlank) {
    struct Case {
        const char* what;
        Cell glyph;
        int plain, shadowed, guarded;  // counters: drawn plain, shadowed, shadowed without its guard
    } cases[] = {
        {"a counter one pixel wide closes", picture({"#####", "#####", "##.##", "#####"}), 1, 0, 1},
        {"its wall one pixel thick must stay", picture({"###", "#.#", "###"}), 1, 0, 0},
        {"a counter two pixels wide stays", picture({"####", "#..#", "#..#", "####"}), 1, 1, 1},
        {"two counters", picture({"######", "######", "##.#.#", "######"}), 2, 0, 2},
        {"a gap open to the outside is none", picture({"###", "#.#", "#.#"}), 0, 0, 0},
    };
    for (const Case& c : cases) {
        Cell guard = counter_guard(c.glyph), without = c.glyph;
        // Removing the guard takes ink away before the shadow is cast. In the first case the hole
        // is (2, 2) and the guard adds (1, 1), whose shadow would fill it; the shadow of (0, 0)
        // then covers (1, 1) again. In the second case (0, 0) has no ink up and left of it, so it
        // is not guarded and the hole still closes.
        for (int y = 0; y < 16; ++y) without.rows[y] &= uint16_t(~guard.rows[y]);
        EXPECT_EQ(counter_count(counter_area(c.glyph, false)), c.plain) << c.what;
        EXPECT_EQ(counter_count(counter_area(c.glyph, true)), c.shadowed) << c.what;
        EXPECT_EQ(counter_count(counter_area(without, true)), c.guarded) << c.what;
    }
}

// ---- The files in data/ --------------------------------------------------------------

TEST(FontgenData, EveryFontFileHasItsSizeAndNoBlankCharacter) {
    struct File {
        const char* name;
        size_t bytes;
    } files[] = {
        {"HAN_G16.FNT", 5888}, {"HAN_M16.FNT", 5888}, {"HAN_P16.FNT", 5888}, {"ENG_G16.FNT", 1504},
        {"ENG_M16.FNT", 1504}, {"ENG_I16.FNT", 1504}, {"ENG_O16.FNT", 1504}, {"SPECIAL.FNT", 224},
    };
    for (const File& f : files) {
        std::vector<uint8_t> bytes = src_read_file(std::string(MARROWBY_SOURCE_DIR) + "/data/" + f.name);
        // A file that cannot be read comes back empty, so this check catches a missing file too,
        // and it keeps the loops below within the data.
        ASSERT_EQ(bytes.size(), f.bytes) << f.name;
        // The Hangul files are exempt because their unused final slot may be blank.
        if (f.bytes == 5888) continue;
        for (size_t g = 0; g < f.bytes / 16; ++g) {
            int ink = 0;
            // This counts rows with ink, not pixels, which is enough to tell a blank glyph.
            for (int y = 0; y < 16; ++y) ink += bytes[g * 16 + y] != 0;
            EXPECT_GT(ink, 0) << f.name << " glyph " << g;
        }
    }
}

// The editor puts numbers back over a cell that it erases only in part: the
// counter puts back rows 0-11 of its text, the cursor readout fills rows 1-12.
// Ink of a digit outside those rows would stay on the screen.
TEST(FontgenData, EnglishNumbersKeepToTheRowsTheEditorErases) {
    struct Band {
        const char* chars;
        // Both ends belong to the band; the comma may reach one row lower than the digits.
        int first, last;
    } bands[] = {{"0123456789/-", 1, 11}, {",", 1, 12}};
    for (const char* name : {"ENG_G16.FNT", "ENG_M16.FNT", "ENG_I16.FNT", "ENG_O16.FNT"}) {
        std::vector<uint8_t> bytes = src_read_file(std::string(MARROWBY_SOURCE_DIR) + "/data/" + name);
        ASSERT_EQ(bytes.size(), 1504u) << name;
        for (const Band& band : bands)
            for (const char* c = band.chars; *c; ++c)
                for (int y = 0; y < 16; ++y) {
                    if (y >= band.first && y <= band.last) continue;
                    // Glyph 0 is '!' (0x21), with one byte for each of its 16 rows: '0' (0x30)
                    // starts at 15 x 16 = 240.
                    EXPECT_EQ(bytes[(*c - 0x21) * 16 + y], 0) << name << " '" << *c << "' row " << y;
                }
    }
}

// Separate pieces of ink in a glyph, neighbours in eight directions joined.
int ink_pieces(const Cell& c) {
    // The copy doubles as the record of visited pixels: ink is erased as soon as it is queued, so
    // a piece is counted once and the loop ends.
    Cell left = c;
    int pieces = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            if (!cell_pixel(left, x, y)) continue;
            ++pieces;
            std::vector<std::pair<int, int>> todo = {{x, y}};
            left.rows[y] &= uint16_t(~(0x8000u >> x));
            while (!todo.empty()) {
                auto [px, py] = todo.back();
                todo.pop_back();
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        int qx = px + dx, qy = py + dy;
                        // The bounds must come first, since cell_pixel would index or shift out of
                        // range. The step (0, 0) needs no exception, as that pixel is already
                        // erased.
                        if (qx < 0 || qx > 15 || qy < 0 || qy > 15 || !cell_pixel(left, qx, qy)) continue;
                        left.rows[qy] &= uint16_t(~(0x8000u >> qx));
                        todo.push_back({qx, qy});
                    }
            }
        }
    return pieces;
}

// The 94 glyphs of an English font file as the library draws them: the
// alphabet written with txt_draw, 32 characters a line, cut back into cells.
std::vector<Cell> drawn_alphabet(const std::string& file) {
    // ASSERT macros need a void function, so a failed load is recorded here and the drawing still
    // goes on. The loaded font replaces the library's current English one.
    EXPECT_EQ(fnt_load_english(file.c_str()), 0) << file;
    uint8_t* page = scr_page_address(0);
    // The cells are read back as any nonzero byte, so traces of earlier drawing would count as
    // ink.
    std::memset(page, 0, SCR_PAGE_BYTES);
    std::string text;
    // Breaks come after 0x40 and 0x60, which gives lines of 32, 32 and 30 characters.
    for (int c = 0x21; c <= 0x7E; ++c) text += char(c), text += (c - 0x20) % 32 == 0 ? "\n" : "";
    txt_draw(0, 0, text.c_str(), 1, 0);
    std::vector<Cell> cells(ENGLISH_GLYPHS);
    for (int g = 0; g < ENGLISH_GLYPHS; ++g)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 8; ++x)
                if (page[(g / 32 * 18 + y) * SCR_WIDTH + g % 32 * 8 + x]) cell_set(cells[g], x, y);
    return cells;
}

// The outline face must not lose letters to its treatment: m and w once came
// out as n and u, and two glyphs the same. Every glyph differs from every
// other, and none falls into more pieces than Unifont's glyph it comes from.
TEST(FontgenData, OutlineFaceKeepsEveryGlyphDistinctAndWhole) {
    std::map<uint32_t, SourceGlyph> hex = src_read_hex(HEX);
    if (hex.empty()) GTEST_SKIP() << HEX << " is missing (Debian package unifont)";
    int missing;
    std::vector<Cell> source = latin_pick(hex, missing, true);
    ASSERT_EQ(missing, 0);
    // The face is taken as drawn by the library, not decoded from the file, so loading and drawing
    // are tested along with the shapes.
    std::vector<Cell> face = drawn_alphabet(std::string(MARROWBY_SOURCE_DIR) + "/data/ENG_O16.FNT");
    for (int a = 0; a < ENGLISH_GLYPHS; ++a) {
        // Starting at a + 1 compares each pair once and never a glyph with itself.
        for (int b = a + 1; b < ENGLISH_GLYPHS; ++b)
            EXPECT_NE(face[a], face[b]) << "'" << char(0x21 + a) << "' and '" << char(0x21 + b) << "'";
        // Fewer pieces are allowed, since thickening strokes may join parts that were apart in the
        // source; both lists start at '!', so the same index means the same character.
        EXPECT_LE(ink_pieces(face[a]), ink_pieces(source[a])) << "'" << char(0x21 + a) << "'";
    }
}

}  // namespace
