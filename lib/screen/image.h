// image.h: image blocks, captured from the active page and put back opaque
// or as sprites that skip scr_transparent_colour.
//
// An image block is one contiguous piece of memory: the 16-bit width, the
// 16-bit height (little-endian, as the machine stores them), then w x h
// colour bytes row by row from the top, each row from the left; 4 + w x h
// bytes in all. A block of width or height 0 draws nothing. Icons, saved
// window backgrounds, the mouse cursor and the area under it are blocks.
#pragma once

#include <bit>
#include <cstdint>

static_assert(std::endian::native == std::endian::little, "image blocks are little-endian");

// The head of every block; its pixels follow directly (img_pixels). Heap
// blocks come from img_get and img_get_clipped; fixed ones are ImageBlock16
// or a caller's own struct derived the same way.
struct ImageBlock {
    uint16_t w;  // width in pixels
    uint16_t h;  // height in rows
};

constexpr uint16_t IMG_HEADER_BYTES = 4;  // w and h
constexpr uint16_t IMG_ICON_SIZE = 16;    // width and height of icons and cursors

// A 16 x 16 block with room for its 256 pixels, 260 bytes: icons, cursor
// shapes, the area under the cursor. Converts to ImageBlock* where needed.
struct ImageBlock16 : ImageBlock {
    uint8_t pixels[IMG_ICON_SIZE * IMG_ICON_SIZE];
};
static_assert(sizeof(ImageBlock16) == 260, "a 16 x 16 block is 260 bytes");

// The first pixel byte of a block.
inline uint8_t* img_pixels(ImageBlock* block) { return reinterpret_cast<uint8_t*>(block) + IMG_HEADER_BYTES; }
inline const uint8_t* img_pixels(const ImageBlock* block) {
    return reinterpret_cast<const uint8_t*>(block) + IMG_HEADER_BYTES;
}

// Bytes that a block of w x h takes, header included.
inline uint32_t img_block_bytes(uint16_t w, uint16_t h) { return IMG_HEADER_BYTES + uint32_t(w) * h; }

// ---- Captures ------------------------------------------------------------------

// A new far-heap block holding the rectangle (x1, y1)-(x2, y2) of the active
// page, stored through out (null when the heap is exhausted); the caller frees
// it with img_free. Not clipped: pixels off the page come out as 0, so
// the block put back at the same corner restores what was on the page; a
// rectangle of more pixels than a page gives a 0 x 0 block. Called by
// win_open and the editor's counter.
void img_get(int16_t x1, int16_t y1, int16_t x2, int16_t y2, ImageBlock** out);

// The same into the caller's buffer of at least 4 + w x h bytes.
void img_get_into(int16_t x1, int16_t y1, int16_t x2, int16_t y2, ImageBlock* block);

// A new far-heap block holding the part of the rectangle inside scr_clip
// (width 0 and height 0, or a width and height 0, when none of it is),
// stored through out (null when the heap is exhausted).
void img_get_clipped(int16_t x1, int16_t y1, int16_t x2, int16_t y2, ImageBlock** out);

// The same into the caller's buffer. Called by the mouse cursor (the area
// under it, at most 16 x 16).
void img_get_clipped_into(int16_t x1, int16_t y1, int16_t x2, int16_t y2, ImageBlock* block);

// Gives a block from img_get or img_get_clipped back to the far heap; null is
// ignored. Called by the editor's counter when its loop ends and by the edit
// screen's reset.
void img_free(ImageBlock* block);

// ---- Puts ------------------------------------------------------------------------

// Draws the block opaque with its top-left pixel at (x, y). Not clipped; what
// would fall off the page is not drawn. Called by win_close, the editor's
// icons and buffers, the mouse cursor.
void img_put(int16_t x, int16_t y, const ImageBlock* block);

// Draws the block transparent, cut to the top and bottom of scr_clip.
void img_put_sprite_vclip(int16_t x, int16_t y, const ImageBlock* block);

// Draws the block transparent, cut to the left and right of scr_clip.
void img_put_sprite_hclip(int16_t x, int16_t y, const ImageBlock* block);

// Draws the block transparent, cut to all four edges of scr_clip. Called by
// the mouse cursor.
void img_put_sprite(int16_t x, int16_t y, const ImageBlock* block);
