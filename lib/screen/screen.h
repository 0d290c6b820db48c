// screen.h: the four drawing pages, the active page, the clip window and the
// transparent colour of sprites.
//
// Page 0 is the display memory (pc_display_memory); pages 1-3 are the
// display memory too until scr_alloc_pages gives them 64000-byte blocks of
// their own from the far heap. Every drawing operation reads scr_active_page
// and its entry in scr_page_segment once, at its start, so the mouse handler
// may switch to page 0 and back in the middle of a drawing without harm.
#pragma once

#include <cstdint>

// ---- Types -----------------------------------------------------------------

// The window that the clipped operations respect: inclusive edges, kept on
// the page and not empty by the callers. Stored in this order.
struct ClipWindow {
    int16_t left;
    int16_t right;
    int16_t top;
    int16_t bottom;
};

constexpr int16_t SCR_PAGES = 4;            // entries of the page table
constexpr int16_t SCR_WIDTH = 320;          // pixels a row, as mode 13h shows them
constexpr int16_t SCR_HEIGHT = 200;         // rows a page
constexpr uint32_t SCR_PAGE_BYTES = 64000;  // bytes a page, row after row

// The page table: where each page's first pixel lies. Pixel (x, y) is the
// byte at y * 320 + x from there.
using PageTable = uint8_t* [SCR_PAGES];

// ---- State -------------------------------------------------------------------

// Index 0-3 of the page that every drawing operation writes; 0 at start.
// Assigned directly by its users; set to 0 by alloc, free and show.
extern int16_t scr_active_page;

// Off-screen pages set up by the last successful scr_alloc_pages; 0 at start.
extern uint16_t scr_page_count;

// The page table; every entry is pc_display_memory at start and whenever
// it has no heap page. Entry 0 never changes. Read by every drawing operation.
extern PageTable scr_page_segment;

// The far-heap blocks behind pages 1-3, null while a page has none (entry 0
// is always null). A page starts at the first SCR_PAGE_ALIGN boundary inside
// its block, so that copies and rows move whole cache lines.
extern void* scr_page_block[SCR_PAGES];
constexpr uint32_t SCR_PAGE_ALIGN = 64;

// The colour that the sprite puts skip, 255 at start; also the colour of
// blank icons. No library operation assigns it.
extern uint8_t scr_transparent_colour;

// The clip window, 0, 319, 0, 199 at start. Set by scr_set_clip; read by the
// clipped captures and puts, gfx_noise_fill_clip and mou_set_range.
extern ClipWindow scr_clip;

// Puts every global above back to its start value, as the program finds them
// when it is loaded; heap pages are forgotten, not given back. Called by the
// tests' fresh machine.
void scr_reset_state();

// ---- Operations ----------------------------------------------------------------

// Stores the clip window as given (argument order left, top, right, bottom).
// Called by applications; the editor keeps the start value.
void scr_set_clip(int16_t left, int16_t top, int16_t right, int16_t bottom);

// Gives pages 1..count a heap page each and makes page 0 active. Returns 0
// when done, 1 when count is not 1-3 (nothing changes), 2 when the heap ran
// out (every off-screen page is then back on the display, count 0).
// Pages held from an earlier call are given back first. Contents not cleared.
uint8_t scr_alloc_pages(uint16_t count);

// Gives the off-screen pages back to the heap, points their entries at the
// display again and makes page 0 active. A second call gives nothing back.
void scr_free_pages();

// The first pixel of a page (0-3, unchecked). Used by the picture loader,
// the glyph plotters and applications that write a page directly.
uint8_t* scr_page_address(int16_t page);

// The first pixel of the active page. Read once at the start of every
// drawing operation and by the picture loaders.
inline uint8_t* scr_active_page_address() { return scr_page_address(scr_active_page); }

// Copies the 64000 bytes of page source onto page destination (0-3 each).
void scr_copy_page(int16_t source, int16_t destination);

// Makes page 0 active, then copies the given page onto the display.
void scr_show_page(int16_t page);

// The offset of pixel (x, y) from a page's first pixel, 0 <= x <= 319 and
// 0 <= y <= 199: y * 320 + x, formed as (y << 8) + (y << 6) + x.
inline uint32_t scr_pixel_offset(int x, int y) { return (uint32_t(y) << 8) + (uint32_t(y) << 6) + uint32_t(x); }

// ---- Range checks (debug builds) -------------------------------------------------

// Reports a drawing request outside the limits that callers keep, and stops.
// Only reached in builds with TOVRENK_RANGECHECK; release builds draw what
// lies on the page and nothing else.
[[noreturn]] void scr_range_fault(const char* what, const char* file, int line);

#ifdef TOVRENK_RANGECHECK
#define SCR_RANGECHECK(cond) ((cond) ? (void)0 : scr_range_fault(#cond, __FILE__, __LINE__))
#else
#define SCR_RANGECHECK(cond) ((void)sizeof((cond) ? 1 : 0))  // compiled, never run
#endif
