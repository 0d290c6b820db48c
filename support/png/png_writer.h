// png_writer.h: the one PNG writer of the backends and the tools (libpng),
// indexed or direct colour, into a file or into memory.
//
// The rows come from the caller, either as one block of pixels or one row at
// a time from a routine (for images made on the fly, such as a page scaled
// up), so no writer needs a whole copy of what it writes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// What to write. `channels` 1 is an indexed image through `palette`; 3 is
// RGB and 4 is RGBA, 8 bits each.
struct PngwImage {
    uint32_t width = 0, height = 0;
    uint8_t channels = 1;
    const uint8_t* palette = nullptr;  // channels 1: `entries` RGB triples, 8 bits each
    uint16_t entries = 0;              // 1-256
    const uint8_t* alpha = nullptr;    // channels 1: the alpha of the first `entries`, or null
    const uint8_t* pixels = nullptr;   // row after row, width x channels bytes a row; or null and
    void (*row)(const void* source, uint32_t y, uint8_t* out) = nullptr;  // fills row y
    const void* source = nullptr;                                         // handed to `row`
};

// Writes the image as a PNG into an open stream, which stays open. Returns 0,
// or 1 with libpng's reason in `why` (when given). Called by the SDL screenshot.
uint8_t pngw_write_stream(FILE* file, const PngwImage& image, std::string* why = nullptr);

// Writes the image as a PNG file at `path`; a file that cannot be written
// completely is removed. Returns 0, or 1 with the reason in `why` (when given).
// Called by the headless backend's screen pictures and fontgen's sheets.
uint8_t pngw_write_file(const char* path, const PngwImage& image, std::string* why = nullptr);

// Appends the image as PNG bytes to `out`. Returns 0, or 1 with libpng's
// reason in `why` (when given). Called by the converter.
uint8_t pngw_write_memory(std::vector<uint8_t>& out, const PngwImage& image, std::string* why = nullptr);
