// colour.cpp: mapping true-colour pixels to palette indexes in OKLab.

#include "convert.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

namespace {

struct Lab {
    float l, a, b;
};

struct Linear {
    float r, g, b;
};

float cv_linear_of(uint8_t v8) {
    float c = v8 / 255.0f;
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

Linear cv_linear(uint8_t r, uint8_t g, uint8_t b) { return {cv_linear_of(r), cv_linear_of(g), cv_linear_of(b)}; }

// The cube root of OKLab's cone responses, given the linear toe that CIE
// L*a*b* has below (6/29)^3 of full light. The bare cube root is steepest at
// black: it puts #101010 nearer #202020 than black, where the eye (and
// CIEDE2000) puts it nearer black, and turns near-black outlines grey.
float cv_cone_root(float x) {
    constexpr float d = 6.0f / 29.0f;
    return x > d * d * d ? std::cbrt(x) : x / (3 * d * d) + 4.0f / 29.0f;
}

// Linear sRGB to OKLab (Björn Ottosson's matrices), with the toe above.
Lab cv_oklab(Linear c) {
    float l = cv_cone_root(0.4122214708f * c.r + 0.5363325363f * c.g + 0.0514459929f * c.b);
    float m = cv_cone_root(0.2119034982f * c.r + 0.6806995451f * c.g + 0.1073969566f * c.b);
    float s = cv_cone_root(0.0883024619f * c.r + 0.2817188376f * c.g + 0.6299787005f * c.b);
    return {0.2104542553f * l + 0.7936177850f * m - 0.0040720468f * s,
            1.9779984951f * l - 2.4285922050f * m + 0.4505937099f * s,
            0.0259040371f * l + 0.7827717662f * m - 0.8086757660f * s};
}

// The palette's entries, widened, in OKLab and in linear light.
struct PaletteSpace {
    std::array<Lab, 256> lab;
    std::array<Linear, 256> linear;
};

PaletteSpace cv_palette_space(const Palette& pal) {
    PaletteSpace ps;
    for (int i = 0; i < 256; i++) {
        const uint8_t* c = pal.rgb + i * 3;
        ps.linear[i] = cv_linear(cv_widen(c[0]), cv_widen(c[1]), cv_widen(c[2]));
        ps.lab[i] = cv_oklab(ps.linear[i]);
    }
    return ps;
}

uint8_t cv_nearest_lab(const PaletteSpace& ps, Lab x) {
    int best = 0;
    float best_d = INFINITY;
    for (int i = 0; i < 256; i++) {
        float dl = ps.lab[i].l - x.l, da = ps.lab[i].a - x.a, db = ps.lab[i].b - x.b;
        float d = dl * dl + da * da + db * db;
        if (d < best_d) best_d = d, best = i;
    }
    return uint8_t(best);
}

// Maps a whole image straight to the nearest colours, no error diffusion.
// Each colour is looked up once: images hold far fewer colours than pixels.
Bytes cv_map_plain(const PngImage& img, const PaletteSpace& ps, const MapOptions& opt) {
    Bytes out(size_t(img.width) * img.height);
    std::unordered_map<uint32_t, uint8_t> known;
    for (size_t i = 0; i < out.size(); i++) {
        uint8_t p[3];
        if (!cv_pixel_over(img, i, opt, p)) {
            out[i] = 255;
            continue;
        }
        uint32_t key = uint32_t(p[0]) << 16 | p[1] << 8 | p[2];
        auto [at, fresh] = known.try_emplace(key, 0);
        if (fresh) at->second = cv_nearest_lab(ps, cv_oklab(cv_linear(p[0], p[1], p[2])));
        out[i] = at->second;
    }
    return out;
}

// Floyd-Steinberg over one block, errors in linear light, kept in the block.
void cv_dither_block(const PngImage& img, const PaletteSpace& ps, const MapOptions& opt, uint32_t x0, uint32_t y0,
                     uint32_t w, uint32_t h, Bytes& out) {
    std::vector<Linear> err(size_t(w + 2) * 2, Linear{0, 0, 0});
    for (uint32_t y = 0; y < h; y++) {
        Linear* cur = err.data() + (y % 2) * (w + 2) + 1;
        Linear* next = err.data() + ((y + 1) % 2) * (w + 2) + 1;
        for (uint32_t x = 0; x < w + 2; x++) next[int(x) - 1] = {0, 0, 0};
        for (uint32_t x = 0; x < w; x++) {
            size_t i = size_t(y0 + y) * img.width + x0 + x;
            uint8_t p[3];
            if (!cv_pixel_over(img, i, opt, p)) {
                out[i] = 255;
                continue;
            }
            Linear c = cv_linear(p[0], p[1], p[2]);
            c = {std::clamp(c.r + cur[x].r, 0.0f, 1.0f), std::clamp(c.g + cur[x].g, 0.0f, 1.0f),
                 std::clamp(c.b + cur[x].b, 0.0f, 1.0f)};
            uint8_t k = out[i] = cv_nearest_lab(ps, cv_oklab(c));
            Linear e = {c.r - ps.linear[k].r, c.g - ps.linear[k].g, c.b - ps.linear[k].b};
            auto spread = [&](Linear& to, float f) { to.r += e.r * f, to.g += e.g * f, to.b += e.b * f; };
            spread(cur[x + 1], 7 / 16.0f);
            spread(next[int(x) - 1], 3 / 16.0f);
            spread(next[x], 5 / 16.0f);
            spread(next[x + 1], 1 / 16.0f);
        }
    }
}

}  // namespace

float cv_oklab_distance(const uint8_t* rgb, const uint8_t* other) {
    Lab x = cv_oklab(cv_linear(rgb[0], rgb[1], rgb[2])), y = cv_oklab(cv_linear(other[0], other[1], other[2]));
    return std::sqrt((x.l - y.l) * (x.l - y.l) + (x.a - y.a) * (x.a - y.a) + (x.b - y.b) * (x.b - y.b));
}

const uint8_t* cv_pixel_rgba(const PngImage& img, size_t i) {
    static const uint8_t missing[4] = {0, 0, 0, 0};
    if (!img.indexed) return img.pixels.data() + i * 4;
    size_t k = img.pixels[i];
    return k * 4 < img.table.size() ? img.table.data() + k * 4 : missing;
}

bool cv_table_matches(const PngImage& img, const Palette& pal) {
    if (!img.indexed) return false;
    for (size_t i = 0; i * 4 < img.table.size(); i++)
        for (int k = 0; k < 3; k++)
            if (img.table[i * 4 + 3] != 0 && img.table[i * 4 + k] != cv_widen(pal.rgb[i * 3 + k])) return false;
    return true;
}

namespace {

// Alpha under the threshold is blank; the threshold is at least 1, so alpha 0 always is.
bool blank_alpha(uint8_t alpha, const MapOptions& opt) { return alpha < opt.threshold; }

}  // namespace

bool cv_pixel_over(const PngImage& img, size_t i, const MapOptions& opt, uint8_t* rgb) {
    const uint8_t* p = cv_pixel_rgba(img, i);
    if (blank_alpha(p[3], opt)) return false;
    for (int k = 0; k < 3; k++) rgb[k] = uint8_t((p[k] * p[3] + opt.background[k] * (255 - p[3]) + 127) / 255);
    return true;
}

Bytes cv_map_image(const PngImage& img, const Palette& pal, const MapOptions& opt, uint32_t cell) {
    if (cv_table_matches(img, pal)) {
        Bytes out = img.pixels;
        for (uint8_t& k : out)
            if (size_t(k) * 4 >= img.table.size() || blank_alpha(img.table[k * 4 + 3], opt)) k = 255;
        return out;
    }
    PaletteSpace ps = cv_palette_space(pal);
    if (!opt.dither) return cv_map_plain(img, ps, opt);
    Bytes out(size_t(img.width) * img.height);
    for (uint32_t y = 0; y < img.height; y += cell)
        for (uint32_t x = 0; x < img.width; x += cell)
            cv_dither_block(img, ps, opt, x, y, std::min(cell, img.width - x), std::min(cell, img.height - y), out);
    return out;
}
