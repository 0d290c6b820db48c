// headless.cpp: the headless host driver, its script and its record.

#include "headless.h"

#include "input/keyboard.h"
#include "machine/host_faults.h"
#include "machine/pc.h"
#include "picture/palette.h"
#include "png/png_writer.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace {

enum class EventKind { key, scan, mouse, ticks, close, call };

// What a, b and c hold depends on the kind: key, scan and ticks use a alone, mouse uses buttons,
// doubled x and y, and close and call use none.
struct Event {
    EventKind kind;
    uint16_t a, b, c;
};

// One BIOS tick in microseconds, rounded up so that n ticks of clock always
// make the tick count rise by n.
constexpr uint64_t TICK_US = 54926;

struct Headless {
    std::deque<Event> script;
    // Holds one function for each undelivered call event, in the same order, so the front one
    // always belongs to the next call event.
    std::deque<std::function<void()>> calls_due;  // the calls of the script, in order
    std::vector<ServiceCall> calls;
    uint64_t clock = 0;
    uint8_t mode = 3, refresh_off = 0;
    uint16_t pointer_x2 = 0;
    int32_t allocs_left = -1;  // blocks the far heap still grants; negative: no limit
    int32_t blocks_in_use = 0;
    std::string title;    // the window's title as the program last named it
    uint8_t unsaved = 0;  // and whether it said there were unsaved changes
};

Headless h;

void deliver(const Event& e) {
    switch (e.kind) {
    case EventKind::key: host_key(e.a); break;
    case EventKind::scan: host_scan(uint8_t(e.a)); break;
    case EventKind::mouse: host_mouse(e.a, e.b, e.c); break;
    case EventKind::ticks: h.clock += uint64_t(e.a) * TICK_US; break;
    // The close is noted before Esc enters the ring, so it is already on record when the program
    // reads the key.
    case EventKind::close: host_close(), host_key(KEY_WORD_ESC); break;
    case EventKind::call: {
        // Moved out and popped before it runs, so the call may itself queue events or even restart
        // the machine.
        std::function<void()> call = std::move(h.calls_due.front());
        h.calls_due.pop_front();
        call();
        break;
    }
    }
}

bool key_waiting() { return pc_bios_data.kbd_head != pc_bios_data.kbd_tail; }

// A blocking wait takes scripted events one by one until a key is in the
// ring; a check (timeout 0) takes none, so scripted keys arrive one per wait.
void hl_pump(uint32_t timeout_us) {
    // Any other timeout counts as a blocking wait; its length is not used and the clock does not
    // move by it.
    if (timeout_us == 0) return;
    // The ring is tested before each event, so a key typed ahead ends the wait with the script
    // untouched. With scan, ticks, key, key queued, one wait delivers the first three and leaves
    // the last.
    while (!key_waiting()) {
        if (h.script.empty()) throw HeadlessScriptEnded();
        Event e = h.script.front();
        h.script.pop_front();
        deliver(e);
    }
}

void hl_set_mode(uint8_t mode) { h.mode = mode; }
void hl_set_refresh(uint8_t off) { h.refresh_off = off; }
// Nothing to show: the PNG writer reads the display memory and the DAC directly.
void hl_present(const uint8_t*, const uint8_t*) {}
uint64_t hl_clock() { return h.clock; }
// Returns at once, and delivers no scripted events however long the sleep.
void hl_sleep(uint32_t us) { h.clock += us; }
void hl_move_pointer(uint16_t x2, uint16_t) { h.pointer_x2 = x2; }
void hl_trace(const ServiceCall& call) { h.calls.push_back(call); }
void hl_set_title(const char* text, uint8_t unsaved) { h.title = text, h.unsaved = unsaved; }

// The allowance falls only when a block is really granted. Set to 2, it goes 2, 1, 0 and the third
// request gets null; a negative value is never counted down.
void* hl_far_alloc(uint32_t bytes) {
    if (h.allocs_left == 0) return nullptr;
    void* block = std::malloc(bytes);
    if (!block) return nullptr;
    if (h.allocs_left > 0) h.allocs_left--;
    h.blocks_in_use++;
    return block;
}

// Expects a block from hl_far_alloc, as the count falls without a look at the pointer. Freeing
// does not raise the allowance again.
void hl_far_free(void* block) {
    h.blocks_in_use--;
    std::free(block);
}

// A page through a 6-bit DAC, each pixel a scale x scale square, as PNG rows.
struct PageImage {
    const uint8_t* page;
    const uint8_t* dac;
    int scale;
};

// Fills one output row of 320 * scale RGB pixels. At scale 3, output row 7 reads page row 2 and
// output column 8 page column 2; a pixel of colour 5 takes DAC bytes 15 to 17.
void page_row(const void* source, uint32_t y, uint8_t* out) {
    const PageImage& p = *static_cast<const PageImage*>(source);
    const uint8_t* src = p.page + (y / p.scale) * PC_SCREEN_WIDTH;
    for (int x = 0; x < PC_SCREEN_WIDTH * p.scale; x++) {
        const uint8_t* c = p.dac + src[x / p.scale] * 3;
        for (int k = 0; k < 3; k++) *out++ = pal_widen(c[k]);
    }
}

// The entries are matched by position, so they must keep the member order of HostDriver.
const HostDriver driver = {hl_set_mode,     hl_set_refresh, hl_present,   hl_pump,     hl_clock,    hl_sleep,
                           hl_move_pointer, hl_trace,       hl_far_alloc, hl_far_free, hl_set_title};

}  // namespace

void hl_start() {
    // Cleared before the driver goes in, so that whatever the reset tells the driver lands in the
    // fresh state. Far blocks should be given back before this, since their count restarts at 0.
    h = Headless{};
    host_set_driver(&driver);
    host_machine_reset();
    // This switch lives outside h, so clearing h does not reset it.
    host_fail_restores(0);
}

void hl_queue_key(uint16_t word) { h.script.push_back({EventKind::key, word, 0, 0}); }
void hl_queue_scan(uint8_t byte) { h.script.push_back({EventKind::scan, byte, 0, 0}); }
void hl_queue_mouse(uint16_t buttons, uint16_t x2, uint16_t y) {
    h.script.push_back({EventKind::mouse, buttons, x2, y});
}
void hl_queue_mouse_px(uint16_t buttons, int16_t x, int16_t y) {
    hl_queue_mouse(buttons, uint16_t(x * 2), uint16_t(y));
}
void hl_queue_close() { h.script.push_back({EventKind::close, 0, 0, 0}); }
void hl_queue_call(std::function<void()> call) {
    h.calls_due.push_back(std::move(call));
    h.script.push_back({EventKind::call, 0, 0, 0});
}
void hl_queue_ticks(uint16_t ticks) { h.script.push_back({EventKind::ticks, ticks, 0, 0}); }
size_t hl_pending() { return h.script.size(); }
void hl_type_ahead(uint16_t word) { host_key(word); }
uint64_t hl_clock_us() { return h.clock; }
void hl_advance_ticks(uint16_t ticks) { h.clock += uint64_t(ticks) * TICK_US; }

// A reference to the live record: it grows with later calls, and hl_clear_calls empties it.
const std::vector<ServiceCall>& hl_calls() { return h.calls; }
void hl_clear_calls() { h.calls.clear(); }

std::vector<ServiceCall> hl_calls_of(uint8_t vector, uint16_t ax) {
    std::vector<ServiceCall> out;
    for (const ServiceCall& c : h.calls)
        if (c.kind == HOST_CALL_INT && c.vector == vector && c.ax == ax) out.push_back(c);
    return out;
}

std::vector<uint8_t> hl_port_writes(uint16_t port) {
    std::vector<uint8_t> out;
    for (const ServiceCall& c : h.calls)
        if (c.kind == HOST_CALL_OUT && c.dx == port) out.push_back(uint8_t(c.ax));
    return out;
}

uint8_t hl_mode() { return h.mode; }
uint8_t hl_refresh_off() { return h.refresh_off; }
// The pointer holds only until the program names the title again or hl_start runs.
const char* hl_title() { return h.title.c_str(); }
uint8_t hl_title_unsaved() { return h.unsaved; }

uint16_t hl_pointer_x2() { return h.pointer_x2; }

void hl_fail_allocs_after(int32_t allocations) { h.allocs_left = allocations; }
int32_t hl_blocks_in_use() { return h.blocks_in_use; }
void hl_fail_restores(uint8_t fail) { host_fail_restores(fail); }

uint8_t hl_save_png(const char* path, int scale) {
    return hl_write_page_png(path, pc_display_memory, host_dac(), scale);
}

uint8_t hl_write_page_png(const char* path, const uint8_t* page, const uint8_t* dac, int scale) {
    // A scale below 1 counts as 1. The image only points at this local, which therefore has to
    // last until pngw_write_file has pulled its rows.
    PageImage source = {page, dac, scale < 1 ? 1 : scale};
    PngwImage image;
    image.width = uint32_t(PC_SCREEN_WIDTH * source.scale);
    image.height = uint32_t(PC_SCREEN_HEIGHT * source.scale);
    image.channels = 3;
    image.row = page_row;
    image.source = &source;
    return pngw_write_file(path, image);
}
