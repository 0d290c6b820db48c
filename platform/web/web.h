// web.h: the machine in a browser tab, a <canvas> with the page's keyboard and pointer.
//
// Page 0 is shown through the DAC on a 320 x 200 canvas that the page scales
// to 4:3. The page's key and pointer events are translated here as they come
// (so that the page knows at once whether to keep a key from the browser) and
// queued; the machine receives them only inside its key waits, which suspend
// the program (Asyncify) until an event or a timer wakes it. The parts below
// the first rule need no browser: the tests and the replay tool link them.
#pragma once

#include "input/keyboard.h"

#include <cstdint>

// What the program asks of the page, handed to web_start by the program's entry.
struct WebProgram {
    const KeyCode* chords;  // the Ctrl chords the program answers, as they type (KEY_CTRL_S ...), ending in 0
    const char* sets_dir;   // where the browser's storage is mounted: the program's current directory
    const char* sample;     // the set copied into the storage when the page names none and it is not there
};

// ---- Translation, without a browser -------------------------------------------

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
// into the word the PC's BIOS would type. Called by web_post_key and the replay tool.
WebKeyPress web_key_press(const char* code, const char* key, uint8_t mods);

// The Ctrl chords (as they type, ending in 0) that web_key_press claims from the
// browser; every other Ctrl or Alt chord stays the browser's. None until set.
// Called by web_start with the program's, and by the tests.
void web_keep_chords(const KeyCode* chords);

// The port-60h bytes of one press or release of KeyboardEvent.code: E0h first
// for extended keys, bit 7 set on release. Returns how many (0 for keys the PC
// did not have). Called by web_post_key and the replay tool.
int web_key_scan_bytes(const char* code, bool release, uint8_t bytes[2]);

// A position in the canvas's box (CSS pixels from its top-left corner, the box
// w x h) as a screen pixel; outside the box the result lies off the screen,
// for the driver to keep in range. Called by web_post_pointer.
void web_box_to_screen(double w, double h, double px, double py, int32_t* x, int32_t* y);

// PointerEvent.buttons (1 left, 2 right, 4 middle) as the driver's buttons
// (bit 0 left, bit 1 right). Called by web_post_pointer.
uint16_t web_driver_buttons(int pointer_buttons);

// Converts a 320 x 200 page through a 768-byte 6-bit DAC into RGBA bytes, four
// a pixel, as a canvas's ImageData holds them. Called by the present.
void web_page_to_rgba(const uint8_t* page, const uint8_t* dac, uint8_t* rgba);

// ---- The event queue ---------------------------------------------------------

// Queues the scan bytes and the word of one key event for the machine.
// Returns the press's claim (0 for releases). Called by web_post_key.
uint8_t web_queue_key(const char* code, const char* key, uint8_t mods, bool down);

// Queues one pointer event (buttons as PointerEvent.buttons, the position in
// the canvas box of w x h CSS pixels). Called by web_post_pointer.
void web_queue_pointer(int buttons, double px, double py, double w, double h);

// Hands queued events to the machine in order, stopping once a key waits in
// the BIOS ring, as a typist's keys arrive one wait at a time. Returns how
// many were handed. Called by the pump.
int web_deliver_queued();

// Events queued and not yet delivered.
int web_queued();

// Empties the queue. Called by web_start and the tests.
void web_queue_reset();

// ---- In the browser ------------------------------------------------------------

// Installs the browser driver and gives a power-on machine, keeps the program's
// chords from the browser, mounts the browser's storage at the program's sets
// directory and makes it the current one; the canvas shows the program once it
// sets mode 13h. Returns the path of the set to open (in a static buffer): the
// one the page names (a file the user opened, or the last one used), else the
// sample, copied into the storage the first time. Called once by the page's
// program entry.
const char* web_start(const WebProgram& program);

// The page's key event: queued for the machine; returns 1 when the page should
// keep the key from the browser. Called by the page's keydown and keyup listeners.
extern "C" int web_post_key(int down, const char* code, const char* key, int mods);

// The page's pointer event over the canvas (or captured by it). Called by the
// page's pointer listeners.
extern "C" void web_post_pointer(int buttons, double px, double py, double w, double h);

// ---- For the browser test and the figures --------------------------------------

// Page 0 and the DAC (768 6-bit bytes) in the program's memory.
extern "C" const uint8_t* web_page_address();
extern "C" const uint8_t* web_dac_address();

// Presents page 0 now, whether or not it changed.
extern "C" void web_present_now();
