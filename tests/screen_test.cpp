// Pages: the page table, off-screen pages on the heap, copies, the clip window.

#include "machine/pc.h"
#include "screen/screen.h"

#include <gtest/gtest.h>

#include <cstring>

#include "headless.h"
#include "machine/host.h"
#include "screen/draw.h"
#include "support/fresh.h"

namespace {

// A page without a heap block has the display's address in the page table, so comparing pointers
// tells the two kinds apart.
bool on_display(int16_t page) { return scr_page_segment[page] == pc_display_memory; }

// The active page is set to 2 beforehand because a successful call would set it to 0; a refused
// one must leave it. FFFFh would be -1 if the count were taken as signed.
TEST(Screen, AllocRefusesCountsOutsideOneToThreeAndChangesNothing) {
    for (uint16_t count : {0, 4, 0xFFFF}) {
        SCOPED_TRACE(count);
        fresh_machine();
        scr_active_page = 2;
        EXPECT_EQ(scr_alloc_pages(count), 1);
        EXPECT_EQ(scr_active_page, 2);
        EXPECT_EQ(scr_page_count, 0);
        for (int16_t i = 0; i < SCR_PAGES; i++) EXPECT_TRUE(on_display(i));
        EXPECT_EQ(hl_blocks_in_use(), 0);
    }
}

TEST(Screen, AllocGivesHeapPagesAndLeavesTheRestOnTheDisplay) {
    fresh_machine();
    scr_active_page = 2;
    ASSERT_EQ(scr_alloc_pages(2), 0);
    EXPECT_EQ(scr_active_page, 0);
    EXPECT_EQ(scr_page_count, 2);
    EXPECT_EQ(scr_page_address(0), pc_display_memory);
    EXPECT_FALSE(on_display(1));
    EXPECT_FALSE(on_display(2));
    EXPECT_NE(scr_page_segment[1], scr_page_segment[2]);
    EXPECT_TRUE(on_display(3));
    EXPECT_EQ(hl_blocks_in_use(), 2);
    for (int16_t i = 1; i <= 2; i++) {  // aligned, and the whole page inside its block
        const auto* block = static_cast<const uint8_t*>(scr_page_block[i]);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(scr_page_segment[i]) % SCR_PAGE_ALIGN, 0u);
        EXPECT_GE(scr_page_segment[i], block);
        // Rounding the block's start up to the alignment skips at most SCR_PAGE_ALIGN - 1 bytes,
        // so a block that much longer than a page always holds a whole one.
        EXPECT_LE(scr_page_segment[i] + SCR_PAGE_BYTES, block + SCR_PAGE_BYTES + SCR_PAGE_ALIGN - 1);
    }

    scr_active_page = 3;  // no page of its own: draws on the screen
    gfx_put_pixel(7, 9, 42);
    // The next pixel must land in page 1 alone, which is why its place on the display is checked
    // to be still 0.
    scr_active_page = 1;
    gfx_put_pixel(8, 9, 43);
    EXPECT_EQ(pc_display_memory[9 * 320 + 7], 42);
    EXPECT_EQ(pc_display_memory[9 * 320 + 8], 0);
    EXPECT_EQ(scr_page_address(1)[9 * 320 + 8], 43);
    scr_free_pages();
}

// Status 2 tells a lack of memory from the 1 of a bad count. Unlike a bad count, this failure does
// set the active page to 0.
TEST(Screen, ExhaustedHeapLeavesNoPageEntryBehind) {
    fresh_machine();
    hl_fail_allocs_after(2);  // the third page cannot be had
    scr_active_page = 1;
    EXPECT_EQ(scr_alloc_pages(3), 2);
    EXPECT_EQ(scr_page_count, 0);
    EXPECT_EQ(scr_active_page, 0);
    for (int16_t i = 0; i < SCR_PAGES; i++) EXPECT_TRUE(on_display(i));
    EXPECT_EQ(hl_blocks_in_use(), 0);  // the two it had were given back
}

TEST(Screen, FreeingTwiceOrAllocatingAgainNeverLosesOrRepeatsABlock) {
    fresh_machine();
    ASSERT_EQ(scr_alloc_pages(3), 0);
    // Called without a free in between: one block in use afterwards shows that the old three were
    // released and not just overwritten in the table.
    ASSERT_EQ(scr_alloc_pages(1), 0);  // the three held before are given back
    EXPECT_EQ(hl_blocks_in_use(), 1);
    EXPECT_TRUE(on_display(2));
    EXPECT_TRUE(on_display(3));
    scr_active_page = 1;
    scr_free_pages();
    // Set again so that the second free has something to reset, even with no block left.
    scr_active_page = 1;
    scr_free_pages();  // nothing left to give back; page 0 still the display
    EXPECT_EQ(hl_blocks_in_use(), 0);
    EXPECT_EQ(scr_active_page, 0);
    EXPECT_EQ(scr_page_count, 1);  // kept until the next alloc
    for (int16_t i = 0; i < SCR_PAGES; i++) EXPECT_TRUE(on_display(i));
}

TEST(Screen, CopyAndShowMoveWholePages) {
    fresh_machine();
    ASSERT_EQ(scr_alloc_pages(2), 0);
    // Neighbouring bytes differ, so a copy that is shifted by one byte is noticed.
    for (uint32_t i = 0; i < SCR_PAGE_BYTES; i++) scr_page_address(1)[i] = uint8_t(i * 7 + 3);
    std::memset(scr_page_address(2), 0, SCR_PAGE_BYTES);
    scr_copy_page(1, 2);
    EXPECT_EQ(std::memcmp(scr_page_address(1), scr_page_address(2), SCR_PAGE_BYTES), 0);
    scr_copy_page(2, 2);  // onto itself: unchanged
    EXPECT_EQ(std::memcmp(scr_page_address(1), scr_page_address(2), SCR_PAGE_BYTES), 0);

    scr_active_page = 2;
    // Copies the page to the display and makes page 0 active, so later drawing goes to the screen.
    scr_show_page(2);
    EXPECT_EQ(scr_active_page, 0);
    EXPECT_EQ(std::memcmp(pc_display_memory, scr_page_address(1), SCR_PAGE_BYTES), 0);
    scr_active_page = 1;
    // Page 0 is the display itself: the picture stays as it is, but the active page is still set
    // to 0.
    scr_show_page(0);
    EXPECT_EQ(scr_active_page, 0);
    EXPECT_EQ(std::memcmp(pc_display_memory, scr_page_address(1), SCR_PAGE_BYTES), 0);
    scr_free_pages();
}

TEST(Screen, SetClipTakesLeftTopRightBottom) {
    fresh_machine();
    // Four different numbers, so any two swapped arguments would fail a check.
    scr_set_clip(10, 20, 100, 50);
    EXPECT_EQ(scr_clip.left, 10);
    EXPECT_EQ(scr_clip.right, 100);
    EXPECT_EQ(scr_clip.top, 20);
    EXPECT_EQ(scr_clip.bottom, 50);
}

}  // namespace
