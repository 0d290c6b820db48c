// font_tables.h: the glyph tables as the font fuzzers expect to find them.
#pragma once

#include "harness.h"
#include "text/font.h"

#include <cstddef>
#include <cstdint>

// A copy of every glyph table, in the order a Hangul file fills them.
struct FontTables {
    uint8_t initials[FNT_INITIALS_BYTES];
    uint8_t medials[FNT_MEDIALS_BYTES];
    uint8_t finals[FNT_FINALS_BYTES];
    FontLatinStore latin;
};

// The three kinds of font file.
enum FontFile { FONT_HANGUL, FONT_ENGLISH, FONT_SPECIAL };

// Fills the library's tables and `model` with the same pattern.
void fz_fill_fonts(FontTables& model);

// Applies to `model` what reading `data` as a font file of `kind` must do:
// its tables filled in order as far as the bytes go, the rest as they were.
void fz_expect_font_file(FontTables& model, FontFile kind, const uint8_t* data, size_t size);

// True when the library's tables equal `model`.
bool fz_fonts_equal(const FontTables& model);

// One input as a font file of `kind` read by `loader`: status 0, the tables
// as fz_expect_font_file says, page and palette untouched.
void fz_check_font_file(FontFile kind, uint8_t (*loader)(const char*), const uint8_t* data, size_t size);
