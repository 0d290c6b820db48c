// sdl.h: the real machine, an SDL2 window with the host keyboard and mouse.
//
// Page 0 is shown through the DAC in a resizable window titled "Marrowby",
// 4:3 like a VGA monitor (320 x 200 drawn as 320 x 240), letterboxed and
// scaled to the window; Alt+Enter toggles fullscreen and Ctrl+F5 writes a
// screenshot. Keys become BIOS words and port-60h bytes, the mouse becomes
// driver events, both only while the program waits for input. The window's
// close button types Esc, so the program asks its own quit question. No SDL
// type appears here: the program's entry includes this header.
#pragma once

#include <cstdint>

// Opens the display and the (still hidden) window, installs the driver and
// gives a power-on machine; the window appears when the program sets mode
// 13h. Returns 0, or 1 after a message on stderr when no display can be
// opened. Called once by the program's entry before anything else.
uint8_t sdl_start();

// Closes the window and the display. Called by the program's entry at exit.
void sdl_stop();

// ---- For the benchmarks and the backend's tests --------------------------------

// Converts a 320 x 200 page through a 768-byte 6-bit DAC into ARGB8888
// pixels, `pitch` bytes a row. Called by the present and the benchmarks.
void sdl_page_to_argb(const uint8_t* page, const uint8_t* dac, uint32_t* pixels, int pitch);

// Presents a page now, unconditionally, without waiting for the display's
// next refresh. Called by the benchmarks.
void sdl_present_now(const uint8_t* page, const uint8_t* dac);

// Resizes the window (in window coordinates). Called by the benchmarks.
void sdl_set_window_size(int w, int h);

// Where the screen lies in a w x h area: 4:3, centred, as large as fits.
struct SdlBox {
    int x, y, w, h;
};
SdlBox sdl_fit_box(int w, int h);

// A window position in a box, as a screen pixel (x 0-319, y 0-199); outside
// the box the result lies off the screen, for the driver to keep in range.
void sdl_box_to_screen(const SdlBox& box, int wx, int wy, int32_t* x, int32_t* y);

// The centre of a screen pixel as a window position in a box.
void sdl_screen_to_box(const SdlBox& box, int x, int y, int* wx, int* wy);

// Writes a page through a 6-bit DAC as a 320 x 200 PNG in `dir`, named
// marrowby000.png, marrowby001.png ... never over an existing file. Puts the
// name written into `name` (at least 16 bytes). Returns 0, or 1 on failure.
uint8_t sdl_write_screenshot(const char* dir, const uint8_t* page, const uint8_t* dac, char* name);
