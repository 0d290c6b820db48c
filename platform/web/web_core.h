// web_core.h: the browser backend's core, which needs no browser: the key
// table, the frame conversion, the event queue (tovrenk_web_core). The
// backend's files, its tests and the replay tool include it.
#pragma once

#include "input/keyboard.h"

#include <cstdint>

// Modifier bits of a key event, as the page passes them.
constexpr uint8_t WEB_SHIFT = 1;
constexpr uint8_t WEB_CTRL = 2;
constexpr uint8_t WEB_ALT = 4;
constexpr uint8_t WEB_META = 8;
constexpr uint8_t WEB_NUMLOCK = 16;  // Num Lock is on (getModifierState)

// What one key press gives the BIOS, and whether the page keeps the key from
// the browser (preventDefault).
struct WebKeyPress {
    uint16_t word;  // the BIOS key word, 0 when the press types nothing
    uint8_t claim;  // 1: the program uses the key, the browser must not
};

// Translates a press by KeyboardEvent.code, KeyboardEvent.key and modifiers
// into the word the PC's BIOS would type. Called by web_queue_key and the replay tool.
WebKeyPress web_key_press(const char* code, const char* key, uint8_t mods);

// The Ctrl chords (as they type, ending in 0) that web_key_press claims from the
// browser; every other Ctrl or Alt chord stays the browser's. None until set.
// Called by web_start with the program's, and by the tests.
void web_keep_chords(const KeyCode* chords);

// The port-60h bytes of one press or release of KeyboardEvent.code: E0h first
// for extended keys, bit 7 set on release. Returns how many (0 for keys the PC
// did not have). Called by web_queue_key and the replay tool.
int web_key_scan_bytes(const char* code, bool release, uint8_t bytes[2]);

// A position in the canvas's box (CSS pixels from its top-left corner, the box
// w x h) as a screen pixel; outside the box the result lies off the screen,
// for the driver to keep in range. Called by web_queue_pointer.
void web_box_to_screen(double w, double h, double px, double py, int32_t* x, int32_t* y);

// PointerEvent.buttons (1 left, 2 right, 4 middle) as the driver's buttons
// (bit 0 left, bit 1 right). Called by web_queue_pointer.
uint16_t web_driver_buttons(int pointer_buttons);

// The canvas's size in device pixels: 320 x 200 at start, then the page's box.
extern int32_t web_canvas_width, web_canvas_height;

// Sizes the canvas (at least 1 x 1) and settles which page column and row,
// or which two with their weights, each of its pixels shows: every page pixel
// as large as another, by the even sharp scale of platform/even_scale.h.
// Called by web_set_canvas and the tests.
void web_canvas_resize(int32_t w, int32_t h);

// Converts a 320 x 200 page through a 768-byte 6-bit DAC into the canvas's
// RGBA bytes, four a pixel, as a canvas's ImageData holds them; they stay in
// this module's buffer until the next call or resize. Called by the present.
const uint8_t* web_page_to_canvas(const uint8_t* page, const uint8_t* dac);

// ---- The event queue ---------------------------------------------------------

// Queues the scan bytes and the word of one key event for the machine.
// Returns the press's claim (0 for releases). Called by web_post_key.
uint8_t web_queue_key(const char* code, const char* key, uint8_t mods, bool down);

// Queues one pointer event (buttons as PointerEvent.buttons, the position in
// the canvas box of w x h CSS pixels; `finger` 1 for a touch, which shows no
// cursor). Called by web_post_pointer.
void web_queue_pointer(int buttons, double px, double py, double w, double h, uint8_t finger);

// Hands queued events to the machine in order, stopping once a key waits in
// the BIOS ring, as a typist's keys arrive one wait at a time. Returns how
// many were handed. Called by the pump.
int web_deliver_queued();

// Events queued and not yet delivered. Read by the tests.
int web_queued();

// Empties the queue. Called by web_start and the tests.
void web_queue_reset();
