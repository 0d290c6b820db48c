// jamo_fit.cpp: the per-position local search and the ratio iteration.
#include "jamo_fit.h"

#include <algorithm>
#include <random>

FitSample fit_sample(uint16_t johab, const Cell& target) {
    GlyphChoice g = jh_compose(johab);
    FitSample s;
    s.glyph = {g.initial, g.medial < 0 ? -1 : INITIAL_GLYPHS + g.medial,
               g.final_ < 0 ? -1 : INITIAL_GLYPHS + MEDIAL_GLYPHS + g.final_};
    s.target = target;
    return s;
}

Cell fit_compose(const JamoFont& font, const FitSample& s) {
    Cell c;
    for (int g : s.glyph)
        if (g >= 0) c = cell_or(c, font.glyphs[g]);
    return c;
}

FitScore fit_score(const JamoFont& font, const std::vector<FitSample>& samples) {
    FitScore r;
    long common = 0, either = 0;
    double sum = 0;
    for (const FitSample& s : samples) {
        Cell c = fit_compose(font, s);
        int both = cell_common(c, s.target), any = cell_ink(c) + cell_ink(s.target) - both;
        common += both, either += any;
        sum += any ? double(both) / any : 1.0;
        r.exact += c == s.target;
    }
    r.pooled_iou = either ? double(common) / either : 1.0;
    r.mean_iou = samples.empty() ? 1.0 : sum / samples.size();
    return r;
}

namespace {

// One pixel position: which glyphs have it set, against each sample's bit.
struct Position {
    const std::vector<FitSample>* samples;
    const std::vector<std::vector<int>>* uses;        // samples of each glyph
    const std::vector<std::vector<int>>* neighbours;  // glyphs sharing a sample
    std::vector<uint8_t> target;                      // the sample's bit here
    std::vector<uint8_t> on;                          // the glyph's bit here
    std::vector<int> lit;                             // set glyphs per sample
    const std::vector<int>* partner;                  // the partner glyph, or -1
    const std::vector<double>* tie;                   // what a pixel differing from it costs
    double ratio = 1;
    double ink_cost = 0;
    double guard_cost = 0;
    std::vector<uint8_t> guard;  // the sample's guard bit here

    // What sample s gains when this position lights up in it.
    double value(size_t s) const { return target[s] ? 1.0 : -ratio - (guard[s] ? guard_cost : 0.0); }

    // Change of hits - ratio x false pixels - ink_cost x glyph pixels -
    // partner differences if glyph g flipped.
    double gain(int g) const {
        double d = on[g] ? ink_cost : -ink_cost;
        int p = (*partner)[g];
        if (p >= 0) d += on[g] == on[p] ? -(*tie)[g] : (*tie)[g];
        int want = on[g] ? 1 : 0;  // samples lit only by g go dark, unlit ones light
        for (int s : (*uses)[g]) {
            if (lit[s] != want) continue;
            d += on[g] ? -value(size_t(s)) : value(size_t(s));
        }
        return d;
    }

    void flip(int g) {
        int step = on[g] ? -1 : 1;
        on[g] ^= 1;
        for (int s : (*uses)[g]) lit[s] += step;
    }

    double score() const {
        double v = 0;
        for (size_t g = 0; g < on.size(); ++g) {
            v -= on[g] * ink_cost;
            int p = (*partner)[g];
            if (p >= 0 && on[g] != on[p]) v -= (*tie)[g] / 2;  // each pair is met twice
        }
        for (size_t s = 0; s < lit.size(); ++s)
            if (lit[s]) v += value(s);
        return v;
    }

    void recount() {
        std::fill(lit.begin(), lit.end(), 0);
        for (size_t s = 0; s < lit.size(); ++s)
            for (int g : (*samples)[s].glyph)
                if (g >= 0) lit[s] += on[g];
    }

    // Flips glyphs while a flip helps, starting from the glyphs in work.
    void descend(std::vector<int> work) {
        std::vector<uint8_t> queued(on.size(), 0);
        for (int g : work) queued[g] = 1;
        while (!work.empty()) {
            int g = work.back();
            work.pop_back();
            queued[g] = 0;
            if (gain(g) <= 1e-9) continue;
            flip(g);
            for (int n : (*neighbours)[g])
                if (!queued[n]) queued[n] = 1, work.push_back(n);
            if (!queued[g]) queued[g] = 1, work.push_back(g);
        }
    }
};

// Sets each used glyph where at least `share` of its samples have ink.
void start_by_vote(Position& p, double share) {
    for (size_t g = 0; g < p.on.size(); ++g) {
        const std::vector<int>& u = (*p.uses)[g];
        int ink = 0;
        for (int s : u) ink += p.target[s];
        p.on[g] = !u.empty() && ink >= share * u.size();
    }
    p.recount();
}

std::vector<int> used_glyphs(const std::vector<std::vector<int>>& uses) {
    std::vector<int> all;
    for (size_t g = 0; g < uses.size(); ++g)
        if (!uses[g].empty()) all.push_back(int(g));
    return all;
}

// The best of several starts, then random kicks of 1-4 flips kept when they
// do not make it worse.
void search_position(Position& p, int rounds, std::mt19937& rng) {
    std::vector<int> all = used_glyphs(*p.uses);
    std::vector<uint8_t> best;
    double best_score = -1e18;
    for (double share : {1.0, 0.75, 0.5, 0.3}) {
        start_by_vote(p, share);
        p.descend(all);
        double v = p.score();
        if (v > best_score) best_score = v, best = p.on;
    }
    p.on = best;
    p.recount();
    std::uniform_int_distribution<size_t> pick(0, all.size() - 1);
    for (int r = 0; r < rounds; ++r) {
        std::vector<int> kicked;
        int kicks = 1 + int(rng() % 4);
        for (int k = 0; k < kicks; ++k) kicked.push_back(all[pick(rng)]);
        for (int g : kicked) p.flip(g);
        std::vector<int> work = kicked;
        for (int g : kicked) work.insert(work.end(), (*p.neighbours)[g].begin(), (*p.neighbours)[g].end());
        p.descend(work);
        double v = p.score();
        if (v >= best_score - 1e-9) best_score = v, best = p.on;
        else p.on = best, p.recount();
    }
}

std::vector<std::vector<int>> glyph_uses(const std::vector<FitSample>& samples) {
    std::vector<std::vector<int>> uses(JAMO_GLYPHS);
    for (size_t s = 0; s < samples.size(); ++s)
        for (int g : samples[s].glyph)
            if (g >= 0) uses[g].push_back(int(s));
    return uses;
}

// The partner of each glyph: the same initial in the set of the same vowel
// class with or without a final, the same vowel in the other set.
std::vector<int> glyph_partners() {
    std::vector<int> p(JAMO_GLYPHS, -1);
    for (int g = 0; g < INITIAL_GLYPHS; ++g) p[g] = (g + 3 * 19) % INITIAL_GLYPHS;
    for (int m = 0; m < MEDIAL_GLYPHS; ++m) p[INITIAL_GLYPHS + m] = INITIAL_GLYPHS + (m + 21) % MEDIAL_GLYPHS;
    return p;
}

std::vector<std::vector<int>> glyph_neighbours(const std::vector<FitSample>& samples, const std::vector<int>& partner) {
    std::vector<std::vector<int>> n(JAMO_GLYPHS);
    for (int g = 0; g < JAMO_GLYPHS; ++g)
        if (partner[g] >= 0) n[g].push_back(partner[g]);
    for (const FitSample& s : samples)
        for (int a : s.glyph)
            for (int b : s.glyph)
                if (a >= 0 && b >= 0 && a != b) n[a].push_back(b);
    for (auto& v : n) {
        std::sort(v.begin(), v.end());
        v.erase(std::unique(v.begin(), v.end()), v.end());
    }
    return n;
}

// The glyph to copy for an unused one, or -1 to leave it blank.
int stand_in(int g, const std::vector<std::vector<int>>& uses) {
    std::vector<int> tries;
    if (g < INITIAL_GLYPHS) {
        int set = g / 19, c = g % 19;
        for (int s : {(set + 3) % 6, set % 3, set % 3 + 3, 0, 3}) tries.push_back(19 * s + c);
    } else if (g < INITIAL_GLYPHS + MEDIAL_GLYPHS) {
        int m = g - INITIAL_GLYPHS;
        tries.push_back(INITIAL_GLYPHS + (m + 21) % 42);
    }
    for (int t : tries)
        if (!uses[t].empty()) return t;
    return -1;
}

void fill_unused(JamoFont& font, const std::vector<std::vector<int>>& uses) {
    for (int g = 0; g < JAMO_GLYPHS; ++g) {
        if (!uses[g].empty()) continue;
        int from = stand_in(g, uses);
        font.glyphs[g] = from >= 0 ? font.glyphs[from] : Cell{};
    }
}

}  // namespace

JamoFont fit_font(const std::vector<FitSample>& samples, const FitOptions& options) {
    std::vector<int> partner = glyph_partners();
    std::vector<std::vector<int>> uses = glyph_uses(samples), neighbours = glyph_neighbours(samples, partner);
    std::vector<double> tie(JAMO_GLYPHS, 0.0);  // no pull toward a glyph that stays unfitted
    for (int g = 0; g < JAMO_GLYPHS; ++g)
        if (partner[g] >= 0 && !uses[g].empty() && !uses[partner[g]].empty()) tie[g] = options.tie_weight;
    std::mt19937 rng(options.seed);
    JamoFont font;
    double ratio = 1.0;
    for (int step = 0; step < 6; ++step) {
        JamoFont next;
        for (int pos = 0; pos < 256; ++pos) {
            int x = pos % 16, y = pos / 16;
            Position p{&samples,
                       &uses,
                       &neighbours,
                       {},
                       std::vector<uint8_t>(JAMO_GLYPHS, 0),
                       std::vector<int>(samples.size(), 0),
                       &partner,
                       &tie,
                       ratio,
                       options.ink_cost,
                       options.guard_cost,
                       {}};
            bool any = false;
            for (const FitSample& s : samples) {
                p.target.push_back(cell_pixel(s.target, x, y)), any |= p.target.back();
                p.guard.push_back(cell_pixel(s.guard, x, y));
            }
            if (!any) continue;
            search_position(p, options.rounds, rng);
            for (int g = 0; g < JAMO_GLYPHS; ++g)
                if (p.on[g]) cell_set(next.glyphs[g], x, y);
        }
        double reached = fit_score(next, samples).pooled_iou;
        if (step > 0 && reached <= ratio + 1e-6) break;
        font = next;
        ratio = reached;
    }
    fill_unused(font, uses);
    return font;
}

std::array<int, JAMO_GLYPHS> fit_glyph_uses(const std::vector<FitSample>& samples) {
    std::array<int, JAMO_GLYPHS> n{};
    for (const FitSample& s : samples)
        for (int g : s.glyph)
            if (g >= 0) ++n[g];
    return n;
}

std::vector<uint8_t> fit_font_bytes(const JamoFont& font) {
    std::vector<uint8_t> out;
    for (const Cell& c : font.glyphs)
        for (uint16_t row : c.rows) out.push_back(uint8_t(row >> 8)), out.push_back(uint8_t(row));
    return out;
}

JamoFont fit_font_from_bytes(const std::vector<uint8_t>& bytes) {
    JamoFont font;
    for (size_t i = 0; i + 1 < bytes.size() && i / 32 < JAMO_GLYPHS; i += 2)
        font.glyphs[i / 32].rows[i % 32 / 2] = uint16_t(bytes[i] << 8 | bytes[i + 1]);
    return font;
}
