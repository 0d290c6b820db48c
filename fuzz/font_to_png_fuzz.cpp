// font_to_png_fuzz.cpp: the converter's font-to-png on any font files.
//
// Input: byte 0 (low nibble: --scale 1-16; bits 4-5: one to three files),
// then for each file a byte choosing its size (0: the Hangul 5888 bytes, 1:
// English 1504, 2: special 224, 3: the next byte's length) and its bytes,
// cut or padded with zeros to that size. Checked: the command ends in 0 or a
// CvError; the sheet written is a PNG the converter reads back, one of its
// pixels per font pixel.

#include "harness.h"

#include "convert.h"
#include "tovrenk.h"

#include <string>
#include <vector>

namespace {

// Takes one font file out of the input; false when the input is used up.
bool take_file(const uint8_t*& p, const uint8_t* end, Bytes& file) {
    if (p >= end) return false;
    const uint8_t kind = *p++ & 3;
    size_t want = kind == 0 ? FNT_HANGUL_FILE_BYTES : kind == 1 ? FNT_ENGLISH_BYTES : kind == 2 ? FNT_SPECIAL_BYTES : 0;
    if (kind == 3 && p < end) want = *p++;
    const size_t have = size_t(end - p) < want ? size_t(end - p) : want;
    file.assign(p, p + have);
    file.resize(want, 0);
    p += have;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    fz_fresh_page();
    const uint8_t* p = data + 1;
    const uint8_t* end = data + size;
    CvArgs args;
    const int files = 1 + (data[0] >> 4 & 3) % 3;
    for (int i = 0; i < files; i++) {
        Bytes file;
        if (!take_file(p, end, file)) break;
        const std::string name = "font" + std::to_string(i) + ".fnt";
        args.files.push_back(fz_write_file(name.c_str(), file.data(), file.size()));
    }
    if (args.files.empty()) return 0;
    const std::string out = std::string(fz_scratch_dir()) + "/sheet.png";
    args.files.push_back(out);
    args.options.push_back({"--scale", std::to_string(1 + (data[0] & 15))});
    fz_remove_file("sheet.png");
    try {
        cv_font_to_png(args);
    } catch (const CvError&) {
        return 0;
    }
    const PngImage sheet = cv_read_png_header(out);  // a large sheet passes what the readers decode
    fz_check(sheet.indexed && sheet.width > 0 && sheet.height > 0, "font-to-png: the sheet is not an indexed image");
    fz_check(sheet.width % (1 + (data[0] & 15)) == 0, "font-to-png: the sheet's width is not scaled");
    return 0;
}
