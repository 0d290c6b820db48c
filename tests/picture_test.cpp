// Picture files and packed screens: loader statuses, the decoders' edge cases
// and bounds, damaged files, and every picture the writers write read back.

#include "headless.h"
#include "machine/pc.h"
#include "picture/palette.h"
#include "picture/picture.h"
#include "screen/screen.h"
#include "support/files.h"
#include "support/fresh.h"
#include "support/screen_page.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
// Filler for memory that the code under test must leave alone. Colours used as expected pixels
// next to it, such as 7, 9 or 0x44, differ from it, so a stray write shows.
constexpr uint8_t CANARY = 0xEE;

// Takes a copy of the colour table, not a pointer into it, so that a snapshot from before a load
// can be compared with the state after it.
Bytes dac() { return Bytes(host_dac(), host_dac() + PAL_TABLE_BYTES); }

// Appends the low `bytes` bytes of v, lowest first; higher bits are dropped. add_le(b, 0x1234, 2)
// appends 34h, 12h.
void add_le(Bytes& b, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; i++) b.push_back(uint8_t(v >> (8 * i)));
}

// A picture record written by hand: head, optional palette, data.
struct Record {
    // Stored as given: pixels for a raw record, run-length groups for a compressed one. Nothing
    // checks that they fill a page, so damaged records can be built too.
    Bytes data;
    bool compressed;
    Bytes palette;  // empty: none
};

// The head is four bytes: a two-byte data length, the compressed flag and the palette flag. Tests
// that cut or patch a file count from this layout, so a palette begins at record offset 4 and the
// data at 4, or at 4 + 768 behind a palette.
Bytes record_bytes(const Record& r) {
    Bytes b;
    // A raw record stores length 0; its 64000 pixels are implied.
    add_le(b, r.compressed ? uint32_t(r.data.size()) : 0, 2);
    b.push_back(r.compressed ? 1 : 0);
    b.push_back(r.palette.empty() ? 0 : 1);
    b.insert(b.end(), r.palette.begin(), r.palette.end());
    b.insert(b.end(), r.data.begin(), r.data.end());
    return b;
}

// A picture file with the records in order, the header's count as given.
Bytes picture_file(const std::vector<Record>& records, uint8_t count) {
    Bytes f(PIC_MAGIC, PIC_MAGIC + 16);
    f.push_back(1);
    // Not derived from records.size(), so a test can claim 200 pictures in a file that holds one.
    f.push_back(count);
    Bytes body;
    for (size_t i = 0; i < PIC_MAX_PICTURES; i++) {
        // Offsets count from the start of the file, and body.size() is read before the record is
        // appended, so it is where this record starts. After one raw record without a palette the
        // second offset is PIC_HEADER_BYTES + 64004. Slots without a record hold 0.
        add_le(f, i < records.size() ? uint32_t(PIC_HEADER_BYTES + body.size()) : 0, 4);
        if (i < records.size()) {
            const Bytes r = record_bytes(records[i]);
            body.insert(body.end(), r.begin(), r.end());
        }
    }
    f.insert(f.end(), body.begin(), body.end());
    return f;
}

Bytes flat(uint8_t colour) { return Bytes(PC_PAGE_BYTES, colour); }

// Values stay in the DAC's range 0 to 63, and neighbouring bytes differ (0, 5, 10, ...), so a
// palette that was shifted or partly replaced does not compare equal.
Bytes ramp_palette() {
    Bytes p(PAL_TABLE_BYTES);
    for (size_t i = 0; i < p.size(); i++) p[i] = uint8_t(i * 5 % 64);
    return p;
}

// Run-length groups that fill `pixels` more pixels with one colour exactly.
void fill_groups(Bytes& data, uint32_t pixels, uint8_t colour) {
    for (; pixels >= 2; pixels -= pixels > 128 ? 128 : pixels) {
        const uint32_t n = pixels > 128 ? 128 : pixels;
        data.push_back(uint8_t(257 - n));
        data.push_back(colour);
    }
    // A repeat group cannot stand for one pixel, since 257 - 1 does not fit in a byte, so an odd
    // pixel goes out as a literal group of length one.
    if (pixels == 1) data.insert(data.end(), {0x00, colour});
}

class Picture : public ::testing::Test {
protected:
    // Page and palette get known contents that no picture here shares, so "untouched" can be told
    // from "loaded". The reset comes first, because the fills must be the last thing to change the
    // machine before the test body.
    void SetUp() override {
        fresh_machine();
        std::memset(pc_display_memory, CANARY, PC_PAGE_BYTES);
        pal_set_all(ramp_palette().data());
    }
    std::string path(const char* name) const { return dir.file(name); }
    // gtest builds a new fixture object for each test, so file names such as P.TVX can be used
    // again in other tests without meeting.
    TempDir dir;
};

// Patches one good file in several ways, so each case breaks a single thing. The record carries a
// palette of ones, so a loader that set colours before it had checked the whole record would
// change the DAC.
TEST_F(Picture, LoaderStatusesLeavePageAndPaletteUntouched) {
    const Record grey{flat(8), false, Bytes(PAL_TABLE_BYTES, 1)};
    Bytes spaced = picture_file({grey}, 1);
    spaced[15] = ' ';
    Bytes far_offset = picture_file({grey}, 1);
    // Byte 18 begins the offset table, after 16 bytes of magic, a version byte and the count. Its
    // fourth byte is the highest of offset 0.
    far_offset[18 + 3] = 0x10;  // record 0 at 10000000h
    Bytes cut_head = picture_file({grey}, 1);
    // Leaves two of the record's four head bytes.
    cut_head.resize(PIC_HEADER_BYTES + 2);
    Bytes cut_palette = picture_file({grey}, 1);
    // Leaves the head and 700 of the palette's 768 bytes.
    cut_palette.resize(PIC_HEADER_BYTES + 4 + 700);
    Bytes cut_header = picture_file({grey}, 1);
    // Leaves magic, version, count and two of the four bytes of the first offset.
    cut_header.resize(20);
    // clang-format off
    struct Case { const char* what; Bytes file; uint16_t number; uint8_t status; };
    const std::vector<Case> cases = {
        {"a space for the magic's zero", spaced, 0, PIC_NOT_PICTURE},
        {"an empty file", {}, 0, PIC_NOT_PICTURE},
        {"number equal to the count", picture_file({grey}, 1), 1, PIC_NO_NUMBER},
        {"number 64 under a count of 200", picture_file({grey}, 200), 64, PIC_NO_NUMBER},
        {"number 255 under a count of 255", picture_file({grey}, 255), 255, PIC_NO_NUMBER},
        {"offset beyond the file", far_offset, 0, PIC_BAD_RECORD},
        {"record head cut short", cut_head, 0, PIC_BAD_RECORD},
        {"palette cut short", cut_palette, 0, PIC_BAD_RECORD},
        {"header cut before the offset", cut_header, 0, PIC_BAD_RECORD},
    };
    // clang-format on
    const Bytes dac_before = dac();
    // The page is not refilled between cases: as none may touch it, a write by one case would also
    // fail those after it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_file(path("P.TVX"), c.file);
        EXPECT_EQ(pic_load(path("P.TVX").c_str(), c.number), c.status);
        EXPECT_EQ(page_copy(), flat(CANARY));
        EXPECT_EQ(dac(), dac_before);
    }
    EXPECT_EQ(pic_load(path("NONE.TVX").c_str(), 0), PIC_NO_FILE);
    // Blocks taken from the heap on the way to a failure must have been given back.
    EXPECT_EQ(hl_blocks_in_use(), 0);
}

// 258 is 102h, so its low byte picks picture 2, and 256 picks picture 0. The cases run in order on
// one page: the refused number 3 expects colour 12 because the load before it left that there.
TEST_F(Picture, NumbersCountInTheirLowByte) {
    std::vector<Record> records;
    for (uint8_t i = 0; i < 3; i++) records.push_back({flat(uint8_t(10 + i)), false, {}});
    write_file(path("THREE.TVX"), picture_file(records, 3));
    // clang-format off
    struct Case { uint16_t number; uint8_t status; uint8_t colour; };
    const Case cases[] = {{2, 0, 12}, {3, PIC_NO_NUMBER, 12}, {258, 0, 12}, {256, 0, 10}};
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(pic_load(path("THREE.TVX").c_str(), c.number), c.status);
        EXPECT_EQ(page_copy(), flat(c.colour));
    }
}

TEST_F(Picture, PaletteFlagDecidesWhetherTheDacChanges) {
    Bytes pal(PAL_TABLE_BYTES, 0x21);
    write_file(path("TWO.TVX"), picture_file({{flat(3), false, {}}, {flat(4), false, pal}}, 2));
    // Two heads and two raw pages, but one palette, as the first record has none.
    EXPECT_EQ(read_file(path("TWO.TVX")).size(), PIC_HEADER_BYTES + 2 * (4 + 64000) + 768u);
    const Bytes dac_before = dac();
    // Picture 0 goes first, while the DAC still holds the fixture's ramp; after picture 1 an
    // unchanged DAC would prove nothing about the ramp.
    ASSERT_EQ(pic_load(path("TWO.TVX").c_str(), 0), 0);
    EXPECT_EQ(dac(), dac_before);
    ASSERT_EQ(pic_load(path("TWO.TVX").c_str(), 1), 0);
    EXPECT_EQ(dac(), pal);
    EXPECT_EQ(page_copy(), flat(4));
}

TEST_F(Picture, LoadsIntoTheActivePage) {
    ASSERT_EQ(scr_alloc_pages(2), 0);
    Bytes data;
    fill_groups(data, PC_PAGE_BYTES, 0x5A);
    write_file(path("P.TVX"), picture_file({{data, true, {}}}, 1));
    // Must follow scr_alloc_pages, which sets the active page back to 0 when it succeeds.
    scr_active_page = 2;
    ASSERT_EQ(pic_load(path("P.TVX").c_str(), 0), 0);
    EXPECT_EQ(Bytes(scr_page_address(2), scr_page_address(2) + PC_PAGE_BYTES), flat(0x5A));
    EXPECT_EQ(page_copy(), flat(CANARY));
    scr_free_pages();
}

// Short pixel data is not refused like a short head or palette: the palette is set, the pixels
// that exist are drawn, and PIC_DATA_SHORT reports the rest as missing. Pixels after them keep
// their old value.
TEST_F(Picture, DamagedPixelDataLoadsWhatIsThereAndSaysSo) {
    Bytes pal(PAL_TABLE_BYTES, 0x15);
    Bytes raw = picture_file({{flat(7), false, pal}}, 1);
    // Drops the last 63000 bytes, which are all pixels; head and palette stay whole.
    raw.resize(raw.size() - 64000 + 1000);  // a raw picture cut after 1000 pixels
    Bytes packed;
    fill_groups(packed, 640, 9);
    Bytes long_length = picture_file({{packed, true, pal}}, 1);
    // The first two record bytes are the data length. FFFFh stands against the 10 bytes really
    // there: five groups of 128 pixels.
    long_length[PIC_HEADER_BYTES] = 0xFF;  // claims more data than the file holds
    long_length[PIC_HEADER_BYTES + 1] = 0xFF;
    // clang-format off
    struct Case { const char* what; Bytes file; uint8_t colour; uint32_t pixels; };
    const std::vector<Case> cases = {
        {"raw, cut short", raw, 7, 1000},
        {"compressed, data length beyond the file", long_length, 9, 640},
        {"compressed, data ends early", picture_file({{packed, true, pal}}, 1), 9, 640},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Needed here, unlike in the status test, because each case does write: the 1000 pixels of
        // the first would still show behind the 640 of the next.
        std::memset(pc_display_memory, CANARY, PC_PAGE_BYTES);
        pal_set_all(ramp_palette().data());
        write_file(path("D.TVX"), c.file);
        EXPECT_EQ(pic_load(path("D.TVX").c_str(), 0), PIC_DATA_SHORT);
        Bytes want = flat(CANARY);
        std::fill(want.begin(), want.begin() + c.pixels, c.colour);
        EXPECT_EQ(page_copy(), want);
        EXPECT_EQ(dac(), pal);
    }
    EXPECT_EQ(hl_blocks_in_use(), 0);
}

// Both files are good, so the failed allocation is the one reason to stop. The picture has a
// palette of its own, which shows that memory is asked for before the DAC is changed.
TEST_F(Picture, NoBufferMeansNothingTouched) {
    Bytes data;
    fill_groups(data, PC_PAGE_BYTES, 1);
    write_file(path("P.TVX"), picture_file({{data, true, Bytes(PAL_TABLE_BYTES, 2)}}, 1));
    write_file(path("S.PCX"), {0xC3, 0x0A});
    const Bytes dac_before = dac();
    // With 0 the very next allocation fails, and later ones keep failing, so one call serves both
    // loads.
    hl_fail_allocs_after(0);
    EXPECT_EQ(pic_load(path("P.TVX").c_str(), 0), PIC_NO_MEMORY);
    EXPECT_EQ(pic_load_packed_screen(path("S.PCX").c_str()), PIC_NO_MEMORY);
    EXPECT_EQ(page_copy(), flat(CANARY));
    EXPECT_EQ(dac(), dac_before);
}

// Decodes into a page of our own with guard bytes after it, to see that no
// group writes past the page.
struct GuardedPage {
    Bytes memory = Bytes(PC_PAGE_BYTES + 256, CANARY);
    // Page 1 of the page table now points at this buffer, so pic_unpack with page 1 writes here.
    // The table keeps a bare pointer, so memory must not be resized while the object lives.
    GuardedPage() { scr_page_segment[1] = memory.data(); }
    // Points page 1 back at the display before the buffer goes away; a later use of page 1 would
    // otherwise write to freed memory.
    ~GuardedPage() { scr_page_segment[1] = pc_display_memory; }
    bool guard_intact() const {
        for (size_t i = PC_PAGE_BYTES; i < memory.size(); i++)
            if (memory[i] != CANARY) return false;
        // The 256 bytes from offset 64000 on all still hold the filler.
        return true;
    }
};

// A lead byte n up to 80h copies the n + 1 bytes behind it; from 81h on it repeats the next byte
// 257 - n times, so FEh gives three. `fill` pixels of 44h come first, which moves the group under
// test to the end of the page where a case needs it there.
TEST_F(Picture, UnpackGroupsAndTheirBounds) {
    Bytes literal129 = {0x80};
    for (int i = 0; i < 129; i++) literal129.push_back(uint8_t(i));
    // A long literal, then single pixels until the data ends: the bytes past
    // the last pixel must stay as they were.
    Bytes then_singles = literal129;
    for (int i = 0; i < 7; i++) then_singles.insert(then_singles.end(), {0x00, 2});
    // A repeat group with no colour behind it: it must add no pixel, so the total stays at 129 + 7
    // = 136.
    then_singles.push_back(0xFF);
    Bytes singles_out(literal129.begin() + 1, literal129.end());
    singles_out.insert(singles_out.end(), 7, 2);
    // clang-format off
    struct Case { const char* what; Bytes data; Bytes start; uint32_t fill; uint8_t status; uint32_t written; };
    const std::vector<Case> cases = {
        {"81h repeats 128 times, 00h copies one", {0x81, 5, 0x00, 7}, [] { Bytes b(128, 5); b.push_back(7); return b; }(),
         PC_PAGE_BYTES - 129, 0, PC_PAGE_BYTES},
        {"FFh repeats twice", {0xFF, 9}, {9, 9}, PC_PAGE_BYTES - 2, 0, PC_PAGE_BYTES},
        {"80h copies 129 bytes", literal129, Bytes(literal129.begin() + 1, literal129.end()), PC_PAGE_BYTES - 129, 0,
         PC_PAGE_BYTES},
        {"a repeat past the last pixel is cut", {0x81, 3}, {3, 3}, PC_PAGE_BYTES - 2, PIC_DATA_SHORT, PC_PAGE_BYTES},
        {"data that ends early", {0xFE, 4}, {4, 4, 4}, 0, PIC_DATA_SHORT, 3},
        {"data that ends early after a long literal", then_singles, singles_out, 0, PIC_DATA_SHORT, 136},
        {"a literal cut by the data's end", {0x05, 1, 2}, {1, 2}, 0, PIC_DATA_SHORT, 2},
        {"a repeat without its colour", {0xFE}, {}, 0, PIC_DATA_SHORT, 0},
        {"no data", {}, {}, 0, PIC_DATA_SHORT, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GuardedPage page;
        Bytes data;
        fill_groups(data, c.fill, 0x44);
        data.insert(data.end(), c.data.begin(), c.data.end());
        const size_t length = data.size();
        // The zeros lie past the length that is passed. A decoder that read on would take them as
        // colours or as one-pixel literals and write 0 where the filler is expected: FEh without
        // its colour would draw three zeros.
        data.resize(length + 300, 0x00);  // readable bytes that must not be taken
        EXPECT_EQ(pic_unpack(data.data(), uint32_t(length), 1), c.status);
        Bytes want(PC_PAGE_BYTES, CANARY);
        std::fill(want.begin(), want.begin() + c.fill, 0x44);
        std::copy(c.start.begin(), c.start.end(), want.begin() + c.fill);
        std::fill(want.begin() + c.fill + c.start.size(), want.begin() + c.written,
                  c.start.empty() ? CANARY : c.start.back());
        // Compares the 64000 page bytes; the guard behind them is checked on its own.
        EXPECT_TRUE(std::equal(want.begin(), want.end(), page.memory.begin()));
        EXPECT_TRUE(page.guard_intact());
    }
}

// A byte with its top two bits set is a count in its low six bits, and the next byte is the
// colour; other bytes are one pixel of themselves. C5h with two pixels left draws two and reports
// PIC_DATA_SHORT, whereas spare bytes behind a full page are no error.
TEST_F(Picture, PackedScreenRunsAndBounds) {
    // clang-format off
    struct Case { const char* what; Bytes data; Bytes start; uint32_t fill; uint8_t status; };
    const std::vector<Case> cases = {
        {"C3h 0Ah gives three pixels of 10", {0xC3, 10}, {10, 10, 10}, PC_PAGE_BYTES - 3, 0},
        {"C0h 0Ah gives none, 0Ah gives one", {0xC0, 10, 10}, {10}, PC_PAGE_BYTES - 1, 0},
        {"bytes after the last pixel are not read", {10, 0xFF, 1}, {10}, PC_PAGE_BYTES - 1, 0},
        {"a run past the last pixel is cut", {0xC5, 6}, {6, 6}, PC_PAGE_BYTES - 2, PIC_DATA_SHORT},
        {"a run without its colour", {0xC5}, {}, 0, PIC_DATA_SHORT},
        {"data that ends early", {0xC2, 3}, {3, 3}, 0, PIC_DATA_SHORT},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes data;
        // A count has six bits, so runs are at most 63 long. 63997 pixels become 1015 runs of 63
        // (FFh) and one of 52 (F4h).
        for (uint32_t left = c.fill; left; left -= left > 63 ? 63 : left) {
            data.push_back(uint8_t(0xC0 | (left > 63 ? 63 : left)));
            data.push_back(0x44);
        }
        data.insert(data.end(), c.data.begin(), c.data.end());
        write_file(path("S.PCX"), data);
        std::memset(pc_display_memory, CANARY, PC_PAGE_BYTES);
        EXPECT_EQ(pic_load_packed_screen(path("S.PCX").c_str()), c.status);
        Bytes want = flat(CANARY);
        std::fill(want.begin(), want.begin() + c.fill, 0x44);
        std::copy(c.start.begin(), c.start.end(), want.begin() + c.fill);
        EXPECT_EQ(page_copy(), want);
    }
    EXPECT_EQ(pic_load_packed_screen(path("NONE.PCX").c_str()), PIC_NO_FILE);
}

TEST_F(Picture, PackedScreenReadsOnlyItsFirst65535Bytes) {
    Bytes data;
    // Runs of length one, two bytes for each pixel, make the file longer than the part that is
    // read.
    for (uint32_t i = 0; i < PC_PAGE_BYTES; i++) data.insert(data.end(), {0xC1, uint8_t(i % 7)});
    write_file(path("BIG.PCX"), data);  // 128000 bytes
    EXPECT_EQ(pic_load_packed_screen(path("BIG.PCX").c_str()), PIC_DATA_SHORT);
    const Bytes page = page_copy();
    // 65535 bytes hold 32767 whole pairs, for pixels 0 to 32766, and then a count whose colour is
    // out of reach, so pixel 32767 is not drawn.
    EXPECT_EQ(page[32766], 32766 % 7);  // the pairs that lie within 65535 bytes
    EXPECT_EQ(page[32767], CANARY);
    EXPECT_EQ(hl_blocks_in_use(), 0);
}

// Pictures the writer must get right: flat areas, runs of two, no runs at all,
// noise, runs of three and literals interleaved, and a drawn-looking page.
std::vector<Bytes> sample_pictures() {
    // Other tests pick samples by position: 3 is the ramp and 4 the noise. New pictures belong at
    // the end.
    std::vector<Bytes> pictures = {flat(0), flat(255)};
    Bytes pairs(PC_PAGE_BYTES), ramp(PC_PAGE_BYTES), noise(PC_PAGE_BYTES), mixed(PC_PAGE_BYTES),
        single_pair(PC_PAGE_BYTES), drawn(PC_PAGE_BYTES, 7);
    // The fixed seed gives the same noise on each run, so a failure can be repeated.
    std::mt19937 random(1234);
    for (uint32_t i = 0; i < PC_PAGE_BYTES; i++) {
        // Colour C7h has its top two bits set, so a packed screen cannot store it as a plain byte
        // and needs a count before it.
        pairs[i] = uint8_t(i / 2 % 2 ? 0xC7 : 0x11);
        ramp[i] = uint8_t(i);
        noise[i] = uint8_t(random());
        mixed[i] = uint8_t(i % 4 == 3 ? i : 0xD0);              // runs of three, then one literal
        single_pair[i] = uint8_t(i / 3 * 2 + (i % 3 ? 1 : 0));  // one pixel, then two alike
    }
    for (uint32_t y = 20; y < 180; y++)
        for (uint32_t x = 20; x < 300; x++) drawn[y * 320 + x] = x == 20 || y == 20 ? 15 : (x * y) % 23 == 0 ? 0 : 8;
    pictures.insert(pictures.end(), {pairs, ramp, noise, mixed, single_pair, drawn});
    return pictures;
}

// The extra bytes are the lead bytes of literals. The ramp has no runs, so its 64000 pixels make
// 496 literals of 129 and one of 16: 497 lead bytes on top of the pixels.
TEST_F(Picture, CoderNeverNeedsMoreThanRawPlusOneBytePer129) {
    // The spare 64 bytes let a result slightly over the limit fail the check below instead of
    // running off the buffer.
    Bytes out(PIC_PACK_MAX + 64);
    for (const Bytes& p : sample_pictures()) {
        const uint32_t size = pic_pack(p.data(), out.data());
        EXPECT_LE(size, PIC_PACK_MAX);
        GuardedPage page;
        EXPECT_EQ(pic_unpack(out.data(), size, 1), 0);
        EXPECT_TRUE(std::equal(p.begin(), p.end(), page.memory.begin()));
    }
    const Bytes ramp = sample_pictures()[3];  // no two neighbours alike: the worst case
    EXPECT_EQ(pic_pack(ramp.data(), out.data()), PIC_PACK_MAX);
    // 64000 / 128 = 500 repeat groups of two bytes.
    EXPECT_LE(pic_pack(flat(3).data(), out.data()), 1000u);
}

// Each picture is written twice, with the source's last field 1 in the first half and 0 in the
// second. As 8 pictures and the step of 3 share no factor, the sources without a palette fall on
// different pictures in the two halves.
TEST_F(Picture, WrittenFilesLoadBackByteForByte) {
    const std::vector<Bytes> pictures = sample_pictures();
    std::vector<Bytes> palettes;
    std::vector<PictureSource> sources;
    for (size_t i = 0; i < pictures.size(); i++) palettes.push_back(Bytes(PAL_TABLE_BYTES, uint8_t(i)));
    for (size_t i = 0; i < 2 * pictures.size(); i++) {
        const size_t p = i % pictures.size();
        // The sources hold pointers into pictures and palettes, so both vectors must stay
        // unchanged until the file is written.
        sources.push_back({pictures[p].data(), i % 3 ? palettes[p].data() : nullptr, uint8_t(i < pictures.size())});
    }
    ASSERT_EQ(pic_write_file(path("ALL.TVX").c_str(), sources.data(), uint16_t(sources.size())), 0);
    const Bytes file = read_file(path("ALL.TVX"));
    EXPECT_EQ(file[16], 1);
    EXPECT_EQ(file[17], sources.size());
    for (size_t i = 0; i < sources.size(); i++) {
        SCOPED_TRACE(i);
        // Set before each load, so that a picture without a palette must leave the ramp standing
        // and cannot pass on colours from the one before.
        pal_set_all(ramp_palette().data());
        ASSERT_EQ(pic_load(path("ALL.TVX").c_str(), uint16_t(i)), 0);
        EXPECT_EQ(page_copy(), pictures[i % pictures.size()]);
        EXPECT_EQ(dac(), sources[i].palette ? palettes[i % pictures.size()] : ramp_palette());
    }
    EXPECT_EQ(hl_blocks_in_use(), 0);
}

TEST_F(Picture, WrittenPackedScreensLoadBack) {
    for (const Bytes& p : sample_pictures()) {
        const uint8_t status = pic_write_packed_screen(path("S.PCX").c_str(), p.data());
        if (status == PIC_WRITE_TOO_LARGE) continue;  // noise: two bytes for most pixels
        ASSERT_EQ(status, 0);
        ASSERT_EQ(pic_load_packed_screen(path("S.PCX").c_str()), 0);
        EXPECT_EQ(page_copy(), p);
    }
    const Bytes noise = sample_pictures()[4];
    // Old contents that a refused write must leave in place.
    write_file(path("N.PCX"), {1, 2, 3});
    EXPECT_EQ(pic_write_packed_screen(path("N.PCX").c_str(), noise.data()), PIC_WRITE_TOO_LARGE);
    EXPECT_EQ(read_file(path("N.PCX")), (Bytes{1, 2, 3}));
}

// The counts 0 and 65 lie just outside what the writer takes; 64 at the end is the largest it
// accepts, and the loader then reaches number 63.
TEST_F(Picture, WriterRefusalsKeepTheOldFile) {
    const Bytes pixels = flat(1);
    std::vector<PictureSource> sources(65, PictureSource{pixels.data(), nullptr, 1});
    write_file(path("OLD.TVX"), {9, 9});
    EXPECT_EQ(pic_write_file(path("OLD.TVX").c_str(), sources.data(), 0), PIC_WRITE_BAD_COUNT);
    EXPECT_EQ(pic_write_file(path("OLD.TVX").c_str(), sources.data(), 65), PIC_WRITE_BAD_COUNT);
    // Two allocations succeed and the next fails, so the writer stops while it holds memory. The
    // limit stays used up for the packed-screen call after it; -1 lifts it again.
    hl_fail_allocs_after(2);
    EXPECT_EQ(pic_write_file(path("OLD.TVX").c_str(), sources.data(), 3), PIC_WRITE_NO_MEMORY);
    EXPECT_EQ(pic_write_packed_screen(path("OLD.TVX").c_str(), pixels.data()), PIC_WRITE_NO_MEMORY);
    hl_fail_allocs_after(-1);
    EXPECT_EQ(hl_blocks_in_use(), 0);
    EXPECT_EQ(read_file(path("OLD.TVX")), (Bytes{9, 9}));
    // No directory NO was made, so the file cannot be created.
    EXPECT_EQ(pic_write_file(path("NO/DIR.TVX").c_str(), sources.data(), 1), PIC_WRITE_FAILED);
    EXPECT_EQ(pic_write_packed_screen(path("NO/DIR.PCX").c_str(), pixels.data()), PIC_WRITE_FAILED);
    EXPECT_EQ(pic_write_file(path("MAX.TVX").c_str(), sources.data(), 64), 0);
    EXPECT_EQ(pic_load(path("MAX.TVX").c_str(), 63), 0);
}

// A PCX file written by netpbm: its image data, without the 128-byte header
// and the 769-byte palette behind it, must give the pixels that netpbm's own
// reader gives, colour for colour through the file's palette.
TEST_F(Picture, PackedScreenReadsPcxImageDataAsNetpbmDoes) {
    if (std::system("command -v ppmtopcx >/dev/null && command -v pcxtoppm >/dev/null") != 0)
        GTEST_SKIP() << "netpbm's ppmtopcx and pcxtoppm are not installed (apt-get install netpbm)";
    Bytes ppm;
    for (char c : std::string("P6\n320 200\n255\n")) ppm.push_back(uint8_t(c));
    std::mt19937 random(99);
    for (uint32_t y = 0; y < 200; y++) {
        for (uint32_t x = 0; x < 320; x++) {
            // Flat panels, a band of changing colours, and some noise.
            const uint32_t k = y < 120 ? (x / 20 + y / 25 * 16) % 200 : y < 170 ? (x * 7 + y) % 200 : random() % 200;
            // k stays below 200 and is itself the blue value, so there are at most 200 different
            // colours and they fit a 256-colour palette without loss.
            ppm.insert(ppm.end(), {uint8_t(k * 37), uint8_t(k * 91), uint8_t(k)});
        }
    }
    write_file(path("IN.PPM"), ppm);
    const std::string pcx = path("IN.PCX"), back = path("BACK.PPM");
    ASSERT_EQ(std::system(("ppmtopcx -8bit " + path("IN.PPM") + " >" + pcx + " 2>/dev/null").c_str()), 0);
    ASSERT_EQ(std::system(("pcxtoppm " + pcx + " >" + back + " 2>/dev/null").c_str()), 0);
    const Bytes file = read_file(pcx);
    // Checked first because the offsets below subtract from the size and would wrap on a shorter
    // file.
    ASSERT_GT(file.size(), 128u + 769u);
    ASSERT_EQ(file[3], 8);                     // bits per pixel
    ASSERT_EQ(file[65], 1);                    // one plane
    // At 320 bytes per line the rows have no padding, so the image data is one unbroken run of
    // 64000 pixels, as the loader expects.
    ASSERT_EQ(file[66] | file[67] << 8, 320);  // bytes per line
    const size_t palette_at = file.size() - 768;
    ASSERT_EQ(file[palette_at - 1], 0x0C);
    // Leaves out the 128-byte header, the 0Ch marker and the 768 palette bytes.
    write_file(path("S.PCX"), Bytes(file.begin() + 128, file.begin() + palette_at - 1));
    ASSERT_EQ(pic_load_packed_screen(path("S.PCX").c_str()), 0);

    const Bytes reference = read_file(back);
    ASSERT_EQ(reference.size(), ppm.size());  // the same 15-byte header and 320 x 200 pixels
    const Bytes page = page_copy();
    for (uint32_t i = 0; i < PC_PAGE_BYTES; i++) {
        // The converter chooses its own colour numbers, so pixels are compared by the RGB triple
        // their number stands for, not by the number.
        const uint8_t* rgb = &file[palette_at + page[i] * 3];
        ASSERT_EQ(Bytes(rgb, rgb + 3), Bytes(&reference[15 + i * 3], &reference[15 + i * 3 + 3])) << "pixel " << i;
    }
}

}  // namespace
