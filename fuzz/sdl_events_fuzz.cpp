// sdl_events_fuzz.cpp: the SDL backend's translation of host events into BIOS
// key words, port-60h bytes and mouse driver events, fed synthetic SDL events
// through its real event wait (SDL's dummy video driver, a hidden window).
//
// Input: byte 0 (bit 0: the key-state handler holds the keyboard vector),
// then events of 8 bytes: a kind (key press, key release, text, mouse
// motion, button press, button release, window event, quit) and its fields:
// scancode (below SDL_NUM_SCANCODES), keycode and modifiers, up to 7 bytes of
// text, window coordinates, a button, a window event. Ctrl+F5 (a screenshot
// file) and Alt+Enter (fullscreen) are left out. Checked: the machine's key
// ring holds whole words and never more than it can; typed text gives words
// of ASCII characters; the driver's event routine sees buttons 0-3, x 0-639,
// y 0-199; the pointer the driver reports lies in the same range.

#include "harness.h"

#include "machine/host.h"
#include "machine/pc.h"
#include "sdl.h"
#include "sdl_local.h"
#include "tovrenk.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t EVENT_BYTES = 8;

void on_mouse(uint16_t bx, uint16_t cx, uint16_t dx) {
    fz_check(bx <= 3 && cx <= 639 && dx <= 199, "SDL backend: a driver event off the screen or with odd buttons");
}

// What a text event types: ASCII characters only, the first with the scan code.
void check_text_words(const char* text) {
    uint16_t words[8];
    const int n = sdl_text_words(text, 0x1E, words, 8);
    fz_check(n >= 0 && n <= 7, "sdl_text_words: more words than characters");
    for (int i = 0; i < n; i++) {
        const uint8_t ch = uint8_t(words[i]), scan = uint8_t(words[i] >> 8);
        fz_check(ch >= 0x20 && ch <= 0x7E && scan == (i == 0 ? 0x1E : 0),
                 "sdl_text_words: a word that is no typed ASCII");
    }
}

int32_t word_at(const uint8_t* p) { return int16_t(p[0] | p[1] << 8); }

bool window_key(SDL_Scancode code, uint16_t mod) {
    return (code == SDL_SCANCODE_F5 && (mod & KMOD_CTRL)) || (code == SDL_SCANCODE_RETURN && (mod & KMOD_ALT));
}

// One synthetic event from 8 input bytes; false for one that is left out.
bool event_of(const uint8_t* p, SDL_Event& e) {
    std::memset(&e, 0, sizeof e);
    const uint8_t kind = p[0] % 8;
    if (kind <= 1) {
        const SDL_Scancode code = SDL_Scancode((p[1] | p[2] << 8) % SDL_NUM_SCANCODES);
        const uint16_t mod = uint16_t(p[3] | p[4] << 8);
        if (window_key(code, mod)) return false;
        e.type = kind == 0 ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym = {code, p[7] & 1 ? SDL_Keycode(p[5] | p[6] << 8) : SDL_GetKeyFromScancode(code), mod, 0};
        e.key.state = kind == 0 ? SDL_PRESSED : SDL_RELEASED;
    } else if (kind == 2) {
        e.type = SDL_TEXTINPUT;
        std::memcpy(e.text.text, p + 1, 7);
        check_text_words(e.text.text);
    } else if (kind == 3) {
        e.type = SDL_MOUSEMOTION;
        e.motion.x = word_at(p + 1), e.motion.y = word_at(p + 3);
    } else if (kind <= 5) {
        e.type = kind == 4 ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = uint8_t(1 + p[5] % 5);
        e.button.x = word_at(p + 1), e.button.y = word_at(p + 3);
    } else if (kind == 6) {
        const uint8_t events[] = {SDL_WINDOWEVENT_CLOSE, SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_SIZE_CHANGED,
                                  SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_ENTER};
        e.type = SDL_WINDOWEVENT;
        e.window.event = events[p[1] % 5];
        e.window.data1 = word_at(p + 2), e.window.data2 = word_at(p + 4);
    } else {
        e.type = SDL_QUIT;
    }
    return true;
}

void check_ring() {
    const uint16_t head = pc_bios_data.kbd_head, tail = pc_bios_data.kbd_tail;
    fz_check(head >= PC_KBD_BUFFER_START && head < PC_KBD_BUFFER_END && tail >= PC_KBD_BUFFER_START &&
                 tail < PC_KBD_BUFFER_END && (head - PC_KBD_BUFFER_START) % 2 == 0 &&
                 (tail - PC_KBD_BUFFER_START) % 2 == 0,
             "SDL backend: the key ring's head or tail is off the ring");
    while (pc_int16_key_ready()) pc_int16_read_key();
}

void check_pointer() {
    uint16_t cx = 0, dx = 0;
    const uint16_t bx = pc_int33_get_state(&cx, &dx);
    fz_check(bx <= 3 && cx <= 639 && dx <= 199, "SDL backend: the driver's pointer off the screen");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = [] {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        fz_check(sdl_start() == 0, "harness: SDL's dummy video driver does not start");
        return true;
    }();
    (void)started;
    if (size < 1) return 0;
    host_machine_reset();
    sdl_events_reset();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    pc_int10_set_mode(0x13);
    pc_int33_reset();
    pc_int33_set_event_routine(0x1F, on_mouse);
    if (data[0] & 1) kbd_install_handler();
    for (size_t at = 1; at + EVENT_BYTES <= size; at += EVENT_BYTES) {
        SDL_Event e;
        if (event_of(data + at, e)) SDL_PushEvent(&e);
        if (data[at] & 0x80) sdl_pump(0), check_ring();
    }
    sdl_pump(0);
    check_ring();
    check_pointer();
    if (data[0] & 1) kbd_remove_handler();
    return 0;
}
