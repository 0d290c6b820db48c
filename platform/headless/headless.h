// headless.h: a PC without a screen, for tests and tools.
//
// Page 0 and the DAC stay in memory; input comes from a script of key words,
// port-60h scan bytes, mouse driver events and clock advances, consumed one at
// a time only while the program waits for a key (INT 16h AH=00h). The clock
// is virtual: it moves only when the script advances it or the program waits
// through the BIOS wait, so double clicks and delays are deterministic. Every
// service and port call is recorded with its registers, and the far heap
// counts its blocks and fails on request.
#pragma once

#include "machine/host.h"

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

// Thrown by the key wait when the script is used up and no key waits: the
// program would wait for ever. Tests catch it to end a replay.
struct HeadlessScriptEnded : std::runtime_error {
    HeadlessScriptEnded() : std::runtime_error("headless: script ended while waiting for a key") {}
};

// Installs the headless driver and gives a power-on machine: empty script,
// clock at 0, empty record. Called by the test support and the tools.
void hl_start();

// A typed key as a BIOS word, delivered at the next key wait.
void hl_queue_key(uint16_t word);

// A byte at port 60h (make, break, E0h prefix) for the key-state handler.
void hl_queue_scan(uint8_t byte);

// A mouse driver event: buttons (bit 0 left, bit 1 right), x in driver units
// (twice the pixel), y.
void hl_queue_mouse(uint16_t buttons, uint16_t x2, uint16_t y);

// The same in screen pixels: x is doubled for the driver.
void hl_queue_mouse_px(uint16_t buttons, int16_t x, int16_t y);

// A click of the window's close button: Esc typed and the click noted, as
// the SDL window does.
void hl_queue_close();

// Runs `call` when the script reaches it: between two deliveries, while the
// program waits for a key. Tests look at the screen and the model with it.
void hl_queue_call(std::function<void()> call);

// Moves the virtual clock on by whole BIOS ticks when the script reaches it.
void hl_queue_ticks(uint16_t ticks);

// Scripted events not yet delivered.
size_t hl_pending();

// Puts a key word straight into the BIOS ring now, as if typed ahead.
void hl_type_ahead(uint16_t word);

// The virtual clock, in microseconds since hl_start.
uint64_t hl_clock_us();

// Moves the virtual clock on by whole BIOS ticks now.
void hl_advance_ticks(uint16_t ticks);

// The record of service and port calls since hl_start or hl_clear_calls.
const std::vector<ServiceCall>& hl_calls();
void hl_clear_calls();

// Calls of INT `vector` with AX = ax, in order.
std::vector<ServiceCall> hl_calls_of(uint8_t vector, uint16_t ax);

// Bytes written to one port, in order.
std::vector<uint8_t> hl_port_writes(uint16_t port);

// The last video mode and refresh state.
uint8_t hl_mode();
uint8_t hl_refresh_off();

// The window's title as the program last named it ("" before it did), and
// whether it said there were unsaved changes.
const char* hl_title();
uint8_t hl_title_unsaved();

// Where the driver last put the host pointer (INT 33h AX=0004h), driver units.
uint16_t hl_pointer_x2();

// Far heap faults for tests: after `allocations` more successful blocks, every
// further pc_far_alloc fails; a negative value never fails (the default).
void hl_fail_allocs_after(int32_t allocations);

// Far heap blocks handed out and not given back since hl_start.
int32_t hl_blocks_in_use();

// Save faults for tests: while `fail` is 1, a save that writes into the old
// file (one with other links, another owner or extended attributes) and fails
// there cannot put the old contents back either, and keeps their copy; 0
// after hl_start.
void hl_fail_restores(uint8_t fail);

// Writes page 0 through the DAC (6-bit values widened to 8) as an RGB PNG,
// scaled by an integer factor. Returns 0 when written, 1 when it could not be.
uint8_t hl_save_png(const char* path, int scale = 1);

// Writes any 320 x 200 page through a 768-byte 6-bit palette as a PNG.
uint8_t hl_write_page_png(const char* path, const uint8_t* page, const uint8_t* dac, int scale = 1);
