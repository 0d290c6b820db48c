// screen.cpp: the page table, the off-screen pages and the clip window.

#include "screen/screen.h"

#include "machine/pc.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

static_assert(SCR_WIDTH == PC_SCREEN_WIDTH && SCR_HEIGHT == PC_SCREEN_HEIGHT && SCR_PAGE_BYTES == PC_PAGE_BYTES);

namespace {

// The start values of the module's globals: the definitions below take them
// and scr_reset_state puts them back.
struct ScreenStart {
    int16_t active_page;
    uint16_t page_count;
    uint8_t transparent_colour;
    ClipWindow clip;
};
constexpr ScreenStart START = {0, 0, 255, {0, SCR_WIDTH - 1, 0, SCR_HEIGHT - 1}};
constexpr uint8_t* START_PAGE = pc_display_memory;  // every entry of the page table

}  // namespace

int16_t scr_active_page = START.active_page;
uint16_t scr_page_count = START.page_count;
PageTable scr_page_segment = {START_PAGE, START_PAGE, START_PAGE, START_PAGE};
void* scr_page_block[SCR_PAGES] = {};
uint8_t scr_transparent_colour = START.transparent_colour;
ClipWindow scr_clip = START.clip;

void scr_reset_state() {
    scr_active_page = START.active_page;
    scr_page_count = START.page_count;
    for (uint8_t*& page : scr_page_segment) page = START_PAGE;
    for (void*& block : scr_page_block) block = nullptr;
    scr_transparent_colour = START.transparent_colour;
    scr_clip = START.clip;
}

namespace {

// Gives every heap page back and points entries 1-3 at the display again.
// Pages without a block are skipped, so nothing is given back twice and the
// display memory never reaches the heap.
void release_pages() {
    for (int16_t i = 1; i < SCR_PAGES; i++) {
        if (!scr_page_block[i]) continue;
        pc_far_free(scr_page_block[i]);
        scr_page_block[i] = nullptr;
        scr_page_segment[i] = pc_display_memory;
    }
}

// The first SCR_PAGE_ALIGN boundary inside a block.
uint8_t* aligned_page(void* block) {
    const uintptr_t at = reinterpret_cast<uintptr_t>(block);
    return static_cast<uint8_t*>(block) + ((SCR_PAGE_ALIGN - at % SCR_PAGE_ALIGN) % SCR_PAGE_ALIGN);
}

}  // namespace

void scr_set_clip(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    scr_clip.left = left;
    scr_clip.top = top;
    scr_clip.right = right;
    scr_clip.bottom = bottom;
}

uint8_t scr_alloc_pages(uint16_t count) {
    if (count < 1 || count > SCR_PAGES - 1) return 1;
    release_pages();
    scr_page_count = count;
    scr_active_page = 0;
    for (uint16_t i = 1; i <= count; i++) {
        void* block = pc_far_alloc(SCR_PAGE_BYTES + SCR_PAGE_ALIGN - 1);
        if (!block) {
            release_pages();
            scr_page_count = 0;
            return 2;
        }
        scr_page_block[i] = block;
        scr_page_segment[i] = aligned_page(block);
    }
    return 0;
}

void scr_free_pages() {
    release_pages();
    scr_active_page = 0;
}

uint8_t* scr_page_address(int16_t page) {
    SCR_RANGECHECK(page >= 0 && page < SCR_PAGES);
    return scr_page_segment[page];
}

void scr_copy_page(int16_t source, int16_t destination) {
    uint8_t* from = scr_page_address(source);
    uint8_t* to = scr_page_address(destination);
    if (from != to) std::memcpy(to, from, SCR_PAGE_BYTES);
}

void scr_show_page(int16_t page) {
    scr_active_page = 0;
    scr_copy_page(page, 0);
}

void scr_range_fault(const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: drawing outside its limits: %s\n", file, line, what);
    std::abort();
}
