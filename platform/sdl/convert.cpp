// convert.cpp: page bytes through the DAC into pixels.
//
// The DAC's 6-bit values are widened to 8 bits (pal_widen) into a
// 256-entry look-up table; the page rows that an area needs are looked up
// once each into scratch rows (four looked-up pixels leave in one 16-byte
// store). At a whole factor K across, every window row is widened from its
// page row (four pixels spread over K vectors by shuffles, so each window
// pixel costs a quarter of a 16-byte store), a seam row from the blend of
// its two page rows, made at the page's width. Other widths go by the
// column taps of the even scale, a seam column blending its two page pixels,
// once a page row into a window-wide scratch row that its window rows copy;
// a seam row blends two such rows.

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

// `n` page bytes (a multiple of 4) through the DAC into pixels.
void look_up(const uint8_t* src, uint32_t* dst, const uint32_t* lut, int n) {
    for (int x = 0; x < n; x += 4) {
        uint32_t bytes;
        std::memcpy(&bytes, src + x, 4);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), four_pixels(lut, bytes));
    }
}

// `n` pixels (a multiple of 4), each K window pixels wide.
template <int K>
void widen(const uint32_t* src, uint32_t* dst, int n) {
    for (int x = 0; x < n; x += 4, dst += 4 * K) {
        __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
        store_scaled<K>(four, dst, std::make_integer_sequence<int, K>());
    }
}
#else
void look_up(const uint8_t* src, uint32_t* dst, const uint32_t* lut, int n) {
    for (int x = 0; x < n; x++) dst[x] = lut[src[x]];
}

template <int K>
void widen(const uint32_t* src, uint32_t* dst, int n) {
    for (int x = 0; x < n; x++, dst += K)
        for (int i = 0; i < K; i++) dst[i] = src[x];
}
#endif

// Whole factors past the unrolled ones (a window over 2560 pixels wide).
void widen_by(const uint32_t* src, uint32_t* dst, int n, int k) {
    for (int x = 0; x < n; x++, dst += k)
        for (int i = 0; i < k; i++) dst[i] = src[x];
}

// `n` pixels, each `k` window pixels wide.
void widen(const uint32_t* src, uint32_t* dst, int n, int k) {
    switch (k) {
    case 1: return std::memcpy(dst, src, size_t(n) * 4), void();
    case 2: return widen<2>(src, dst, n);
    case 3: return widen<3>(src, dst, n);
    case 4: return widen<4>(src, dst, n);
    case 5: return widen<5>(src, dst, n);
    case 6: return widen<6>(src, dst, n);
    case 7: return widen<7>(src, dst, n);
    case 8: return widen<8>(src, dst, n);
    default: return widen_by(src, dst, n, k);
    }
}

// Box columns `from` to before `to` of a row of pixels by the column taps:
// a seam column blends its two page pixels.
void map_row(const uint32_t* row, uint32_t* dst, const EvenTap* columns, int from, int to) {
    for (int x = from; x < to; x++) {
        EvenTap t = columns[x];
        dst[x - from] = t.next ? even_blend(row[t.pixel], row[t.pixel + 1], t.next) : row[t.pixel];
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

// Page rows through the DAC, as far as an area reaches (its columns and the
// one past each side that a seam column takes), into two scratch rows of
// the layout, the even rows into the first, the odd into the second, each
// once a call; a third takes the blend of two for a seam row.
struct PageRows {
    SdlLayout& l;
    const uint8_t* page;
    const uint32_t* lut;
    int lo, hi;  // the page columns looked up, whole groups of four
    int held[2] = {-1, -1};
    uint32_t* slot(int i) { return l.scratch.data() + i * PC_SCREEN_WIDTH; }
    const uint32_t* row(int r) {
        if (held[r & 1] != r) look_up(page + r * PC_SCREEN_WIDTH + lo, slot(r & 1) + lo, lut, hi - lo + 1);
        held[r & 1] = r;
        return slot(r & 1);
    }
    // What box row `t` shows, at the page's columns.
    const uint32_t* shown(EvenTap t) {
        if (!t.next) return row(t.pixel);
        blend_rows(slot(2) + lo, row(t.pixel) + lo, row(t.pixel + 1) + lo, hi - lo + 1, t.next);
        return slot(2);
    }
};

// A whole factor across: each box row widened from what it shows at the
// page's columns (a seam row blended there, a third of the pixels).
void widen_rows(PageRows& rows, uint8_t* base, int pitch, SdlArea a, int top, int bottom) {
    for (int y = top; y < bottom; y++) {
        uint32_t* dst = reinterpret_cast<uint32_t*>(base + int64_t(rows.l.box.y + y) * pitch);
        widen(rows.shown(rows.l.rows[size_t(y)]) + a.x1, dst, a.x2 - a.x1 + 1, rows.l.factor);
    }
}

// Columns by their taps: each page row mapped across once into one of two
// window-wide scratch rows after the page's three; box rows copy it, a seam
// row blends two.
void map_rows(PageRows& rows, uint8_t* base, int pitch, const SdlBox& out, int top, int bottom) {
    SdlLayout& l = rows.l;
    int held[2] = {-1, -1}, from = out.x - l.box.x, to = from + out.w;
    auto mapped = [&](int r) {
        uint32_t* dst = l.scratch.data() + 3 * PC_SCREEN_WIDTH + (r & 1) * size_t(out.w);
        if (held[r & 1] != r) map_row(rows.row(r), dst, l.columns.data(), from, to);
        held[r & 1] = r;
        return dst;
    };
    for (int y = top; y < bottom; y++) {
        EvenTap t = l.rows[size_t(y)];
        uint32_t* dst = reinterpret_cast<uint32_t*>(base + int64_t(l.box.y + y) * pitch);
        if (t.next) blend_rows(dst, mapped(t.pixel), mapped(t.pixel + 1), out.w, t.next);
        else std::memcpy(dst, mapped(t.pixel), size_t(out.w) * 4);
    }
}

}  // namespace

void sdl_dac_to_argb(const uint8_t* dac, uint32_t* lut) {
    for (int i = 0; i < 256; i++) {
        const uint8_t* c = dac + i * 3;
        lut[i] = 0xFF000000u | uint32_t(pal_widen(c[0])) << 16 | uint32_t(pal_widen(c[1])) << 8 | pal_widen(c[2]);
    }
}

SdlBox sdl_scale_area(SdlLayout& l, const uint8_t* page, const uint32_t* lut, uint32_t* pixels, int pitch, SdlArea a) {
    a.x1 &= ~3, a.x2 |= 3;  // whole groups of four for the vector loop
    int left = l.factor ? l.column_start[a.x1] : first_showing(l.columns, l.column_start, a.x1);
    int top = first_showing(l.rows, l.row_start, a.y1), bottom = l.row_start[a.y2 + 1];
    SdlBox out{l.box.x + left, l.box.y + top, l.column_start[a.x2 + 1] - left, bottom - top};
    l.scratch.resize(3 * PC_SCREEN_WIDTH + 2 * size_t(l.box.w));
    PageRows rows{l, page, lut, a.x1 > 0 ? a.x1 - 4 : 0, a.x2 < PC_SCREEN_WIDTH - 1 ? a.x2 + 4 : a.x2};
    uint8_t* base = reinterpret_cast<uint8_t*>(pixels) + out.x * 4;
    if (l.factor) widen_rows(rows, base, pitch, a, top, bottom);
    else map_rows(rows, base, pitch, out, top, bottom);
    return out;
}

void sdl_page_to_argb(const uint8_t* page, const uint8_t* dac, uint32_t* pixels, int pitch) {
    uint32_t lut[256];
    sdl_dac_to_argb(dac, lut);
    for (int y = 0; y < PC_SCREEN_HEIGHT; y++) {
        uint8_t* row = reinterpret_cast<uint8_t*>(pixels) + y * pitch;
        look_up(page + y * PC_SCREEN_WIDTH, reinterpret_cast<uint32_t*>(row), lut, PC_SCREEN_WIDTH);
    }
}
