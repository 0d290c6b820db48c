// font_english_fuzz.cpp: fnt_load_english on any bytes taken as an English
// font file. The English table fills as far as the file goes and no further:
// the special font, which lies directly behind it, never changes.

#include "font_tables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fz_check_font_file(FONT_ENGLISH, fnt_load_english, data, size);
    return 0;
}
