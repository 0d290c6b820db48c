// image.cpp: capturing and putting image blocks. Each call cuts its
// rectangle once, to the page and where asked to the clip window, and then
// moves whole rows: opaque rows in words, sprite rows sixteen pixels at a
// time, each compared with the transparent colour.

#include "screen/image.h"

#include <algorithm>
#include <cstring>

#include "machine/pc.h"
#include "screen/screen.h"

namespace {

// Inclusive limits that a call keeps to: the page, or the clip window on it.
struct Bounds {
    int left, right, top, bottom;
};

constexpr Bounds PAGE = {0, SCR_WIDTH - 1, 0, SCR_HEIGHT - 1};

// The visible part of a run of n pixels from pos: how many lead pixels are
// hidden, and how many are seen (0 when none).
struct Cut {
    int skip, count;
};

Cut clip_span(int pos, int n, int lo, int hi) {
    const int skip = pos < lo ? lo - pos : 0;
    const int count = std::min(pos + n - 1, hi) - (pos + skip) + 1;
    return {skip, std::max(count, 0)};
}

// The page, with the clip window's rows and/or columns laid over it. The
// window is cut to the page too, so a window off the page draws nothing there.
Bounds clip_bounds(bool rows, bool columns) {
    const ClipWindow c = scr_clip;
    SCR_RANGECHECK(c.left >= 0 && c.right <= PAGE.right && c.top >= 0 && c.bottom <= PAGE.bottom);
    Bounds b = PAGE;
    if (columns) b.left = std::max<int>(c.left, 0), b.right = std::min<int>(c.right, PAGE.right);
    if (rows) b.top = std::max<int>(c.top, 0), b.bottom = std::min<int>(c.bottom, PAGE.bottom);
    return b;
}

bool within(const Bounds& b, int x, int y, int w, int h) {
    return w <= 0 || h <= 0 || (x >= b.left && y >= b.top && x + w - 1 <= b.right && y + h - 1 <= b.bottom);
}

// Sixteen pixels moved, or compared, at once.
using Pixels16 = uint8_t __attribute__((vector_size(16)));

// Copies one row. Short rows (icons, cursors, the cut edges of blocks) move
// in a few fixed-size words, the last one ending at the row's end and
// overlapping the one before: a string move per row would cost more in
// starting than in moving.
template <size_t N>
void move_word(uint8_t* dst, const uint8_t* src) {
    std::memcpy(dst, src, N);
}

[[gnu::always_inline]] inline void copy_row(uint8_t* dst, const uint8_t* src, int n) {
    if (n >= 64) {
        std::memcpy(dst, src, size_t(n));
    } else if (n >= 16) {
        for (int i = 0; i < n - 16; i += 16) move_word<16>(dst + i, src + i);
        move_word<16>(dst + n - 16, src + n - 16);
    } else if (n >= 8) {
        move_word<8>(dst, src);
        move_word<8>(dst + n - 8, src + n - 8);
    } else if (n >= 4) {
        move_word<4>(dst, src);
        move_word<4>(dst + n - 4, src + n - 4);
    } else {
        for (int i = 0; i < n; i++) dst[i] = src[i];
    }
}

// Copies rows.count rows of cols.count pixels from page point (x, y) into
// dst, whose rows lie stride bytes apart.
void copy_from_page(const uint8_t* page, int x, int y, Cut cols, Cut rows, uint8_t* dst, int stride) {
    const uint8_t* src = page + scr_pixel_offset(x + cols.skip, y + rows.skip);
    for (int r = 0; r < rows.count; r++, src += SCR_WIDTH, dst += stride) {
        copy_row(dst, src, cols.count);
    }
}

// Width and height of an unclipped capture: none when the corners are
// crossed, and none when it holds more pixels than a page, which it cannot lie on.
void capture_size(int x1, int y1, int x2, int y2, int& w, int& h) {
    w = std::max(x2 - x1 + 1, 0);
    h = std::max(y2 - y1 + 1, 0);
    if (int64_t(w) * h > int64_t(SCR_PAGE_BYTES)) w = h = 0;
}

// A far-heap block for w x h pixels, also stored through out; null when the
// heap is exhausted.
ImageBlock* new_block(int w, int h, ImageBlock** out) {
    *out = static_cast<ImageBlock*>(pc_far_alloc(img_block_bytes(uint16_t(w), uint16_t(h))));
    return *out;
}

// The whole w x h rectangle from (x, y) into block; pixels off the page are 0.
void capture(const uint8_t* page, int x, int y, int w, int h, ImageBlock* block) {
    block->w = uint16_t(w);
    block->h = uint16_t(h);
    const Cut cols = clip_span(x, w, PAGE.left, PAGE.right);
    const Cut rows = clip_span(y, h, PAGE.top, PAGE.bottom);
    uint8_t* pixels = img_pixels(block);
    if (cols.count != w || rows.count != h) std::memset(pixels, 0, size_t(w) * size_t(h));
    copy_from_page(page, x, y, cols, rows, pixels + rows.skip * w + cols.skip, w);
}

// The columns and rows of the rectangle that lie inside the clip window.
void clipped_size(int x1, int y1, int x2, int y2, Cut& cols, Cut& rows) {
    const Bounds b = clip_bounds(true, true);
    cols = clip_span(x1, x2 - x1 + 1, b.left, b.right);
    rows = clip_span(y1, y2 - y1 + 1, b.top, b.bottom);
    if (cols.count == 0) rows.count = 0;  // an empty block says width 0, height 0
}

void capture_clipped(const uint8_t* page, int x1, int y1, Cut cols, Cut rows, ImageBlock* block) {
    block->w = uint16_t(cols.count);
    block->h = uint16_t(rows.count);
    copy_from_page(page, x1, y1, cols, rows, img_pixels(block), cols.count);
}

void opaque_row(uint8_t* dst, const uint8_t* src, int n, uint8_t) { copy_row(dst, src, n); }

void transparent_row(uint8_t* dst, const uint8_t* src, int n, uint8_t skip) {
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        Pixels16 from, to;
        std::memcpy(&from, src + i, 16);
        std::memcpy(&to, dst + i, 16);
        const Pixels16 keep = reinterpret_cast<Pixels16>(from == skip);
        to = (to & keep) | (from & ~keep);
        std::memcpy(dst + i, &to, 16);
    }
    for (; i < n; i++)
        if (src[i] != skip) dst[i] = src[i];
}

// Draws the part of the block at (x, y) that lies within b, row by row.
template <void (*Row)(uint8_t*, const uint8_t*, int, uint8_t)>
void put(uint8_t* page, int x, int y, const ImageBlock* block, const Bounds& b) {
    const int w = block->w, h = block->h;
    const Cut cols = clip_span(x, w, b.left, b.right);
    const Cut rows = clip_span(y, h, b.top, b.bottom);
    if (cols.count == 0 || rows.count == 0) return;
    const uint8_t skip = scr_transparent_colour;
    const uint8_t* src = img_pixels(block) + rows.skip * w + cols.skip;
    uint8_t* dst = page + scr_pixel_offset(x + cols.skip, y + rows.skip);
    for (int r = 0; r < rows.count; r++, src += w, dst += SCR_WIDTH) Row(dst, src, cols.count, skip);
}

}  // namespace

void img_get(int16_t x1, int16_t y1, int16_t x2, int16_t y2, ImageBlock** out) {
    const uint8_t* page = scr_active_page_address();
    int w, h;
    capture_size(x1, y1, x2, y2, w, h);
    SCR_RANGECHECK(within(PAGE, x1, y1, w, h));
    if (ImageBlock* block = new_block(w, h, out)) capture(page, x1, y1, w, h, block);
}

void img_get_into(int16_t x1, int16_t y1, int16_t x2, int16_t y2, ImageBlock* block) {
    const uint8_t* page = scr_active_page_address();
    int w, h;
    capture_size(x1, y1, x2, y2, w, h);
    SCR_RANGECHECK(within(PAGE, x1, y1, w, h));
    capture(page, x1, y1, w, h, block);
}

void img_get_clipped(int16_t x1, int16_t y1, int16_t x2, int16_t y2, ImageBlock** out) {
    const uint8_t* page = scr_active_page_address();
    Cut cols, rows;
    clipped_size(x1, y1, x2, y2, cols, rows);
    if (ImageBlock* block = new_block(cols.count, rows.count, out)) capture_clipped(page, x1, y1, cols, rows, block);
}

void img_get_clipped_into(int16_t x1, int16_t y1, int16_t x2, int16_t y2, ImageBlock* block) {
    const uint8_t* page = scr_active_page_address();
    Cut cols, rows;
    clipped_size(x1, y1, x2, y2, cols, rows);
    capture_clipped(page, x1, y1, cols, rows, block);
}

void img_free(ImageBlock* block) { pc_far_free(block); }

void img_put(int16_t x, int16_t y, const ImageBlock* block) {
    uint8_t* page = scr_active_page_address();
    SCR_RANGECHECK(within(PAGE, x, y, block->w, block->h));
    put<opaque_row>(page, x, y, block, PAGE);
}

void img_put_sprite_vclip(int16_t x, int16_t y, const ImageBlock* block) {
    uint8_t* page = scr_active_page_address();
    SCR_RANGECHECK(within(PAGE, x, PAGE.top, block->w, 1));
    put<transparent_row>(page, x, y, block, clip_bounds(true, false));
}

void img_put_sprite_hclip(int16_t x, int16_t y, const ImageBlock* block) {
    uint8_t* page = scr_active_page_address();
    SCR_RANGECHECK(within(PAGE, PAGE.left, y, 1, block->h));
    put<transparent_row>(page, x, y, block, clip_bounds(false, true));
}

void img_put_sprite(int16_t x, int16_t y, const ImageBlock* block) {
    uint8_t* page = scr_active_page_address();
    put<transparent_row>(page, x, y, block, clip_bounds(true, true));
}
