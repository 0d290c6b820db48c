// convert.cpp: page bytes through the DAC into pixels.
//
// The DAC's 6-bit values are widened to 8 bits (pal_widen) into a
// 256-entry look-up table; each page byte is then one look-up, and scaling
// by a whole factor is done in the same pass: four looked-up pixels are
// spread over K vectors by shuffles, so each window pixel costs a quarter of
// a 16-byte store. A page row's further window rows are copies of its first.

#include "sdl_local.h"

#include "machine/pc.h"
#include "picture/palette.h"

#include <cstring>
#include <type_traits>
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

template <int K, int... J>
inline void store_scaled(__m128i four, uint32_t* dst, std::integer_sequence<int, J...>) {
    (_mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 4 * J),
                      _mm_shuffle_epi32(four, (std::integral_constant<int, lanes<K, J>()>::value))),
     ...);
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

// Box columns `from` to before `to` of a page row through the DAC, by the column map.
void map_row(const uint8_t* row, uint32_t* dst, const uint32_t* lut, const uint16_t* columns, int from, int to) {
    for (int x = from; x < to; x++) dst[x - from] = lut[row[columns[x]]];
}

// Page columns x1 to x2 of a row into box columns from column_start[x1] on;
// x1 and x2 + 1 are multiples of 4.
void scale_row(const SdlLayout& l, const uint8_t* row, uint32_t* dst, const uint32_t* lut, int x1, int x2) {
    const uint8_t* src = row + x1;
    int n = x2 - x1 + 1;
    switch (l.factor) {
    case 0: return map_row(row, dst, lut, l.columns.data(), l.column_start[x1], l.column_start[x2 + 1]);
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

SdlBox sdl_scale_area(const SdlLayout& l, const uint8_t* page, const uint32_t* lut, uint32_t* pixels, int pitch,
                      SdlArea a) {
    a.x1 &= ~3, a.x2 |= 3;  // whole groups of four for the vector loop
    SdlBox out{l.box.x + l.column_start[a.x1], l.box.y + l.row_start[a.y1],
               l.column_start[a.x2 + 1] - l.column_start[a.x1], l.row_start[a.y2 + 1] - l.row_start[a.y1]};
    uint8_t* base = reinterpret_cast<uint8_t*>(pixels) + out.x * 4;
    for (int r = a.y1; r <= a.y2; r++) {
        int y = l.box.y + l.row_start[r], n = l.row_start[r + 1] - l.row_start[r];
        if (n == 0) continue;  // a box lower than the page leaves rows out
        uint8_t* row = base + int64_t(y) * pitch;
        scale_row(l, page + r * PC_SCREEN_WIDTH, reinterpret_cast<uint32_t*>(row), lut, a.x1, a.x2);
        for (int i = 1; i < n; i++) std::memcpy(row + int64_t(i) * pitch, row, size_t(out.w) * 4);
    }
    return out;
}

void sdl_page_to_argb(const uint8_t* page, const uint8_t* dac, uint32_t* pixels, int pitch) {
    uint32_t lut[256];
    sdl_dac_to_argb(dac, lut);
    sdl_convert_rows(page, lut, pixels, pitch, PC_SCREEN_HEIGHT);
}
