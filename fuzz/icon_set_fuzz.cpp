// icon_set_fuzz.cpp: ed_read_set_file on any bytes taken as an icon set file.
//
// The store is filled with a pattern first. A file without the magic (or one
// that ends before its count byte) must leave every byte of the store as it
// was; any other file sets the count (at most 42) and the pixels of the
// icons it holds, as far as it goes, and nothing else: not the slots' sizes,
// not the slots past the count, not the selection, header, name or buffers.

#include "harness.h"

#include "editor.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>

namespace {

constexpr char MAGIC[16] = "Tovrenk Icon___";
constexpr char NAME[] = "FUZZ.ICO";  // a bare name, so it lies in the working directory

void fill_store() {
    uint8_t* bytes = reinterpret_cast<uint8_t*>(&ed_set);
    for (size_t i = 0; i < sizeof ed_set; i++) bytes[i] = uint8_t(i * 13 + (i >> 9));
    ed_set.count = 7;
    ed_set.selection = 3;
    std::memcpy(ed_set.file_name, NAME, sizeof NAME);
}

// The status of a read of the file; `want`, a copy of the store, becomes
// the store as the read must leave it.
uint8_t expect_read(const uint8_t* data, size_t size, IconSet& want) {
    if (size < 18 || std::memcmp(data, MAGIC, sizeof MAGIC) != 0) return 0;
    want.count = data[17] > ED_MAX_ICONS ? ED_MAX_ICONS : data[17];
    for (int16_t i = 0; i < want.count; i++) {
        const size_t at = ED_HEADER_BYTES + size_t(i) * ED_ICON_PIXELS;
        if (at >= size) break;
        const size_t n = size - at < ED_ICON_PIXELS ? size - at : ED_ICON_PIXELS;
        std::memcpy(want.slots[i].pixels, data + at, n);
    }
    return 1;
}

// Reads the set from the scratch directory, then returns to where we were.
uint8_t read_in_scratch() {
    const int here = open(".", O_RDONLY | O_DIRECTORY);
    fz_check(here >= 0 && chdir(fz_scratch_dir()) == 0, "harness: cannot enter the scratch directory");
    const uint8_t status = ed_read_set_file();
    fz_check(fchdir(here) == 0, "harness: cannot return from the scratch directory");
    close(here);
    return status;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static IconSet want;
    fz_write_file(NAME, data, size);
    const uint8_t* page = fz_fresh_page();
    fill_store();
    std::memcpy(&want, &ed_set, sizeof ed_set);
    const uint8_t expected = expect_read(data, size, want);
    const uint8_t status = read_in_scratch();
    fz_check(status == expected, "ed_read_set_file: status differs from the file's shape");
    fz_check(std::memcmp(&ed_set, &want, sizeof ed_set) == 0, "ed_read_set_file: store differs from the file");
    fz_check(fz_page_untouched(page) && fz_dac_untouched(), "ed_read_set_file: screen changed");
    return 0;
}
