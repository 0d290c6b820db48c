// Colour mapping judged against a reference computed here: the palette entry
// nearest by CIEDE2000, the CIE's colour difference formula.

#include "convert_support.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cmath>

namespace {

// Computes a reference for the converter's colour choice without using the converter's own
// arithmetic. cie_lab takes sRGB bytes through linear and lab_f to a CieLab, and ciede2000
// measures the difference between two of them. One test checks that formula against published
// pairs; the other converts a ramp of greys and compares each chosen entry with the nearest found
// by trying all 256.
struct CieLab {
    double l, a, b;
};

double linear(uint8_t v) {
    double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The two branches meet at the threshold: both give 6/29 for t = 216/24389.
double lab_f(double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; }

// sRGB to CIE L*a*b* under D65.
CieLab cie_lab(const uint8_t* rgb) {
    double r = linear(rgb[0]), g = linear(rgb[1]), b = linear(rgb[2]);
    double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    return {116 * lab_f(y) - 16, 500 * (lab_f(x) - lab_f(y)), 200 * (lab_f(y) - lab_f(z))};
}

double degrees(double y, double x) {
    double h = std::atan2(y, x) * 180 / M_PI;
    return h < 0 ? h + 360 : h;
}

double cos_deg(double d) { return std::cos(d * M_PI / 180); }

// CIEDE2000 (Sharma, Wu and Dalal's statement of it), kL = kC = kH = 1.
double ciede2000(CieLab p, CieLab q) {
    double cbar = (std::hypot(p.a, p.b) + std::hypot(q.a, q.b)) / 2;
    // g is 0.5 for greys and falls towards 0 as chroma grows, so a is stretched mainly near the
    // grey axis.
    double g = 0.5 * (1 - std::sqrt(std::pow(cbar, 7) / (std::pow(cbar, 7) + std::pow(25.0, 7))));
    double a1 = (1 + g) * p.a, a2 = (1 + g) * q.a;
    double c1 = std::hypot(a1, p.b), c2 = std::hypot(a2, q.b);
    // A colour without chroma has no hue; 0 stands in, and the sum in hbar is then just the other
    // colour's hue.
    double h1 = c1 ? degrees(p.b, a1) : 0, h2 = c2 ? degrees(q.b, a2) : 0;
    double dh = c1 * c2 == 0 ? 0 : h2 - h1;
    // Brings the hue difference to the short way round: from 350 to 20 gives -330, which becomes
    // 30.
    if (dh > 180) dh -= 360;
    if (dh < -180) dh += 360;
    double dl = q.l - p.l, dc = c2 - c1, dhh = 2 * std::sqrt(c1 * c2) * std::sin(dh * M_PI / 360);
    double lbar = (p.l + q.l) / 2, cbarp = (c1 + c2) / 2;
    double hbar = h1 + h2;
    // Takes the middle of the shorter arc. Hues 350 and 20 add up to 370 and lie 330 apart, so the
    // result is (370 - 360) / 2 = 5, not 185.
    if (c1 * c2 != 0) hbar = std::abs(h1 - h2) <= 180 ? hbar / 2 : (hbar < 360 ? hbar + 360 : hbar - 360) / 2;
    double t = 1 - 0.17 * cos_deg(hbar - 30) + 0.24 * cos_deg(2 * hbar) + 0.32 * cos_deg(3 * hbar + 6) -
               0.20 * cos_deg(4 * hbar - 63);
    double sl = 1 + 0.015 * (lbar - 50) * (lbar - 50) / std::sqrt(20 + (lbar - 50) * (lbar - 50));
    double sc = 1 + 0.045 * cbarp, sh = 1 + 0.015 * cbarp * t;
    double rc = 2 * std::sqrt(std::pow(cbarp, 7) / (std::pow(cbarp, 7) + std::pow(25.0, 7)));
    // The rotation term matters only for hues around 275 degrees and fades out on both sides.
    double rt = -std::sin(2 * 30 * std::exp(-std::pow((hbar - 275) / 25, 2)) * M_PI / 180) * rc;
    return std::sqrt(std::pow(dl / sl, 2) + std::pow(dc / sc, 2) + std::pow(dhh / sh, 2) + rt * (dc / sc) * (dhh / sh));
}

TEST(ConvertColour, CiedeReferenceMatchesSharmasTestPairs) {
    // Pairs 1, 7 and 17 of the published test data, with their differences.
    const double pairs[][7] = {{50, 2.6772, -79.7751, 50, 0, -82.7485, 2.0425},
                               {50, 0, 0, 50, -1, 2, 2.3669},
                               {50, 2.5, 0, 73, 25, -18, 27.1492}};
    for (const auto& p : pairs) EXPECT_NEAR(ciede2000({p[0], p[1], p[2]}, {p[3], p[4], p[5]}), p[6], 1e-4);
}

TEST(ConvertColour, EveryGreyMapsToAnEntryAsNearAsTheCiedeNearest) {
    Scratch s;
    Bytes ramp(256 * 3);
    // Pixel v is grey v, so the single 16 x 16 icon holds each grey once.
    for (int v = 0; v < 256; v++) ramp[v * 3] = ramp[v * 3 + 1] = ramp[v * 3 + 2] = uint8_t(v);
    write_png(s.path("ramp.png"), 16, 16, PNG_FORMAT_RGB, ramp);
    Outcome r = run_convert({"png-to-set", s.path("ramp.png"), s.path("ramp.ico")});
    ASSERT_EQ(r.status, 0) << r.err;
    Bytes set = read_file(s.path("ramp.ico"));
    // A 22-byte header and one icon; the loop below relies on this size when it reads set[22 + v]
    // as the entry chosen for grey v.
    ASSERT_EQ(set.size(), 22u + 256);
    const Bytes pal = default_rgb();
    for (int v = 0; v < 256; v++) {
        CieLab grey = cie_lab(&ramp[v * 3]);
        double best = 1e9;
        for (int k = 0; k < 256; k++) best = std::min(best, ciede2000(grey, cie_lab(&pal[k * 3])));
        double got = ciede2000(grey, cie_lab(&pal[set[22 + v] * 3]));
        // A tie between two neighbours of the ramp may fall either way; a
        // grey taken for a lighter one may not.
        EXPECT_LE(got - best, 0.25) << "grey " << v << " maps to entry " << int(set[22 + v]) << ", " << got
                                    << " from it against " << best << " for the nearest";
    }
}

// 16-bit samples are rounded to 8 bits, as other programs read them: each
// sample here lies 100 steps of 65535 below its 8-bit value's, so that cutting
// off the low byte would take the level below and map many pixels elsewhere.
TEST(ConvertColour, ASixteenBitSheetMapsAsItsEightBitVersion) {
    Scratch s;
    const uint32_t w = 96, h = 16;
    Bytes rgb8(size_t(w) * h * 3);
    std::vector<uint16_t> rgb16(rgb8.size());
    for (size_t i = 0; i < rgb8.size(); i++) {
        rgb8[i] = uint8_t((i * 2654435761u) >> 11);
        rgb16[i] = uint16_t(rgb8[i] * 257 - (rgb8[i] ? 100 : 0));
    }
    write_png(s.path("eight.png"), w, h, PNG_FORMAT_RGB, rgb8);
    write_png16(s.path("sixteen.png"), w, h, rgb16);
    ASSERT_EQ(run_convert({"png-to-set", s.path("eight.png"), s.path("eight.ico")}).status, 0);
    ASSERT_EQ(run_convert({"png-to-set", s.path("sixteen.png"), s.path("sixteen.ico")}).status, 0);
    EXPECT_EQ(read_file(s.path("sixteen.ico")), read_file(s.path("eight.ico")));
}

}  // namespace
