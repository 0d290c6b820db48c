// driver.cpp: the browser's HostDriver: the canvas, the waits, the clock.
//
// The program runs on the page's one thread. A key wait delivers what the
// page has queued; when nothing is, the program is suspended (Asyncify) and
// the browser runs until a page event or the wait's own timer resumes it. A
// wait for ever sets no timer, so an idle tab does no work at all.

#include "web_local.h"

#include "machine/host.h"
#include "machine/pc.h"

#include <emscripten.h>

#include <cstring>

namespace {

struct Screen {
    uint8_t shown = 0;            // mode 13h is set: the canvas shows page 0
    uint8_t blanked = 0;          // the refresh switch is off
    uint8_t filled = 0;           // the canvas holds a frame of the copies below
    uint8_t page[PC_PAGE_BYTES];  // what the canvas shows
    uint8_t dac[768];
};

Screen s;

// clang-format off
EM_JS(void, web_js_show, (const uint8_t* rgba, int width, int height, int blanked), {
    Module.webShow(rgba, width, height, blanked);
});

EM_JS(void, web_js_set_mode, (int mode), {
    Module.webSetMode(mode);
});

// The page's title, and whether the tab asks before it is closed or reloaded.
EM_JS(void, web_js_set_title, (const char* text, int unsaved), {
    Module.webTitle(UTF8ToString(text), unsaved !== 0);
});

// 1 where the page's only pointer is a finger (a phone: no pointer that hovers).
EM_JS(int, web_js_touch_only, (), {
    return Module.webTouchOnly();
});

// Suspends the program until a page event, or `ms` milliseconds when not
// negative; `events` 0 lets only the timer end it (the BIOS wait).
EM_ASYNC_JS(void, web_js_wait, (double ms, int events), {
    await Module.webWait(ms, events);
});
// clang-format on

void show() { web_js_show(web_page_to_canvas(s.page, s.dac), web_canvas_width, web_canvas_height, s.blanked); }

bool changed(const uint8_t* page, const uint8_t* dac) {
    return !s.filled || std::memcmp(s.page, page, sizeof s.page) != 0 || std::memcmp(s.dac, dac, sizeof s.dac) != 0;
}

void present(const uint8_t* page, const uint8_t* dac) {
    if (!s.shown || !changed(page, dac)) return;
    std::memcpy(s.page, page, sizeof s.page);
    std::memcpy(s.dac, dac, sizeof s.dac);
    s.filled = 1;
    show();
}

void set_mode(uint8_t mode) {
    s.shown = mode == 0x13;
    s.filled = 0;
    web_js_set_mode(mode);
}

void set_refresh(uint8_t off) {
    s.blanked = off;
    if (s.filled) show();
}

uint64_t clock_us() { return uint64_t(emscripten_get_now() * 1000.0); }

void pump(uint32_t timeout_us) {
    web_files_check();
    if (web_deliver_queued() || timeout_us == 0) return;
    bool forever = timeout_us == HOST_WAIT_FOREVER;
    uint64_t until = clock_us() + timeout_us;
    for (;;) {
        int64_t left = int64_t(until) - int64_t(clock_us());
        if (!forever && left <= 0) return;
        web_js_wait(forever ? -1.0 : double(left) / 1000.0, 1);
        if (web_deliver_queued()) return;
    }
}

void sleep_us(uint32_t us) { web_js_wait(double(us) / 1000.0, 0); }

// A page cannot move the user's pointer: the driver's position changes, the
// host pointer stays where the user left it.
void move_pointer(uint16_t, uint16_t) {}

void set_title(const char* text, uint8_t unsaved) { web_js_set_title(text, unsaved); }

const HostDriver driver = {set_mode,     set_refresh, present, pump,    clock_us, sleep_us,
                           move_pointer, nullptr,     nullptr, nullptr, set_title};

}  // namespace

const char* web_start(const WebProgram& program) {
    web_queue_reset();
    web_keep_chords(program.chords);
    s.shown = s.blanked = s.filled = 0;
    host_set_driver(&driver);
    host_machine_reset();
    host_pointer_hidden(uint8_t(web_js_touch_only()));  // no cursor that no finger moves, until a mouse comes
    web_files_mount(program);
    return web_files_start_set(program);
}

EMSCRIPTEN_KEEPALIVE int web_post_key(int down, const char* code, const char* key, int mods) {
    return web_queue_key(code, key, uint8_t(mods), down != 0);
}

EMSCRIPTEN_KEEPALIVE void web_post_pointer(int buttons, double px, double py, double w, double h, int finger) {
    web_queue_pointer(buttons, px, py, w, h, uint8_t(finger != 0));
}

EMSCRIPTEN_KEEPALIVE void web_set_canvas(int width, int height) {
    web_canvas_resize(width, height);
    if (s.filled) show();
}

EMSCRIPTEN_KEEPALIVE void web_present_now() {
    s.filled = 0;
    present(pc_display_memory, host_dac());
}

EMSCRIPTEN_KEEPALIVE const uint8_t* web_page_address() { return pc_display_memory; }

EMSCRIPTEN_KEEPALIVE const uint8_t* web_dac_address() { return host_dac(); }
