// font.h: font files, glyph tables and the decoding of Johab text.
//
// A byte below 80h is an ASCII character with one 8 x 16 glyph; a byte with
// bit 7 set and the byte after it are one Johab code, drawn as up to three
// 16 x 16 jamo glyphs (initial, medial, final) plotted over one another. The
// variant of each jamo is chosen by the other jamo of the syllable.
//
// A 16 x 16 glyph is 32 bytes, two a row (left 8 pixels first), an 8 x 16
// glyph 16 bytes, one a row; bit 7 is the leftmost pixel, a set bit is ink.
#pragma once

#include <cstdint>

// ---- Glyph tables (zero until loaded) ----------------------------------------

constexpr uint16_t FNT_INITIALS_BYTES = 3648;  // 6 sets x 19 initials x 32
constexpr uint16_t FNT_MEDIALS_BYTES = 1344;   // 2 sets x 21 medials x 32
constexpr uint16_t FNT_FINALS_BYTES = 896;     // 28 final slots x 32
constexpr uint16_t FNT_ENGLISH_BYTES = 1504;   // 94 glyphs 8 x 16, bytes 21h-7Eh
constexpr uint16_t FNT_SPECIAL_BYTES = 224;    // the special font, kept whole
constexpr uint16_t FNT_HANGUL_FILE_BYTES = FNT_INITIALS_BYTES + FNT_MEDIALS_BYTES + FNT_FINALS_BYTES;

// Initials: set k holds glyphs 19k .. 19k + 18 (ㄱ ㄲ ㄴ ... ㅎ). Sets 0, 1, 2 go
// with a vertical, horizontal, compound vowel and no final; 3, 4, 5 with a final.
// Filled by fnt_load / fnt_load_hangul, read by fnt_compose.
extern uint8_t fnt_initials[FNT_INITIALS_BYTES];

// Medials: set 0 (no final) glyphs 0-20, set 1 (with a final) glyphs 21-41.
extern uint8_t fnt_medials[FNT_MEDIALS_BYTES];

// Finals: 28 slots, ㄱ ... ㅁ (0-15), slot 16 for the unassigned field 12h, ㅂ ... ㅎ (17-27).
extern uint8_t fnt_finals[FNT_FINALS_BYTES];

// The English table and the special font behind it, in one block: English
// glyph 94, which byte 7Fh selects, is the special font's first 16 bytes.
struct FontLatinStore {
    uint8_t english[FNT_ENGLISH_BYTES];
    uint8_t special[FNT_SPECIAL_BYTES];
};
extern FontLatinStore fnt_latin_store;

// English glyph k is the character 21h + k. Filled by fnt_load / fnt_load_english.
extern uint8_t (&fnt_english)[FNT_ENGLISH_BYTES];

// The special font ("SPECIAL.FNT"), always loaded by fnt_load.
extern uint8_t (&fnt_special)[FNT_SPECIAL_BYTES];

// ---- Jamo tables, indexed by the Johab medial field minus 3 --------------------

// The medial glyph number of each vowel field (0 for fields without a vowel).
extern const uint8_t fnt_medial_glyph_index[27];

// The initial set (0 vertical, 1 horizontal, 2 compound) before the final's +3.
extern const uint8_t fnt_initial_set_by_medial[27];

// ---- Font files -----------------------------------------------------------------

// Hangul font files by set number 1-3 (index number - 1). Read by fnt_load.
extern const char* const fnt_hangul_file_names[3];

// English font files by set number 1-4 (index number - 1). Read by fnt_load.
extern const char* const fnt_english_file_names[4];

// The special font's file name.
extern const char* const fnt_special_file_name;

// Longest path (with its zero) that fnt_load builds from a prefix and a name.
constexpr uint16_t FNT_PATH_BYTES = 4096;

// Loads Hangul set 1-3 (0 skips it), English set 1-4 (0 skips it) and always the
// special font, from the directory prefix (ending in a separator). Returns 0, or
// 1, 2, 3 when the Hangul, English or special file cannot be opened (a set
// number out of range or a path longer than FNT_PATH_BYTES counts as that);
// the load stops there. Short files leave the rest of a table as it was.
// Called by the editor's start-up.
uint8_t fnt_load(uint16_t hangul_set, uint16_t english_set, const char* directory);

// Reads a Hangul font file (full path) into the three Hangul tables. 0, or 1
// if it cannot be opened. Called by fnt_load and by tools.
uint8_t fnt_load_hangul(const char* path);

// Reads an English font file (full path) into fnt_english. 0, or 1 if it
// cannot be opened. Called by fnt_load and by tools.
uint8_t fnt_load_english(const char* path);

// ---- Decoding state, shared with the text drawers -------------------------------

// The next byte of the text being decoded. Set by the drawers, moved by fnt_next_char.
extern const uint8_t* fnt_text_cursor;

// Jamo numbers of the last Hangul code: initial field - 1, medial field - 2,
// final field - 1; 0 means absent. Set by fnt_next_char, checked by fnt_compose.
extern int8_t fnt_initial;
extern int8_t fnt_medial;
extern int8_t fnt_final;

// The last ASCII byte minus 20h (0 for the space). Set by fnt_next_char.
extern int8_t fnt_ascii_index;

// The 32-byte glyphs that fnt_compose chose for the present jamo.
extern const uint8_t* fnt_initial_glyph;
extern const uint8_t* fnt_medial_glyph;
extern const uint8_t* fnt_final_glyph;

// Puts the glyph tables and the decoding state back to their start values:
// every table zero, nothing decoded. Called by the tests' fresh machine.
void fnt_reset_state();

// Decodes the character at fnt_text_cursor and moves the cursor past it:
// returns 1 for a Hangul code (jamo numbers set), 0 for an ASCII byte
// (fnt_ascii_index set). A lead byte directly before the terminating zero is
// taken as a lone byte without a glyph (0, index 0) and the cursor stops on
// the zero. The caller stops at the zero. Called by the text drawers.
uint8_t fnt_next_char();

// After fnt_next_char returned 1: sets the glyph of each present jamo. A code
// that is no Hangul syllable or jamo (a field outside the Hangul ranges, a
// medial field without a vowel) has all three numbers cleared to 0, so nothing
// is drawn for it. An initial without a vowel takes the vertical-vowel set.
// Called by the text drawers.
void fnt_compose();

// The 16-byte glyph of ASCII byte c (21h-7Fh; 7Fh is the special font's
// first glyph), or null for a byte without one. Called by the drawers and the line input.
const uint8_t* fnt_ascii_glyph(uint8_t c);
