// jamo_fit.h: fitting the jamo glyph sets of a Hangul font file to a source
// font's precomposed syllables.
//
// The library draws a syllable as the OR of up to three glyphs (initial,
// medial, final) chosen by fnt_compose. Every pixel position of the cell is
// an independent problem in that model: which of the 184 glyphs have the
// pixel set. The fit maximises the ink overlap summed over all syllables,
// (sum of common pixels) / (sum of pixels in either), by Dinkelbach's
// method: for a ratio l, each position maximises hits - l x false pixels
// (less the small costs of FitOptions), which a local search over single
// flips with random kicks solves well; then l becomes the ratio reached,
// until it stops rising.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "cell.h"
#include "johab.h"

constexpr int JAMO_GLYPHS = INITIAL_GLYPHS + MEDIAL_GLYPHS + FINAL_GLYPHS;  // 184
constexpr int HANGUL_FILE_BYTES = FNT_HANGUL_FILE_BYTES;                    // 5888

// The glyphs of a Hangul font file in file order: initials (set 0 first),
// medials (set 0 first), finals. Glyph numbers: initial g, medial 114 + g,
// final 156 + slot.
struct JamoFont {
    std::array<Cell, JAMO_GLYPHS> glyphs{};
};

// One syllable of the source: the glyph numbers that the composition plots
// for it (-1 unused) and the source's own bitmap.
struct FitSample {
    std::array<int, 3> glyph{-1, -1, -1};
    Cell target;
    Cell guard;  // blank pixels of the target where ink costs FitOptions::guard_cost more
};

// The sample of a Johab code and its source bitmap.
FitSample fit_sample(uint16_t johab, const Cell& target);

// The syllable that the composition draws from font for sample s.
Cell fit_compose(const JamoFont& font, const FitSample& s);

// Ink overlap of a font over samples.
struct FitScore {
    double pooled_iou = 0;  // sum of common pixels / sum of union pixels
    double mean_iou = 0;    // the mean of each syllable's own ratio
    int exact = 0;          // syllables reproduced pixel for pixel
};
FitScore fit_score(const JamoFont& font, const std::vector<FitSample>& samples);

// How the fit weighs what it cannot see in the source.
struct FitOptions {
    int rounds = 200;   // random kicks per pixel position and ratio step
    uint32_t seed = 1;  // makes the run repeatable
    // What a set glyph pixel costs, against 1 for a source pixel reproduced.
    // It breaks ties toward the sparser font, so that a stroke is drawn by
    // the jamo that owns it and syllables missing from a source of 2350
    // still compose sensibly.
    double ink_cost = 0.5;
    // An initial with and without a final, and a vowel with and without a
    // final, are partners: each pixel in which partners differ costs
    // tie_weight, so a glyph that few syllables of the source use follows
    // its partner where those syllables leave it free. A source with every
    // syllable needs no tie (0).
    double tie_weight = 0;
    // What ink on a pixel of a sample's guard costs on top of a false pixel:
    // the headline face guards its counters, which its shadow would fill.
    double guard_cost = 0;
};

// Fits all glyphs. Glyphs that no sample uses are copied from the nearest
// set that has the same jamo (the same vowel class with or without a final,
// or the other medial set).
JamoFont fit_font(const std::vector<FitSample>& samples, const FitOptions& options = {});

// How many samples use each glyph.
std::array<int, JAMO_GLYPHS> fit_glyph_uses(const std::vector<FitSample>& samples);

// File bytes of a font (5888) and the font of file bytes.
std::vector<uint8_t> fit_font_bytes(const JamoFont& font);
JamoFont fit_font_from_bytes(const std::vector<uint8_t>& bytes);
