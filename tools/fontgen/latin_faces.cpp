// latin_faces.cpp: picking, shearing and outlining 8 x 16 glyphs.
#include "latin_faces.h"

// ⌂ ← → ↑ ↓ ▲ ▼ ┌ ┐ └ ┘ ─ │ █
const std::vector<uint32_t> latin_special_points = {
    0x2302, 0x2190, 0x2192, 0x2191, 0x2193, 0x25B2, 0x25BC,
    0x250C, 0x2510, 0x2514, 0x2518, 0x2500, 0x2502, 0x2588,
};

std::vector<Cell> latin_pick_points(const std::map<uint32_t, SourceGlyph>& source,
                                    const std::vector<uint32_t>& points, int& missing) {
    std::vector<Cell> out;
    missing = 0;
    for (uint32_t cp : points) {
        auto it = source.find(cp);
        bool ok = it != source.end() && it->second.width == 8;
        missing += !ok;
        out.push_back(ok ? it->second.cell : Cell{});
    }
    return out;
}

std::vector<Cell> latin_pick(const std::map<uint32_t, SourceGlyph>& source, int& missing) {
    std::vector<uint32_t> points;
    for (uint32_t c = 0x21; c <= 0x7E; ++c) points.push_back(c);
    return latin_pick_points(source, points, missing);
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

// Moves a glyph drawn with a margin of 4 columns (columns 4-11) into
// columns 0-7: back by 4 if it fits, else by as little as puts it in.
Cell into_eight_columns(const Cell& wide) {
    uint16_t cols = ink_columns(wide);
    if (!cols) return Cell{};
    int first = __builtin_clz(uint32_t(cols) << 16), last = 15 - __builtin_ctz(cols);
    int move = 4;
    if (last - move > 7) move = last - 7;
    if (first - move < 0) move = first;
    Cell out = shift_cell(wide, -move);
    for (uint16_t& r : out.rows) r &= 0xFF00;
    return out;
}

}  // namespace

std::vector<Cell> latin_oblique(const std::vector<Cell>& upright, int baseline) {
    std::vector<Cell> out;
    for (const Cell& g : upright) {
        Cell wide = shift_cell(g, 4);
        for (int y = 0; y < 16; ++y) {
            int d = baseline - y;
            int n = d >= 0 ? d / 4 : -((-d + 3) / 4);
            wide.rows[y] = uint16_t(n >= 0 ? wide.rows[y] >> n : wide.rows[y] << -n);
        }
        out.push_back(into_eight_columns(wide));
    }
    return out;
}

std::vector<Cell> latin_outline(const std::vector<Cell>& regular) {
    std::vector<Cell> out;
    for (const Cell& g : regular) {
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
