// latin_faces.cpp: picking, shearing, outlining and raising 8 x 16 glyphs.
#include "latin_faces.h"

#include <algorithm>
#include <array>
#include <utility>

// ⌂ ← → ↑ ↓ ▲ ▼ ┌ ┐ └ ┘ ─ │ █
// clang-format off
const std::vector<uint32_t> latin_special_points = {
    0x2302, 0x2190, 0x2192, 0x2191, 0x2193, 0x25B2, 0x25BC,
    0x250C, 0x2510, 0x2514, 0x2518, 0x2500, 0x2502, 0x2588,
};
// clang-format on

std::vector<Cell> latin_pick_points(const std::map<uint32_t, SourceGlyph>& source, const std::vector<uint32_t>& points,
                                    int& missing, bool narrow_only) {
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
    for (int y = 0; y < 16; ++y) out.rows[y] = uint16_t((c.rows[y] & left) | (c.rows[y] & right) << 1);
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

namespace {

bool in_cell(int x, int y) { return x >= 0 && x < 8 && y >= 0 && y < 16; }

// Steps along the glyph's ink (eight neighbours) from (x, y) to every ink
// pixel within `reach` steps: steps[y][x], or -1 where the walk does not get.
using Steps = std::array<std::array<int8_t, 8>, 16>;
Steps ink_steps(const Cell& g, int x, int y, int reach) {
    Steps steps;
    for (auto& row : steps) row.fill(-1);
    steps[y][x] = 0;
    std::vector<std::pair<int, int>> front = {{x, y}};
    for (int n = 1; n <= reach && !front.empty(); ++n) {
        std::vector<std::pair<int, int>> next;
        for (auto [fx, fy] : front)
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    int qx = fx + dx, qy = fy + dy;
                    if (in_cell(qx, qy) && cell_pixel(g, qx, qy) && steps[qy][qx] < 0)
                        steps[qy][qx] = int8_t(n), next.push_back({qx, qy});
                }
        front = std::move(next);
    }
    return steps;
}

// How far along the ink two strokes may meet and still count as one: the
// bend of an arch or a corner. The stems of m meet farther off, over the top.
constexpr int ONE_STROKE = 4;

// The pixels of the glyph's ink next to (x, y), eight neighbours.
std::vector<std::pair<int, int>> ink_around(const Cell& g, int x, int y) {
    std::vector<std::pair<int, int>> out;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if ((dx || dy) && in_cell(x + dx, y + dy) && cell_pixel(g, x + dx, y + dy)) out.push_back({x + dx, y + dy});
    return out;
}

// The ring around the strokes: the ink thickened by one pixel in all eight
// directions, less the strokes themselves.
Cell ring_of(const Cell& g) {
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
    return o;
}

// The ring stays true to the glyph when it fits in the 8 columns and no two
// of its pixels that touch are rings of strokes far apart along the ink (as
// the stems of m and w, or the bars of e and s): there the rings would run
// into one another and fill the space between the strokes.
bool ring_keeps_strokes_apart(const Cell& g) {
    if (ink_columns(g) & 0x8100) return false;
    Cell ring = ring_of(g);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x) {
            if (!cell_pixel(ring, x, y)) continue;
            std::vector<std::pair<int, int>> strokes = ink_around(g, x, y);
            std::vector<Steps> near;
            for (auto [sx, sy] : strokes) near.push_back(ink_steps(g, sx, sy, ONE_STROKE));
            for (auto [sx, sy] : strokes)
                if (near[0][sy][sx] < 0) return false;  // the ring pixel lies between two strokes
            for (auto [rx, ry] : ink_around(ring, x, y)) {
                bool one = false;
                for (auto [sx, sy] : ink_around(g, rx, ry))
                    for (const Steps& n : near) one = one || n[sy][sx] >= 0;
                if (!one) return false;
            }
        }
    return true;
}

// A solid bold glyph: each stroke one pixel wider to the right and one lower,
// where that leaves a pixel of space to any other stroke (the next pixel in
// the same direction, or any ink around that is not two steps from it along
// the ink), so that the stems of m stay apart and the dot of i stays off its stem.
Cell solid_bold(const Cell& g) {
    Cell b = g;
    const int moves[3][2] = {{1, 0}, {0, 1}, {1, 1}};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x) {
            if (!cell_pixel(g, x, y)) continue;
            Steps near = ink_steps(g, x, y, 2);
            for (auto [dx, dy] : moves) {
                int px = x + dx, py = y + dy;
                if (!in_cell(px, py) || cell_pixel(g, px, py)) continue;
                if (in_cell(px + dx, py + dy) && cell_pixel(g, px + dx, py + dy)) continue;
                bool apart = true;
                for (auto [sx, sy] : ink_around(g, px, py)) apart = apart && near[sy][sx] >= 0;
                if (apart) cell_set(b, px, py);
            }
        }
    return b;
}

// Columns with a run of ink at least 5 rows long: the stems of the glyph.
int stems(const Cell& g) {
    int n = 0;
    for (int x = 0; x < 8; ++x) {
        int run = 0, longest = 0;
        for (int y = 0; y < 16; ++y) longest = std::max(longest, run = cell_pixel(g, x, y) ? run + 1 : 0);
        n += longest >= 5;
    }
    return n;
}

}  // namespace

std::vector<Cell> latin_outline(const std::vector<Cell>& regular) {
    std::vector<Cell> out;
    for (Cell g : regular) {
        if (stems(g) >= 3) {  // m and w: stems two apart, their rings sharing the walls between
            out.push_back(ring_of(narrow_glyph(g, 5)));
            continue;
        }
        if (ring_keeps_strokes_apart(g)) {
            out.push_back(ring_of(g));
            continue;
        }
        uint16_t cols = ink_columns(g);
        if ((cols & 0x0100) && !(cols & 0x8000)) g = shift_cell(g, -1);  // room to widen on the right
        out.push_back(solid_bold(g));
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
