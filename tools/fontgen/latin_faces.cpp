// latin_faces.cpp: picking, shearing, outlining and raising 8 x 16 glyphs.
#include "latin_faces.h"

#include <algorithm>

// ⌂ ← → ↑ ↓ ▲ ▼ ┌ ┐ └ ┘ ─ │ █
// clang-format off
const std::vector<uint32_t> latin_special_points = {
    0x2302, 0x2190, 0x2192, 0x2191, 0x2193, 0x25B2, 0x25BC,
    0x250C, 0x2510, 0x2514, 0x2518, 0x2500, 0x2502, 0x2588,
};
// clang-format on

std::vector<Cell> latin_pick_points(const std::map<uint32_t, SourceGlyph>& source,
                                    const std::vector<uint32_t>& points, int& missing, bool narrow_only) {
    std::vector<Cell> out;
    missing = 0;
    for (uint32_t cp : points) {
        auto it = source.find(cp);
        bool ok = it != source.end() && (!narrow_only || it->second.width == 8);
        missing += !ok;
        out.push_back(ok ? it->second.cell : Cell{});
    }
    return out;
}

std::vector<Cell> latin_pick(const std::map<uint32_t, SourceGlyph>& source, int& missing, bool narrow_only) {
    std::vector<uint32_t> points;
    for (uint32_t c = 0x21; c <= 0x7E; ++c) points.push_back(c);
    return latin_pick_points(source, points, missing, narrow_only);
}

namespace {

// Columns (0 = leftmost of the 16) with ink, as a mask of the cell.
uint16_t ink_columns(const Cell& c) {
    uint16_t m = 0;
    for (uint16_t r : c.rows) m |= r;
    return m;
}

// Shifts the whole cell left (negative) or right by n columns.
Cell shift_cell(const Cell& c, int n) {
    Cell out;
    for (int y = 0; y < 16; ++y) out.rows[y] = uint16_t(n >= 0 ? c.rows[y] >> n : c.rows[y] << -n);
    return out;
}

// The cell without column x, the columns right of it moved left by one.
Cell drop_column(const Cell& c, int x) {
    Cell out;
    uint16_t left = uint16_t(0xFFFF << (16 - x)), right = uint16_t(0xFFFF >> (x + 1));
    for (int y = 0; y < 16; ++y)
        out.rows[y] = uint16_t((c.rows[y] & left) | (c.rows[y] & right) << 1);
    return out;
}

// Merges the most alike neighbouring pair of inked columns first..last.
Cell merge_columns(const Cell& c, int first, int last) {
    int best = first, best_same = -1;
    for (int x = first; x < last; ++x) {
        int same = 0;
        for (int y = 0; y < 16; ++y) same += cell_pixel(c, x, y) == cell_pixel(c, x + 1, y);
        if (same > best_same) best_same = same, best = x;
    }
    Cell merged = c;
    for (int y = 0; y < 16; ++y)
        if (cell_pixel(c, best + 1, y)) cell_set(merged, best, y);
    return drop_column(merged, best + 1);
}

// The first row with ink; 16 for a blank cell.
int top_row(const Cell& c) {
    for (int y = 0; y < 16; ++y)
        if (c.rows[y]) return y;
    return 16;
}

// The last row with ink; -1 for a blank cell.
int bottom_row(const Cell& c) {
    for (int y = 15; y >= 0; --y)
        if (c.rows[y]) return y;
    return -1;
}

// Moves the whole cell up (positive) or down by n rows.
Cell move_rows(const Cell& c, int n) {
    Cell out;
    for (int y = 0; y < 16; ++y)
        if (y + n >= 0 && y + n < 16) out.rows[y] = c.rows[y + n];
    return out;
}

// Merges the most alike neighbouring pair of rows first..last (the upper one
// on a tie); the rows below move up by one.
Cell merge_rows(const Cell& c, int first, int last) {
    int best = first, best_diff = 17;
    for (int y = first; y < last; ++y) {
        int diff = __builtin_popcount(c.rows[y] ^ c.rows[y + 1]);
        if (diff < best_diff) best_diff = diff, best = y;
    }
    Cell out = c;
    out.rows[best] |= c.rows[best + 1];
    for (int y = best + 1; y < 15; ++y) out.rows[y] = c.rows[y + 1];
    out.rows[15] = 0;
    return out;
}

}  // namespace

// The glyph merged down to at most `width` columns and centred in 8.
static Cell narrow_glyph(Cell g, int width) {
    uint16_t cols;
    int first = 0, last = 0;
    while ((cols = ink_columns(g)) != 0) {
        first = __builtin_clz(uint32_t(cols) << 16), last = 15 - __builtin_ctz(cols);
        if (last - first < width) break;
        g = merge_columns(g, first, last);
    }
    if (!cols) return Cell{};
    return shift_cell(g, (8 - (last - first + 1)) / 2 - first);
}

std::vector<Cell> latin_narrow(const std::vector<Cell>& wide) {
    std::vector<Cell> out;
    for (const Cell& g : wide) out.push_back(narrow_glyph(g, 8));
    return out;
}

std::vector<Cell> latin_oblique(const std::vector<Cell>& upright, int baseline) {
    std::vector<Cell> out;
    for (const Cell& g : upright) {
        Cell o;
        for (int y = 0; y < 16; ++y) {
            int d = baseline - y;
            int n = d >= 0 ? d / 4 : -((-d + 3) / 4);
            uint16_t row = uint16_t(g.rows[y] >> 4);
            o.rows[y] = uint16_t(n >= 0 ? row >> n : row << -n);
        }
        out.push_back(o);
    }
    return out;
}

std::vector<Cell> latin_outline(const std::vector<Cell>& regular) {
    std::vector<Cell> out;
    for (Cell g : regular) {
        if (ink_columns(g) & 0x8100) g = narrow_glyph(g, 6);  // room for the outline on both sides
        Cell o;
        for (int y = 0; y < 16; ++y) {
            uint16_t around = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                if (y + dy < 0 || y + dy > 15) continue;
                uint16_t r = g.rows[y + dy];
                around |= uint16_t(r | r << 1 | r >> 1);
            }
            o.rows[y] = uint16_t(around & ~g.rows[y] & 0xFF00);
        }
        out.push_back(o);
    }
    return out;
}

std::vector<uint8_t> latin_bytes(const std::vector<Cell>& glyphs) {
    std::vector<uint8_t> out;
    for (const Cell& c : glyphs)
        for (uint16_t r : c.rows) out.push_back(uint8_t(r >> 8));
    return out;
}

std::vector<Cell> latin_raise(const std::vector<Cell>& glyphs, int rows, int top) {
    std::vector<Cell> out;
    for (const Cell& g : glyphs) out.push_back(move_rows(g, std::max(0, std::min(rows, top_row(g) - top))));
    return out;
}

Cell latin_fit_rows(const Cell& glyph, int first, int last) {
    int top = top_row(glyph), start = std::max(top, first);
    Cell g = glyph;
    while (top < 16 && bottom_row(g) - top > std::max(0, last - start)) g = merge_rows(g, top, bottom_row(g));
    return move_rows(g, top < 16 ? top - start : 0);
}

const LatinBand latin_number_bands[2] = {{"0123456789/-", 1, 11}, {",", 1, 12}};

std::vector<Cell> latin_fit_numbers(std::vector<Cell> glyphs) {
    for (const LatinBand& band : latin_number_bands)
        for (const char* c = band.chars; *c; ++c) {
            Cell& g = glyphs.at(size_t(*c - 0x21));  // the file starts at 21h
            g = latin_fit_rows(g, band.first, band.last);
        }
    return glyphs;
}
