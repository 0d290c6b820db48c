// picture.h: picture files (".TVX") and packed screens: loading and writing.
//
// A picture file holds up to 64 full-screen pictures of 320 x 200 pixels, each
// raw or run-length coded and each with or without its own palette. Header,
// 274 bytes: the magic "Tovrenk Picture" and a zero byte, a byte the loader
// ignores (the writer stores 1), the picture count, and 64 little-endian
// 32-bit offsets of the pictures' records. A record: a 16-bit data length, a
// compressed flag, a palette flag, 768 palette bytes when the flag is set,
// then the data length of run-length bytes, or 64000 raw pixels.
//
// Run-length groups open with a control byte b: b 0-128 copies the next b + 1
// bytes; b 129-255 repeats the next byte 257 - b times.
//
// A packed screen file is headerless PCX image data for 64000 pixels: a byte
// C0h-FFh repeats the next byte (its low six bits) times, any other byte is
// one pixel. Only its first 65535 bytes are ever read.
#pragma once

#include <cstdint>

// A picture file's first 16 bytes: the 15 characters and their zero.
inline constexpr char PIC_MAGIC[16] = "Tovrenk Picture";
constexpr uint8_t PIC_MAX_PICTURES = 64;           // entries in a file's offset table
constexpr uint16_t PIC_HEADER_BYTES = 274;         // magic, two bytes, offset table
constexpr uint16_t PIC_RECORD_HEAD_BYTES = 4;      // data length and the two flags
constexpr uint32_t PIC_PACKED_SCREEN_MAX = 65535;  // bytes of a packed screen read
// The run-length coder's worst case: the raw 64000 bytes and a control byte
// for every 129 of them.
constexpr uint32_t PIC_PACK_MAX = 64000 + (64000 + 128) / 129;
// The packed-screen coder's worst case: every pixel C0h or above takes two bytes.
constexpr uint32_t PIC_PACK_SCREEN_MAX = 2 * 64000;

// Statuses of the loaders. 1 to 3 are met in this order and leave the page and
// the palette untouched, as do 4 and 5.
constexpr uint8_t PIC_NO_FILE = 1;      // the file cannot be opened
constexpr uint8_t PIC_NOT_PICTURE = 2;  // the file does not begin with the magic
constexpr uint8_t PIC_NO_NUMBER = 3;    // number not below the count, or 64 and above
constexpr uint8_t PIC_BAD_RECORD = 4;   // header, record head or palette lies past the file's end
constexpr uint8_t PIC_NO_MEMORY = 5;    // no buffer for the data
// The pixel data is shorter than its record says, ends before 64000 pixels,
// or has a group that runs past the 64000th: the palette is loaded and the
// page holds what was decoded (cut at 64000); the rest of it is as it was.
constexpr uint8_t PIC_DATA_SHORT = 6;

// Loads picture `number` (low 8 bits) of a picture file: its palette into the
// DAC first when it has one, then its pixels into the active page. Returns 0 or
// one of the statuses above. Called by the editor's start-up (QUILLMAP.TVX).
uint8_t pic_load(const char* path, uint16_t number);

// Decodes `length` bytes of run-length data into page `page` from its first
// byte; stops at the 64000th pixel or where the data ends, never reading or
// writing past either. Returns 0 when the data gave exactly 64000 pixels,
// PIC_DATA_SHORT otherwise. Called by pic_load.
uint8_t pic_unpack(const uint8_t* data, uint32_t length, int16_t page);

// Loads a packed screen file (its first 65535 bytes) into the active page.
// Returns 0, PIC_NO_FILE, PIC_NO_MEMORY or PIC_DATA_SHORT (as for pic_load).
// Called by programs that show PCX-coded screens.
uint8_t pic_load_packed_screen(const char* path);

// Decodes packed-screen (PCX) bytes into 64000 bytes at `pixels`, within both.
// Returns 0 when 64000 pixels came out, PIC_DATA_SHORT otherwise. Called by
// pic_load_packed_screen and the converter.
uint8_t pic_unpack_screen(const uint8_t* data, uint32_t length, uint8_t* pixels);

// ---- Writing -------------------------------------------------------------------

// One picture for pic_write_file.
struct PictureSource {
    const uint8_t* pixels;   // 64000 bytes, rows of 320 from the top-left
    const uint8_t* palette;  // 768 6-bit bytes, or null for a picture without one
    uint8_t compressed;      // non-zero: stored run-length coded; zero: raw
};

// Run-length codes 64000 pixels into `out` (room for PIC_PACK_MAX bytes is
// always enough); runs shorter than 8 that meet a literal stretch stay in it,
// which makes the data a little larger and much quicker to decode. Returns
// the number of bytes written. Called by pic_write_file.
uint32_t pic_pack(const uint8_t* pixels, uint8_t* out);

// PCX-codes 64000 pixels into `out` (PIC_PACK_SCREEN_MAX bytes are always
// enough). Returns the number of bytes written. Called by pic_write_packed_screen.
uint32_t pic_pack_screen(const uint8_t* pixels, uint8_t* out);

// Statuses of the writers.
constexpr uint8_t PIC_WRITE_BAD_COUNT = 1;  // no pictures, or more than 64
constexpr uint8_t PIC_WRITE_NO_MEMORY = 2;  // no buffer for the coded data
constexpr uint8_t PIC_WRITE_FAILED = 3;     // the file could not be written; the old one is kept
constexpr uint8_t PIC_WRITE_TOO_LARGE = 4;  // a packed screen above 65535 bytes, which no loader reads whole

// Writes a picture file of `count` pictures (1 to 64) in order, replacing
// `path` only once the whole file is on the disk. Returns 0 or a status above.
// Called by the background-picture tool and the converter.
uint8_t pic_write_file(const char* path, const PictureSource* pictures, uint16_t count);

// Writes 64000 pixels as a packed screen file, replacing `path` in the same way.
// Returns 0, PIC_WRITE_NO_MEMORY, PIC_WRITE_FAILED or PIC_WRITE_TOO_LARGE.
uint8_t pic_write_packed_screen(const char* path, const uint8_t* pixels);
