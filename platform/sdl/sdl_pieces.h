// sdl_pieces.h: the SDL backend's pieces that its own files share with its
// tests, its benchmarks and its fuzz target: the page conversion, the present
// without a display's refresh, the renderer switch, the window's size, the
// 4:3 box and the page's layout in it, the mouse mapping, the screenshot.
// The program's entry does not include it (sdl.h is the program's interface).
#pragma once

#include "even_scale.h"

#include <cstdint>
#include <vector>

// Converts a 320 x 200 page through a 768-byte 6-bit DAC into ARGB8888
// pixels, `pitch` bytes a row. Called by the present and the benchmarks.
void sdl_page_to_argb(const uint8_t* page, const uint8_t* dac, uint32_t* pixels, int pitch);

// Presents a page now, without waiting for the display's next refresh: the
// rows that changed since the last present (all of them when the DAC did).
// Called by the benchmarks.
void sdl_present_now(const uint8_t* page, const uint8_t* dac);

// 1: the next sdl_start draws through SDL's renderer even where the window
// surface can be had, as where it cannot. Called by the benchmarks.
void sdl_prefer_renderer(uint8_t on);

// 1: the next sdl_start draws through SDL's window surface even where
// MIT-SHM puts could be had, as over a network display. Called by the benchmarks.
void sdl_prefer_window_surface(uint8_t on);

// Resizes the window (in window coordinates). Called by the benchmarks.
void sdl_set_window_size(int w, int h);

// Where the screen lies in a w x h area: 4:3, centred, as large as fits.
// Called by the window's layout and the backend's tests.
struct SdlBox {
    int x, y, w, h;
};
SdlBox sdl_fit_box(int w, int h);

// Where page 0 is drawn in a w x h window: the 4:3 box (sdl_fit_box); with
// `square`, the largest whole multiple of 320 x 200 that fits, centred (the
// 4:3 box where not even 1x fits). Called by the present and the mouse mapping.
SdlBox sdl_picture_box(int w, int h, uint8_t square);

// How page 0 is scaled into a window: the picture box, the whole factor
// across (0 where columns are mapped), what each box column and row shows
// (even_scale.h) and the first box column and row of each page column and row.
struct SdlLayout {
    SdlBox box{};
    int factor = 0;                 // box pixels across per page pixel; 0: by `columns`
    std::vector<EvenTap> columns;   // the page column(s) of each box column
    std::vector<EvenTap> rows;      // the page row(s) of each box row
    int column_start[321] = {};     // first box column that starts in each page column; [320] is box.w
    int row_start[201] = {};        // first box row that starts in each page row; [200] is box.h
    int spread = 0;                 // 4-pixel stores that fill one page column's box columns; 0: by `columns`
    std::vector<uint16_t> seams;    // each page column's last box column's weight of the next, once a channel;
                                    // empty with `spread`: no blends (a nearest scale, as the benchmarks lay out)
    std::vector<uint32_t> scratch;  // rows between the page and the window, for sdl_scale_area
};

// Page pixels from (x1, y1) to (x2, y2), inclusive.
struct SdlArea {
    int x1, y1, x2, y2;
};

// 1 (the default): the scaler blends seams with AVX2 where the processor has
// it; 0: with SSE2 alone, as on older processors. Set by the tests and benchmarks.
extern uint8_t sdl_scale_avx2;

// Lays page 0 out in a w x h window by the even sharp scale, in its 4:3 box
// or (`square`) in whole multiples. Called when the window surface changes.
void sdl_layout(SdlLayout* layout, int w, int h, uint8_t square);

// An area of the page through 256 looked-up colours, scaled by the layout
// into a window's pixels (`pitch` bytes a row, the box at its place), the
// seams beside it blended with what lies past it; the area is widened to
// whole groups of 4 page columns. Returns the window rectangle written. Called by the present and the benchmarks.
SdlBox sdl_scale_area(SdlLayout& layout, const uint8_t* page, const uint32_t* lut, uint32_t* pixels, int pitch,
                      SdlArea area);

// A window position in a box, as a screen pixel (x 0-319, y 0-199); outside
// the box the result lies off the screen, for the driver to keep in range.
void sdl_box_to_screen(const SdlBox& box, int wx, int wy, int32_t* x, int32_t* y);

// The centre of a screen pixel as a window position in a box. Called by the
// video module to put the host pointer, and by the backend's tests.
void sdl_screen_to_box(const SdlBox& box, int x, int y, int* wx, int* wy);

// Writes a page through a 6-bit DAC as a 320 x 200 PNG in `dir`, named
// marrowby000.png, marrowby001.png ... never over an existing file. Puts the
// name written into `name` (at least 16 bytes). Returns 0, or 1 on failure.
uint8_t sdl_write_screenshot(const char* dir, const uint8_t* page, const uint8_t* dac, char* name);
