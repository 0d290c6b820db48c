// host.h: what a host backend gives the machine, and how it feeds it input.
//
// The machine (machine.cpp) is the PC: it keeps display memory, the DAC, the
// BIOS data area and the mouse driver's state. A backend only shows page 0
// through the DAC, keeps time, and translates host events into BIOS key
// words, port-60h scan bytes and mouse driver positions. No host type
// appears here; platform/sdl, platform/web and platform/headless each fill one
// HostDriver and call the host_ operations below. Programs never include this header.
#pragma once

#include <cstdint>

// One service or port call as the machine saw it, for the backend's record.
struct ServiceCall {
    uint8_t kind;             // HOST_CALL_INT, HOST_CALL_IN or HOST_CALL_OUT
    uint8_t vector;           // interrupt number for HOST_CALL_INT
    uint16_t ax, bx, cx, dx;  // registers; for ports DX = port, AX = value
};

constexpr uint8_t HOST_CALL_INT = 0;  // INT vector with AX, BX, CX, DX
constexpr uint8_t HOST_CALL_IN = 1;   // IN from port DX, AX = value read
constexpr uint8_t HOST_CALL_OUT = 2;  // OUT to port DX, AX = value written

// A value for HostDriver::pump's timeout: wait until an event comes.
constexpr uint32_t HOST_WAIT_FOREVER = 0xFFFFFFFF;

struct HostDriver {
    // The video BIOS set a mode: 13h shows page 0, 03h takes the display away.
    void (*set_mode)(uint8_t mode);
    // The refresh switch: 1 blanks the display, 0 shows it again.
    void (*set_refresh)(uint8_t off);
    // Shows the 64000 bytes of page 0 through the 768 6-bit DAC bytes. Called
    // whenever the program waits; the backend skips frames that did not change.
    void (*present)(const uint8_t* page, const uint8_t* dac);
    // Delivers host events to the machine (host_key, host_scan,
    // host_mouse) until at least one was delivered or timeout_us passed;
    // 0 delivers only what is already pending. Called only while the program
    // waits for input (INT 16h), so mouse routines never interleave with drawing.
    void (*pump)(uint32_t timeout_us);
    // A monotonic clock in microseconds; the BIOS tick count follows it.
    uint64_t (*clock_us)();
    // Sleeps for the BIOS wait (INT 15h AH=86h); delivers no events.
    void (*sleep_us)(uint32_t us);
    // The mouse driver moved the pointer (INT 33h AX=0004h), driver units.
    void (*move_pointer)(uint16_t x2, uint16_t y);
    // Records one service or port call; may be null.
    void (*trace)(const ServiceCall& call);
    // The far heap (INT 21h AH=48h): a block of at least `bytes` bytes (never
    // 0) or null when none is left. May be null: the host's heap serves.
    void* (*far_alloc)(uint32_t bytes);
    // Gives a block of far_alloc back (INT 21h AH=49h); never null, never
    // the display memory. Null exactly when far_alloc is.
    void (*far_free)(void* block);
    // The program named what is open: the window's title as UTF-8 text, and 1
    // while it holds changes not yet saved. May be null: nothing shows it.
    void (*set_title)(const char* text, uint8_t unsaved);
};

// Installs the backend's driver; the machine calls nothing before it. Called
// once by the backend's start-up (sdl_start, web_start, hl_start).
void host_set_driver(const HostDriver* driver);

// Puts the machine back in its power-on state: display memory cleared, DAC
// zero, key ring empty, BIOS keyboard vector, mouse driver reset, text mode.
// Called by the backends' start-up (sdl_start, web_start, hl_start).
void host_machine_reset();

// A typed key as a BIOS word (scan code high, character low). The BIOS
// handler puts it into the key ring, unless another routine holds the
// keyboard vector, in which case the word is dropped (host_scan reaches
// that routine instead). A full ring drops the key, as the BIOS does.
void host_key(uint16_t word);

// One byte of a keyboard event as it appears at port 60h (E0h prefixes and
// break codes included). Reaches the routine in the keyboard vector only when
// it is not the BIOS's own (kbd_scan_handler installed); else ignored.
void host_scan(uint8_t byte);

// The mouse as the driver sees it: buttons (bit 0 left, bit 1 right) and the
// position in driver units (x 0-639, y 0-199). The machine keeps it in the
// driver's ranges and calls the event routine when the event mask asks for it.
void host_mouse(uint16_t buttons, int32_t x2, int32_t y);

// Whether the user's pointer has nothing to see where it is (1: a finger on
// or lifted from a touch screen) or is a pointer that hovers (0, as at power
// on). The software cursor is drawn only while it is 0; the change shows with
// the next mouse event. Called by the browser backend before each pointer
// event, and by web_start where the page's only pointer is a finger.
void host_pointer_hidden(uint8_t hidden);

// The window's close button was clicked: noted for pc_take_close_request.
// Called by the backends beside the Esc that the click types.
void host_close();

// The DAC as 768 6-bit bytes. Read by the backends to present page 0 and to
// write screenshots, and by the tests, benchmarks and fuzz targets.
const uint8_t* host_dac();

// 1 while a routine other than the BIOS's own holds the keyboard vector.
// Read by the tests of the keyboard module and the system helpers.
uint8_t host_kbd_hooked();
