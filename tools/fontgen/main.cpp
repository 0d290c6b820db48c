// fontgen: makes the eight font files from Debian's free bitmap fonts, and
// measures how well the composed Hangul faces reproduce their sources.
//
//   fontgen make DIR [ROUNDS]    fit and write every font file into DIR
//   fontgen measure DIR [MIN]    ink overlap of DIR's Hangul files against
//                                their sources, and the counters they keep
//                                drawn shadowed; fails if HAN_G16 is below MIN
//   fontgen sheets DIR OUTDIR    PNG sheets of the glyph sets and of
//                                composed syllables against the source
//   fontgen holdout [COST [TIE]] fits Unifont's 2350 KS X 1001 syllables
//                                alone and measures over all 11172: how
//                                well a fit over 2350 composes the others
#include <iconv.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bitmap_sources.h"
#include "counters.h"
#include "jamo_fit.h"
#include "latin_faces.h"
#include "sheet_png.h"

namespace {

const char* const UNIFONT_HEX = "/usr/share/unifont/unifont.hex";
const char* const BAEKMUK_DIR = "/usr/share/fonts/X11/75dpi/";

// The partner tie for the sources that have only KS X 1001's 2350 syllables.
constexpr double SPARSE_TIE = 1.0;
constexpr double HEADLINE_GUARD = 3.0;

struct HangulFace {
    const char* file;
    const char* source;  // a .hex path, or a Baekmuk PCF name
    double tie_weight;
    // What ink costs the fit on the pixels that keep a shadowed syllable's
    // counters open (counter_guard); those pixels are also taken out of the
    // syllables it is fitted to. The headline face's counters are one or two
    // pixels wide, and the shadow that the dialogs draw would fill them.
    double guard_cost;
};

const HangulFace hangul_faces[] = {
    {"HAN_G16.FNT", UNIFONT_HEX, 0.0, 0.0},
    {"HAN_M16.FNT", "batang16.pcf.gz", SPARSE_TIE, 0.0},
    {"HAN_P16.FNT", "hline16.pcf.gz", SPARSE_TIE, HEADLINE_GUARD},
};

// The code point of a KS X 1001 code (GL form, 3021h-7E7Eh), or 0.
uint32_t unicode_of_ksx1001(uint32_t code) {
    static iconv_t cd = iconv_open("UTF-32LE", "EUC-KR");
    char in[2] = {char(code >> 8 | 0x80), char(code | 0x80)};
    uint8_t out[4] = {};
    char *ip = in, *op = reinterpret_cast<char*>(out);
    size_t il = 2, ol = 4;
    if (cd == iconv_t(-1) || iconv(cd, &ip, &il, &op, &ol) == size_t(-1) || ol != 0) return 0;
    return out[0] | out[1] << 8 | out[2] << 16 | uint32_t(out[3]) << 24;
}

// Source syllables keyed by code point.
std::map<uint32_t, Cell> hangul_source(const HangulFace& face) {
    std::map<uint32_t, Cell> out;
    bool hex = std::strstr(face.source, ".hex");
    std::map<uint32_t, SourceGlyph> glyphs =
        hex ? src_read_hex(face.source) : src_read_pcf(std::string(BAEKMUK_DIR) + face.source);
    for (const auto& [code, g] : glyphs) {
        uint32_t cp = hex ? code : unicode_of_ksx1001(code);
        if (cp < HANGUL_FIRST || cp >= HANGUL_FIRST + HANGUL_SYLLABLES || g.width < 12 || g.width > 16) continue;
        Cell c = g.cell;  // narrower faces (the headline face is 14 wide) are centred
        for (uint16_t& r : c.rows) r = uint16_t(r >> (16 - g.width) / 2);
        out[cp] = c;
    }
    return out;
}

std::vector<FitSample> samples_of(const std::map<uint32_t, Cell>& source) {
    std::vector<FitSample> samples;
    for (const auto& [cp, cell] : source)
        samples.push_back(fit_sample(jh_johab_of_syllable(int(cp - HANGUL_FIRST)), cell));
    return samples;
}

std::vector<FitSample> hangul_samples(const HangulFace& face) { return samples_of(hangul_source(face)); }

void print_score(const char* file, size_t count, const FitScore& s) {
    std::printf("%s  %5zu syllables  ink overlap %.4f  mean per syllable %.4f  exact %d\n", file, count, s.pooled_iou,
                s.mean_iou, s.exact);
}

// How many counters of the source stay open when drawn with the shadow.
void print_counters(const JamoFont& font, const std::vector<FitSample>& samples) {
    CounterScore c = counter_score(font, samples);
    std::printf("    drawn shadowed: %d of %d counters open (%.4f), %d of %d syllables keep all (%.4f)\n", c.kept,
                c.counters, double(c.kept) / std::max(1, c.counters), c.whole, c.syllables,
                double(c.whole) / std::max(1, c.syllables));
}

// The samples that the face is fitted to: with a guard cost, each without
// the ink of its counters' guard, and with that guard.
std::vector<FitSample> fitting_targets(const HangulFace& face, std::vector<FitSample> samples) {
    if (face.guard_cost > 0)
        for (FitSample& s : samples) {
            s.guard = counter_guard(s.target);
            for (int y = 0; y < 16; ++y) s.target.rows[y] &= uint16_t(~s.guard.rows[y]);
        }
    return samples;
}

// Glyphs that no syllable of the source uses or only few do (slot 16 aside).
void print_uses(const std::vector<FitSample>& samples) {
    std::array<int, JAMO_GLYPHS> uses = fit_glyph_uses(samples);
    int none = -1, few = 0;
    for (int n : uses) none += n == 0, few += n > 0 && n < 4;
    std::printf("    glyphs used by no syllable %d, by 1-3 syllables %d\n", none, few);
}

// ---- English faces and the special font -----------------------------------------

struct LatinFace {
    const char* file;
    std::vector<Cell> glyphs;
};

// Adobe Times Roman of the 100-dpi X fonts, 17 pixels, baseline above row 12:
// its ASCII fills rows 1-15 of the cell exactly.
const char* const TIMES_PCF = "/usr/share/fonts/X11/100dpi/timR12.pcf.gz";
constexpr int TIMES_BASELINE = 12;

// How far the faces move up so that their numbers keep to the rows the
// editor erases (latin_number_bands). Unifont's ASCII has its digits in rows
// 4-13 and its comma in rows 12-15: 3 rows up, the smallest move that fits
// the comma. Its outlines are one row taller on each side, and Unifont's
// ascenders (row 3) leave room for only 2 rows above their outlines; the
// outlined digits are then merged down one row to fit. Times already fills
// rows 1-15 and keeps its place; only its "/" is merged down.
constexpr int GOTHIC_RAISE = 3, OUTLINE_RAISE = 2;

std::vector<LatinFace> latin_faces(int& missing) {
    std::map<uint32_t, SourceGlyph> unifont = src_read_hex(UNIFONT_HEX);
    std::map<uint32_t, SourceGlyph> times = src_read_pcf(TIMES_PCF, TIMES_BASELINE);
    int m1, m2, m3;
    std::vector<Cell> gothic = latin_pick(unifont, m1, true), serif = latin_pick(times, m2, false);
    std::vector<Cell> special = latin_pick_points(unifont, latin_special_points, m3, true);
    missing = m1 + m2 + m3;
    std::vector<Cell> upright = latin_fit_numbers(latin_narrow(serif));
    std::vector<Cell> leaning = latin_narrow(latin_oblique(upright, TIMES_BASELINE));
    // The outline needs a row above each glyph, so nothing stops above row 1.
    std::vector<Cell> outline = latin_outline(latin_raise(gothic, OUTLINE_RAISE, 1));
    // The glyph of byte 7Fh stands inside English text, so it sits on the
    // gothic face's line; the box and arrow glyphs keep the whole cell.
    special[0] = latin_raise({special[0]}, GOTHIC_RAISE, 0)[0];
    return {
        {"ENG_G16.FNT", latin_fit_numbers(latin_raise(gothic, GOTHIC_RAISE, 0))},
        {"ENG_M16.FNT", upright},
        {"ENG_I16.FNT", latin_fit_numbers(leaning)},
        {"ENG_O16.FNT", latin_fit_numbers(outline)},
        {"SPECIAL.FNT", special},
    };
}

int make(const std::string& dir, int rounds) {
    int missing;
    std::vector<LatinFace> latin = latin_faces(missing);
    if (missing) return std::fprintf(stderr, "fontgen: %d English or special glyphs missing\n", missing), 1;
    for (const LatinFace& face : latin)
        if (!src_write_file(dir + "/" + face.file, latin_bytes(face.glyphs))) return 1;
    for (const HangulFace& face : hangul_faces) {
        std::vector<FitSample> samples = hangul_samples(face);
        if (samples.empty()) return std::fprintf(stderr, "fontgen: cannot read %s\n", face.source), 1;
        FitOptions options;
        options.rounds = rounds, options.tie_weight = face.tie_weight, options.guard_cost = face.guard_cost;
        JamoFont font = fit_font(fitting_targets(face, samples), options);
        if (!src_write_file(dir + "/" + face.file, fit_font_bytes(font))) return 1;
        print_score(face.file, samples.size(), fit_score(font, samples));
        print_counters(font, samples);
        print_uses(samples);
    }
    return 0;
}

JamoFont read_font(const std::string& path) { return fit_font_from_bytes(src_read_file(path)); }

int measure(const std::string& dir, double minimum) {
    int status = 0;
    for (const HangulFace& face : hangul_faces) {
        std::vector<FitSample> samples = hangul_samples(face);
        std::vector<uint8_t> bytes = src_read_file(dir + "/" + face.file);
        if (samples.empty() || bytes.size() != HANGUL_FILE_BYTES) {
            std::fprintf(stderr, "fontgen: cannot read %s or %s/%s\n", face.source, dir.c_str(), face.file);
            status = 1;
            continue;
        }
        JamoFont font = fit_font_from_bytes(bytes);
        FitScore s = fit_score(font, samples);
        print_score(face.file, samples.size(), s);
        print_counters(font, samples);
        if (&face == &hangul_faces[0] && s.pooled_iou < minimum) status = 1;
    }
    return status;
}

// The syllables of Unifont that KS X 1001 also has.
bool in_ksx1001(uint32_t cp) {
    static iconv_t cd = iconv_open("EUC-KR", "UTF-32LE");
    uint8_t in[4] = {uint8_t(cp), uint8_t(cp >> 8), 0, 0};
    char out[4];
    char *ip = reinterpret_cast<char*>(in), *op = out;
    size_t il = 4, ol = 4;
    return cd != iconv_t(-1) && iconv(cd, &ip, &il, &op, &ol) != size_t(-1);
}

int holdout(double ink_cost, double tie_weight) {
    std::vector<FitSample> all = hangul_samples(hangul_faces[0]), common;
    if (all.size() != HANGUL_SYLLABLES) return std::fprintf(stderr, "fontgen: cannot read %s\n", UNIFONT_HEX), 1;
    for (int s = 0; s < HANGUL_SYLLABLES; ++s)
        if (in_ksx1001(HANGUL_FIRST + s)) common.push_back(all[s]);
    FitOptions options;
    options.rounds = 0, options.ink_cost = ink_cost, options.tie_weight = tie_weight;
    JamoFont font = fit_font(common, options);
    print_score("fitted over", common.size(), fit_score(font, common));
    print_score("measured   ", all.size(), fit_score(font, all));
    return 0;
}

// ---- Sheets ----------------------------------------------------------------------------

// All 184 jamo glyphs: six initial rows of 19, two medial rows of 21, the finals.
void jamo_sheet(const JamoFont& font, const std::string& path) {
    const int scale = 2, step = 18 * scale;
    Sheet s = sheet_new(28 * step + 8, 9 * step + 8, 0xFFFFFF);
    auto put = [&](int row, int col, int g) {
        for (int y = 0; y < 16 * scale; ++y)  // a faint cell background
            for (int x = 0; x < 16 * scale; ++x)
                s.rgb[size_t(4 + row * step + y) * s.width + 4 + col * step + x] = 0xE8E8E8;
        sheet_cell(s, 4 + col * step, 4 + row * step, font.glyphs[g], 0x000000, scale);
    };
    for (int g = 0; g < INITIAL_GLYPHS; ++g) put(g / 19, g % 19, g);
    for (int g = 0; g < MEDIAL_GLYPHS; ++g) put(6 + g / 21, g % 21, INITIAL_GLYPHS + g);
    for (int g = 0; g < FINAL_GLYPHS; ++g) put(8, g, INITIAL_GLYPHS + MEDIAL_GLYPHS + g);
    sheet_write(s, path);
}

// About 256 of the samples, every n-th, 32 to a row at twice the size; each
// takes `cells` cells down, drawn by draw(sheet, sample, x, y, scale, step).
template <class Draw>
void sampled_sheet(const std::vector<FitSample>& samples, int cells, const std::string& path, Draw draw) {
    const int scale = 2, step = 18 * scale, per_row = 32, shown = 256;
    size_t every = samples.size() / shown + 1;
    Sheet s = sheet_new(per_row * step + 8, (shown / per_row + 1) * cells * step + 8, 0xFFFFFF);
    for (size_t i = 0, k = 0; i < samples.size(); i += every, ++k)
        draw(s, samples[i], 4 + int(k % per_row) * step, 4 + int(k / per_row) * cells * step, scale, step);
    sheet_write(s, path);
}

// Every n-th syllable: the source above, the composition against it below.
void compare_sheet(const JamoFont& font, const std::vector<FitSample>& samples, const std::string& path) {
    sampled_sheet(samples, 2, path, [&](Sheet& s, const FitSample& sample, int x, int y, int scale, int step) {
        sheet_cell(s, x, y, sample.target, 0x000000, scale);
        sheet_compare(s, x, y + step, sample.target, fit_compose(font, sample), scale);
    });
}

// Syllables that the source lacks, as the font composes them, every n-th.
void unseen_sheet(const JamoFont& font, const std::map<uint32_t, Cell>& source, const std::string& path) {
    std::vector<FitSample> missing;
    for (int s = 0; s < HANGUL_SYLLABLES; ++s)
        if (!source.count(HANGUL_FIRST + s)) missing.push_back(fit_sample(jh_johab_of_syllable(s), Cell{}));
    if (missing.empty()) return;
    sampled_sheet(missing, 1, path, [&](Sheet& s, const FitSample& sample, int x, int y, int scale, int) {
        sheet_cell(s, x, y, fit_compose(font, sample), 0, scale);
    });
}

void latin_sheet(const std::string& dir, const std::string& path) {
    const int scale = 3;
    const char* files[] = {"ENG_G16.FNT", "ENG_M16.FNT", "ENG_I16.FNT", "ENG_O16.FNT", "SPECIAL.FNT"};
    Sheet s = sheet_new(ENGLISH_GLYPHS / 2 * 9 * scale + 8, 10 * 18 * scale + 8, 0xFFFFFF);
    for (int f = 0; f < 5; ++f) {
        std::vector<uint8_t> bytes = src_read_file(dir + "/" + files[f]);
        for (size_t g = 0; g * 16 + 16 <= bytes.size(); ++g) {
            Cell c;
            for (int y = 0; y < 16; ++y) c.rows[y] = uint16_t(bytes[g * 16 + y] << 8);
            int col = int(g % 47), row = f * 2 + int(g / 47);
            sheet_cell(s, 4 + col * 9 * scale, 4 + row * 18 * scale, c, 0x000000, scale);
        }
    }
    sheet_write(s, path);
}

int sheets(const std::string& dir, const std::string& out) {
    for (const HangulFace& face : hangul_faces) {
        JamoFont font = read_font(dir + "/" + face.file);
        std::string stem = out + "/" + std::string(face.file, std::strlen(face.file) - 4);
        std::map<uint32_t, Cell> source = hangul_source(face);  // read once for both sheets
        jamo_sheet(font, stem + "_jamo.png");
        compare_sheet(font, samples_of(source), stem + "_compare.png");
        unseen_sheet(font, source, stem + "_unseen.png");
    }
    latin_sheet(dir, out + "/english.png");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "make" && argc >= 3) return make(argv[2], argc > 3 ? std::atoi(argv[3]) : 200);
    if (mode == "measure" && argc >= 3) return measure(argv[2], argc > 3 ? std::atof(argv[3]) : 0.0);
    if (mode == "sheets" && argc >= 4) return sheets(argv[2], argv[3]);
    FitOptions d;
    if (mode == "holdout")
        return holdout(argc > 2 ? std::atof(argv[2]) : d.ink_cost, argc > 3 ? std::atof(argv[3]) : SPARSE_TIE);
    std::fprintf(stderr,
                 "usage: fontgen make DIR [ROUNDS] | measure DIR [MIN] | sheets DIR OUTDIR | holdout [COST [TIE]]\n");
    return 2;
}
