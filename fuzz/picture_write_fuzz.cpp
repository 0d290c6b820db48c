// picture_write_fuzz.cpp: the picture writers on pages made from any bytes.
//
// The bytes are taken as runs (a colour, then how many pixels of it) that
// fill a page of 64000 pixels, a 6-bit palette after them. Both coders must
// stay within their worst cases and decode back to the page; a picture file
// of one to three pictures must load back picture by picture, page and
// palette; a packed screen file must be refused when it would pass 65535
// bytes and read back whole otherwise; no count but 1 to 64 is written.

#include "harness.h"

#include "headless.h"
#include "tovrenk.h"

#include <cstring>
#include <vector>

namespace {

// The page that the bytes describe: pairs of a colour and a run of 1 to 256
// (a run byte with its top bit set stands for a single pixel, so that noise
// comes out too), repeated until 64000 pixels are there.
std::vector<uint8_t> page_of(const uint8_t* data, size_t size) {
    std::vector<uint8_t> page(SCR_PAGE_BYTES, uint8_t(size));
    if (size < 2) return page;
    for (size_t at = 0, i = 0; at < page.size(); i = (i + 2) % (size & ~size_t(1))) {
        const size_t run = data[i + 1] & 0x80 ? 1 : size_t(data[i + 1]) + 1;
        for (size_t k = 0; k < run && at < page.size(); k++) page[at++] = data[i];
    }
    return page;
}

void check_packers(const std::vector<uint8_t>& page) {
    std::vector<uint8_t> packed(PIC_PACK_MAX);
    const uint32_t n = pic_pack(page.data(), packed.data());
    fz_check(n <= PIC_PACK_MAX, "pic_pack: more than its worst case");
    packed.resize(n);  // exactly its size, for ASan to see a read past it
    const uint8_t* decoded = fz_fresh_page();
    fz_check(pic_unpack(packed.data(), n, 1) == 0, "pic_unpack: its own coding is short");
    fz_check(std::memcmp(decoded, page.data(), SCR_PAGE_BYTES) == 0, "pic_pack: does not decode to the page");

    std::vector<uint8_t> screen(PIC_PACK_SCREEN_MAX);
    const uint32_t m = pic_pack_screen(page.data(), screen.data());
    fz_check(m <= PIC_PACK_SCREEN_MAX, "pic_pack_screen: more than its worst case");
    screen.resize(m);
    std::vector<uint8_t> back(SCR_PAGE_BYTES);
    fz_check(pic_unpack_screen(screen.data(), m, back.data()) == 0, "pic_unpack_screen: its own coding is short");
    fz_check(back == page, "pic_pack_screen: does not decode to the page");
}

void check_file(const std::vector<uint8_t>& page, const uint8_t* palette, uint8_t mode) {
    const uint16_t count = uint16_t(1 + mode % 3);
    PictureSource pictures[3];
    for (uint16_t i = 0; i < count; i++)
        pictures[i] = {page.data(), (mode >> (2 + i)) & 1 ? palette : nullptr, uint8_t((mode >> 5 >> i) & 1)};
    const char* path = fz_write_file("FUZZ.TVX", nullptr, 0);
    fz_check(pic_write_file(path, pictures, 0) == PIC_WRITE_BAD_COUNT, "pic_write_file: wrote no pictures");
    fz_check(pic_write_file(path, pictures, PIC_MAX_PICTURES + 1) == PIC_WRITE_BAD_COUNT,
             "pic_write_file: wrote more than 64 pictures");
    fz_check(pic_write_file(path, pictures, count) == 0, "pic_write_file: failed");
    for (uint16_t i = 0; i < count; i++) {
        const uint8_t* shown = fz_fresh_page();
        fz_check(pic_load(path, i) == 0, "pic_load: a written picture does not load");
        fz_check(std::memcmp(shown, page.data(), SCR_PAGE_BYTES) == 0, "pic_load: not the page written");
        fz_check(pictures[i].palette ? fz_dac_holds(palette) : fz_dac_untouched(), "pic_load: not the palette written");
    }
    fz_check(hl_blocks_in_use() == 0, "pic_write_file: buffer not given back");
}

void check_packed_screen(const std::vector<uint8_t>& page) {
    std::vector<uint8_t> screen(PIC_PACK_SCREEN_MAX);
    const bool fits = pic_pack_screen(page.data(), screen.data()) <= PIC_PACKED_SCREEN_MAX;
    fz_remove_file("FUZZ.PCK");
    const char* path = fz_write_file("FUZZ.PCK", nullptr, 0);
    const uint8_t status = pic_write_packed_screen(path, page.data());
    fz_check(status == (fits ? 0 : PIC_WRITE_TOO_LARGE), "pic_write_packed_screen: the size refusal is wrong");
    if (!fits) return;
    const uint8_t* shown = fz_fresh_page();
    fz_check(pic_load_packed_screen(path) == 0, "pic_load_packed_screen: a written screen does not load");
    fz_check(std::memcmp(shown, page.data(), SCR_PAGE_BYTES) == 0, "pic_write_packed_screen: not the page written");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint8_t palette[768];
    for (size_t i = 0; i < sizeof palette; i++) palette[i] = uint8_t((size ? data[(i * 7) % size] : i) & 63);
    const std::vector<uint8_t> page = page_of(data, size);
    check_packers(page);
    check_file(page, palette, size ? data[0] : 0);
    check_packed_screen(page);
    return 0;
}
