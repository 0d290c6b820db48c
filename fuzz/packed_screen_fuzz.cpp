// packed_screen_fuzz.cpp: pic_load_packed_screen on any bytes taken as a
// packed screen file.
//
// Only the first 65535 bytes count. The active page must hold what a plain
// decoding of them gives, the rest as it was; the palette never changes; the
// status says whether exactly 64000 pixels came out. With an empty heap the
// load is refused and touches nothing.

#include "harness.h"

#include "headless.h"
#include "machine/host.h"
#include "tovrenk.h"

#include <cstring>

namespace {

void check_load(const char* path, const uint8_t* data, size_t size, bool starved) {
    uint8_t* expected = fz_expected_page();
    const size_t read = size < PIC_PACKED_SCREEN_MAX ? size : PIC_PACKED_SCREEN_MAX;
    const uint8_t want = starved ? PIC_NO_MEMORY : fz_unpack_screen_plain(data, read, expected);
    const uint8_t* page = fz_fresh_page();
    if (starved) hl_fail_allocs_after(0);
    const uint8_t status = pic_load_packed_screen(path);
    fz_check(status == want, "pic_load_packed_screen: status differs from the plain decoding");
    fz_check(std::memcmp(page, expected, SCR_PAGE_BYTES) == 0,
             "pic_load_packed_screen: page differs from the plain decoding");
    fz_check(fz_dac_untouched(), "pic_load_packed_screen: palette changed");
    fz_check(hl_blocks_in_use() == 0, "pic_load_packed_screen: buffer not given back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* path = fz_write_file("FUZZ.PCK", data, size);
    check_load(path, data, size, false);
    check_load(path, data, size, true);
    return 0;
}
