// events.cpp: the event wait, where host input reaches the machine.
//
// The machine calls the pump only while the program waits for a key, so key
// words, port-60h bytes and mouse driver events arrive only then. The wait
// blocks in SDL_WaitEventTimeout and wakes only for an event or for a frame
// that is due, so an idle program takes no time.

#include "sdl_local.h"

#include "input/keyboard.h"
#include "machine/host.h"
#include "machine/pc.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Set by MARROWBY_TRACE in the environment: each key word and mouse driver
// event that reaches the machine is also written to standard output, one line
// each ("key 1E61", "mouse 1 320 100"), for the window test.
const bool trace = std::getenv("MARROWBY_TRACE") != nullptr;

// The handshake of a key press with the text input that SDL sends after it:
// the press says whether that text is typed and with which scan code; the
// text input takes it once.
struct TextAwaited {
    uint8_t wanted;  // the last press's text input is to be typed
    uint8_t scan;    // and paired with this scan code
};
constexpr TextAwaited NO_TEXT = {0, 0};

TextAwaited awaited = NO_TEXT;
uint16_t buttons = 0;  // driver buttons held: bit 0 left, bit 1 right

void type(uint16_t word) {
    if (trace) std::printf("key %04X\n", word), std::fflush(stdout);
    host_key(word);
}

void scan_bytes(SDL_Scancode code, bool release) {
    uint8_t bytes[2];
    int n = sdl_key_scan_bytes(code, release, bytes);
    for (int i = 0; i < n; i++) host_scan(bytes[i]);
}

void screenshot() {
    char name[32];
    if (sdl_write_screenshot(".", pc_display_memory, host_dac(), name) == 0)
        std::fprintf(stderr, "marrowby: wrote %s\n", name);
    else std::fprintf(stderr, "marrowby: could not write a screenshot here\n");
}

// Keys the window keeps for itself: Alt+Enter, Ctrl+F5 and Ctrl+F6.
bool window_key(const SDL_Keysym& k) {
    if (k.scancode == SDL_SCANCODE_RETURN && (k.mod & KMOD_ALT)) {
        sdl_video_toggle_fullscreen();
        return true;
    }
    if (k.scancode == SDL_SCANCODE_F6 && (k.mod & KMOD_CTRL)) {
        sdl_video_toggle_square();
        return true;
    }
    if (k.scancode == SDL_SCANCODE_F5 && (k.mod & KMOD_CTRL)) {
        screenshot();
        return true;
    }
    return false;
}

// Returns true when the press reached the machine.
bool key_down(const SDL_KeyboardEvent& e) {
    if (window_key(e.keysym)) return false;
    scan_bytes(e.keysym.scancode, false);
    SdlKeyPress p = sdl_key_press(e.keysym.scancode, e.keysym.sym, e.keysym.mod);
    if (p.word) type(p.word);
    awaited = TextAwaited{p.text, p.text_scan};
    return true;
}

bool text_input(const SDL_TextInputEvent& e) {
    const TextAwaited text = awaited;
    awaited = NO_TEXT;
    if (!text.wanted) return false;
    uint16_t words[SDL_TEXTINPUTEVENT_TEXT_SIZE];
    int n = sdl_text_words(e.text, text.scan, words, SDL_TEXTINPUTEVENT_TEXT_SIZE);
    for (int i = 0; i < n; i++) type(words[i]);
    return n > 0;
}

void mouse_at(int wx, int wy) {
    int32_t x = 0, y = 0;
    sdl_box_to_screen(sdl_video_window_box(), wx, wy, &x, &y);
    if (trace) std::printf("mouse %u %ld %ld\n", buttons, long(x * 2), long(y)), std::fflush(stdout);
    host_mouse(buttons, x * 2, y);
}

uint16_t button_bit(uint8_t sdl_button) {
    if (sdl_button == SDL_BUTTON_LEFT) return 1;
    if (sdl_button == SDL_BUTTON_RIGHT) return 2;
    return 0;
}

// A press or release: the mouse stays captured while any button is held, so a
// drag goes on past the window's edge.
bool mouse_button(const SDL_MouseButtonEvent& e, bool down) {
    uint16_t bit = button_bit(e.button);
    if (!bit) return false;
    buttons = down ? (buttons | bit) : (buttons & ~bit);
    SDL_CaptureMouse(buttons ? SDL_TRUE : SDL_FALSE);
    mouse_at(e.x, e.y);
    return true;
}

// The close button types Esc and notes the click, which the program answers
// with its quit question wherever the user is.
bool close_button() {
    host_close();
    type(KEY_WORD_ESC);
    scan_bytes(SDL_SCANCODE_ESCAPE, false);
    scan_bytes(SDL_SCANCODE_ESCAPE, true);
    return true;
}

bool window_event(const SDL_WindowEvent& e) {
    if (e.event == SDL_WINDOWEVENT_CLOSE) return close_button();
    if (e.event == SDL_WINDOWEVENT_EXPOSED) sdl_video_redraw();
    if (e.event == SDL_WINDOWEVENT_SIZE_CHANGED) sdl_video_resized();
    return false;
}

// Hands one event to the machine; true when it delivered input.
bool deliver(const SDL_Event& e) {
    switch (e.type) {
    case SDL_KEYDOWN: return key_down(e.key);
    case SDL_KEYUP: scan_bytes(e.key.keysym.scancode, true); return true;
    case SDL_TEXTINPUT: return text_input(e.text);
    case SDL_MOUSEMOTION: mouse_at(e.motion.x, e.motion.y); return true;
    case SDL_MOUSEBUTTONDOWN: return mouse_button(e.button, true);
    case SDL_MOUSEBUTTONUP: return mouse_button(e.button, false);
    case SDL_WINDOWEVENT: return window_event(e.window);
    case SDL_QUIT: return close_button();
    default: return false;
    }
}

// What the window system has sent: one pump, then the queue (SDL_PollEvent
// would ask the X server again for every event it hands over).
bool deliver_pending() {
    bool any = false;
    SDL_Event e;
    SDL_PumpEvents();
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) any |= deliver(e);
    return any;
}

// How long the next wait may block, in ms (-1: until an event comes); a
// timeout that has run out gives 0, a poll.
int wait_ms(uint64_t until_us, bool forever) {
    int64_t left = forever ? -1 : int64_t(until_us) - int64_t(sdl_clock_us());
    if (!forever && left < 0) left = 0;
    int64_t due = sdl_video_due_in_us();
    if (due >= 0 && (left < 0 || due < left)) left = due;
    if (left < 0) return -1;
    return int((left + 999) / 1000);
}

}  // namespace

void sdl_pump(uint32_t timeout_us) {
    bool forever = timeout_us == HOST_WAIT_FOREVER;
    uint64_t until = sdl_clock_us() + (forever ? 0 : timeout_us);
    sdl_video_settle();  // the hidden pointer and text input before any event
    bool any = deliver_pending();
    while (!any && (forever || sdl_clock_us() < until)) {
        int ms = wait_ms(until, forever);
        if (!sdl_x11_wait(ms)) SDL_WaitEventTimeout(nullptr, ms);  // leaves the event queued
        any = deliver_pending();
        sdl_video_show_due();
    }
    sdl_video_show_due();
}

void sdl_move_pointer(uint16_t x2, uint16_t y) { sdl_video_warp(x2 / 2, y); }

void sdl_events_reset() {
    awaited = NO_TEXT;
    buttons = 0;
}
