// Image blocks: captures, clipped captures, opaque puts and the three
// sprite puts, at the page's and the clip window's edges.

#include "headless.h"
#include "machine/pc.h"
#include "screen/image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "machine/host.h"
#include "screen/screen.h"
#include "support/fresh.h"
#include "support/off_limits.h"
#include "support/screen_page.h"

namespace {

constexpr uint8_t BACK = 7;

// A page whose every pixel tells where it is.
void start_patterned() {
    fresh_machine();
    for (int i = 0; i < 64000; i++) pc_display_memory[i] = uint8_t(i % 251);
}

void start_plain() {
    fresh_machine();
    std::memset(pc_display_memory, BACK, SCR_PAGE_BYTES);
}

// A 16 x 16 block whose pixel (c, r) is r * 16 + c, none of them BACK: its
// last pixel, (15, 15), is 255, the transparent colour.
ImageBlock16 numbered_block() {
    ImageBlock16 b{{16, 16}, {}};
    for (int i = 0; i < 256; i++) b.pixels[i] = uint8_t(i == BACK ? 0 : i);
    return b;
}

uint8_t pixel_of(const ImageBlock* b, int c, int r) { return img_pixels(b)[r * b->w + c]; }

TEST(Image, GetCapturesTheRectangleRowByRow) {
    start_patterned();
    ImageBlock* one = nullptr;
    img_get(10, 10, 10, 10, &one);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->w, 1);
    EXPECT_EQ(one->h, 1);
    EXPECT_EQ(pixel_of(one, 0, 0), at(10, 10));

    ImageBlock* odd = nullptr;  // odd width, across the page's last row
    img_get(300, 195, 318, 199, &odd);
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->w, 19);
    EXPECT_EQ(odd->h, 5);
    for (int r = 0; r < 5; r++)
        for (int c = 0; c < 19; c++) ASSERT_EQ(pixel_of(odd, c, r), at(300 + c, 195 + r));
    ImageBlock16 into;
    img_get_into(4, 4, 19, 19, &into);
    EXPECT_EQ(into.w, 16);
    EXPECT_EQ(pixel_of(&into, 15, 15), at(19, 19));

    ImageBlock* empty = nullptr;
    img_get(5, 5, 4, 9, &empty);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->w, 0);
    EXPECT_EQ(empty->h, 5);
    pc_far_free(one), pc_far_free(odd), pc_far_free(empty);
    EXPECT_EQ(hl_blocks_in_use(), 0);
}

TEST(Image, GetThenPutAtTheSameCornerLeavesThePage) {
    start_patterned();
    std::vector<uint8_t> before = page_copy();
    ImageBlock* saved = nullptr;
    img_get(33, 41, 177, 120, &saved);
    ASSERT_NE(saved, nullptr);
    std::memset(pc_display_memory, BACK, 64000);
    img_put(33, 41, saved);
    EXPECT_EQ(at(33, 41), before[41 * 320 + 33]);
    EXPECT_EQ(at(177, 120), before[120 * 320 + 177]);
    EXPECT_EQ(at(178, 120), BACK);
    std::memcpy(pc_display_memory, before.data(), 64000);
    img_put(33, 41, saved);
    EXPECT_EQ(std::memcmp(pc_display_memory, before.data(), 64000), 0);
    pc_far_free(saved);
}

TEST(Image, ClippedCapturesKeepThePartInsideTheWindow) {
    struct Case {
        ClipWindow clip;
        int16_t x1, y1, x2, y2;
        uint16_t w, h;      // the block's size
        int16_t left, top;  // where its first pixel came from
    } cases[] = {
        {{0, 319, 0, 199}, -5, 0, 4, 0, 5, 1, 0, 0},
        {{0, 319, 0, 199}, 310, 190, 325, 205, 10, 10, 310, 190},
        {{0, 319, 0, 199}, 320, 0, 330, 10, 0, 0, 0, 0},
        {{0, 319, 0, 199}, 10, -20, 20, -5, 11, 0, 0, 0},
        {{0, 319, 0, 199}, -16, -16, -1, -1, 0, 0, 0, 0},
        {{100, 149, 50, 79}, 90, 40, 105, 55, 6, 6, 100, 50},
        {{100, 149, 50, 79}, 140, 70, 155, 85, 10, 10, 140, 70},
        {{100, 149, 50, 79}, 0, 0, 319, 199, 50, 30, 100, 50},
        {{100, 149, 50, 79}, 99, 60, 99, 61, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2 << " in " << c.clip.left
                                        << "," << c.clip.top);
        start_patterned();
        scr_clip = c.clip;
        ImageBlock* heap = nullptr;
        img_get_clipped(c.x1, c.y1, c.x2, c.y2, &heap);
        ASSERT_NE(heap, nullptr);
        // The caller's buffer holds the block and one guard byte behind it.
        std::vector<uint8_t> buffer(img_block_bytes(c.w, c.h) + 1, 0xEE);
        auto* into = reinterpret_cast<ImageBlock*>(buffer.data());
        img_get_clipped_into(c.x1, c.y1, c.x2, c.y2, into);
        for (const ImageBlock* b : {heap, into}) {
            EXPECT_EQ(b->w, c.w);
            EXPECT_EQ(b->h, c.h);
            for (int r = 0; r < c.h; r++)
                for (int col = 0; col < c.w; col++) ASSERT_EQ(pixel_of(b, col, r), at(c.left + col, c.top + r));
        }
        EXPECT_EQ(buffer.back(), 0xEE);
        pc_far_free(heap);
    }
}

enum class Put { Opaque, Sprite, VClip, HClip };

void put(Put how, int16_t x, int16_t y, const ImageBlock* b) {
    switch (how) {
    case Put::Opaque: img_put(x, y, b); break;
    case Put::Sprite: img_put_sprite(x, y, b); break;
    case Put::VClip: img_put_sprite_vclip(x, y, b); break;
    case Put::HClip: img_put_sprite_hclip(x, y, b); break;
    }
}

// Puts the numbered block and checks that exactly its columns c1..c2 and
// rows r1..r2 were drawn, at (x + c, y + r), transparent pixels skipped for
// the sprite puts.
struct PutCase {
    Put how;
    ClipWindow clip;
    int16_t x, y;
    int c1, c2, r1, r2;  // c2 < c1: nothing drawn
};

void check_put(const PutCase& p) {
    start_plain();
    scr_clip = p.clip;
    const ImageBlock16 block = numbered_block();
    put(p.how, p.x, p.y, &block);
    for (int y = 0; y < 200; y++) {
        for (int x = 0; x < 320; x++) {
            const int c = x - p.x, r = y - p.y;
            const bool drawn = c >= p.c1 && c <= p.c2 && r >= p.r1 && r <= p.r2;
            uint8_t want = drawn ? pixel_of(&block, c, r) : BACK;
            if (drawn && p.how != Put::Opaque && want == 255) want = BACK;
            ASSERT_EQ(at(x, y), want) << "at " << x << "," << y;
        }
    }
}

TEST(Image, PutsDrawTheVisiblePartOfTheBlock) {
    const ClipWindow page{0, 319, 0, 199}, win{100, 149, 50, 79};
    const PutCase cases[] = {
        {Put::Opaque, page, 10, 20, 0, 15, 0, 15},
        {Put::Opaque, win, 90, 40, 0, 15, 0, 15},  // the window does not count
        {Put::Sprite, page, 10, 20, 0, 15, 0, 15},
        {Put::Sprite, page, 310, 190, 0, 9, 0, 9},
        {Put::Sprite, page, -4, -4, 4, 15, 4, 15},
        {Put::Sprite, page, 320, 0, 0, -1, 0, -1},
        {Put::Sprite, page, 0, -16, 0, -1, 0, -1},
        {Put::Sprite, win, 95, 45, 5, 15, 5, 15},
        {Put::Sprite, win, 140, 70, 0, 9, 0, 9},
        {Put::Sprite, win, 150, 60, 0, -1, 0, -1},
        {Put::VClip, page, 20, 195, 0, 15, 0, 4},
        {Put::VClip, page, 20, 200, 0, -1, 0, -1},
        {Put::VClip, page, 20, -10, 0, 15, 10, 15},
        {Put::VClip, win, 95, 70, 0, 15, 0, 9},  // columns outside the window drawn
        {Put::HClip, page, -3, 10, 3, 15, 0, 15},
        {Put::HClip, page, 310, 10, 0, 9, 0, 15},
        {Put::HClip, win, 140, 45, 0, 9, 0, 15},  // rows outside the window drawn
        {Put::HClip, win, 84, 45, 0, -1, 0, -1},
    };
    for (const PutCase& p : cases) {
        SCOPED_TRACE(testing::Message() << "put " << int(p.how) << " at " << p.x << "," << p.y << " in " << p.clip.left
                                        << "," << p.clip.top);
        check_put(p);
    }
}

TEST(Image, BlocksWithNoPixelsDrawNothing) {
    for (Put how : {Put::Opaque, Put::Sprite, Put::VClip, Put::HClip}) {
        for (ImageBlock16 b : {ImageBlock16{{0, 16}, {}}, ImageBlock16{{16, 0}, {}}}) {
            SCOPED_TRACE(testing::Message() << int(how) << " " << b.w << "x" << b.h);
            start_plain();
            put(how, 10, 10, &b);
            EXPECT_EQ(at(10, 10), BACK);
        }
    }
}

TEST(Image, SpritesSkipTheTransparentColourOfTheMoment) {
    start_plain();
    ImageBlock16 b = numbered_block();
    std::memset(b.pixels, 255, 256);
    img_put_sprite(0, 0, &b);  // all transparent
    EXPECT_EQ(at(0, 0), BACK);
    b.pixels[0] = 0;
    b.pixels[1] = 9;
    scr_transparent_colour = 0;
    img_put_sprite(0, 0, &b);
    EXPECT_EQ(at(0, 0), BACK);  // 0 now skipped
    EXPECT_EQ(at(1, 0), 9);
    EXPECT_EQ(at(2, 0), 255);  // 255 now drawn
}

TEST(Image, ExhaustedHeapGivesNoBlock) {
    start_patterned();
    hl_fail_allocs_after(0);
    ImageBlock* b = reinterpret_cast<ImageBlock*>(&b);
    img_get(0, 0, 15, 15, &b);
    EXPECT_EQ(b, nullptr);
    b = reinterpret_cast<ImageBlock*>(&b);
    img_get_clipped(0, 0, 15, 15, &b);
    EXPECT_EQ(b, nullptr);
}

// Captures and puts that reach off the page keep to it: an unclipped capture
// keeps its size (pixels off the page read as 0), so putting it back at the
// same corner restores what was on the page.
TEST(Image, OffThePageTouchesOnlyThePage) {
    start_patterned();
    ScratchPage page(0);
    std::memcpy(scr_page_address(1), pc_display_memory, SCR_PAGE_BYTES);
    ImageBlock* b = nullptr;
    if (STOPPED_OFF_LIMITS(img_get(-2, 197, 3, 202, &b))) return;
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->w, 6);
    EXPECT_EQ(b->h, 6);
    EXPECT_EQ(pixel_of(b, 0, 0), 0);
    EXPECT_EQ(pixel_of(b, 2, 0), at(0, 197));
    EXPECT_EQ(pixel_of(b, 5, 2), at(3, 199));
    EXPECT_EQ(pixel_of(b, 5, 3), 0);
    std::vector<uint8_t> before(scr_page_address(1), scr_page_address(1) + SCR_PAGE_BYTES);
    std::memset(scr_page_address(1), BACK, SCR_PAGE_BYTES);
    img_put(-2, 197, b);
    EXPECT_EQ(at(0, 197), before[197 * 320]);
    EXPECT_EQ(at(3, 199), before[199 * 320 + 3]);
    EXPECT_EQ(at(4, 199), BACK);
    EXPECT_EQ(at(318, 196), BACK);  // the row above, where -2 would wrap to
    pc_far_free(b);

    ImageBlock16 cursor = numbered_block();  // half-clipped puts past their free edges
    img_put_sprite_vclip(-8, 0, &cursor);
    img_put_sprite_hclip(0, 190, &cursor);
    EXPECT_EQ(at(0, 0), pixel_of(&cursor, 8, 0));
    EXPECT_EQ(at(0, 199), pixel_of(&cursor, 0, 9));

    img_get(-32768, -32768, 32767, 32767, &b);  // more than a page: nothing captured
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->w, 0);
    EXPECT_EQ(b->h, 0);
    pc_far_free(b);
}

}  // namespace
