// counters.h: the counters of a syllable (the holes of ㅁ, ㅇ, ㅂ ...) and
// what a drop shadow one pixel down and right does to them.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "cell.h"
#include "jamo_fit.h"

// Ink on a 19 x 19 area: the cell with its top-left pixel at (1, 1), room
// for a shadow one pixel lower and to the right, and a blank ring around it
// all. Bit x of rows[y] is pixel (x, y).
struct CounterArea {
    std::array<uint32_t, 19> rows{};
};

// The cell's ink on the area; with shadow, also its copy one pixel down and right.
CounterArea counter_area(const Cell& c, bool shadow);

// The counters: pieces of blank (four neighbours joined) that the ink closes off from the outside.
int counter_count(const CounterArea& ink);

// The pixels that must stay blank for the syllable, drawn shadowed, to keep
// its counters open: the counters, and the ink one up and left of them,
// whose shadow would fall into them, where the ink one further up and left
// casts its own shadow there (so that the wall stays closed when drawn shadowed).
Cell counter_guard(const Cell& syllable);

// How well a font keeps the counters of its source when drawn shadowed: a
// counter of the source bitmap is kept when one of its pixels is still
// blank and closed off in the composition drawn with its shadow. (The
// shadow of a thin diagonal also closes off single pixels beside it; they
// are no counters of the source and are not counted.)
struct CounterScore {
    int counters = 0, kept = 0;    // the source's counters, and those kept
    int syllables = 0, whole = 0;  // syllables with a counter, and those that keep all
};
CounterScore counter_score(const JamoFont& font, const std::vector<FitSample>& samples);
