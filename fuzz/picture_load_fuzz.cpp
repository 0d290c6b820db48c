// picture_load_fuzz.cpp: pic_load on any bytes taken as a picture file.
//
// Each input is loaded as picture 0, 1, the last picture its count names and
// the first number past it, and as picture 0 once more with an empty heap. The status must be the one the header
// documents for the file's shape; a refusal leaves page and palette alone; a load puts the record's palette in the DAC
// and exactly what a plain decoding of the record's bytes gives into the active page, the rest of the page as it was.

#include "harness.h"

#include "headless.h"
#include "machine/host.h"
#include "tovrenk.h"

#include <cstring>

namespace {

uint32_t le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// What a load of picture `number` must give: its status, the palette it
// loads (null for none) and the page it leaves in `expected`.
struct Outcome {
    uint8_t status;
    const uint8_t* palette;
    bool buffered;  // the pixels go through a heap buffer (compressed record)
};

Outcome refused(uint8_t status) { return {status, nullptr, false}; }

// The record at `at`: its palette and pixels into `expected`.
Outcome expect_record(const uint8_t* data, size_t size, size_t at, uint8_t* expected) {
    if (size - at < PIC_RECORD_HEAD_BYTES) return refused(PIC_BAD_RECORD);
    const uint8_t* head = data + at;
    size_t pixels = at + PIC_RECORD_HEAD_BYTES;
    const uint8_t* palette = nullptr;
    if (head[3]) {
        if (size - pixels < PAL_TABLE_BYTES) return refused(PIC_BAD_RECORD);
        palette = data + pixels;
        pixels += PAL_TABLE_BYTES;
    }
    const size_t left = size - pixels;
    if (!head[2]) {
        const size_t n = left < SCR_PAGE_BYTES ? left : SCR_PAGE_BYTES;
        std::memcpy(expected, data + pixels, n);
        return {uint8_t(n < SCR_PAGE_BYTES ? PIC_DATA_SHORT : 0), palette, false};
    }
    const size_t length = size_t(head[0] | head[1] << 8);
    const uint8_t status = fz_unpack_plain(data + pixels, length < left ? length : left, expected);
    return {uint8_t(length > left ? PIC_DATA_SHORT : status), palette, true};
}

Outcome expect_load(const uint8_t* data, size_t size, uint8_t number, uint8_t* expected) {
    if (size < sizeof PIC_MAGIC || std::memcmp(data, PIC_MAGIC, sizeof PIC_MAGIC) != 0) return refused(PIC_NOT_PICTURE);
    if (size < 18) return refused(PIC_BAD_RECORD);
    if (number >= data[17] || number >= PIC_MAX_PICTURES) return refused(PIC_NO_NUMBER);
    if (size < 18 + 4u * (number + 1u)) return refused(PIC_BAD_RECORD);
    const uint32_t offset = le32(data + 18 + 4 * number);
    if (offset > size) return refused(PIC_BAD_RECORD);
    return expect_record(data, size, offset, expected);
}

// Loads picture `number`; with `starved` the heap has no block to give.
void check_load(const char* path, const uint8_t* data, size_t size, uint16_t number, bool starved) {
    uint8_t* expected = fz_expected_page();
    Outcome want = expect_load(data, size, uint8_t(number), expected);
    if (starved && want.buffered) want.status = PIC_NO_MEMORY;
    const uint8_t* page = fz_fresh_page();
    if (starved) hl_fail_allocs_after(0);
    const uint8_t status = pic_load(path, number);
    fz_check(status == want.status, "pic_load: status differs from the file's shape");
    fz_check(scr_active_page == 1, "pic_load: active page changed");
    fz_check(hl_blocks_in_use() == 0, "pic_load: buffer not given back");
    if (status != 0 && status != PIC_DATA_SHORT) {
        fz_check(fz_page_untouched(page) && fz_dac_untouched(), "pic_load: refusal touched page or palette");
        return;
    }
    fz_check(want.palette ? fz_dac_holds(want.palette) : fz_dac_untouched(), "pic_load: palette");
    fz_check(std::memcmp(page, expected, SCR_PAGE_BYTES) == 0, "pic_load: page differs from the record");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* path = fz_write_file("FUZZ.TVX", data, size);
    const uint16_t count = size > 17 ? data[17] : 0;
    const uint16_t numbers[] = {0, 1, uint16_t(count ? count - 1 : 0), count};
    for (size_t i = 0; i < 4; i++) {
        bool seen = false;
        for (size_t j = 0; j < i; j++) seen = seen || numbers[j] == numbers[i];
        if (!seen) check_load(path, data, size, numbers[i], false);
    }
    check_load(path, data, size, 0, true);
    return 0;
}
