// johab.cpp: Johab arithmetic and the variant choice of the composition.
#include "johab.h"

const uint8_t jh_medial_field[21] = {
    0x03, 0x04, 0x05, 0x06, 0x07, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F,
    0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x1A, 0x1B, 0x1C, 0x1D,
};

const uint8_t jh_medial_glyph_index[27] = {
    0, 1, 2, 3, 4, 0, 0, 5, 6, 7, 8, 9, 10, 0,
    0, 11, 12, 13, 14, 15, 16, 0, 0, 17, 18, 19, 20,
};

const uint8_t jh_initial_set_by_medial[27] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 2, 0,
    0, 2, 1, 1, 2, 2, 2, 0, 0, 1, 1, 2, 0,
};

Jamo jh_jamo_of_syllable(int index) {
    return Jamo{index / 588, index % 588 / 28, index % 28};
}

uint16_t jh_johab_of_syllable(int index) {
    Jamo j = jh_jamo_of_syllable(index);
    // Johab's final fields run 1 (none), 2-17 (ㄱ-ㅁ), skip 12h, 13h-1Dh (ㅂ-ㅎ).
    int final_field = j.final_ == 0 ? 1 : j.final_ <= 16 ? j.final_ + 1 : j.final_ + 2;
    return uint16_t(0x8000 | (j.initial + 2) << 10 | jh_medial_field[j.vowel] << 5 | final_field);
}

JohabJamo jh_decode(uint16_t code) {
    int v = code & 0x7FFF;
    return JohabJamo{(v >> 10 & 0x1F) - 1, (v >> 5 & 0x1F) - 2, (v & 0x1F) - 1};
}

GlyphChoice jh_compose(uint16_t code) {
    JohabJamo j = jh_decode(code);
    GlyphChoice g;
    int set = j.medial != 0 ? jh_initial_set_by_medial[j.medial - 1] : 0;
    int medial_set = 0;
    if (j.final_ != 0) {
        g.final_ = j.final_ - 1;
        set += 3;
        medial_set = 1;
    }
    if (j.initial != 0) g.initial = 19 * set + j.initial - 1;
    if (j.medial != 0) g.medial = 21 * medial_set + jh_medial_glyph_index[j.medial - 1];
    return g;
}
