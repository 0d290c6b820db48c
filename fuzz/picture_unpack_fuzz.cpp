// picture_unpack_fuzz.cpp: pic_unpack on any bytes taken as run-length data.
//
// The data lies in a buffer of exactly its size and the page is a heap block
// of exactly 64000 bytes, so ASan sees any read or write past either. The
// page must hold what a plain decoding gives, the rest as it was, and the
// status must say whether exactly 64000 pixels came out.

#include "harness.h"

#include "tovrenk.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint8_t* expected = fz_expected_page();
    const uint8_t want = fz_unpack_plain(data, size, expected);
    const uint8_t* page = fz_fresh_page();
    const uint8_t status = pic_unpack(data, uint32_t(size), 1);
    fz_check(status == want, "pic_unpack: status differs from the plain decoding");
    fz_check(std::memcmp(page, expected, SCR_PAGE_BYTES) == 0, "pic_unpack: page differs from the plain decoding");
    fz_check(fz_dac_untouched(), "pic_unpack: palette changed");
    return 0;
}
