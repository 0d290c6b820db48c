// counters.cpp: flood fills over the area around a syllable.
#include "counters.h"

namespace {

// Finds the holes in a glyph by flooding the blank around its ink from a corner and taking the
// blank that the flood does not reach. Counting, guarding and scoring share that path:
// counter_area shifts a cell by (1, 1) onto the larger area, counter_pixels floods it, and the
// results are read back with the same shift. The blank ring keeps the outside in one piece even
// when ink touches the cell's edge.
constexpr int SIDE = 19;

bool area_pixel(const CounterArea& a, int x, int y) { return (a.rows[y] >> x) & 1; }

// Marks in `seen` the blank piece of `ink` that holds (x, y), four neighbours joined.
void fill_blank(const CounterArea& ink, CounterArea& seen, int x, int y) {
    // The start is marked untested, so the caller must pass a blank, unseen pixel; marking on push
    // keeps a pixel from being queued twice.
    std::vector<std::pair<int, int>> todo = {{x, y}};
    seen.rows[y] |= 1u << x;
    while (!todo.empty()) {
        auto [px, py] = todo.back();
        todo.pop_back();
        const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (auto [dx, dy] : steps) {
            int qx = px + dx, qy = py + dy;
            if (qx < 0 || qx >= SIDE || qy < 0 || qy >= SIDE) continue;
            if (area_pixel(ink, qx, qy) || area_pixel(seen, qx, qy)) continue;
            seen.rows[qy] |= 1u << qx;
            todo.push_back({qx, qy});
        }
    }
}

// The blank pixels that the ink closes off from the outside.
CounterArea counter_pixels(const CounterArea& ink) {
    CounterArea outside;
    fill_blank(ink, outside, 0, 0);
    CounterArea inside;
    // The complement also sets bits 19 to 31, which the mask clears.
    for (int y = 0; y < SIDE; ++y) inside.rows[y] = ~(ink.rows[y] | outside.rows[y]) & ((1u << SIDE) - 1);
    return inside;
}

}  // namespace

CounterArea counter_area(const Cell& c, bool shadow) {
    CounterArea a;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            if (!cell_pixel(c, x, y)) continue;
            a.rows[y + 1] |= 1u << (x + 1);
            if (shadow) a.rows[y + 2] |= 1u << (x + 2);
        }
    return a;
}

int counter_count(const CounterArea& ink) {
    CounterArea inside = counter_pixels(ink), seen;
    int count = 0;
    for (int y = 0; y < SIDE; ++y)
        for (int x = 0; x < SIDE; ++x)
            if (area_pixel(inside, x, y) && !area_pixel(seen, x, y)) {
                ++count;
                fill_blank(ink, seen, x, y);
            }
    return count;
}

Cell counter_guard(const Cell& syllable) {
    CounterArea ink = counter_area(syllable, false), inside = counter_pixels(ink);
    Cell guard;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Cell pixel (x, y) lies at (x + 1, y + 1) on the area, so (x + 2, y + 2) is where its
            // shadow lands and (x, y) is its upper left neighbour.
            bool shades = area_pixel(inside, x + 2, y + 2) && area_pixel(ink, x, y);
            if (area_pixel(inside, x + 1, y + 1) || shades) cell_set(guard, x, y);
        }
    return guard;
}

CounterScore counter_score(const JamoFont& font, const std::vector<FitSample>& samples) {
    CounterScore r;
    for (const FitSample& s : samples) {
        CounterArea ink = counter_area(s.target, false), inside = counter_pixels(ink), seen;
        CounterArea drawn = counter_pixels(counter_area(fit_compose(font, s), true));
        int counters = 0, kept = 0;
        for (int y = 0; y < SIDE; ++y)
            for (int x = 0; x < SIDE; ++x) {
                if (!area_pixel(inside, x, y) || area_pixel(seen, x, y)) continue;
                CounterArea before = seen;
                fill_blank(ink, seen, x, y);
                bool open = false;
                // The pixels newly seen are this one counter; a single one still closed off in the
                // drawn composition keeps it.
                for (int k = 0; k < SIDE; ++k) open = open || ((seen.rows[k] & ~before.rows[k] & drawn.rows[k]) != 0);
                ++counters, kept += open;
            }
        r.counters += counters, r.kept += kept;
        r.syllables += counters > 0, r.whole += counters > 0 && kept == counters;
    }
    return r;
}
