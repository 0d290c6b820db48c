// bitmap_sources.h: readers for the bitmap font formats that Debian ships
// (Unifont's .hex, X11 PCF), each gzip-compressed or not.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "cell.h"
#include "files.h"

// A glyph of a source font, placed in a 16 x 16 cell (top-left aligned for
// 8 x 16 glyphs); width is 8 or 16.
struct SourceGlyph {
    Cell cell;
    int width = 0;
};

// Unifont's hex format: "XXXX:" then 32 (8 x 16) or 64 (16 x 16) hex digits.
// Keyed by code point. Empty if the file cannot be read.
std::map<uint32_t, SourceGlyph> src_read_hex(const std::string& path);

// An X11 PCF font, each glyph placed in a 16 x 16 cell at its left bearing
// with the baseline above row `baseline` of the cell; with baseline -1, at
// the font's ascent (a 16-pixel font), or centred vertically when ascent +
// descent is not 16. Ink outside the cell is cut. Keyed by the font's
// encoding (byte1 x 256 + byte2); width is the glyph's advance. Empty if the
// file cannot be read or is no PCF.
std::map<uint32_t, SourceGlyph> src_read_pcf(const std::string& path, int baseline = -1);
