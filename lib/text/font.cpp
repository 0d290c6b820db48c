// font.cpp: font files, glyph tables and Johab decoding and composition.

#include "text/font.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

// The glyph tables and the decoder's state start as zeros and nulls (no font
// loaded, nothing decoded), as fnt_reset_state leaves them.
uint8_t fnt_initials[FNT_INITIALS_BYTES];
uint8_t fnt_medials[FNT_MEDIALS_BYTES];
uint8_t fnt_finals[FNT_FINALS_BYTES];
FontLatinStore fnt_latin_store;
uint8_t (&fnt_english)[FNT_ENGLISH_BYTES] = fnt_latin_store.english;
uint8_t (&fnt_special)[FNT_SPECIAL_BYTES] = fnt_latin_store.special;

static_assert(offsetof(FontLatinStore, special) == FNT_ENGLISH_BYTES,
              "the special font lies directly behind the English glyphs");

// Medial fields 03h-1Dh: ㅏ ㅐ ㅑ ㅒ ㅓ - - ㅔ ㅕ ㅖ ㅗ ㅘ ㅙ - - ㅚ ㅛ ㅜ ㅝ ㅞ ㅟ - - ㅠ ㅡ ㅢ ㅣ
const uint8_t fnt_medial_glyph_index[27] = {
    0, 1, 2, 3, 4, 0, 0, 5, 6, 7, 8, 9, 10, 0, 0, 11, 12, 13, 14, 15, 16, 0, 0, 17, 18, 19, 20,
};
const uint8_t fnt_initial_set_by_medial[27] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 2, 0, 0, 2, 1, 1, 2, 2, 2, 0, 0, 1, 1, 2, 0,
};

const char* const fnt_hangul_file_names[3] = {"HAN_G16.FNT", "HAN_M16.FNT", "HAN_P16.FNT"};
const char* const fnt_english_file_names[4] = {"ENG_G16.FNT", "ENG_M16.FNT", "ENG_I16.FNT", "ENG_O16.FNT"};
const char* const fnt_special_file_name = "SPECIAL.FNT";

const uint8_t* fnt_text_cursor = nullptr;
int8_t fnt_initial = 0;
int8_t fnt_medial = 0;
int8_t fnt_final = 0;
int8_t fnt_ascii_index = 0;
const uint8_t* fnt_initial_glyph = nullptr;
const uint8_t* fnt_medial_glyph = nullptr;
const uint8_t* fnt_final_glyph = nullptr;

void fnt_reset_state() {
    std::memset(fnt_initials, 0, sizeof fnt_initials);
    std::memset(fnt_medials, 0, sizeof fnt_medials);
    std::memset(fnt_finals, 0, sizeof fnt_finals);
    std::memset(&fnt_latin_store, 0, sizeof fnt_latin_store);
    fnt_text_cursor = nullptr;
    fnt_initial = fnt_medial = fnt_final = fnt_ascii_index = 0;
    fnt_initial_glyph = fnt_medial_glyph = fnt_final_glyph = nullptr;
}

namespace {

constexpr int FIELD_INITIAL_LAST = 0x14;  // ㅎ
constexpr int FIELD_MEDIAL_LAST = 0x1D;   // ㅣ
constexpr int FIELD_FINAL_LAST = 0x1D;    // ㅎ

// One table to be filled from a file: where and how many bytes.
struct TablePart {
    uint8_t* table;
    size_t bytes;
};

// Opens a file as raw bytes and reads the parts in order; a short file
// leaves the rest as it was. 0, or 1 if the file cannot be opened.
uint8_t read_tables(const char* path, const TablePart* parts, int count) {
    FILE* file = std::fopen(path, "rb");
    if (!file) return 1;
    for (int i = 0; i < count; i++) {
        if (std::fread(parts[i].table, 1, parts[i].bytes, file) < parts[i].bytes) break;
    }
    std::fclose(file);
    return 0;
}

// Builds directory + name into a buffer of FNT_PATH_BYTES; false when it does not fit.
bool build_path(char* path, const char* directory, const char* name) {
    size_t dir_len = std::strlen(directory), name_len = std::strlen(name);
    if (dir_len + name_len + 1 > FNT_PATH_BYTES) return false;
    std::memcpy(path, directory, dir_len);
    std::memcpy(path + dir_len, name, name_len + 1);
    return true;
}

// Loads one named file of the directory with the loader; `failure` when the
// name is missing, the path does not fit or the file cannot be opened.
uint8_t load_named(const char* directory, const char* name, uint8_t (*loader)(const char*), uint8_t failure) {
    char path[FNT_PATH_BYTES];
    if (!name || !build_path(path, directory, name)) return failure;
    return loader(path) == 0 ? 0 : failure;
}

uint8_t load_special(const char* path) {
    const TablePart parts[] = {{fnt_special, FNT_SPECIAL_BYTES}};
    return read_tables(path, parts, 1);
}

// Loads set number 1..N of the named files with the loader; 0 skips it, and
// a number above N counts as a file that cannot be opened.
template <size_t N>
uint8_t load_set(const char* directory, uint16_t set, const char* const (&names)[N], uint8_t (*loader)(const char*),
                 uint8_t failure) {
    if (set == 0) return 0;
    return load_named(directory, set <= N ? names[set - 1] : nullptr, loader, failure);
}

// True when the medial field (fnt_medial + 2) is a vowel, or the fill (02h).
bool medial_field_valid(int field) {
    if (field == 2) return true;
    if (field < 3 || field > FIELD_MEDIAL_LAST) return false;
    return field == 3 || fnt_medial_glyph_index[field - 3] != 0;  // only ㅏ has glyph 0
}

// True when all three fields lie in the Hangul ranges (fill values included).
bool code_is_hangul() {
    int initial = fnt_initial + 1, final = fnt_final + 1;
    return initial >= 1 && initial <= FIELD_INITIAL_LAST && final >= 1 && final <= FIELD_FINAL_LAST &&
           medial_field_valid(fnt_medial + 2);
}

}  // namespace

uint8_t fnt_load_hangul(const char* path) {
    const TablePart parts[] = {
        {fnt_initials, FNT_INITIALS_BYTES}, {fnt_medials, FNT_MEDIALS_BYTES}, {fnt_finals, FNT_FINALS_BYTES}};
    return read_tables(path, parts, 3);
}

uint8_t fnt_load_english(const char* path) {
    const TablePart parts[] = {{fnt_english, FNT_ENGLISH_BYTES}};
    return read_tables(path, parts, 1);
}

uint8_t fnt_load(uint16_t hangul_set, uint16_t english_set, const char* directory) {
    if (load_set(directory, hangul_set, fnt_hangul_file_names, fnt_load_hangul, 1)) return 1;
    if (load_set(directory, english_set, fnt_english_file_names, fnt_load_english, 2)) return 2;
    return load_named(directory, fnt_special_file_name, load_special, 3);
}

uint8_t fnt_next_char() {
    uint8_t b = fnt_text_cursor[0];
    if (b < 0x80 || fnt_text_cursor[1] == 0) {
        fnt_ascii_index = b < 0x80 ? int8_t(b - 0x20) : 0;
        fnt_text_cursor += 1;
        return 0;
    }
    uint16_t v = uint16_t((b & 0x7F) << 8 | fnt_text_cursor[1]);
    fnt_final = int8_t((v & 0x1F) - 1);
    fnt_medial = int8_t(((v >> 5) & 0x1F) - 2);
    fnt_initial = int8_t(((v >> 10) & 0x1F) - 1);
    fnt_text_cursor += 2;
    return 1;
}

void fnt_compose() {
    if (!code_is_hangul()) {
        fnt_initial = fnt_medial = fnt_final = 0;
        return;
    }
    int set = fnt_medial != 0 ? fnt_initial_set_by_medial[fnt_medial - 1] : 0;
    int medial_set = 0;
    if (fnt_final != 0) {
        fnt_final_glyph = fnt_finals + (fnt_final - 1) * 32;
        set += 3;
        medial_set = 1;
    }
    if (fnt_initial != 0) fnt_initial_glyph = fnt_initials + (19 * set + fnt_initial - 1) * 32;
    if (fnt_medial != 0)
        fnt_medial_glyph = fnt_medials + (21 * medial_set + fnt_medial_glyph_index[fnt_medial - 1]) * 32;
}

const uint8_t* fnt_ascii_glyph(uint8_t c) {
    if (c < 0x21 || c > 0x7F) return nullptr;
    return c == 0x7F ? fnt_special : fnt_english + (c - 0x21) * 16;
}
