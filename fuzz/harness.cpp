// harness.cpp: the fresh machine, scratch files, snapshots and plain decoders
// of the file-reader fuzzers.

#include "harness.h"

#include "machine/host.h"
#include "support/fresh.h"
#include "tovrenk.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string scratch;  // the scratch directory, empty until made
// Backs the pointer that fz_write_file returns, so the next write changes what an earlier caller
// holds.
std::string last_path;
std::string made[16];  // files written into it, removed at exit
int made_count = 0;

// Files go first because rmdir only removes an empty directory. A failed fz_check ends in abort,
// which skips exit handlers, so the scratch files then stay on disk.
void remove_scratch() {
    for (int i = 0; i < made_count; i++) std::remove(made[i].c_str());
    if (!scratch.empty()) rmdir(scratch.c_str());
}

// A name rewritten for every input takes one slot only; the limit of 16 counts distinct paths over
// the whole process.
void remember(const std::string& path) {
    for (int i = 0; i < made_count; i++)
        if (made[i] == path) return;
    fz_check(made_count < 16, "harness: more than 16 scratch files");
    made[made_count++] = path;
}

uint8_t* exact_page() {
    static uint8_t* page = static_cast<uint8_t*>(std::malloc(SCR_PAGE_BYTES));
    return page;
}

}  // namespace

void fz_check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

const uint8_t* fz_page_pattern() {
    static uint8_t pattern[SCR_PAGE_BYTES];
    static bool made = false;
    // Built on the first call only. The i >> 8 term makes neighbouring 256-byte blocks differ:
    // byte 0 is 3, byte 256 is 4.
    for (uint32_t i = 0; !made && i < SCR_PAGE_BYTES; i++) pattern[i] = uint8_t(i * 7 + (i >> 8) + 3);
    made = true;
    return pattern;
}

const uint8_t* fz_dac_pattern() {
    static uint8_t pattern[PAL_TABLE_BYTES];
    static bool made = false;
    // Kept to 6 bits, as fz_dac_holds expects of DAC values, so the bytes can be compared directly
    // after loading.
    for (uint32_t i = 0; !made && i < PAL_TABLE_BYTES; i++) pattern[i] = uint8_t((i * 5 + 1) & 63);
    made = true;
    return pattern;
}

// Every call returns the same buffer and wipes what a target built in it before.
uint8_t* fz_expected_page() {
    static uint8_t expected[SCR_PAGE_BYTES];
    std::memcpy(expected, fz_page_pattern(), SCR_PAGE_BYTES);
    return expected;
}

// The machine is reset first, so that the page, active page number and palette set here are what
// the input meets. The heap block is the same one each time, refilled.
uint8_t* fz_fresh_page() {
    fresh_machine();
    uint8_t* page = exact_page();
    std::memcpy(page, fz_page_pattern(), SCR_PAGE_BYTES);
    scr_page_segment[1] = page;
    scr_active_page = 1;
    pal_set_all(fz_dac_pattern());
    return page;
}

bool fz_page_untouched(const uint8_t* page) { return std::memcmp(page, fz_page_pattern(), SCR_PAGE_BYTES) == 0; }

bool fz_dac_untouched() { return std::memcmp(host_dac(), fz_dac_pattern(), PAL_TABLE_BYTES) == 0; }

bool fz_dac_holds(const uint8_t* palette) {
    const uint8_t* dac = host_dac();
    // Only the low 6 bits of the palette count: a palette byte of 69 matches a DAC value of 5.
    for (uint32_t i = 0; i < PAL_TABLE_BYTES; i++)
        if (dac[i] != (palette[i] & 63)) return false;
    return true;
}

const char* fz_scratch_dir() {
    if (!scratch.empty()) return scratch.c_str();
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/marrowby-fuzz-XXXXXX";
    // mkdtemp replaces the X's in place, so pattern holds the real name afterwards; scratch is set
    // only once that has worked.
    fz_check(mkdtemp(pattern.data()) != nullptr, "harness: cannot make the scratch directory");
    scratch = pattern;
    std::atexit(remove_scratch);
    return scratch.c_str();
}

const char* fz_write_file(const char* name, const uint8_t* data, size_t size) {
    last_path = std::string(fz_scratch_dir()) + "/" + name;
    // Remembered before it is opened, so a file left half written is still on the list for removal
    // at exit.
    remember(last_path);
    std::FILE* f = std::fopen(last_path.c_str(), "wb");
    fz_check(f != nullptr, "harness: cannot write a scratch file");
    // An empty input skips fwrite, so data may be null when size is 0.
    fz_check(size == 0 || std::fwrite(data, 1, size, f) == size, "harness: scratch file cut short");
    std::fclose(f);
    return last_path.c_str();
}

// The path stays in the list of made files; removing it again at exit simply fails, and the result
// is ignored.
void fz_remove_file(const char* name) { std::remove((std::string(fz_scratch_dir()) + "/" + name).c_str()); }

namespace {

// A plain decoding in progress: where it reads and writes, and whether a
// group did not fit.
struct Plain {
    const uint8_t* data;
    size_t size;
    uint8_t* page;
    size_t in = 0;
    uint32_t out = 0;
    bool cut = false;

    // Input left over once the page is full is not read and does not count as an error.
    bool going() const { return out < SCR_PAGE_BYTES && in < size; }
    void repeat(uint8_t v, uint32_t n) {
        for (uint32_t k = 0; k < n && !cut; k++) {
            // Set when a pixel is still due but the page is full. With 3 pixels left, a run of 5
            // writes 3, and the fourth step sets cut and ends the loop.
            cut = out == SCR_PAGE_BYTES;
            if (!cut) page[out++] = v;
        }
    }
    // A full page alone is not enough, since the last group may have run past its end.
    uint8_t status() const { return out == SCR_PAGE_BYTES && !cut ? 0 : PIC_DATA_SHORT; }
};

}  // namespace

uint8_t fz_unpack_plain(const uint8_t* data, size_t size, uint8_t* page) {
    Plain d{data, size, page};
    while (d.going()) {
        const uint8_t b = data[d.in++];
        // Up to 128 the byte announces b + 1 literal bytes, so 0 means 1 and 128 means 129. Above
        // that, one value repeats 257 - b times: 129 gives 128 pixels, 255 gives 2.
        if (b <= 128) {
            for (uint32_t k = 0; k < b + 1u && !d.cut; k++) {
                // A literal group is cut by missing input as well as by a full page; what fitted
                // stays written.
                d.cut = d.in == size || d.out == SCR_PAGE_BYTES;
                if (!d.cut) page[d.out++] = data[d.in++];
            }
        } else if (d.in < size) {
            // A run byte at the very end of the input has no value to repeat: nothing is written,
            // the page stays short, and status() reports it.
            d.repeat(data[d.in++], 257u - b);
        }
    }
    return d.status();
}

uint8_t fz_unpack_screen_plain(const uint8_t* data, size_t size, uint8_t* page) {
    Plain d{data, size, page};
    while (d.going()) {
        const uint8_t b = data[d.in++];
        // going() has already ensured room for this one pixel. From C0h up the low 6 bits are a
        // count, so C5h repeats the next byte 5 times, while C0h consumes it and writes nothing.
        if (b < 0xC0) page[d.out++] = b;
        else if (d.in < size) d.repeat(data[d.in++], b & 0x3Fu);
    }
    return d.status();
}
