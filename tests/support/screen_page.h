// screen_page.h: looking at the pages in tests: page 0 (the display) and the active page.
#pragma once

#include "machine/pc.h"
#include "screen/screen.h"

#include <cstdint>
#include <vector>

// The 64000 bytes of the display, to compare before and after.
inline std::vector<uint8_t> page_copy() {
    return std::vector<uint8_t>(pc_display_memory, pc_display_memory + PC_PAGE_BYTES);
}

// Pixel (x, y) of the display.
inline uint8_t pixel(int x, int y) { return pc_display_memory[y * PC_SCREEN_WIDTH + x]; }

// Pixel (x, y) of the active page, to read or to set.
inline uint8_t& at(int x, int y) { return scr_active_page_address()[y * PC_SCREEN_WIDTH + x]; }

// Fills the display with a pattern in which neighbouring pixels differ, so a
// restore at the wrong place or from the wrong rows shows.
inline void fill_pattern() {
    for (uint32_t i = 0; i < PC_PAGE_BYTES; i++) pc_display_memory[i] = uint8_t(i * 7 + i / 320 * 13);
}
