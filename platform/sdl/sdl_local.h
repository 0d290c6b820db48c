// sdl_local.h: the pieces of the SDL backend that meet each other.
//
// video.cpp owns the window and the frames, convert.cpp the pixels, window_box.cpp the
// 4:3 box and the mouse mapping through it, keys.cpp the key tables,
// events.cpp the event wait and the mouse, driver.cpp the HostDriver and the
// clock. Only files under platform/sdl include this header.
#pragma once

#include "sdl.h"
#include "sdl_pieces.h"

#include <SDL.h>

#include <cstdint>

// ---- video.cpp -------------------------------------------------------------------

// Creates the hidden window and settles, once, how frames reach it: through
// its window surface, or where that cannot be had through SDL's software
// renderer and a texture. 0, or 1 with the reason on stderr. Called by sdl_start.
uint8_t sdl_video_open();

// Destroys what sdl_video_open made. Called by sdl_stop.
void sdl_video_close();

// The video BIOS set a mode: 13h shows the window, any other hides it.
void sdl_video_set_mode(uint8_t mode);

// The refresh switch: 1 shows black, 0 shows page 0 again.
void sdl_video_set_refresh(uint8_t off);

// The program named what is open: the window's title (UTF-8), which already
// carries the mark of unsaved changes. Called by the machine.
void sdl_video_set_title(const char* text, uint8_t unsaved);

// The machine asks for a frame: shown now when page or DAC changed and a
// display refresh has passed since the last frame, else left due.
void sdl_video_present(const uint8_t* page, const uint8_t* dac);

// After the first frame, once: what waited for it (the refresh rate, the
// smallest size, the hidden pointer, text input). Called by the next
// present, event wait or sleep, so that none of it stands before the first frame.
void sdl_video_settle();

// Microseconds until a due frame should be shown (0 when it is late), or -1
// when none is due. Called by the event wait to bound its timeout.
int64_t sdl_video_due_in_us();

// Shows a due frame whose time has come. Called by the event wait and the sleep.
void sdl_video_show_due();

// The window was exposed: send the last frame again, whole, at once.
// Called by the event wait, the refresh switch and the resize below.
void sdl_video_redraw();

// The window's size changed: lay the frame out anew, bars and all, and send it.
// Called by the event wait and Alt+Enter.
void sdl_video_resized();

// Alt+Enter: fullscreen on the desktop's mode, or back to the window.
void sdl_video_toggle_fullscreen();

// Ctrl+F6: square pixels (whole multiples of 320 x 200) or back to 4:3, for the run.
void sdl_video_toggle_square();

// Where the screen lies in the window, in window coordinates (for the mouse).
SdlBox sdl_video_window_box();

// Moves the host pointer onto a screen pixel (the driver's position set).
void sdl_video_warp(int x, int y);

// The window, null before sdl_start. For the backend's tests.
SDL_Window* sdl_video_window();

// ---- fullscreen.cpp --------------------------------------------------------------

// Alt+Enter: the window over the whole display (the window manager's
// fullscreen, or by hand where no window manager runs), or back to where and
// as large as it was. Called by sdl_video_toggle_fullscreen.
void sdl_fullscreen_toggle(SDL_Window* window);

// Forgets the window's place before fullscreen. Called when the window closes.
void sdl_fullscreen_reset();

// ---- x11.cpp ----------------------------------------------------------------------

// Finds the window's X connection (none where it is not on X). Called when the window opens.
void sdl_x11_attach(SDL_Window* window);

// Whether a window manager runs on the window's X server (true where it is
// not on X). Called by Alt+Enter.
bool sdl_x11_window_manager(SDL_Window* window);

// Waits until the X server has sent something or `ms` have passed (-1: no
// limit); false, at once, where the window is not on X. Called by the event wait.
bool sdl_x11_wait(int ms);

// ---- shm.cpp -----------------------------------------------------------------------

// Opens a connection of our own to the window's X server for MIT-SHM puts;
// false (and nothing open) where the window is not on a local X server that
// has the extension. Called at the second frame (the first goes through
// the window surface, not held back by this).
bool sdl_shm_open(SDL_Window* window);

// Closes that connection and its segment. Called before the window is destroyed.
void sdl_shm_close();

// The segment's pixels for a w x h window (made anew when the size changed,
// once the X server has finished with the last put from it), 32 bits
// 0x00RRGGBB, `pitch` bytes a row; false where it cannot be had. Called by the frame update.
bool sdl_shm_pixels(int w, int h, uint8_t** pixels, int* pitch);

// Puts rectangles of the segment into the window without waiting for the X
// server; the next sdl_shm_pixels waits for it instead. Called by the frame update.
void sdl_shm_put(const SDL_Rect* rects, int n);

// ---- convert.cpp -----------------------------------------------------------------

// The DAC's 256 colours as ARGB8888 pixels into `lut`. Called by the frame
// update when the DAC changed, and by sdl_page_to_argb.
void sdl_dac_to_argb(const uint8_t* dac, uint32_t* lut);

// ---- keys.cpp --------------------------------------------------------------------

// What one key press gives the BIOS: a word at once, and whether the text
// input that SDL sends after it is typed too (paired with `text_scan`). A
// press that gave its own word (Ctrl+S, Alt+X ...) swallows its text.
struct SdlKeyPress {
    uint16_t word;      // 0 when the press gives no word by itself
    uint8_t text;       // 1 when the text that follows is typed
    uint8_t text_scan;  // the scan code to pair that text with
};

// Translates one press by SDL scancode, layout keycode and modifiers.
SdlKeyPress sdl_key_press(SDL_Scancode code, SDL_Keycode key, uint16_t mods);

// The port-60h bytes of one press or release: E0h first for extended keys,
// bit 7 set on release. Returns how many (0 for keys the PC does not have).
int sdl_key_scan_bytes(SDL_Scancode code, bool release, uint8_t bytes[2]);

// Words for typed text: each ASCII character as (scan, character), the first
// paired with `scan`, the rest with 0; other characters are skipped. Returns
// how many words were written, at most `room`.
int sdl_text_words(const char* text, uint8_t scan, uint16_t* words, int room);

// ---- events.cpp ------------------------------------------------------------------

// Waits for host events and delivers them (HostDriver::pump).
void sdl_pump(uint32_t timeout_us);

// Moves the host pointer for the driver's position set (HostDriver::move_pointer).
void sdl_move_pointer(uint16_t x2, uint16_t y);

// Forgets held buttons and awaited text. Called by sdl_start.
void sdl_events_reset();

// ---- driver.cpp ------------------------------------------------------------------

// Microseconds since sdl_start, monotonic (HostDriver::clock_us).
uint64_t sdl_clock_us();
