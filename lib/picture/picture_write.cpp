// picture_write.cpp: the run-length coders and the writers of picture files
// and packed screens.

#include "picture/picture.h"

#include "machine/pc.h"
#include "picture/palette.h"

#include <cstring>

namespace {

constexpr uint32_t MAX_REPEAT = 128;   // control bytes 129-255
constexpr uint32_t MAX_LITERAL = 129;  // control bytes 0-128
constexpr uint32_t MAX_SCREEN_RUN = 63;
// A run shorter than this that meets an open literal group joins it: it costs
// at most six bytes more than a repeat group, but saves decoding two groups
// (the repeat and the literal after it), which costs far more than copying six bytes.
constexpr uint32_t JOIN_BELOW = 8;

// Equal bytes from `at` on, at most `limit` and within the page.
uint32_t run_length(const uint8_t* pixels, uint32_t at, uint32_t limit) {
    const uint32_t end = at + limit < PC_PAGE_BYTES ? at + limit : PC_PAGE_BYTES;
    uint32_t i = at + 1;
    while (i < end && pixels[i] == pixels[at]) i++;
    return i - at;
}

uint8_t* put_literal(uint8_t* out, const uint8_t* bytes, uint32_t count) {
    *out++ = uint8_t(count - 1);
    std::memcpy(out, bytes, count);
    return out + count;
}

void put_le32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; i++) p[i] = uint8_t(v >> (8 * i));
}

}  // namespace

// Runs of three or more become repeats, except short ones next to literals;
// everything else joins literal groups. A literal group's control byte is thus
// paid for by a full group or by the byte (at least) that the repeat after it
// saves, so the data never exceeds the raw bytes plus one per 129.
uint32_t pic_pack(const uint8_t* pixels, uint8_t* out) {
    uint8_t* const start = out;
    uint32_t literal = 0, literal_count = 0;
    for (uint32_t i = 0; i < PC_PAGE_BYTES;) {
        const uint32_t run = run_length(pixels, i, MAX_REPEAT);
        if (run >= 3 && !(literal_count && run < JOIN_BELOW)) {
            if (literal_count) out = put_literal(out, pixels + literal, literal_count);
            literal_count = 0;
            *out++ = uint8_t(257 - run);
            *out++ = pixels[i];
        } else {
            if (literal_count == 0) literal = i;
            literal_count += run;
            if (literal_count >= MAX_LITERAL) {
                out = put_literal(out, pixels + literal, MAX_LITERAL);
                literal += MAX_LITERAL;
                literal_count -= MAX_LITERAL;
            }
        }
        i += run;
    }
    if (literal_count) out = put_literal(out, pixels + literal, literal_count);
    return uint32_t(out - start);
}

uint32_t pic_pack_screen(const uint8_t* pixels, uint8_t* out) {
    uint8_t* const start = out;
    for (uint32_t i = 0; i < PC_PAGE_BYTES;) {
        const uint32_t run = run_length(pixels, i, MAX_SCREEN_RUN);
        if (run > 1 || pixels[i] >= 0xC0) *out++ = uint8_t(0xC0 | run);
        *out++ = pixels[i];
        i += run;
    }
    return uint32_t(out - start);
}

// ---- Writing files -------------------------------------------------------------

namespace {

// What one picture's record is made of, ready to be written.
struct RecordParts {
    uint8_t head[PIC_RECORD_HEAD_BYTES];
    uint8_t* packed;  // the coded pixels from the far heap, or null for raw
};

// Codes one picture and fills its record head; returns its record's size, or
// 0 when no buffer could be had.
uint32_t prepare_record(const PictureSource& picture, RecordParts& record) {
    uint32_t data = PC_PAGE_BYTES;
    record.packed = nullptr;
    if (picture.compressed) {
        record.packed = static_cast<uint8_t*>(pc_far_alloc(PIC_PACK_MAX));
        if (!record.packed) return 0;
        data = pic_pack(picture.pixels, record.packed);
    }
    const uint16_t length = picture.compressed ? uint16_t(data) : 0;
    record.head[0] = uint8_t(length & 0xFF);
    record.head[1] = uint8_t(length >> 8);
    record.head[2] = picture.compressed ? 1 : 0;
    record.head[3] = picture.palette ? 1 : 0;
    return PIC_RECORD_HEAD_BYTES + (picture.palette ? PAL_TABLE_BYTES : 0) + data;
}

// The file's parts: header, then each record's head, palette and pixels.
uint16_t gather_parts(const uint8_t* header, const PictureSource* pictures, const RecordParts* records, uint16_t count,
                      FilePart* parts) {
    uint16_t n = 0;
    parts[n++] = {header, PIC_HEADER_BYTES};
    for (uint16_t i = 0; i < count; i++) {
        parts[n++] = {records[i].head, PIC_RECORD_HEAD_BYTES};
        if (pictures[i].palette) parts[n++] = {pictures[i].palette, PAL_TABLE_BYTES};
        const uint16_t length = uint16_t(records[i].head[0] | records[i].head[1] << 8);
        if (records[i].packed) parts[n++] = {records[i].packed, length};
        else parts[n++] = {pictures[i].pixels, PC_PAGE_BYTES};
    }
    return n;
}

void free_records(RecordParts* records, uint16_t count) {
    for (uint16_t i = 0; i < count; i++) pc_far_free(records[i].packed);
}

}  // namespace

uint8_t pic_write_file(const char* path, const PictureSource* pictures, uint16_t count) {
    if (count == 0 || count > PIC_MAX_PICTURES) return PIC_WRITE_BAD_COUNT;
    uint8_t header[PIC_HEADER_BYTES] = {};
    std::memcpy(header, PIC_MAGIC, sizeof PIC_MAGIC);
    header[16] = 1;
    header[17] = uint8_t(count);
    RecordParts records[PIC_MAX_PICTURES];
    uint32_t offset = PIC_HEADER_BYTES;
    for (uint16_t i = 0; i < count; i++) {
        const uint32_t size = prepare_record(pictures[i], records[i]);
        if (size == 0) {
            free_records(records, i);
            return PIC_WRITE_NO_MEMORY;
        }
        put_le32(header + 18 + 4 * i, offset);
        offset += size;
    }
    FilePart parts[1 + 3 * PIC_MAX_PICTURES];
    const uint16_t n = gather_parts(header, pictures, records, count, parts);
    const uint8_t status = pc_replace_file(path, parts, n);
    free_records(records, count);
    return status ? PIC_WRITE_FAILED : 0;
}

uint8_t pic_write_packed_screen(const char* path, const uint8_t* pixels) {
    uint8_t* packed = static_cast<uint8_t*>(pc_far_alloc(PIC_PACK_SCREEN_MAX));
    if (!packed) return PIC_WRITE_NO_MEMORY;
    const uint32_t size = pic_pack_screen(pixels, packed);
    uint8_t status = PIC_WRITE_TOO_LARGE;
    if (size <= PIC_PACKED_SCREEN_MAX) {
        const FilePart part = {packed, size};
        status = pc_replace_file(path, &part, 1) ? PIC_WRITE_FAILED : 0;
    }
    pc_far_free(packed);
    return status;
}
