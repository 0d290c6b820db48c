// convert.cpp: page bytes through the DAC into pixels.
//
// The DAC's 6-bit values are widened to 8 bits (pal_widen) into a
// 256-entry look-up table; each page byte is then one look-up, and scaling
// by a whole factor across is done in the same pass: four looked-up pixels
// are spread over K vectors by shuffles, so each window pixel costs a
// quarter of a 16-byte store. Other widths go by the column taps of the
// even scale, a seam column blending its two page pixels. Each page row is
// scaled across once into a scratch row; the window rows copy it, and a seam
// row blends the scratch rows of its two page rows.

#include "sdl_local.h"

#include "machine/pc.h"
#include "picture/palette.h"

#include <cstring>
#include <utility>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

#ifdef __SSE2__
// Four pixels from four index bytes: the look-ups land in vector registers and
// leave in 16-byte stores, since single 4-byte stores are what limits the
// plain loop.
inline __m128i four_pixels(const uint32_t* lut, uint32_t bytes) {
    __m128i a = _mm_cvtsi32_si128(int(lut[uint8_t(bytes)]));
    __m128i b = _mm_cvtsi32_si128(int(lut[uint8_t(bytes >> 8)]));
    __m128i c = _mm_cvtsi32_si128(int(lut[uint8_t(bytes >> 16)]));
    __m128i d = _mm_cvtsi32_si128(int(lut[uint8_t(bytes >> 24)]));
    return _mm_unpacklo_epi64(_mm_unpacklo_epi32(a, b), _mm_unpacklo_epi32(c, d));
}

// Which of four pixels each lane of the J-th of K vectors repeats: four
// pixels scaled K times across are 4K pixels, K vectors.
template <int K, int J>
constexpr int lanes() {
    return (4 * J) / K | ((4 * J + 1) / K) << 2 | ((4 * J + 2) / K) << 4 | ((4 * J + 3) / K) << 6;
}

// The lanes of `four` in the order M gives; a function, because without
// optimisation the intrinsic is a macro that a template argument's comma breaks.
template <int M>
inline __m128i shuffled(__m128i four) {
    return _mm_shuffle_epi32(four, M);
}

template <int K, int... J>
inline void store_scaled(__m128i four, uint32_t* dst, std::integer_sequence<int, J...>) {
    (_mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 4 * J), shuffled<lanes<K, J>()>(four)), ...);
}

// `n` pixels of a page row (a multiple of 4) through the DAC, each K window pixels wide.
template <int K>
void scale_row(const uint8_t* src, uint32_t* dst, const uint32_t* lut, int n) {
    for (int x = 0; x < n; x += 4, dst += 4 * K) {
        uint32_t bytes;
        std::memcpy(&bytes, src + x, 4);
        store_scaled<K>(four_pixels(lut, bytes), dst, std::make_integer_sequence<int, K>());
    }
}
#else
template <int K>
void scale_row(const uint8_t* src, uint32_t* dst, const uint32_t* lut, int n) {
    for (int x = 0; x < n; x++, dst += K)
        for (int i = 0; i < K; i++) dst[i] = lut[src[x]];
}
#endif

// Whole factors past the unrolled ones (a window over 2560 pixels wide).
void scale_row_by(const uint8_t* src, uint32_t* dst, const uint32_t* lut, int n, int k) {
    for (int x = 0; x < n; x++, dst += k)
        for (int i = 0; i < k; i++) dst[i] = lut[src[x]];
}

// Box columns `from` to before `to` of a page row through the DAC, by the
// column taps: a seam column blends its two page pixels.
void map_row(const uint8_t* row, uint32_t* dst, const uint32_t* lut, const EvenTap* columns, int from, int to) {
    for (int x = from; x < to; x++) {
        EvenTap t = columns[x];
        uint32_t a = lut[row[t.pixel]];
        dst[x - from] = t.next ? even_blend(a, lut[row[t.pixel + 1]], t.next) : a;
    }
}

// Page columns x1 to x2 of a row into the box columns from `from` on; x1 and
// x2 + 1 are multiples of 4.
void scale_row(const SdlLayout& l, const uint8_t* row, uint32_t* dst, const uint32_t* lut, int x1, int x2, int from) {
    const uint8_t* src = row + x1;
    int n = x2 - x1 + 1;
    switch (l.factor) {
    case 0: return map_row(row, dst, lut, l.columns.data(), from, l.column_start[x2 + 1]);
    case 1: return scale_row<1>(src, dst, lut, n);
    case 2: return scale_row<2>(src, dst, lut, n);
    case 3: return scale_row<3>(src, dst, lut, n);
    case 4: return scale_row<4>(src, dst, lut, n);
    case 5: return scale_row<5>(src, dst, lut, n);
    case 6: return scale_row<6>(src, dst, lut, n);
    case 7: return scale_row<7>(src, dst, lut, n);
    case 8: return scale_row<8>(src, dst, lut, n);
    default: return scale_row_by(src, dst, lut, n, l.factor);
    }
}

// A seam row: `n` pixels of row `a` with `next` 256ths of row `b`, as even_blend does.
void blend_rows(uint32_t* out, const uint32_t* a, const uint32_t* b, int n, unsigned next) {
    int x = 0;
#ifdef __SSE2__
    const __m128i keep = _mm_set1_epi16(short(256 - next)), take = _mm_set1_epi16(short(next));
    const __m128i half = _mm_set1_epi16(128), zero = _mm_setzero_si128();
    auto mix = [&](__m128i pa, __m128i pb) {
        __m128i sum = _mm_add_epi16(_mm_mullo_epi16(pa, keep), _mm_mullo_epi16(pb, take));
        return _mm_srli_epi16(_mm_add_epi16(sum, half), 8);
    };
    for (; x + 4 <= n; x += 4) {
        __m128i pa = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + x));
        __m128i pb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + x));
        __m128i lo = mix(_mm_unpacklo_epi8(pa, zero), _mm_unpacklo_epi8(pb, zero));
        __m128i hi = mix(_mm_unpackhi_epi8(pa, zero), _mm_unpackhi_epi8(pb, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; x < n; x++) out[x] = even_blend(a[x], b[x], next);
}

// The first of the box pixels that show page pixel p: the seam before the
// ones that start in it, if there is one.
int first_showing(const std::vector<EvenTap>& taps, const int* start, int p) {
    int d = start[p];
    return d > 0 && taps[size_t(d - 1)].next ? d - 1 : d;
}

// Page rows scaled across into the layout's two scratch rows, the even ones
// in the first, the odd in the second; each scaled once a call.
struct ScaledRows {
    SdlLayout& l;
    const uint8_t* page;
    const uint32_t* lut;
    int x1, x2, from;
    int held[2] = {-1, -1};
    const uint32_t* row(int r) {
        uint32_t* dst = l.scratch.data() + (r & 1) * size_t(l.box.w);
        if (held[r & 1] != r) scale_row(l, page + r * PC_SCREEN_WIDTH, dst, lut, x1, x2, from);
        held[r & 1] = r;
        return dst;
    }
};

}  // namespace

void sdl_dac_to_argb(const uint8_t* dac, uint32_t* lut) {
    for (int i = 0; i < 256; i++) {
        const uint8_t* c = dac + i * 3;
        lut[i] = 0xFF000000u | uint32_t(pal_widen(c[0])) << 16 | uint32_t(pal_widen(c[1])) << 8 | pal_widen(c[2]);
    }
}

void sdl_convert_rows(const uint8_t* page, const uint32_t* lut, uint32_t* pixels, int pitch, int rows) {
    for (int y = 0; y < rows; y++) {
        uint8_t* row = reinterpret_cast<uint8_t*>(pixels) + y * pitch;
        scale_row<1>(page + y * PC_SCREEN_WIDTH, reinterpret_cast<uint32_t*>(row), lut, PC_SCREEN_WIDTH);
    }
}

SdlBox sdl_scale_area(SdlLayout& l, const uint8_t* page, const uint32_t* lut, uint32_t* pixels, int pitch, SdlArea a) {
    a.x1 &= ~3, a.x2 |= 3;  // whole groups of four for the vector loop
    int left = l.factor ? l.column_start[a.x1] : first_showing(l.columns, l.column_start, a.x1);
    int top = first_showing(l.rows, l.row_start, a.y1), bottom = l.row_start[a.y2 + 1];
    SdlBox out{l.box.x + left, l.box.y + top, l.column_start[a.x2 + 1] - left, bottom - top};
    l.scratch.resize(2 * size_t(l.box.w));
    ScaledRows rows{l, page, lut, a.x1, a.x2, left};
    uint8_t* base = reinterpret_cast<uint8_t*>(pixels) + out.x * 4;
    for (int y = top; y < bottom; y++) {
        EvenTap t = l.rows[size_t(y)];
        uint32_t* dst = reinterpret_cast<uint32_t*>(base + int64_t(l.box.y + y) * pitch);
        if (t.next) blend_rows(dst, rows.row(t.pixel), rows.row(t.pixel + 1), out.w, t.next);
        else std::memcpy(dst, rows.row(t.pixel), size_t(out.w) * 4);
    }
    return out;
}

void sdl_page_to_argb(const uint8_t* page, const uint8_t* dac, uint32_t* pixels, int pitch) {
    uint32_t lut[256];
    sdl_dac_to_argb(dac, lut);
    sdl_convert_rows(page, lut, pixels, pitch, PC_SCREEN_HEIGHT);
}
