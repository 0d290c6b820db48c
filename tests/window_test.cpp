// Bevelled frames and pop-up windows: frame geometry, size limits, centring,
// and windows that put back what lay under them.

#include "headless.h"
#include "machine/pc.h"
#include "support/fresh.h"
#include "support/screen_page.h"
#include "tovrenk.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Draws frames and windows on a fresh machine and reads the screen memory back. Where nothing may
// change, or a closed window must leave no trace, a test fills the page with a pattern, copies it
// and compares the whole page afterwards. Where the place of an edge matters, the page is filled
// with 200 instead, which is none of the frame's colours 7, 8 and 15. win_open hands the caller a
// block of saved pixels, and win_close needs that block with the same top-left corner to put them
// back and free it.
constexpr uint8_t UNTOUCHED = 200;

// The frame spans (10, 20) to (40, 50). On the outer edge the lit row and column own the shared
// corners, so top right and bottom left are 15. The engraved line five pixels in reverses this:
// its dark sides own them, so (35, 25) and (15, 45) are 8, and only (35, 45) turns 15.
TEST(WinFrame, EdgesFaceAndEngravedLineMeetWhereTheyShould) {
    fresh_machine();
    std::memset(pc_display_memory, UNTOUCHED, PC_PAGE_BYTES);
    const int x1 = 10, y1 = 20, x2 = 40, y2 = 50;
    ASSERT_EQ(win_frame(x1, y1, x2, y2), WIN_OK);
    // clang-format off
    struct Case { int x, y; uint8_t colour; const char* where; };
    const Case cases[] = {
        {x1, y1, 15, "top-left corner"},         {x2, y1, 15, "top-right corner is the lit top row"},
        {x1, y2, 15, "bottom-left corner is the lit left column"},
        {x2, y2, 8, "bottom-right corner"},      {x1 + 1, y2, 8, "bottom row starts one in"},
        {x1 + 1, y2 - 1, 15, "inner left column reaches the bottom"},
        {x1 + 2, y2 - 1, 8, "inner bottom row"}, {x2 - 1, y1 + 1, 15, "inner top row ends one short"},
        {x2, y1 + 1, 8, "right column"},         {x2 - 1, y2 - 2, 8, "inner right column"},
        {x1 + 2, y1 + 2, 7, "face corner"},      {x2 - 2, y2 - 2, 7, "face corner"},
        {x1 + 5, y1 + 5, 8, "engraved top-left"}, {x2 - 5, y1 + 5, 8, "engraved top-right"},
        {x1 + 5, y2 - 5, 8, "engraved bottom-left"}, {x2 - 5, y2 - 5, 15, "engraved bottom-right"},
        {x2 - 5, y1 + 6, 15, "engraved right column"}, {x1 + 6, y2 - 5, 15, "engraved bottom row"},
        {x1 + 4, y1 + 10, 7, "face outside the engraved line"},
        {x1 + 6, y1 + 6, 7, "face inside the engraved line"},
        {x1 - 1, y1, UNTOUCHED, "left of the frame"}, {x2 + 1, y2, UNTOUCHED, "right of the frame"},
        {x1, y1 - 1, UNTOUCHED, "above the frame"},   {x2, y2 + 1, UNTOUCHED, "below the frame"},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(pixel(c.x, c.y), c.colour) << c.where << " (" << c.x << ", " << c.y << ")";
}

// win_frame judges the differences x2 - x1 and y2 - y1, not pixel counts. The patterned page shows
// up a frame that was partly drawn before the refusal.
TEST(WinFrame, RefusesDifferencesOutsideItsLimitsAndDrawsNothing) {
    // clang-format off
    struct Case { int16_t x1, y1, x2, y2; uint8_t status; };
    const Case cases[] = {
        {10, 10, 22, 40, WIN_BAD_WIDTH},   // x2 - x1 = 12
        {10, 10, 40, 22, WIN_BAD_HEIGHT},  // y2 - y1 = 12
        {40, 10, 10, 40, WIN_BAD_WIDTH},   // x2 below x1
        {10, 40, 40, 10, WIN_BAD_HEIGHT},
        {0, 0, 321, 40, WIN_BAD_WIDTH},
        {0, 0, 40, 201, WIN_BAD_HEIGHT},
        {10, 10, 12, 12, WIN_BAD_WIDTH},   // width is checked first
    };
    // clang-format on
    for (const Case& c : cases) {
        fresh_machine();
        fill_pattern();
        std::vector<uint8_t> before = page_copy();
        EXPECT_EQ(win_frame(c.x1, c.y1, c.x2, c.y2), c.status) << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2;
        EXPECT_EQ(page_copy(), before);
    }
    fresh_machine();
    // From 10 to 23 is a difference of 13, so 14 pixels a side.
    EXPECT_EQ(win_frame(10, 10, 23, 23), WIN_OK);  // 13 is the least difference
}

// win_open counts both end pixels: 0 to 319 is 320 across and refused, while 0 to 318 is 319 and
// passes, which lets the second case reach the height check. There 0 to 199 is 200 rows, one too
// many.
TEST(WinOpen, SizeChecksCountPixelsAndLeaveEverythingAsItWas) {
    // clang-format off
    struct Case { int16_t x1, y1, x2, y2; uint8_t status; };
    const Case cases[] = {
        {0, 0, 319, 199, WIN_BAD_WIDTH},  // 320 pixels across, though the frame would take it
        {0, 0, 318, 199, WIN_BAD_HEIGHT},
        {10, 10, 21, 40, WIN_BAD_WIDTH},  // 12 pixels
        {40, 10, 10, 40, WIN_BAD_WIDTH},
        {10, 40, 40, 10, WIN_BAD_HEIGHT},
        {10, 10, 40, 21, WIN_BAD_HEIGHT},
    };
    // clang-format on
    for (const Case& c : cases) {
        fresh_machine();
        fill_pattern();
        std::vector<uint8_t> before = page_copy();
        ImageBlock caller_block{};
        ImageBlock* block = &caller_block;  // what the caller held must survive
        EXPECT_EQ(win_open(c.x1, c.y1, c.x2, c.y2, &block), c.status);
        EXPECT_EQ(block, &caller_block);
        // A refused size must not leave a heap block behind, since the caller gets no pointer with
        // which to free it.
        EXPECT_EQ(hl_blocks_in_use(), 0);
        EXPECT_EQ(page_copy(), before);
    }
}

// The two limits differ by one pixel. From 10 to 22 is 13 pixels, enough for win_open, but a
// difference of 12, too small for win_frame. The window therefore opens with WIN_OK and a saved
// block while the page stays unchanged, and it must still be closed to release the block.
TEST(WinOpen, ThirteenPixelsAreSavedButNotFramed) {
    // clang-format off
    struct Case { int16_t x2, y2; };
    // clang-format on
    for (Case c : {Case{22, 40}, Case{40, 22}}) {
        fresh_machine();
        fill_pattern();
        std::vector<uint8_t> before = page_copy();
        ImageBlock* block = nullptr;
        ASSERT_EQ(win_open(10, 10, c.x2, c.y2, &block), WIN_OK);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->w, c.x2 - 10 + 1);
        EXPECT_EQ(block->h, c.y2 - 10 + 1);
        EXPECT_EQ(page_copy(), before);
        win_close(10, 10, block);
        EXPECT_EQ(hl_blocks_in_use(), 0);
    }
}

TEST(WinOpen, ExhaustedHeapReportsItsOwnStatusAndDrawsNothing) {
    fresh_machine();
    fill_pattern();
    std::vector<uint8_t> before = page_copy();
    // Set after fresh_machine, with 0 allocations allowed to succeed, so that the first one
    // win_open asks for fails.
    hl_fail_allocs_after(0);
    ImageBlock* block = nullptr;
    EXPECT_EQ(win_open(10, 10, 100, 100, &block), WIN_NO_MEMORY);
    EXPECT_EQ(block, nullptr);
    EXPECT_EQ(page_copy(), before);
    win_close(10, 10, block);  // a caller that closes what it could not open
    EXPECT_EQ(page_copy(), before);
}

TEST(WinOpen, LargestWindowSavesEveryPixelItCovers) {
    fresh_machine();
    fill_pattern();
    std::vector<uint8_t> before = page_copy();
    ImageBlock* block = nullptr;
    ASSERT_EQ(win_open(0, 0, 318, 198, &block), WIN_OK);
    EXPECT_EQ(block->w, 319);
    EXPECT_EQ(block->h, 199);
    // The block's rows are 319 bytes long and the page's 320, so the same last pixel lies at
    // offset 63480 in the block and 63678 in the page. A save that used the wrong row length would
    // miss it.
    EXPECT_EQ(img_pixels(block)[198 * 319 + 318], before[198 * 320 + 318]);
    EXPECT_EQ(pixel(318, 198), 8);
    win_close(0, 0, block);
    EXPECT_EQ(page_copy(), before);
}

// The corner is (320 - width) / 2 and (200 - height) / 2, and the far corner adds the size again.
// Width 17 gives 303 / 2 = 151 and then 168. Both ends belong to the window, so the saved block is
// one pixel larger each way than the size asked for.
TEST(WinOpenCentred, CornersForOddAndEvenSizes) {
    // clang-format off
    struct Case { uint16_t width, height; int16_t x1, y1, x2, y2; };
    const Case cases[] = {
        {16, 14, 152, 93, 168, 107},
        {144, 104, 88, 48, 232, 152},
        {15, 13, 152, 93, 167, 106},   // odd: the remainder is dropped on both sides
        {17, 15, 151, 92, 168, 107},
        {312, 176, 4, 12, 316, 188},
        {318, 198, 1, 1, 319, 199},
    };
    // clang-format on
    for (const Case& c : cases) {
        fresh_machine();
        std::memset(pc_display_memory, UNTOUCHED, PC_PAGE_BYTES);
        int16_t x1 = -1, y1 = -1;
        ImageBlock* block = nullptr;
        ASSERT_EQ(win_open_centred(&x1, &y1, &block, c.width, c.height), WIN_OK) << c.width << "x" << c.height;
        EXPECT_EQ(x1, c.x1);
        EXPECT_EQ(y1, c.y1);
        EXPECT_EQ(block->w, c.width + 1);
        EXPECT_EQ(block->h, c.height + 1);
        EXPECT_EQ(pixel(c.x1, c.y1), 15);
        EXPECT_EQ(pixel(c.x2, c.y2), 8);
        if (c.x1 > 0) {
            EXPECT_EQ(pixel(c.x1 - 1, c.y1), UNTOUCHED);
        }
        // The 318 x 198 window ends on row 199, the last of the page, so there is no pixel below
        // it to read.
        if (c.y2 < 199) {
            EXPECT_EQ(pixel(c.x2, c.y2 + 1), UNTOUCHED);
        }
        win_close(x1, y1, block);
    }
}

// The corner is worked out and stored before the size is judged. For width 400, 320 - 400 is
// 0xFFB0 in 16 bits, and halving that as unsigned gives 0x7FD8, or 32728, rather than -40.
TEST(WinOpenCentred, StoresTheCornerEvenWhenTheWindowIsRefused) {
    // clang-format off
    struct Case { uint16_t width, height; int16_t x1, y1; uint8_t status; };
    const Case cases[] = {
        {319, 100, 0, 50, WIN_BAD_WIDTH},  // 320 pixels across
        {100, 199, 110, 0, WIN_BAD_HEIGHT},
        {11, 100, 154, 50, WIN_BAD_WIDTH},
        {400, 100, int16_t(0xFFB0 >> 1), 50, WIN_BAD_WIDTH},  // 320 - 400 wraps before the halving
    };
    // clang-format on
    for (const Case& c : cases) {
        fresh_machine();
        int16_t x1 = -1, y1 = -1;
        ImageBlock* block = nullptr;
        EXPECT_EQ(win_open_centred(&x1, &y1, &block, c.width, c.height), c.status);
        EXPECT_EQ(x1, c.x1);
        EXPECT_EQ(y1, c.y1);
        EXPECT_EQ(block, nullptr);
    }
}

// The upper block holds part of the lower window where the two overlap, so the order of closing
// matters: closing the lower one first would let the upper one paint that part back afterwards.
TEST(WinClose, StackedWindowsClosedInReverseRestoreThePageByteForByte) {
    fresh_machine();
    fill_pattern();
    std::vector<uint8_t> before = page_copy();
    ImageBlock *lower = nullptr, *upper = nullptr;
    ASSERT_EQ(win_open(20, 20, 200, 150, &lower), WIN_OK);
    gfx_box(40, 40, 180, 60, 33);  // the lower window's contents
    // Taken after the box is drawn, so closing the upper window must bring back the lower one's
    // frame and contents, not the bare pattern.
    std::vector<uint8_t> with_lower = page_copy();
    ASSERT_EQ(win_open(100, 80, 300, 190, &upper), WIN_OK);
    win_close(100, 80, upper);
    EXPECT_EQ(page_copy(), with_lower);
    win_close(20, 20, lower);
    EXPECT_EQ(page_copy(), before);
    EXPECT_EQ(hl_blocks_in_use(), 0);
}

// Page 1 is filled with 44 and the displayed page with 200, so a save or a frame that went to the
// wrong page shows in the value read back.
TEST(WinOpen, SavesAndFramesTheActivePage) {
    fresh_machine();
    ASSERT_EQ(scr_alloc_pages(1), 0);
    std::memset(pc_display_memory, UNTOUCHED, PC_PAGE_BYTES);
    scr_active_page = 1;
    std::memset(scr_page_address(1), 44, PC_PAGE_BYTES);
    ImageBlock* block = nullptr;
    ASSERT_EQ(win_open(10, 10, 60, 60, &block), WIN_OK);
    EXPECT_EQ(scr_page_address(1)[10 * 320 + 10], 15);
    EXPECT_EQ(pixel(10, 10), UNTOUCHED);
    win_close(10, 10, block);
    EXPECT_EQ(scr_page_address(1)[10 * 320 + 10], 44);
}

}  // namespace
