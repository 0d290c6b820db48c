// convert.cpp: page bytes through the DAC into pixels.
//
// The DAC's 6-bit values are widened to 8 bits (pal_widen) into a
// 256-entry look-up table; the page rows that an area needs are looked up
// once each into scratch rows (four looked-up pixels leave in one 16-byte
// store). At a whole factor K across, every window row is widened from its
// page row (four pixels spread over K vectors by shuffles, so each window
// pixel costs a quarter of a 16-byte store), a seam row from the blend of
// its two page rows, made at the page's width. Other widths are spread a
// page pixel at a time into a window-wide scratch row that its window rows
// copy: each page pixel's run of window pixels in vector stores, the seam at
// its end blended with the next page pixel (four or eight seams at once); a
// seam row blends two such rows. A box narrower than the page goes by the
// column taps one window pixel at a time. The blends use AVX2 where the
// processor has it, else SSE2, and come out the same either way.

#include "sdl_local.h"

#include "machine/pc.h"
#include "picture/palette.h"

#include <cstring>
#include <utility>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__SSE2__) && defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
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

#ifdef __SSE2__
// Four pixels of `a` with `next` 256ths of four of `b` (`keep` is 256 -
// next), each 16-bit lane a channel: `lo` for the first two, `hi` the last two.
struct Weights {
    __m128i keep_lo, next_lo, keep_hi, next_hi;
};

inline __m128i blend4(__m128i a, __m128i b, const Weights& w) {
    const __m128i half = _mm_set1_epi16(128), zero = _mm_setzero_si128();
    auto mix = [&](__m128i pa, __m128i pb, __m128i keep, __m128i next) {
        __m128i sum = _mm_add_epi16(_mm_mullo_epi16(pa, keep), _mm_mullo_epi16(pb, next));
        return _mm_srli_epi16(_mm_add_epi16(sum, half), 8);
    };
    __m128i lo = mix(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), w.keep_lo, w.next_lo);
    __m128i hi = mix(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), w.keep_hi, w.next_hi);
    return _mm_packus_epi16(lo, hi);
}

inline __m128i load4(const void* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

// Lane I of four pixels in every lane, or in lane 0 (the rest unused).
template <int I>
inline __m128i every(__m128i four) {
    return _mm_shuffle_epi32(four, I * 0x55);
}

template <int I>
inline __m128i first(__m128i four) {
    return _mm_shuffle_epi32(four, I);
}

// Lane 0 of `seam` in lane 0 of `v`.
inline __m128i after_seam(__m128i v, __m128i seam) {
    return _mm_castps_si128(_mm_move_ss(_mm_castsi128_ps(v), _mm_castsi128_ps(seam)));
}

// Page pixel p's run of box columns from its first: `pixel` in every lane of
// `spread` stores. With `before`, the first store starts a column early, on
// the seam of the page pixel before, which takes lane 0 of `before`.
// `spread` is passed by value, so that no store can be taken to change it.
inline void put_run(uint32_t* run, int spread, __m128i pixel) {
    for (int i = 0; i < spread; i++) _mm_storeu_si128(reinterpret_cast<__m128i*>(run + 4 * i), pixel);
}

inline void put_run(uint32_t* run, int spread, __m128i pixel, __m128i before) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(run - 1), after_seam(pixel, before));
    for (int i = 1; i < spread; i++) _mm_storeu_si128(reinterpret_cast<__m128i*>(run - 1 + 4 * i), pixel);
}
#endif

#if defined(__SSE2__) && defined(__x86_64__) && defined(__GNUC__)
#define SCALE_AVX2 1
// The blends again eight pixels at a time, for processors with AVX2 (most
// since 2013). Each returns how far it got; the SSE2 loops do the rest.
#define AVX2 __attribute__((target("avx2")))

AVX2 inline __m256i load8(const void* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }

// Channels of `a` with `next` 256ths of `b`, rounded, in 16-bit lanes.
AVX2 inline __m256i mix8(__m256i a, __m256i b, __m256i keep, __m256i next) {
    __m256i sum = _mm256_add_epi16(_mm256_mullo_epi16(a, keep), _mm256_mullo_epi16(b, next));
    return _mm256_srli_epi16(_mm256_add_epi16(sum, _mm256_set1_epi16(128)), 8);
}

// As blend4, each 128-bit half apart: `lo` the first two pixels of each half.
AVX2 inline __m256i blend8(__m256i a, __m256i b, __m256i keep_lo, __m256i next_lo, __m256i keep_hi, __m256i next_hi) {
    const __m256i zero = _mm256_setzero_si256();
    __m256i lo = mix8(_mm256_unpacklo_epi8(a, zero), _mm256_unpacklo_epi8(b, zero), keep_lo, next_lo);
    __m256i hi = mix8(_mm256_unpackhi_epi8(a, zero), _mm256_unpackhi_epi8(b, zero), keep_hi, next_hi);
    return _mm256_packus_epi16(lo, hi);
}

AVX2 int blend_rows8(uint32_t* out, const uint32_t* a, const uint32_t* b, int n, unsigned next) {
    const __m256i keep = _mm256_set1_epi16(short(256 - next)), take = _mm256_set1_epi16(short(next));
    int x = 0;
    for (; x + 8 <= n; x += 8)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x),
                            blend8(load8(a + x), load8(b + x), keep, take, keep, take));
    return x;
}

// Four pixels' channels in 16-bit lanes, in order.
AVX2 inline __m256i wide(const uint32_t* four) { return _mm256_cvtepu8_epi16(load4(four)); }

// spread_seams's loop eight page pixels at a time, while the eight after
// them are in the row: their blends with the next ones made at once (each
// four widened to 16-bit lanes in order, so that the weights are read as the
// layout keeps them). Returns where it stopped; `before` carries the last blend.
AVX2 int spread_seams8(const uint32_t* row, uint32_t* dst, const SdlLayout& l, int p, int p1, uint32_t* before) {
    const int* start = l.column_start;
    const int spread = l.spread;
    const __m256i whole = _mm256_set1_epi16(256);
    const uint16_t* weights = l.seams.data();
    __m128i carry = _mm_set1_epi32(int(*before));
    for (; p + 8 < PC_SCREEN_WIDTH && p + 7 <= p1; p += 8) {
        __m256i w0 = load8(weights + 4 * p), w1 = load8(weights + 4 * p + 16);
        __m256i lo = mix8(wide(row + p), wide(row + p + 1), _mm256_sub_epi16(whole, w0), w0);
        __m256i hi = mix8(wide(row + p + 4), wide(row + p + 5), _mm256_sub_epi16(whole, w1), w1);
        __m256i seams = _mm256_permute4x64_epi64(_mm256_packus_epi16(lo, hi), 0xD8);  // the halves back in order
        __m128i s0 = _mm256_castsi256_si128(seams), s1 = _mm256_extracti128_si256(seams, 1);
        __m128i a0 = load4(row + p), a1 = load4(row + p + 4);
        put_run(dst + start[p], spread, every<0>(a0), first<3>(carry));
        put_run(dst + start[p + 1], spread, every<1>(a0), s0);
        put_run(dst + start[p + 2], spread, every<2>(a0), first<1>(s0));
        put_run(dst + start[p + 3], spread, every<3>(a0), first<2>(s0));
        put_run(dst + start[p + 4], spread, every<0>(a1), first<3>(s0));
        put_run(dst + start[p + 5], spread, every<1>(a1), s1);
        put_run(dst + start[p + 6], spread, every<2>(a1), first<1>(s1));
        put_run(dst + start[p + 7], spread, every<3>(a1), first<2>(s1));
        carry = s1;
    }
    *before = uint32_t(_mm_cvtsi128_si32(first<3>(carry)));
    return p;
}

bool has_avx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has && sdl_scale_avx2;
}
#endif

// A seam row: `n` pixels of row `a` with `next` 256ths of row `b`, as even_blend does.
void blend_rows(uint32_t* out, const uint32_t* a, const uint32_t* b, int n, unsigned next) {
    int x = 0;
#ifdef SCALE_AVX2
    if (has_avx2()) x = blend_rows8(out, a, b, n, next);
#endif
#ifdef __SSE2__
    const __m128i keep = _mm_set1_epi16(short(256 - next)), take = _mm_set1_epi16(short(next));
    const Weights w{keep, take, keep, take};
    for (; x + 4 <= n; x += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), blend4(load4(a + x), load4(b + x), w));
#endif
    for (; x < n; x++) out[x] = even_blend(a[x], b[x], next);
}

// Page pixels p0 to p1 of a row across a box at least as wide as the page,
// into `dst` at box columns. Each page pixel fills its box columns from its
// first on with `spread` 4-pixel stores, the next page pixel overwriting
// what goes past. With no seams (a nearest scale) that is all.
void spread_row(const uint32_t* row, uint32_t* dst, const SdlLayout& l, int p0, int p1) {
    const int* start = l.column_start;
    const int spread = l.spread;
    int p = p0;
#ifdef __SSE2__
    for (; p + 3 <= p1; p += 4) {
        __m128i a = load4(row + p);
        put_run(dst + start[p], spread, every<0>(a));
        put_run(dst + start[p + 1], spread, every<1>(a));
        put_run(dst + start[p + 2], spread, every<2>(a));
        put_run(dst + start[p + 3], spread, every<3>(a));
    }
#endif
    for (; p <= p1; p++)
        for (int i = 0; i < 4 * spread; i++) dst[start[p] + i] = row[p];
}

// The same with the seams: each page pixel's last column blended with the
// page pixel after it by the layout's weight (0 off the seams: the pixel
// itself). The blend is put by the next page pixel's first store, which
// starts a column early; the last page pixel's goes on its own. Four page
// pixels are blended at once (eight with AVX2), so no choice is made per
// column.
void spread_seams(const uint32_t* row, uint32_t* dst, const SdlLayout& l, int p0, int p1) {
    const int* start = l.column_start;
    const int spread = l.spread;
    const uint16_t* weights = l.seams.data();
    uint32_t before = row[p0];  // lands left of the area, where nothing is shown
    int p = p0;
#ifdef SCALE_AVX2
    if (has_avx2()) p = spread_seams8(row, dst, l, p, p1, &before);
#endif
#ifdef __SSE2__
    const __m128i whole = _mm_set1_epi16(256);
    __m128i carry = _mm_set1_epi32(int(before));
    for (; p + 4 < PC_SCREEN_WIDTH && p + 3 <= p1; p += 4) {
        __m128i a = load4(row + p);
        __m128i lo = load4(weights + 4 * p);
        __m128i hi = load4(weights + 4 * p + 8);
        __m128i s = blend4(a, load4(row + p + 1), {_mm_sub_epi16(whole, lo), lo, _mm_sub_epi16(whole, hi), hi});
        put_run(dst + start[p], spread, every<0>(a), first<3>(carry));
        put_run(dst + start[p + 1], spread, every<1>(a), s);
        put_run(dst + start[p + 2], spread, every<2>(a), first<1>(s));
        put_run(dst + start[p + 3], spread, every<3>(a), first<2>(s));
        carry = s;
    }
    before = uint32_t(_mm_cvtsi128_si32(first<3>(carry)));
#endif
    for (; p <= p1; p++) {
        uint32_t* d = dst + start[p] - 1;
        d[0] = before;
        for (int i = 1; i < 4 * spread; i++) d[i] = row[p];
        before = p + 1 < PC_SCREEN_WIDTH ? even_blend(row[p], row[p + 1], weights[4 * p]) : row[p];
    }
    dst[start[p1 + 1] - 1] = before;
}

// The first of the box pixels that show page pixel p: the seam before the
// ones that start in it, if there is one.
int first_showing(const std::vector<EvenTap>& taps, const int* start, int p) {
    int d = start[p];
    return d > 0 && taps[size_t(d - 1)].next ? d - 1 : d;
}

constexpr size_t SCRATCH_ROWS = 3 * PC_SCREEN_WIDTH;  // the page-wide scratch rows, before the box-wide ones

// One box-wide scratch row: 4 pixels before the box (the first store of a
// spread starts a column early), the box, and the stores that go past its end.
size_t box_row(const SdlLayout& l) { return size_t(4 + l.box.w + 4 * l.spread); }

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
    int p0 = l.columns[size_t(from)].pixel, p1 = l.columns[size_t(to - 1)].pixel;
    auto across = [&](const uint32_t* row, uint32_t* dst) {
        if (!l.spread) return map_row(row, dst + from, l.columns.data(), from, to);
        if (l.seams.empty()) return spread_row(row, dst, l, p0, p1);
        spread_seams(row, dst, l, p0, p1);
    };
    auto mapped = [&](int r) {
        uint32_t* dst = l.scratch.data() + SCRATCH_ROWS + (r & 1) * box_row(l) + 4;
        if (held[r & 1] != r) across(rows.row(r), dst);
        held[r & 1] = r;
        return dst + from;
    };
    for (int y = top; y < bottom; y++) {
        EvenTap t = l.rows[size_t(y)];
        uint32_t* dst = reinterpret_cast<uint32_t*>(base + int64_t(l.box.y + y) * pitch);
        if (t.next) blend_rows(dst, mapped(t.pixel), mapped(t.pixel + 1), out.w, t.next);
        else std::memcpy(dst, mapped(t.pixel), size_t(out.w) * 4);
    }
}

}  // namespace

uint8_t sdl_scale_avx2 = 1;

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
    l.scratch.resize(SCRATCH_ROWS + 2 * box_row(l));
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
