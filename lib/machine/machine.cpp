// machine.cpp: the PC behind pc.h, kept in portable code.
//
// Display memory, the DAC with its port state, the BIOS data area with its
// key ring and tick count, the keyboard vector and the mouse driver live
// here; the installed HostDriver only shows, translates and keeps time.

#include "machine/host.h"
#include "machine/pc.h"

#include <cstdlib>
#include <cstring>

namespace {

// The BIOS data area at power-on: an empty key ring, tick count 0.
constexpr BiosDataArea BIOS_POWER_ON = {PC_KBD_BUFFER_START, PC_KBD_BUFFER_START, {}, 0};

}  // namespace

alignas(64) uint8_t pc_display_memory[PC_PAGE_BYTES];  // zeros at power-on
BiosDataArea pc_bios_data = BIOS_POWER_ON;

namespace {

// The BIOS's own keyboard handler: stands in the vector until a program
// installs its own. Typed keys reach the ring only while it is there.
void bios_keyboard_handler() {}

// The write and read cursors are separate, so reading the table back does not disturb a write in
// progress. A step runs 0 to 2 for red, green and blue, and the 8-bit index wraps from 255 to 0,
// so no access passes byte 767 of rgb.
struct Dac {
    uint8_t rgb[768];
    uint8_t write_index, read_index;
    uint8_t write_step, read_step;
};

// Horizontal values are in driver units, two to a mode 13h pixel. Each least stays at or below its
// greatest, which clamp_u16 relies on.
struct MouseDriver {
    uint16_t x2, y, buttons;
    uint16_t x_least, x_greatest, y_least, y_greatest;
    uint16_t mask;
    MouseEventRoutine routine;
    uint16_t ratio_x, ratio_y;
    uint16_t speed_x, speed_y, threshold;
    uint8_t pointer_hidden;  // host_pointer_hidden: a finger lifted, no pointer to see
};

struct Machine {
    const HostDriver* host;
    uint8_t refresh_off;
    Dac dac;
    MouseDriver mouse;
    InterruptRoutine kbd_vector;
    uint8_t port60;
    uint8_t retrace;
    uint16_t timer_state;
    uint8_t close_requested;  // the window's close button was clicked since the last look
};

// The power-on state, but for the mouse driver, which mouse_driver_reset sets.
constexpr Machine POWER_ON = {nullptr, 0, {}, {}, bios_keyboard_handler, 0, 0, 0x1234, 0};

// Until host_machine_reset or pc_int33_reset runs, the mouse ranges are 0 to 0, so every position
// clamps to the corner.
Machine m = POWER_ON;

void trace(uint8_t kind, uint8_t vector, uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx) {
    if (m.host && m.host->trace) m.host->trace(ServiceCall{kind, vector, ax, bx, cx, dx});
}

void trace_int(uint8_t vector, uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    trace(HOST_CALL_INT, vector, ax, bx, cx, dx);
}

// Unlike the other driver hooks used here, clock_us is called without a null check, so an
// installed driver must supply it.
uint64_t clock_us() { return m.host ? m.host->clock_us() : 0; }

void present() {
    if (m.host && m.host->present) m.host->present(pc_display_memory, m.dac.rgb);
}

void pump(uint32_t timeout_us) {
    if (m.host && m.host->pump) m.host->pump(timeout_us);
}

// Leaves buttons and pointer_hidden alone, because they mirror the host's real state: a button
// held across a reset raises no second press event.
void mouse_driver_reset() {
    MouseDriver& d = m.mouse;
    d.routine = nullptr;
    d.mask = 0;
    d.x_least = 0, d.x_greatest = 639;
    d.y_least = 0, d.y_greatest = 199;
    d.x2 = 320, d.y = 100;
    d.ratio_x = 8, d.ratio_y = 16;
    d.speed_x = 50, d.speed_y = 50, d.threshold = 64;
}

// Takes a signed 32-bit value so that a position left of or above the window clamps instead of
// wrapping: -5 in 0 to 639 gives 0.
uint16_t clamp_u16(int32_t v, uint16_t lo, uint16_t hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return uint16_t(v);
}

// Steps one word round the ring: 3Ch goes to 3Eh, which is the end, and so back to 1Eh.
uint16_t next_ring_offset(uint16_t offset) {
    offset += 2;
    return offset >= PC_KBD_BUFFER_END ? PC_KBD_BUFFER_START : offset;
}

// The mask bits that an event from `before` to the new state raises.
uint16_t mouse_event_bits(uint16_t before, uint16_t after, bool moved) {
    // Going from left held (1) to right held (2) without movement gives pressed 2 and released 1,
    // hence left up and right down, 04h | 08h = 0Ch.
    uint16_t bits = moved ? PC_MOUSE_MOVED : 0;
    uint16_t pressed = after & ~before, released = before & ~after;
    if (pressed & 1) bits |= PC_MOUSE_LEFT_DOWN;
    if (released & 1) bits |= PC_MOUSE_LEFT_UP;
    if (pressed & 2) bits |= PC_MOUSE_RIGHT_DOWN;
    if (released & 2) bits |= PC_MOUSE_RIGHT_UP;
    return bits;
}

void dac_write(uint8_t value) {
    Dac& d = m.dac;
    d.rgb[d.write_index * 3 + d.write_step] = value & 0x3F;
    if (++d.write_step == 3) d.write_step = 0, d.write_index++;
}

uint8_t dac_read() {
    Dac& d = m.dac;
    uint8_t v = d.rgb[d.read_index * 3 + d.read_step];
    if (++d.read_step == 3) d.read_step = 0, d.read_index++;
    return v;
}

}  // namespace

// ---- host side -------------------------------------------------------------

void host_set_driver(const HostDriver* driver) { m.host = driver; }

// Keeps the installed driver across the reset. The mouse reset must follow the assignment of
// POWER_ON, which would otherwise put its zeroed ranges back.
void host_machine_reset() {
    const HostDriver* host = m.host;
    m = POWER_ON;
    m.host = host;
    mouse_driver_reset();
    std::memset(pc_display_memory, 0, sizeof pc_display_memory);
    pc_bios_data = BIOS_POWER_ON;
}

void host_key(uint16_t word) {
    // Words for the ring and raw scan bytes exclude each other: this returns while a program's
    // handler is installed, and host_scan returns while the BIOS one is.
    if (m.kbd_vector != bios_keyboard_handler) return;
    BiosDataArea& b = pc_bios_data;
    uint16_t next = next_ring_offset(b.kbd_tail);
    // One slot always stays empty, because head equal to tail means an empty ring; 16 words
    // therefore hold 15 keys. With head at 1Eh and tail at 3Ch the next offset is 1Eh, so the key
    // is dropped.
    if (next == b.kbd_head) return;  // ring full: the BIOS beeps and drops it
    pc_bios_kbd_word(b.kbd_tail) = word;
    b.kbd_tail = next;
}

void host_scan(uint8_t byte) {
    if (m.kbd_vector == bios_keyboard_handler) return;
    // The byte must be in place before the call, since the handler fetches it through pc_inp.
    m.port60 = byte;
    m.kbd_vector();
}

void host_mouse(uint16_t buttons, int32_t x2, int32_t y) {
    MouseDriver& d = m.mouse;
    uint16_t nx = clamp_u16(x2, d.x_least, d.x_greatest);
    uint16_t ny = clamp_u16(y, d.y_least, d.y_greatest);
    buttons &= 3;
    // Compared before the stored state is overwritten, and on clamped positions, so pushing
    // against the edge of the range raises no movement event.
    uint16_t bits = mouse_event_bits(d.buttons, buttons, nx != d.x2 || ny != d.y);
    // Stored before the routine runs, so that pc_int33_get_state called from inside it agrees with
    // the arguments it was given.
    d.x2 = nx, d.y = ny, d.buttons = buttons;
    if (d.routine && (bits & d.mask)) d.routine(buttons, nx, ny);
}

void host_pointer_hidden(uint8_t hidden) { m.mouse.pointer_hidden = hidden ? 1 : 0; }

uint8_t pc_pointer_hidden() { return m.mouse.pointer_hidden; }

const uint8_t* host_dac() { return m.dac.rgb; }

void host_close() { m.close_requested = 1; }

uint8_t pc_close_requested() { return m.close_requested; }

// The request is a flag and not a count: several clicks before one call are reported as one.
uint8_t pc_take_close_request() {
    const uint8_t requested = m.close_requested;
    m.close_requested = 0;
    return requested;
}

void pc_set_title(const char* text, uint8_t unsaved) {
    if (m.host && m.host->set_title) m.host->set_title(text ? text : "", unsaved ? 1 : 0);
}

uint8_t host_kbd_hooked() { return m.kbd_vector != bios_keyboard_handler; }

// ---- video BIOS ------------------------------------------------------------

void pc_int10_set_mode(uint8_t mode) {
    trace_int(0x10, mode);
    // Only mode 13h clears the page; the DAC keeps its colours in every mode.
    if (mode == 0x13) std::memset(pc_display_memory, 0, sizeof pc_display_memory);
    if (m.host && m.host->set_mode) m.host->set_mode(mode);
}

void pc_int10_refresh(uint8_t al) {
    trace_int(0x10, uint16_t(0x1200 | al), 0x36);
    m.refresh_off = al & 1;
    if (m.host && m.host->set_refresh) m.host->set_refresh(m.refresh_off);
}

void pc_int15_wait(uint16_t cx, uint16_t dx) {
    trace_int(0x15, 0x8600, 0, cx, dx);
    // Shows what has been drawn so far before sleeping, so the wait displays the current page.
    present();
    // CX is the high word: CX = 1, DX = 86A0h is 65536 + 34464 = 100000 microseconds.
    uint32_t us = (uint32_t(cx) << 16) | dx;
    if (m.host && m.host->sleep_us) m.host->sleep_us(us);
}

// ---- keyboard BIOS ---------------------------------------------------------

uint16_t& pc_bios_kbd_word(uint16_t offset) {
    // The mask keeps any offset inside the buffer: 3Ch gives index 15, and 3Eh wraps to 0.
    uint16_t index = uint16_t(offset - PC_KBD_BUFFER_START) / 2;
    return pc_bios_data.kbd_buffer[index & 15];
}

uint16_t pc_bios_ticks() {
    // 1193182 / 65536 ticks a second: 18.2065 Hz.
    uint64_t us = clock_us();
    // Multiplying first keeps the fraction of a tick: one second gives 18. The cast keeps the low
    // word, which wraps about once an hour.
    pc_bios_data.tick_count = uint16_t(us * 1193182ull / 65536ull / 1000000ull);
    return pc_bios_data.tick_count;
}

uint16_t pc_int16_read_key() {
    trace_int(0x16, 0x0000);
    BiosDataArea& b = pc_bios_data;
    // Loops because a pump may return for events that put no key in the ring. The page is shown
    // again on each pass, as an event routine may have drawn on it.
    while (b.kbd_head == b.kbd_tail) {
        present();
        if (!m.host) std::abort();  // nothing could ever type a key
        pump(HOST_WAIT_FOREVER);
    }
    uint16_t word = pc_bios_kbd_word(b.kbd_head);
    b.kbd_head = next_ring_offset(b.kbd_head);
    return word;
}

uint8_t pc_int16_key_ready() {
    trace_int(0x16, 0x0100);
    pump(0);
    return pc_bios_data.kbd_head != pc_bios_data.kbd_tail;
}

// ---- keyboard vector -------------------------------------------------------

InterruptRoutine pc_int21_get_kbd_vector() {
    trace_int(0x21, 0x3509);
    return m.kbd_vector;
}

void pc_int21_set_kbd_vector(InterruptRoutine routine) {
    trace_int(0x21, 0x2509);
    // Null restores the BIOS handler, so the vector can always be called and keys reach the ring
    // again.
    m.kbd_vector = routine ? routine : bios_keyboard_handler;
}

// ---- mouse driver ----------------------------------------------------------

void pc_int33_reset() {
    trace_int(0x33, 0x0000);
    mouse_driver_reset();
}

void pc_int33_set_event_routine(uint16_t cx, MouseEventRoutine routine) {
    trace_int(0x33, 0x000C, 0, cx);
    m.mouse.mask = cx;
    m.mouse.routine = routine;
}

// Does not pump, so the answer is as fresh as the last host_mouse or set call. Either pointer may
// be null.
uint16_t pc_int33_get_state(uint16_t* cx, uint16_t* dx) {
    trace_int(0x33, 0x0003);
    if (cx) *cx = m.mouse.x2;
    if (dx) *dx = m.mouse.y;
    return m.mouse.buttons;
}

void pc_int33_set_position(uint16_t cx, uint16_t dx) {
    trace_int(0x33, 0x0004, 0, cx, dx);
    MouseDriver& d = m.mouse;
    d.x2 = clamp_u16(cx, d.x_least, d.x_greatest);
    d.y = clamp_u16(dx, d.y_least, d.y_greatest);
    // The host gets the clamped position, not the requested one. The event routine is not called
    // for a move the program makes itself.
    if (m.host && m.host->move_pointer) m.host->move_pointer(d.x2, d.y);
}

void pc_int33_set_x_range(uint16_t cx, uint16_t dx) {
    trace_int(0x33, 0x0007, 0, cx, dx);
    MouseDriver& d = m.mouse;
    // Ends given in reverse are swapped: 600 and 100 become 100 to 600, and a pointer at 50 is
    // then pulled to 100, without an event.
    d.x_least = cx < dx ? cx : dx, d.x_greatest = cx < dx ? dx : cx;
    d.x2 = clamp_u16(d.x2, d.x_least, d.x_greatest);
}

void pc_int33_set_y_range(uint16_t cx, uint16_t dx) {
    trace_int(0x33, 0x0008, 0, cx, dx);
    MouseDriver& d = m.mouse;
    d.y_least = cx < dx ? cx : dx, d.y_greatest = cx < dx ? dx : cx;
    d.y = clamp_u16(d.y, d.y_least, d.y_greatest);
}

void pc_int33_set_ratio(uint16_t cx, uint16_t dx) {
    trace_int(0x33, 0x000F, 0, cx, dx);
    m.mouse.ratio_x = cx, m.mouse.ratio_y = dx;
}

void pc_int33_set_sensitivity(uint16_t bx, uint16_t cx, uint16_t dx) {
    trace_int(0x33, 0x001A, bx, cx, dx);
    m.mouse.speed_x = bx, m.mouse.speed_y = cx, m.mouse.threshold = dx;
}

// ---- ports -----------------------------------------------------------------

uint8_t pc_inp(uint16_t port) {
    uint8_t v = 0xFF;
    switch (port) {
    case PC_PORT_KBD_DATA: v = m.port60; break;
    case PC_PORT_DAC_DATA: v = dac_read(); break;
    // Bit 3 flips on every read, so a loop waiting for either state of it ends within two reads.
    case PC_PORT_STATUS: v = (m.retrace ^= 0x08); break;  // retrace comes and goes
    default: break;
    }
    trace(HOST_CALL_IN, 0, v, 0, 0, port);
    return v;
}

uint16_t pc_inpw(uint16_t port) {
    uint16_t v = 0xFFFF;
    // The arithmetic is unsigned and cut to 16 bits: from 1234h with the clock at 0, the first
    // read gives 295Dh. The clock's low word is mixed in on each read.
    if (port == PC_PORT_TIMER0) {
        // A counter that runs down between reads, as the PIT's channel 0 does.
        m.timer_state = uint16_t(m.timer_state * 25173u + 13849u + uint16_t(clock_us()));
        v = m.timer_state;
    }
    trace(HOST_CALL_IN, 0, v, 0, 0, port);
    return v;
}

void pc_outp(uint16_t port, uint8_t value) {
    trace(HOST_CALL_OUT, 0, value, 0, 0, port);
    switch (port) {
    // Setting an index also restarts at red, so a triple left half done does not shift the colours
    // that follow.
    case PC_PORT_DAC_READ: m.dac.read_index = value, m.dac.read_step = 0; break;
    case PC_PORT_DAC_WRITE: m.dac.write_index = value, m.dac.write_step = 0; break;
    case PC_PORT_DAC_DATA: dac_write(value); break;
    default: break;
    }
}

// ---- far heap --------------------------------------------------------------

void* pc_far_alloc(uint32_t bytes) {
    // malloc(0) may return null, which callers would take for an exhausted heap.
    if (bytes == 0) bytes = 1;
    if (m.host && m.host->far_alloc) return m.host->far_alloc(bytes);
    return std::malloc(bytes);
}

void pc_far_free(void* block) {
    if (!block) return;
    const uint8_t* p = static_cast<const uint8_t*>(block);
    // The display memory is a static array and must not reach either free routine.
    if (p >= pc_display_memory && p < pc_display_memory + PC_PAGE_BYTES) return;
    // A block must go back to the heap it came from, so a driver with far_alloc needs a matching
    // far_free, and the driver must not change while blocks are held.
    if (m.host && m.host->far_free) return m.host->far_free(block);
    std::free(block);
}
