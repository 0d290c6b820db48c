// Hangul decoding and composition against references that are not ours:
// the C library's Johab converter with the Unicode decomposition of every
// syllable, and GNU Unifont's own precomposed syllables.

#include "headless.h"
#include "machine/pc.h"
#include "support/fresh.h"
#include "tovrenk.h"

#include <gtest/gtest.h>

#include <iconv.h>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <string>

namespace {

constexpr char32_t FIRST_SYLLABLE = 0xAC00;
constexpr int SYLLABLES = 11172;  // 19 initials x 21 vowels x 28 finals (none included)

// The Unicode decomposition of a syllable: initial 0-18, vowel 0-20, final 0-27 (0 none).
struct Jamo {
    int initial, vowel, final;
};

Jamo decompose(int syllable) { return {syllable / (21 * 28), syllable / 28 % 21, syllable % 28}; }

std::string utf8(char32_t c) { return {char(0xE0 | c >> 12), char(0x80 | (c >> 6 & 0x3F)), char(0x80 | (c & 0x3F))}; }

// The syllable's Johab bytes as the C library converts them, "" on failure.
std::string to_johab(iconv_t cd, char32_t c) {
    std::string in = utf8(c);
    char out[8];
    char* in_p = in.data();
    char* out_p = out;
    size_t in_left = in.size(), out_left = sizeof out;
    if (iconv(cd, &in_p, &in_left, &out_p, &out_left) == size_t(-1)) return "";
    return std::string(out, out_p);
}

// The vowel's Johab number (field minus 2): the fields run in groups of
// vowels with two unassigned fields between groups (03h-07h, 0Ah-0Fh, 12h-17h, 1Ah-1Dh).
int johab_vowel_number(int vowel) { return vowel + 1 + 2 * ((vowel + 1) / 6); }

// The final's Johab number (field minus 1): field 12h between ㅁ and ㅂ has no consonant.
int johab_final_number(int final) { return final <= 16 ? final : final + 1; }

// The shape class of a vowel: 0 vertical (ㅏ-ㅖ, ㅣ), 1 horizontal (ㅗ ㅛ ㅜ ㅠ ㅡ), 2 compound.
int vowel_class(int vowel) {
    if (vowel <= 7 || vowel == 20) return 0;
    if (vowel == 8 || vowel == 12 || vowel == 13 || vowel == 17 || vowel == 18) return 1;
    return 2;
}

TEST(FontReference, EverySyllableDecodesToItsUnicodeJamo) {
    iconv_t cd = iconv_open("JOHAB", "UTF-8");
    if (cd == iconv_t(-1)) GTEST_SKIP() << "the C library has no JOHAB converter";
    fresh_machine();
    int failures = 0;
    for (int s = 0; s < SYLLABLES && failures < 10; s++) {
        std::string code = to_johab(cd, FIRST_SYLLABLE + s);
        ASSERT_EQ(code.size(), 2u) << "syllable " << s;
        const uint8_t text[3] = {uint8_t(code[0]), uint8_t(code[1]), 0};
        fnt_text_cursor = text;
        Jamo j = decompose(s);
        bool hangul = fnt_next_char() == 1 && fnt_text_cursor == text + 2;
        bool numbers = fnt_initial == j.initial + 1 && fnt_medial == johab_vowel_number(j.vowel) &&
                       fnt_final == johab_final_number(j.final);
        fnt_compose();
        int with_final = j.final != 0;
        bool glyphs =
            fnt_initial_glyph == fnt_initials + 32 * (19 * (vowel_class(j.vowel) + 3 * with_final) + j.initial) &&
            fnt_medial_glyph == fnt_medials + 32 * (21 * with_final + j.vowel) &&
            (!with_final || fnt_final_glyph == fnt_finals + 32 * (johab_final_number(j.final) - 1));
        if (!(hangul && numbers && glyphs)) {
            ADD_FAILURE() << "U+" << std::hex << int(FIRST_SYLLABLE + s) << " decoded " << std::dec << int(fnt_initial)
                          << " " << int(fnt_medial) << " " << int(fnt_final);
            failures++;
        }
    }
    iconv_close(cd);
}

// Unifont's 16 x 16 glyphs (64 hex digits) of the syllables, by code point.
std::map<char32_t, std::string> unifont_syllables(const char* path) {
    std::map<char32_t, std::string> glyphs;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        char32_t c = char32_t(std::stoul(line.substr(0, colon), nullptr, 16));
        std::string bits = line.substr(colon + 1);
        if (c >= FIRST_SYLLABLE && c < FIRST_SYLLABLE + SYLLABLES && bits.size() >= 64) glyphs[c] = bits;
    }
    return glyphs;
}

bool unifont_pixel(const std::string& hex, int x, int y) {
    int nibble = std::stoi(hex.substr(y * 4 + x / 4, 1), nullptr, 16);
    return nibble & (8 >> (x % 4));
}

TEST(FontReference, ComposedSyllablesOverlapUnifontsOwn) {
    const char* unifont = "/usr/share/unifont/unifont.hex";
    const std::string font = std::string(MARROWBY_SOURCE_DIR) + "/data/HAN_G16.FNT";
    if (!std::ifstream(unifont)) GTEST_SKIP() << unifont << " is missing (Debian package unifont)";
    if (!std::ifstream(font)) GTEST_SKIP() << font << " is missing (made by tools/fontgen)";
    std::map<char32_t, std::string> reference = unifont_syllables(unifont);
    ASSERT_EQ(reference.size(), size_t(SYLLABLES));
    iconv_t cd = iconv_open("JOHAB", "UTF-8");
    if (cd == iconv_t(-1)) GTEST_SKIP() << "the C library has no JOHAB converter";
    fresh_machine();
    ASSERT_EQ(fnt_load_hangul(font.c_str()), 0);
    long both = 0, either = 0;
    for (const auto& [c, hex] : reference) {
        std::memset(pc_display_memory, 0, 320 * 16);
        txt_draw(0, 0, to_johab(cd, c).c_str(), 1, 0);
        for (int y = 0; y < 16; y++)
            for (int x = 0; x < 16; x++) {
                bool ours = pc_display_memory[y * 320 + x] != 0, theirs = unifont_pixel(hex, x, y);
                both += ours && theirs;
                either += ours || theirs;
            }
    }
    iconv_close(cd);
    double overlap = double(both) / double(either);
    std::cout << "ink overlap of HAN_G16.FNT with Unifont: " << overlap << "\n";
    RecordProperty("ink_overlap", std::to_string(overlap));
    EXPECT_GE(overlap, 0.88);
}

}  // namespace
