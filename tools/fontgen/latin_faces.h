// latin_faces.h: the English faces (8 x 16, bytes 21h-7Eh) and the special font.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "bitmap_sources.h"

constexpr int ENGLISH_GLYPHS = 94;  // 21h .. 7Eh

// The 94 glyphs of 21h-7Eh from a source keyed by code point; a missing
// glyph (or, with narrow_only, one that is not 8 wide) stays blank and is
// counted in missing.
std::vector<Cell> latin_pick(const std::map<uint32_t, SourceGlyph>& source, int& missing, bool narrow_only);

// The glyphs of the given code points, in that order.
std::vector<Cell> latin_pick_points(const std::map<uint32_t, SourceGlyph>& source, const std::vector<uint32_t>& points,
                                    int& missing, bool narrow_only);

// Fits glyphs of a proportional face (ink anywhere in the 16 columns) into 8
// columns: a glyph wider than 8 loses columns by merging (OR) the most alike
// neighbouring pair until it fits; then its ink is centred, a spare column
// going to the right.
std::vector<Cell> latin_narrow(const std::vector<Cell>& wide);

// An oblique face: row y moves right by (baseline - y) / 4 pixels, rounded
// down, so the strokes lean by one pixel in four rows. The glyphs are first
// moved 4 columns right, so nothing is cut; latin_narrow brings them back
// into 8 columns.
std::vector<Cell> latin_oblique(const std::vector<Cell>& upright, int baseline);

// An outline face: each glyph thickened by one pixel on every side (the
// eight neighbours), with the original strokes cleared, so the letters are
// hollow bold ones. A glyph with three stems (m, w) is first merged to 5
// columns, so that its stems stand two apart and their rings share walls.
// Where rings would run into each other otherwise (strokes closer than
// three pixels that meet only far along the ink, as in M, W, e and s) or
// would not fit in 8 columns, the glyph is drawn solid bold instead: each
// stroke one pixel wider to the right and lower, keeping a pixel of space
// to the others.
std::vector<Cell> latin_outline(const std::vector<Cell>& regular);

// Every glyph moved up by `rows`; a glyph that would pass row `top` (the
// accents and the bar, which sit above the capitals) stops there, so no ink
// is lost at the top. Rows freed at the bottom stay blank.
std::vector<Cell> latin_raise(const std::vector<Cell>& glyphs, int rows, int top);

// The glyph kept within rows first..last: it keeps its top row (or starts at
// `first` if it began above it), and the most alike neighbouring pair of its
// rows is merged (OR), one pair at a time, until its last row is `last` or
// above.
Cell latin_fit_rows(const Cell& glyph, int first, int last);

// The characters whose glyphs must keep to a band of rows, and the band.
struct LatinBand {
    const char* chars;
    int first, last;
};

// The editor redraws numbers over a partly erased cell: the counter erases
// rows 0-11, the cursor readout rows 1-12. Digits, "/" and "-" keep to rows
// 1-11, "," to rows 1-12. Used by the face makers and checked on the files.
extern const LatinBand latin_number_bands[2];

// The face with the glyphs of latin_number_bands fitted to their bands.
std::vector<Cell> latin_fit_numbers(std::vector<Cell> glyphs);

// File bytes of 8 x 16 glyphs: 16 a glyph, one a row, bit 7 leftmost.
std::vector<uint8_t> latin_bytes(const std::vector<Cell>& glyphs);

// The code points of the special font's 14 glyphs: the first one is the
// glyph of byte 7Fh.
extern const std::vector<uint32_t> latin_special_points;
