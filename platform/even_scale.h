// even_scale.h: the even sharp scale of the page to a window or a canvas, shared by the backends.
//
// `pixels` page pixels (320 columns or 200 rows) are shown across `size`
// target pixels, so page pixel p covers the target from p * size / pixels to
// (p + 1) * size / pixels. A target pixel shows the page pixel its start lies
// in; where that page pixel ends inside it (the seam, at most one page pixel
// edge a target pixel since size >= pixels), it also takes the next page
// pixel, weighted by the part of the target pixel that one covers. Every page
// pixel is thus shown exactly size / pixels target pixels large, none larger
// than another, and sharp: all but the seam pixels are the page pixel itself.
// Where size is a whole multiple of pixels there is no seam at all (blocks of
// nearest pixels). The two are blended after the palette, channel by channel
// (even_blend). Columns and rows are scaled apart: a target pixel on a seam
// column and a seam row blends four page pixels, a blend of two row blends.
//
// The target pixel under which the pointer finds a page pixel (the page
// pixel under its centre) is always the one of the two with the larger weight.
//
// A target smaller than the page (size < pixels) has no even scale: each of
// its pixels shows the page pixel under its centre, unblended.
//
// No host type: the SDL backend's layout (platform/sdl/layout.cpp) and the
// browser's canvas use the same rule.
#pragma once

#include <cstdint>

// What one target column or row shows: a page pixel, and on a seam the weight
// of the page pixel after it.
struct EvenTap {
    uint16_t pixel;  // the page column or row shown
    uint8_t next;    // weight of page pixel `pixel + 1` in 256ths (0-255); 0 off the seams
};

// Target pixel `target` (0 to size - 1) of `size` showing `pixels` page
// pixels. Called by even_taps and the backends' tests.
inline EvenTap even_tap(int target, int size, int pixels) {
    int64_t start = int64_t(target) * pixels, end = start + pixels;  // in page pixels times size
    if (size < pixels) return {uint16_t((start + end) / (2 * int64_t(size))), 0};
    int64_t p = start / size, edge = (p + 1) * size;
    if (end <= edge) return {uint16_t(p), 0};
    int64_t next = ((end - edge) * 256 + pixels / 2) / pixels;  // rounded to 256ths
    return {uint16_t(p), uint8_t(next > 255 ? 255 : next)};
}

// Every target pixel of `size` showing `pixels` into taps[0] to taps[size - 1].
// Called by the backends when the target's size changes.
inline void even_taps(EvenTap* taps, int size, int pixels) {
    for (int t = 0; t < size; t++) taps[t] = even_tap(t, size, pixels);
}

// Pixel `a` with `next` 256ths of pixel `b`, each of the four 8-bit channels
// apart and rounded (any channel order; equal channels stay as they are).
// Called by the backends' scalers on the seams.
inline uint32_t even_blend(uint32_t a, uint32_t b, unsigned next) {
    unsigned keep = 256 - next;
    uint32_t low = ((a & 0xFF00FFu) * keep + (b & 0xFF00FFu) * next + 0x800080u) >> 8 & 0xFF00FFu;
    uint32_t high = ((a >> 8 & 0xFF00FFu) * keep + (b >> 8 & 0xFF00FFu) * next + 0x800080u) & 0xFF00FF00u;
    return low | high;
}
