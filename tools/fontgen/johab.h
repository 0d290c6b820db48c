// johab.h: Hangul syllables between Unicode, Johab codes and the glyph
// numbers that the library's composition picks for them.
#pragma once

#include <cstdint>

#include "text/font.h"

constexpr int HANGUL_SYLLABLES = 11172;  // U+AC00 .. U+D7A3
constexpr uint32_t HANGUL_FIRST = 0xAC00;

constexpr int INITIAL_GLYPHS = FNT_INITIALS_BYTES / 32;  // six sets of 19 initial consonants
constexpr int MEDIAL_GLYPHS = FNT_MEDIALS_BYTES / 32;    // two sets of 21 vowels
constexpr int FINAL_GLYPHS = FNT_FINALS_BYTES / 32;      // 28 final slots, slot 16 unused
constexpr int FINAL_UNUSED_SLOT = 16;

// The jamo numbers of a syllable from Unicode arithmetic: initial 0-18,
// vowel 0-20, final 0-27 (0 none), all in Unicode's (and the font's) order.
struct Jamo {
    int initial = 0, vowel = 0, final_ = 0;
};

// Syllable index 0-11171 (code point - AC00h) to its jamo numbers.
Jamo jh_jamo_of_syllable(int index);

// The Johab code (lead byte high) of a syllable index.
uint16_t jh_johab_of_syllable(int index);

// The glyphs that the library's fnt_compose plots for a Johab code: initial
// glyph 0-113 (19 x set + consonant), medial glyph 0-41 (21 x set + vowel),
// final slot 0-27; -1 where the jamo is absent. Only for codes of syllables.
struct GlyphChoice {
    int initial = -1, medial = -1, final_ = -1;
};
GlyphChoice jh_compose(uint16_t code);

// The Johab medial field of each vowel in the font's order (ㅏ ... ㅣ).
extern const uint8_t jh_medial_field[21];
