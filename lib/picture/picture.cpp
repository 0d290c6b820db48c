// picture.cpp: loading picture files and packed screens, and their decoders.

#include "picture/picture.h"

#include "machine/pc.h"
#include "picture/palette.h"
#include "screen/screen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Long groups are moved in 16-byte pieces that may run a little past the
// group; this much room on both sides lets them.
constexpr uint32_t CHUNK = 16;
constexpr uint32_t FAST_ROOM = 144;  // 129 literals rounded up to whole pieces
// Data left over for the exact decoder: enough that, even as groups of one
// pixel, it writes over the up to 15 bytes that the last piece ran past its group.
constexpr uint32_t TAIL_ROOM = FAST_ROOM + 2 * CHUNK;

uint32_t get_le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Copies a literal group of n bytes in whole pieces, up to 15 bytes past it.
void copy_pieces(uint8_t* out, const uint8_t* in, uint32_t n) {
    std::memcpy(out, in, CHUNK);
    for (uint32_t i = CHUNK; i < n; i += CHUNK) std::memcpy(out + i, in + i, CHUNK);
}

// Fills a repeat group of n bytes in whole pieces, up to 15 bytes past it.
void fill_pieces(uint8_t* out, uint8_t byte, uint32_t n) {
    uint8_t piece[CHUNK];
    std::memset(piece, byte, CHUNK);
    std::memcpy(out, piece, CHUNK);
    for (uint32_t i = CHUNK; i < n; i += CHUNK) std::memcpy(out + i, piece, CHUNK);
}

// Decodes groups while both sides have room for whole pieces; returns how far
// it got through each. A literal of one byte (the single pixel between two
// runs of a drawn screen) has a path of its own, whose fixed step lets the
// processor run ahead instead of waiting for the length.
void unpack_fast(const uint8_t*& in, const uint8_t* end, uint8_t*& out, const uint8_t* out_end) {
    if (end - in <= TAIL_ROOM) return;
    const uint8_t* const in_stop = end - TAIL_ROOM;
    const uint8_t* const out_stop = out_end - FAST_ROOM;
    while (out <= out_stop && in < in_stop) {
        const uint32_t b = *in++;
        if (b > 128) {
            fill_pieces(out, *in++, 257 - b);
            out += 257 - b;
        } else if (b == 0) {
            *out++ = *in++;
        } else {
            copy_pieces(out, in, b + 1);
            out += b + 1, in += b + 1;
        }
    }
}

// Decodes the last groups exactly, cutting a group at the page's end or where
// the data ends.
void unpack_exact(const uint8_t* in, const uint8_t* end, uint8_t*& out, const uint8_t* out_end, bool& cut) {
    while (out < out_end && in < end) {
        const uint8_t b = *in++;
        const uint32_t want = b <= 128 ? b + 1u : 257u - b;
        const uint32_t room = uint32_t(out_end - out);
        if (b <= 128) {
            uint32_t n = want < room ? want : room;
            if (n > uint32_t(end - in)) n = uint32_t(end - in);
            std::memcpy(out, in, n);
            in += n;
            out += n;
            cut = cut || n < want;
        } else if (in < end) {
            const uint32_t n = want < room ? want : room;
            std::memset(out, *in++, n);
            out += n;
            cut = cut || n < want;
        }
    }
}

}  // namespace

uint8_t pic_unpack(const uint8_t* data, uint32_t length, int16_t page) {
    uint8_t* out = scr_page_address(page);
    const uint8_t* const out_end = out + PC_PAGE_BYTES;
    const uint8_t* in = data;
    bool cut = false;
    unpack_fast(in, data + length, out, out_end);
    unpack_exact(in, data + length, out, out_end, cut);
    return out == out_end && !cut ? 0 : PIC_DATA_SHORT;
}

uint8_t pic_unpack_screen(const uint8_t* data, uint32_t length, uint8_t* pixels) {
    const uint8_t* const end = data + length;
    uint8_t* out = pixels;
    uint8_t* const out_end = pixels + PC_PAGE_BYTES;
    bool cut = false;
    while (out < out_end && data < end) {
        const uint8_t b = *data++;
        if (b < 0xC0) {
            *out++ = b;
            continue;
        }
        if (data == end) break;
        const uint32_t want = b & 0x3Fu;
        const uint32_t n = want < uint32_t(out_end - out) ? want : uint32_t(out_end - out);
        std::memset(out, *data++, n);
        out += n;
        cut = cut || n < want;
    }
    return out == out_end && !cut ? 0 : PIC_DATA_SHORT;
}

// ---- Loading -------------------------------------------------------------------

namespace {

// Finds picture `number`'s record through the header and leaves the file at
// it. Returns 0 or the status of the first check that fails.
uint8_t seek_record(std::FILE* f, uint8_t number) {
    uint8_t header[PIC_HEADER_BYTES];
    const size_t got = std::fread(header, 1, sizeof header, f);
    if (got < sizeof PIC_MAGIC || std::memcmp(header, PIC_MAGIC, sizeof PIC_MAGIC) != 0) return PIC_NOT_PICTURE;
    if (got < 18) return PIC_BAD_RECORD;
    if (number >= header[17] || number >= PIC_MAX_PICTURES) return PIC_NO_NUMBER;
    if (got < 18 + 4u * (number + 1u)) return PIC_BAD_RECORD;
    const uint32_t offset = get_le32(header + 18 + 4 * number);
    const long length = pc_file_length(f);
    if (length < 0 || offset > uint32_t(length)) return PIC_BAD_RECORD;
    return std::fseek(f, long(offset), SEEK_SET) == 0 ? 0 : PIC_BAD_RECORD;
}

// Reads the run-length data (as much of it as the file holds) and decodes it
// into the active page; the palette goes in first, once the buffer is there.
uint8_t load_packed_pixels(std::FILE* f, uint16_t length, const uint8_t* palette) {
    const long left = pc_file_length(f) - std::ftell(f);
    const uint32_t n = uint32_t(std::clamp<long>(left, 0, length));
    uint8_t* data = static_cast<uint8_t*>(pc_far_alloc(n));
    if (!data) return PIC_NO_MEMORY;
    if (palette) pal_set_all(palette);
    const uint32_t got = uint32_t(std::fread(data, 1, n, f));
    const uint8_t status = pic_unpack(data, got, scr_active_page);
    pc_far_free(data);
    return got < length ? PIC_DATA_SHORT : status;
}

uint8_t load_record(std::FILE* f) {
    uint8_t head[PIC_RECORD_HEAD_BYTES];
    if (std::fread(head, 1, sizeof head, f) < sizeof head) return PIC_BAD_RECORD;
    uint8_t palette[PAL_TABLE_BYTES];
    const bool has_palette = head[3] != 0;
    if (has_palette && std::fread(palette, 1, sizeof palette, f) < sizeof palette) return PIC_BAD_RECORD;
    if (head[2]) return load_packed_pixels(f, uint16_t(head[0] | head[1] << 8), has_palette ? palette : nullptr);
    if (has_palette) pal_set_all(palette);
    // A raw picture cut short leaves the rest of the page as it was.
    const size_t got = std::fread(scr_active_page_address(), 1, PC_PAGE_BYTES, f);
    return got < PC_PAGE_BYTES ? PIC_DATA_SHORT : 0;
}

}  // namespace

uint8_t pic_load(const char* path, uint16_t number) {
    std::FILE* f = pc_open_regular(path);
    if (!f) return PIC_NO_FILE;
    uint8_t status = seek_record(f, uint8_t(number));
    if (status == 0) status = load_record(f);
    std::fclose(f);
    return status;
}

uint8_t pic_load_packed_screen(const char* path) {
    std::FILE* f = pc_open_regular(path);
    if (!f) return PIC_NO_FILE;
    const long length = pc_file_length(f);
    const uint32_t n = uint32_t(std::clamp<long>(length, 0, PIC_PACKED_SCREEN_MAX));
    uint8_t* data = static_cast<uint8_t*>(pc_far_alloc(n));
    if (!data) {
        std::fclose(f);
        return PIC_NO_MEMORY;
    }
    const uint32_t got = uint32_t(std::fread(data, 1, n, f));
    std::fclose(f);
    const uint8_t status = pic_unpack_screen(data, got, scr_active_page_address());
    pc_far_free(data);
    return status;
}
