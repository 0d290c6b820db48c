// convert.cpp: page bytes through the DAC into pixels.
//
// The DAC's 6-bit values are widened to 8 bits (pal_widen) into a
// 256-entry look-up table; each page byte is then one look-up.

#include "sdl_local.h"

#include "machine/pc.h"
#include "picture/palette.h"

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

#ifdef __SSE2__
// Four pixels from four index bytes: the look-ups land in vector registers and
// leave in one 16-byte store, since single 4-byte stores are what limits the
// plain loop.
inline __m128i four_pixels(const uint32_t* lut, uint32_t bytes) {
    __m128i a = _mm_cvtsi32_si128(int(lut[uint8_t(bytes)]));
    __m128i b = _mm_cvtsi32_si128(int(lut[uint8_t(bytes >> 8)]));
    __m128i c = _mm_cvtsi32_si128(int(lut[uint8_t(bytes >> 16)]));
    __m128i d = _mm_cvtsi32_si128(int(lut[uint8_t(bytes >> 24)]));
    return _mm_unpacklo_epi64(_mm_unpacklo_epi32(a, b), _mm_unpacklo_epi32(c, d));
}

void convert_row(const uint8_t* src, uint32_t* dst, const uint32_t* lut) {
    for (int x = 0; x < PC_SCREEN_WIDTH; x += 16) {
        uint32_t a, b, c, d;
        std::memcpy(&a, src + x, 4);
        std::memcpy(&b, src + x + 4, 4);
        std::memcpy(&c, src + x + 8, 4);
        std::memcpy(&d, src + x + 12, 4);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), four_pixels(lut, a));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x + 4), four_pixels(lut, b));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x + 8), four_pixels(lut, c));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x + 12), four_pixels(lut, d));
    }
}
#else
void convert_row(const uint8_t* src, uint32_t* dst, const uint32_t* lut) {
    for (int x = 0; x < PC_SCREEN_WIDTH; x++) dst[x] = lut[src[x]];
}
#endif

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
        convert_row(page + y * PC_SCREEN_WIDTH, reinterpret_cast<uint32_t*>(row), lut);
    }
}

void sdl_page_to_argb(const uint8_t* page, const uint8_t* dac, uint32_t* pixels, int pitch) {
    uint32_t lut[256];
    sdl_dac_to_argb(dac, lut);
    sdl_convert_rows(page, lut, pixels, pitch, PC_SCREEN_HEIGHT);
}
