// sdl.h: the real machine, an SDL2 window with the host keyboard and mouse.
//
// Page 0 is shown through the DAC in a resizable window titled "Marrowby",
// 4:3 like a VGA monitor (320 x 200 drawn as 320 x 240), letterboxed and
// scaled to the window; Alt+Enter toggles fullscreen and Ctrl+F5 writes a
// screenshot. Keys become BIOS words and port-60h bytes, the mouse becomes
// driver events, both only while the program waits for input. The window's
// close button types Esc, so the program asks its own quit question. No SDL
// type appears here: the program's entry includes this header, and only the
// two operations below are its interface (sdl_pieces.h has the pieces).
#pragma once

#include <cstdint>

// Opens the display and the (still hidden) window, installs the driver and
// gives a power-on machine; the window appears when the program sets mode
// 13h. Returns 0, or 1 after a message on stderr when no display can be
// opened. Called once by the program's entry before anything else.
uint8_t sdl_start();

// Closes the window and the display. Called by the program's entry at exit.
void sdl_stop();
