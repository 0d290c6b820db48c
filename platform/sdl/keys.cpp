// keys.cpp: host keys as the PC keyboard and its BIOS would give them.
//
// One table indexed by SDL scancode holds each key's set-1 scan code and how
// the BIOS types it. Printable keys wait for SDL's text input, so the
// character follows the host's layout ("<" and ">" wherever they are); the
// rest give their word at once.

#include "sdl_local.h"

#include "bios_keys.h"
#include "set1.h"

#include <array>

namespace {

enum : uint8_t {
    KEY_E0 = 1,    // sends E0h before its scan bytes at port 60h
    KEY_EXT = 2,   // types a word with 0 low (arrows, F1-F12 ...), by bios_ext_high
    KEY_CHAR = 4,  // types the fixed character `ch` (Enter, Esc ...)
    KEY_TEXT = 8,  // types what text input brings
    KEY_PAD = 16,  // keypad digit: text with Num Lock, else KEY_EXT
};

struct KeyEntry {
    uint8_t scan, flags, ch;
};

struct KeyName {
    SDL_Scancode code;
    KeyEntry entry;
};

// clang-format off
constexpr KeyName KEY_NAMES[] = {
    {SDL_SCANCODE_ESCAPE, {0x01, KEY_CHAR, 0x1B}},
    {SDL_SCANCODE_1, {0x02, KEY_TEXT, 0}}, {SDL_SCANCODE_2, {0x03, KEY_TEXT, 0}},
    {SDL_SCANCODE_3, {0x04, KEY_TEXT, 0}}, {SDL_SCANCODE_4, {0x05, KEY_TEXT, 0}},
    {SDL_SCANCODE_5, {0x06, KEY_TEXT, 0}}, {SDL_SCANCODE_6, {0x07, KEY_TEXT, 0}},
    {SDL_SCANCODE_7, {0x08, KEY_TEXT, 0}}, {SDL_SCANCODE_8, {0x09, KEY_TEXT, 0}},
    {SDL_SCANCODE_9, {0x0A, KEY_TEXT, 0}}, {SDL_SCANCODE_0, {0x0B, KEY_TEXT, 0}},
    {SDL_SCANCODE_MINUS, {0x0C, KEY_TEXT, 0}}, {SDL_SCANCODE_EQUALS, {0x0D, KEY_TEXT, 0}},
    {SDL_SCANCODE_BACKSPACE, {0x0E, KEY_CHAR, 0x08}}, {SDL_SCANCODE_TAB, {0x0F, KEY_CHAR, 0x09}},
    {SDL_SCANCODE_Q, {0x10, KEY_TEXT, 0}}, {SDL_SCANCODE_W, {0x11, KEY_TEXT, 0}},
    {SDL_SCANCODE_E, {0x12, KEY_TEXT, 0}}, {SDL_SCANCODE_R, {0x13, KEY_TEXT, 0}},
    {SDL_SCANCODE_T, {0x14, KEY_TEXT, 0}}, {SDL_SCANCODE_Y, {0x15, KEY_TEXT, 0}},
    {SDL_SCANCODE_U, {0x16, KEY_TEXT, 0}}, {SDL_SCANCODE_I, {0x17, KEY_TEXT, 0}},
    {SDL_SCANCODE_O, {0x18, KEY_TEXT, 0}}, {SDL_SCANCODE_P, {0x19, KEY_TEXT, 0}},
    {SDL_SCANCODE_LEFTBRACKET, {0x1A, KEY_TEXT, 0}}, {SDL_SCANCODE_RIGHTBRACKET, {0x1B, KEY_TEXT, 0}},
    {SDL_SCANCODE_RETURN, {0x1C, KEY_CHAR, 0x0D}}, {SDL_SCANCODE_LCTRL, {0x1D, 0, 0}},
    {SDL_SCANCODE_A, {0x1E, KEY_TEXT, 0}}, {SDL_SCANCODE_S, {0x1F, KEY_TEXT, 0}},
    {SDL_SCANCODE_D, {0x20, KEY_TEXT, 0}}, {SDL_SCANCODE_F, {0x21, KEY_TEXT, 0}},
    {SDL_SCANCODE_G, {0x22, KEY_TEXT, 0}}, {SDL_SCANCODE_H, {0x23, KEY_TEXT, 0}},
    {SDL_SCANCODE_J, {0x24, KEY_TEXT, 0}}, {SDL_SCANCODE_K, {0x25, KEY_TEXT, 0}},
    {SDL_SCANCODE_L, {0x26, KEY_TEXT, 0}}, {SDL_SCANCODE_SEMICOLON, {0x27, KEY_TEXT, 0}},
    {SDL_SCANCODE_APOSTROPHE, {0x28, KEY_TEXT, 0}}, {SDL_SCANCODE_GRAVE, {0x29, KEY_TEXT, 0}},
    {SDL_SCANCODE_LSHIFT, {0x2A, 0, 0}}, {SDL_SCANCODE_BACKSLASH, {0x2B, KEY_TEXT, 0}},
    {SDL_SCANCODE_Z, {0x2C, KEY_TEXT, 0}}, {SDL_SCANCODE_X, {0x2D, KEY_TEXT, 0}},
    {SDL_SCANCODE_C, {0x2E, KEY_TEXT, 0}}, {SDL_SCANCODE_V, {0x2F, KEY_TEXT, 0}},
    {SDL_SCANCODE_B, {0x30, KEY_TEXT, 0}}, {SDL_SCANCODE_N, {0x31, KEY_TEXT, 0}},
    {SDL_SCANCODE_M, {0x32, KEY_TEXT, 0}}, {SDL_SCANCODE_COMMA, {0x33, KEY_TEXT, 0}},
    {SDL_SCANCODE_PERIOD, {0x34, KEY_TEXT, 0}}, {SDL_SCANCODE_SLASH, {0x35, KEY_TEXT, 0}},
    {SDL_SCANCODE_RSHIFT, {0x36, 0, 0}}, {SDL_SCANCODE_KP_MULTIPLY, {0x37, KEY_TEXT, 0}},
    {SDL_SCANCODE_LALT, {0x38, 0, 0}}, {SDL_SCANCODE_SPACE, {0x39, KEY_TEXT, 0}},
    {SDL_SCANCODE_CAPSLOCK, {0x3A, 0, 0}},
    {SDL_SCANCODE_F1, {0x3B, KEY_EXT, 0}},
    {SDL_SCANCODE_F2, {0x3C, KEY_EXT, 0}},
    {SDL_SCANCODE_F3, {0x3D, KEY_EXT, 0}},
    {SDL_SCANCODE_F4, {0x3E, KEY_EXT, 0}},
    {SDL_SCANCODE_F5, {0x3F, KEY_EXT, 0}},
    {SDL_SCANCODE_F6, {0x40, KEY_EXT, 0}},
    {SDL_SCANCODE_F7, {0x41, KEY_EXT, 0}},
    {SDL_SCANCODE_F8, {0x42, KEY_EXT, 0}},
    {SDL_SCANCODE_F9, {0x43, KEY_EXT, 0}},
    {SDL_SCANCODE_F10, {0x44, KEY_EXT, 0}},
    {SDL_SCANCODE_NUMLOCKCLEAR, {0x45, 0, 0}}, {SDL_SCANCODE_SCROLLLOCK, {0x46, 0, 0}},
    {SDL_SCANCODE_KP_7, {0x47, KEY_PAD, 0}},
    {SDL_SCANCODE_KP_8, {0x48, KEY_PAD, 0}},
    {SDL_SCANCODE_KP_9, {0x49, KEY_PAD, 0}},
    {SDL_SCANCODE_KP_MINUS, {0x4A, KEY_TEXT, 0}},
    {SDL_SCANCODE_KP_4, {0x4B, KEY_PAD, 0}},
    {SDL_SCANCODE_KP_5, {0x4C, KEY_PAD, 0}},
    {SDL_SCANCODE_KP_6, {0x4D, KEY_PAD, 0}},
    {SDL_SCANCODE_KP_PLUS, {0x4E, KEY_TEXT, 0}},
    {SDL_SCANCODE_KP_1, {0x4F, KEY_PAD, 0}},
    {SDL_SCANCODE_KP_2, {0x50, KEY_PAD, 0}},
    {SDL_SCANCODE_KP_3, {0x51, KEY_PAD, 0}},
    {SDL_SCANCODE_KP_0, {0x52, KEY_PAD, 0}},
    {SDL_SCANCODE_KP_PERIOD, {0x53, KEY_PAD, 0}},
    {SDL_SCANCODE_NONUSBACKSLASH, {0x56, KEY_TEXT, 0}},
    {SDL_SCANCODE_F11, {0x57, KEY_EXT, 0}},
    {SDL_SCANCODE_F12, {0x58, KEY_EXT, 0}},
    // The keys of the enhanced keyboard that the PC/XT did not have.
    {SDL_SCANCODE_KP_ENTER, {0x1C, KEY_E0 | KEY_CHAR, 0x0D}}, {SDL_SCANCODE_RCTRL, {0x1D, KEY_E0, 0}},
    {SDL_SCANCODE_KP_DIVIDE, {0x35, KEY_E0 | KEY_TEXT, 0}}, {SDL_SCANCODE_RALT, {0x38, KEY_E0, 0}},
    {SDL_SCANCODE_HOME, {0x47, KEY_E0 | KEY_EXT, 0}},
    {SDL_SCANCODE_UP, {0x48, KEY_E0 | KEY_EXT, 0}},
    {SDL_SCANCODE_PAGEUP, {0x49, KEY_E0 | KEY_EXT, 0}},
    {SDL_SCANCODE_LEFT, {0x4B, KEY_E0 | KEY_EXT, 0}},
    {SDL_SCANCODE_RIGHT, {0x4D, KEY_E0 | KEY_EXT, 0}},
    {SDL_SCANCODE_END, {0x4F, KEY_E0 | KEY_EXT, 0}},
    {SDL_SCANCODE_DOWN, {0x50, KEY_E0 | KEY_EXT, 0}},
    {SDL_SCANCODE_PAGEDOWN, {0x51, KEY_E0 | KEY_EXT, 0}},
    {SDL_SCANCODE_INSERT, {0x52, KEY_E0 | KEY_EXT, 0}},
    {SDL_SCANCODE_DELETE, {0x53, KEY_E0 | KEY_EXT, 0}},
    {SDL_SCANCODE_LGUI, {0x5B, KEY_E0, 0}}, {SDL_SCANCODE_RGUI, {0x5C, KEY_E0, 0}},
    {SDL_SCANCODE_APPLICATION, {0x5D, KEY_E0, 0}},
};
// clang-format on

constexpr std::array<KeyEntry, SDL_NUM_SCANCODES> make_key_table() {
    std::array<KeyEntry, SDL_NUM_SCANCODES> table{};
    for (const KeyName& k : KEY_NAMES) table[k.code] = k.entry;
    return table;
}

constexpr std::array<KeyEntry, SDL_NUM_SCANCODES> KEY_TABLE = make_key_table();

KeyEntry key_entry(SDL_Scancode code) { return unsigned(code) < KEY_TABLE.size() ? KEY_TABLE[code] : KeyEntry{}; }

uint16_t word(uint8_t scan, uint8_t ch) { return uint16_t(scan << 8 | ch); }

}  // namespace

SdlKeyPress sdl_key_press(SDL_Scancode code, SDL_Keycode key, uint16_t mods) {
    KeyEntry k = key_entry(code);
    bool ctrl = mods & KMOD_CTRL, alt = mods & KMOD_ALT, shift = mods & KMOD_SHIFT;
    bool letter = key >= SDLK_a && key <= SDLK_z;
    if (k.scan == 0) return {0, 1, 0};  // a key the PC did not have: its text alone
    if (k.flags & KEY_PAD) k.flags = (mods & KMOD_NUM) ? KEY_TEXT : KEY_EXT;
    if (k.flags & KEY_EXT) return {word(bios_ext_high(k.scan, k.flags & KEY_E0, shift, ctrl, alt), 0), 0, 0};
    if (k.flags & KEY_CHAR) {
        if (k.scan == 0x0F && shift) return {word(k.scan, 0), 0, 0};  // Shift+Tab, back tab
        return {word(k.scan, k.ch), 0, 0};
    }
    if (!(k.flags & KEY_TEXT)) return {0, 0, 0};                     // Shift, Ctrl, Alt, locks
    if (alt) return {letter ? word(k.scan, 0) : uint16_t(0), 0, 0};  // Alt+letter: scan code only
    if (ctrl && letter) return {word(k.scan, uint8_t(key - SDLK_a + 1)), 0, 0};
    return {0, 1, k.scan};
}

int sdl_key_scan_bytes(SDL_Scancode code, bool release, uint8_t bytes[2]) {
    KeyEntry k = key_entry(code);
    return set1_scan_bytes(k.scan, k.flags & KEY_E0, release, bytes);
}

int sdl_text_words(const char* text, uint8_t scan, uint16_t* words, int room) {
    int n = 0;
    for (const char* p = text; *p && n < room; p++) {
        uint8_t ch = uint8_t(*p);
        if (ch < 0x20 || ch > 0x7E) continue;  // UTF-8 beyond ASCII: no BIOS character
        words[n++] = word(scan, ch);
        scan = 0;
    }
    return n;
}
