// font_load_fuzz.cpp: fnt_load on a directory of font files made from the input.
//
// Input: byte 0 the Hangul set number, byte 1 the English set number, byte 2
// which files exist (bit 0 the Hangul set's file, bit 1 the English set's,
// bit 2 "SPECIAL.FNT"), byte 3 how long the directory prefix grows ("./" a
// number of times, which can carry the path past FNT_PATH_BYTES); the rest
// is the Hangul file, and with its bytes flipped the English and special
// files, so that a file read into the wrong tables shows. The status must be
// the first failure in Hangul, English, special order; the files before it
// are loaded, the tables after it untouched.

#include "font_tables.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

struct Request {
    uint16_t hangul_set, english_set;
    uint8_t present;
    std::string directory;
    const uint8_t* data;
    size_t size;
};

// Writes the file for `name` when `wanted` (its bytes XOR `flip`), removes it otherwise.
void place_file(const char* name, bool wanted, const Request& r, uint8_t flip, std::vector<uint8_t>& bytes) {
    bytes.assign(r.data, r.data + r.size);
    for (uint8_t& b : bytes) b ^= flip;
    if (wanted) fz_write_file(name, bytes.data(), bytes.size());
    else fz_remove_file(name);
}

// Places every font file the request names and removes every other.
void place_files(const Request& r, std::vector<uint8_t> (&contents)[3]) {
    for (uint16_t set = 1; set <= 3; set++)
        place_file(fnt_hangul_file_names[set - 1], set == r.hangul_set && (r.present & 1), r, 0x00, contents[0]);
    for (uint16_t set = 1; set <= 4; set++)
        place_file(fnt_english_file_names[set - 1], set == r.english_set && (r.present & 2), r, 0x55, contents[1]);
    place_file(fnt_special_file_name, r.present & 4, r, 0xAA, contents[2]);
}

// True when the loader can open the file `name` of a set 1..count that exists.
bool opens(const Request& r, uint16_t set, uint16_t count, uint8_t bit, const char* name) {
    if (set < 1 || set > count || !(r.present & bit)) return false;
    return r.directory.size() + std::strlen(name) + 1 <= FNT_PATH_BYTES;
}

uint8_t expect_load(const Request& r, FontTables& model, std::vector<uint8_t> (&contents)[3]) {
    if (r.hangul_set != 0) {
        if (!opens(r, r.hangul_set, 3, 1, fnt_hangul_file_names[(r.hangul_set - 1) % 3])) return 1;
        fz_expect_font_file(model, FONT_HANGUL, contents[0].data(), contents[0].size());
    }
    if (r.english_set != 0) {
        if (!opens(r, r.english_set, 4, 2, fnt_english_file_names[(r.english_set - 1) % 4])) return 2;
        fz_expect_font_file(model, FONT_ENGLISH, contents[1].data(), contents[1].size());
    }
    if (!opens(r, 1, 1, 4, fnt_special_file_name)) return 3;
    fz_expect_font_file(model, FONT_SPECIAL, contents[2].data(), contents[2].size());
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    static FontTables model;
    static std::vector<uint8_t> contents[3];
    Request r{data[0], data[1], data[2], std::string(fz_scratch_dir()) + "/", data + 4, size - 4};
    for (int i = 0; i < data[3] * 9; i++) r.directory += "./";
    place_files(r, contents);
    const uint8_t* page = fz_fresh_page();
    fz_fill_fonts(model);
    const uint8_t want = expect_load(r, model, contents);
    const uint8_t status = fnt_load(r.hangul_set, r.english_set, r.directory.c_str());
    fz_check(status == want, "fnt_load: status is not the first file that fails");
    fz_check(fz_fonts_equal(model), "fnt_load: tables differ from the files before the failure");
    fz_check(fz_page_untouched(page) && fz_dac_untouched(), "fnt_load: screen changed");
    return 0;
}
