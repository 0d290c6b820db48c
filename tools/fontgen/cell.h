// cell.h: a 16 x 16 bitmap cell, the unit every fontgen step works in.
#pragma once

#include <array>
#include <cstdint>

// Row y (0 top) is rows[y]; bit 15 is the leftmost pixel. An 8 x 16 glyph
// uses the high byte only.
struct Cell {
    std::array<uint16_t, 16> rows{};
    bool operator==(const Cell&) const = default;
};

inline bool cell_pixel(const Cell& c, int x, int y) { return (c.rows[y] >> (15 - x)) & 1; }

inline void cell_set(Cell& c, int x, int y) { c.rows[y] |= uint16_t(0x8000u >> x); }

inline int cell_ink(const Cell& c) {
    int n = 0;
    for (uint16_t r : c.rows) n += __builtin_popcount(r);
    return n;
}

inline Cell cell_or(const Cell& a, const Cell& b) {
    Cell c;
    for (int y = 0; y < 16; ++y) c.rows[y] = a.rows[y] | b.rows[y];
    return c;
}

inline int cell_common(const Cell& a, const Cell& b) {
    int n = 0;
    for (int y = 0; y < 16; ++y) n += __builtin_popcount(a.rows[y] & b.rows[y]);
    return n;
}
