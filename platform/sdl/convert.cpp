// convert.cpp: page bytes through the DAC into pixels, and the 4:3 box.
//
// The DAC's 6-bit values are widened to 8 bits (sdl_dac_level) into a
// 256-entry look-up table; each page byte is then one look-up.

#include "sdl_local.h"

#include "machine/pc.h"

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
        lut[i] = 0xFF000000u | uint32_t(sdl_dac_level(c[0])) << 16 | uint32_t(sdl_dac_level(c[1])) << 8 |
                 sdl_dac_level(c[2]);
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

SdlBox sdl_fit_box(int w, int h) {
    if (w <= 0 || h <= 0) return {0, 0, 0, 0};
    int bh = w * 3 / 4 < h ? w * 3 / 4 : h;
    int bw = bh * 4 / 3 < w ? bh * 4 / 3 : w;
    return {(w - bw) / 2, (h - bh) / 2, bw, bh};
}

namespace {

// The screen pixel under the centre of window pixel `d` of a box `size` wide
// that shows `pixels`, rounded down also left of the box (-0.2 is -1, not 0).
int32_t to_screen(int64_t d, int size, int pixels) {
    if (size <= 0) return 0;
    int64_t n = (2 * d + 1) * pixels, q = 2 * int64_t(size);
    return int32_t(n >= 0 ? n / q : -((-n + q - 1) / q));
}

}  // namespace

void sdl_box_to_screen(const SdlBox& box, int wx, int wy, int32_t* x, int32_t* y) {
    *x = to_screen(wx - box.x, box.w, PC_SCREEN_WIDTH);
    *y = to_screen(wy - box.y, box.h, PC_SCREEN_HEIGHT);
}

void sdl_screen_to_box(const SdlBox& box, int x, int y, int* wx, int* wy) {
    *wx = box.x + int((int64_t(x) * 2 + 1) * box.w / (2 * PC_SCREEN_WIDTH));
    *wy = box.y + int((int64_t(y) * 2 + 1) * box.h / (2 * PC_SCREEN_HEIGHT));
}
