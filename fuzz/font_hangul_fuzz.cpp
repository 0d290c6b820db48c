// font_hangul_fuzz.cpp: fnt_load_hangul on any bytes taken as a Hangul font
// file. The initials, medials and finals fill in that order as far as the
// file goes; the English and special tables behind them never change.

#include "font_tables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fz_check_font_file(FONT_HANGUL, fnt_load_hangul, data, size);
    return 0;
}
