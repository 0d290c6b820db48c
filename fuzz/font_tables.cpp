// font_tables.cpp: the font fuzzers' model of the glyph tables.

#include "font_tables.h"

#include "harness.h"

#include <cstring>

namespace {

// One stretch of bytes in a glyph table. Lists of these let the functions below treat separate
// arrays as one run, taken in list order.
struct Part {
    uint8_t* table;
    size_t bytes;
};

// The library's tables, in the order of FontTables.
const Part library[] = {{fnt_initials, FNT_INITIALS_BYTES},
                        {fnt_medials, FNT_MEDIALS_BYTES},
                        {fnt_finals, FNT_FINALS_BYTES},
                        {reinterpret_cast<uint8_t*>(&fnt_latin_store), sizeof fnt_latin_store}};

}  // namespace

void fz_fill_fonts(FontTables& model) {
    uint8_t* bytes = reinterpret_cast<uint8_t*>(&model);
    // i * 11 alone repeats every 256 bytes; adding i >> 8 shifts each block, so byte 0 is 1 and
    // byte 256 is 2, and data landing one block off shows up.
    for (size_t i = 0; i < sizeof model; i++) bytes[i] = uint8_t(i * 11 + (i >> 8) + 1);
    size_t at = 0;
    for (const Part& p : library) {
        std::memcpy(p.table, bytes + at, p.bytes);
        at += p.bytes;
    }
    // The parts must add up to the whole model, padding included. Otherwise fz_fonts_equal, which
    // walks both sides in this order, would leave bytes uncompared.
    fz_check(at == sizeof model, "harness: the font model is not the tables");
}

void fz_expect_font_file(FontTables& model, FontFile kind, const uint8_t* data, size_t size) {
    const Part hangul[] = {
        {model.initials, FNT_INITIALS_BYTES}, {model.medials, FNT_MEDIALS_BYTES}, {model.finals, FNT_FINALS_BYTES}};
    const Part english[] = {{model.latin.english, FNT_ENGLISH_BYTES}};
    const Part special[] = {{model.latin.special, FNT_SPECIAL_BYTES}};
    const Part* parts = kind == FONT_HANGUL ? hangul : kind == FONT_ENGLISH ? english : special;
    const size_t count = kind == FONT_HANGUL ? 3 : 1;
    for (size_t i = 0; i < count && size > 0; i++) {
        // With an English table of 1504 bytes, an 800-byte file copies 800 and leaves 704 bytes of
        // pattern. A 1600-byte file copies 1504, and the other 96 are dropped because there is no
        // second part.
        const size_t n = size < parts[i].bytes ? size : parts[i].bytes;
        std::memcpy(parts[i].table, data, n);
        data += n, size -= n;
    }
}

bool fz_fonts_equal(const FontTables& model) {
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&model);
    for (const Part& p : library) {
        if (std::memcmp(p.table, bytes, p.bytes) != 0) return false;
        bytes += p.bytes;
    }
    return true;
}

// The fill has to come before both the expectation and the loader, since it overwrites the model
// and the library's tables alike. The path stays usable because no other scratch file is written
// before the loader runs.
void fz_check_font_file(FontFile kind, uint8_t (*loader)(const char*), const uint8_t* data, size_t size) {
    static FontTables model;
    const char* path = fz_write_file("FUZZ.FNT", data, size);
    const uint8_t* page = fz_fresh_page();
    fz_fill_fonts(model);
    fz_expect_font_file(model, kind, data, size);
    fz_check(loader(path) == 0, "font reader: a file that opens is refused");
    fz_check(fz_fonts_equal(model), "font reader: tables differ from the file");
    fz_check(fz_page_untouched(page) && fz_dac_untouched(), "font reader: screen changed");
}
