// palette_fuzz.cpp: the converter's palette readers (.gpl, JASC .pal, raw
// 6-bit .pal, .act) and the dispatch that tells them apart by content and
// extension, on any bytes.
//
// Input: byte 0 picks the file's extension (.gpl, .pal, .act, .ACT, none),
// the rest is the file. Checked: a refusal is a CvError (nothing else is
// thrown); a palette read holds 6-bit levels, and written in every format
// and read back it is the same palette.

#include "harness.h"

#include "convert.h"

#include <cstring>

namespace {

const char* const NAMES[] = {"in.gpl", "in.pal", "in.act", "IN.ACT", "in"};
const PalFormat FORMATS[] = {PalFormat::gpl, PalFormat::jasc, PalFormat::raw, PalFormat::act};
const char* const FORMAT_NAMES[] = {"out.gpl", "out.pal", "out.pal", "out.act"};

bool same(const Palette& a, const Palette& b) { return std::memcmp(a.rgb, b.rgb, sizeof a.rgb) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const Bytes bytes(data + 1, data + size);
    Palette pal;
    try {
        pal = cv_decode_palette(NAMES[data[0] % 5], bytes);
    } catch (const CvError&) {
        return 0;
    }
    for (uint8_t v : pal.rgb) fz_check(v <= 63, "palette reader: a level above 63");
    for (int f = 0; f < 4; f++) {
        const Bytes again = cv_encode_palette(pal, FORMATS[f], "fuzz");
        fz_check(same(cv_decode_palette(FORMAT_NAMES[f], again), pal), "palette reader: a round trip changed it");
    }
    return 0;
}
