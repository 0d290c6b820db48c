// johab.cpp: Johab arithmetic, and the library's variant choice as glyph numbers.
#include "johab.h"

const uint8_t jh_medial_field[21] = {
    0x03, 0x04, 0x05, 0x06, 0x07, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F,
    0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x1A, 0x1B, 0x1C, 0x1D,
};

Jamo jh_jamo_of_syllable(int index) { return Jamo{index / 588, index % 588 / 28, index % 28}; }

uint16_t jh_johab_of_syllable(int index) {
    Jamo j = jh_jamo_of_syllable(index);
    // Johab's final fields run 1 (none), 2-17 (ㄱ-ㅁ), skip 12h, 13h-1Dh (ㅂ-ㅎ).
    int final_field = j.final_ == 0 ? 1 : j.final_ <= 16 ? j.final_ + 1 : j.final_ + 2;
    return uint16_t(0x8000 | (j.initial + 2) << 10 | jh_medial_field[j.vowel] << 5 | final_field);
}

GlyphChoice jh_compose(uint16_t code) {
    const uint8_t text[3] = {uint8_t(code >> 8), uint8_t(code), 0};
    fnt_text_cursor = text;
    fnt_next_char();
    fnt_compose();
    GlyphChoice g;
    if (fnt_initial != 0) g.initial = int(fnt_initial_glyph - fnt_initials) / 32;
    if (fnt_medial != 0) g.medial = int(fnt_medial_glyph - fnt_medials) / 32;
    if (fnt_final != 0) g.final_ = int(fnt_final_glyph - fnt_finals) / 32;
    return g;
}
