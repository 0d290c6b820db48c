// keys.cpp: the page's keys as the PC keyboard and its BIOS would give them.
//
// One table, looked up by KeyboardEvent.code (the key's place on the board,
// whatever the layout), holds each key's set-1 scan code and how the BIOS
// types it. Printable keys type KeyboardEvent.key, so the character follows
// the user's layout ("<" and ">" wherever they are).

#include "web.h"

#include "bios_keys.h"
#include "set1.h"

#include <cstring>

namespace {

enum : uint8_t {
    KEY_E0 = 1,     // sends E0h before its scan bytes at port 60h
    KEY_EXT = 2,    // types a word with 0 low (arrows, F1-F12 ...), by bios_ext_high
    KEY_CHAR = 4,   // types the fixed character `ch` (Enter, Esc ...)
    KEY_TEXT = 8,   // types the character that KeyboardEvent.key names
    KEY_PAD = 16,   // keypad digit: text with Num Lock, else KEY_EXT
    KEY_HOST = 32,  // left to the browser (reload, find, full screen ...)
};

struct KeyEntry {
    uint8_t scan, flags, ch;
};

struct KeyName {
    const char* code;
    KeyEntry entry;
};

// clang-format off
constexpr KeyName KEYS[] = {
    {"Escape", {0x01, KEY_CHAR, 0x1B}},
    {"Digit1", {0x02, KEY_TEXT, 0}}, {"Digit2", {0x03, KEY_TEXT, 0}}, {"Digit3", {0x04, KEY_TEXT, 0}},
    {"Digit4", {0x05, KEY_TEXT, 0}}, {"Digit5", {0x06, KEY_TEXT, 0}}, {"Digit6", {0x07, KEY_TEXT, 0}},
    {"Digit7", {0x08, KEY_TEXT, 0}}, {"Digit8", {0x09, KEY_TEXT, 0}}, {"Digit9", {0x0A, KEY_TEXT, 0}},
    {"Digit0", {0x0B, KEY_TEXT, 0}}, {"Minus", {0x0C, KEY_TEXT, 0}}, {"Equal", {0x0D, KEY_TEXT, 0}},
    {"Backspace", {0x0E, KEY_CHAR, 0x08}}, {"Tab", {0x0F, KEY_CHAR, 0x09}},
    {"KeyQ", {0x10, KEY_TEXT, 0}}, {"KeyW", {0x11, KEY_TEXT, 0}}, {"KeyE", {0x12, KEY_TEXT, 0}},
    {"KeyR", {0x13, KEY_TEXT, 0}}, {"KeyT", {0x14, KEY_TEXT, 0}}, {"KeyY", {0x15, KEY_TEXT, 0}},
    {"KeyU", {0x16, KEY_TEXT, 0}}, {"KeyI", {0x17, KEY_TEXT, 0}}, {"KeyO", {0x18, KEY_TEXT, 0}},
    {"KeyP", {0x19, KEY_TEXT, 0}}, {"BracketLeft", {0x1A, KEY_TEXT, 0}},
    {"BracketRight", {0x1B, KEY_TEXT, 0}}, {"Enter", {0x1C, KEY_CHAR, 0x0D}},
    {"ControlLeft", {0x1D, 0, 0}},
    {"KeyA", {0x1E, KEY_TEXT, 0}}, {"KeyS", {0x1F, KEY_TEXT, 0}}, {"KeyD", {0x20, KEY_TEXT, 0}},
    {"KeyF", {0x21, KEY_TEXT, 0}}, {"KeyG", {0x22, KEY_TEXT, 0}}, {"KeyH", {0x23, KEY_TEXT, 0}},
    {"KeyJ", {0x24, KEY_TEXT, 0}}, {"KeyK", {0x25, KEY_TEXT, 0}}, {"KeyL", {0x26, KEY_TEXT, 0}},
    {"Semicolon", {0x27, KEY_TEXT, 0}}, {"Quote", {0x28, KEY_TEXT, 0}},
    {"Backquote", {0x29, KEY_TEXT, 0}}, {"ShiftLeft", {0x2A, 0, 0}}, {"Backslash", {0x2B, KEY_TEXT, 0}},
    {"KeyZ", {0x2C, KEY_TEXT, 0}}, {"KeyX", {0x2D, KEY_TEXT, 0}}, {"KeyC", {0x2E, KEY_TEXT, 0}},
    {"KeyV", {0x2F, KEY_TEXT, 0}}, {"KeyB", {0x30, KEY_TEXT, 0}}, {"KeyN", {0x31, KEY_TEXT, 0}},
    {"KeyM", {0x32, KEY_TEXT, 0}}, {"Comma", {0x33, KEY_TEXT, 0}}, {"Period", {0x34, KEY_TEXT, 0}},
    {"Slash", {0x35, KEY_TEXT, 0}}, {"ShiftRight", {0x36, 0, 0}},
    {"NumpadMultiply", {0x37, KEY_TEXT, 0}}, {"AltLeft", {0x38, 0, 0}}, {"Space", {0x39, KEY_TEXT, 0}},
    {"CapsLock", {0x3A, 0, 0}},
    {"F1", {0x3B, KEY_EXT, 0}}, {"F2", {0x3C, KEY_EXT | KEY_HOST, 0}},
    {"F3", {0x3D, KEY_EXT | KEY_HOST, 0}}, {"F4", {0x3E, KEY_EXT | KEY_HOST, 0}},
    {"F5", {0x3F, KEY_EXT | KEY_HOST, 0}}, {"F6", {0x40, KEY_EXT | KEY_HOST, 0}},
    {"F7", {0x41, KEY_EXT | KEY_HOST, 0}}, {"F8", {0x42, KEY_EXT | KEY_HOST, 0}},
    {"F9", {0x43, KEY_EXT | KEY_HOST, 0}}, {"F10", {0x44, KEY_EXT | KEY_HOST, 0}},
    {"NumLock", {0x45, 0, 0}}, {"ScrollLock", {0x46, 0, 0}},
    {"Numpad7", {0x47, KEY_PAD, 0}}, {"Numpad8", {0x48, KEY_PAD, 0}}, {"Numpad9", {0x49, KEY_PAD, 0}},
    {"NumpadSubtract", {0x4A, KEY_TEXT, 0}},
    {"Numpad4", {0x4B, KEY_PAD, 0}}, {"Numpad5", {0x4C, KEY_PAD, 0}}, {"Numpad6", {0x4D, KEY_PAD, 0}},
    {"NumpadAdd", {0x4E, KEY_TEXT, 0}},
    {"Numpad1", {0x4F, KEY_PAD, 0}}, {"Numpad2", {0x50, KEY_PAD, 0}}, {"Numpad3", {0x51, KEY_PAD, 0}},
    {"Numpad0", {0x52, KEY_PAD, 0}}, {"NumpadDecimal", {0x53, KEY_PAD, 0}},
    {"IntlBackslash", {0x56, KEY_TEXT, 0}},
    {"F11", {0x57, KEY_EXT | KEY_HOST, 0}}, {"F12", {0x58, KEY_EXT | KEY_HOST, 0}},
    // The keys of the enhanced keyboard that the PC/XT did not have.
    {"NumpadEnter", {0x1C, KEY_E0 | KEY_CHAR, 0x0D}}, {"ControlRight", {0x1D, KEY_E0, 0}},
    {"NumpadDivide", {0x35, KEY_E0 | KEY_TEXT, 0}}, {"AltRight", {0x38, KEY_E0, 0}},
    {"Home", {0x47, KEY_E0 | KEY_EXT, 0}}, {"ArrowUp", {0x48, KEY_E0 | KEY_EXT, 0}},
    {"PageUp", {0x49, KEY_E0 | KEY_EXT, 0}}, {"ArrowLeft", {0x4B, KEY_E0 | KEY_EXT, 0}},
    {"ArrowRight", {0x4D, KEY_E0 | KEY_EXT, 0}}, {"End", {0x4F, KEY_E0 | KEY_EXT, 0}},
    {"ArrowDown", {0x50, KEY_E0 | KEY_EXT, 0}}, {"PageDown", {0x51, KEY_E0 | KEY_EXT, 0}},
    {"Insert", {0x52, KEY_E0 | KEY_EXT, 0}}, {"Delete", {0x53, KEY_E0 | KEY_EXT, 0}},
    {"MetaLeft", {0x5B, KEY_E0, 0}}, {"MetaRight", {0x5C, KEY_E0, 0}},
    {"ContextMenu", {0x5D, KEY_E0, 0}},
};
// clang-format on

const KeyCode NO_CHORDS[] = {0};
const KeyCode* kept_chords = NO_CHORDS;  // set by web_keep_chords

bool kept(uint8_t typed) {
    for (const KeyCode* c = kept_chords; *c; c++)
        if (*c == typed) return true;
    return false;
}

KeyEntry key_entry(const char* code) {
    for (const KeyName& k : KEYS)
        if (std::strcmp(k.code, code) == 0) return k.entry;
    return KeyEntry{};
}

uint16_t word(uint8_t scan, uint8_t ch) { return uint16_t(scan << 8 | ch); }

// The ASCII character that KeyboardEvent.key names, 0 for names ("Enter",
// "Dead") and for characters beyond ASCII.
uint8_t key_char(const char* key) {
    if (!key[0] || key[1]) return 0;
    uint8_t ch = uint8_t(key[0]);
    return ch >= 0x20 && ch <= 0x7E ? ch : 0;
}

uint8_t lower_letter(uint8_t ch) {
    if (ch >= 'A' && ch <= 'Z') ch = uint8_t(ch - 'A' + 'a');
    return ch >= 'a' && ch <= 'z' ? ch : 0;
}

uint16_t typed_word(KeyEntry k, uint8_t ch, uint8_t mods) {
    uint8_t letter = lower_letter(ch);
    if (k.flags & KEY_PAD) k.flags = (mods & WEB_NUMLOCK) ? KEY_TEXT : KEY_EXT;
    if (k.flags & KEY_EXT)
        return word(bios_ext_high(k.scan, k.flags & KEY_E0, mods & WEB_SHIFT, mods & WEB_CTRL, mods & WEB_ALT), 0);
    if (k.flags & KEY_CHAR) {
        if (k.scan == 0x0F && (mods & WEB_SHIFT)) return word(k.scan, 0);  // Shift+Tab, back tab
        return word(k.scan, k.ch);
    }
    if (!(k.flags & KEY_TEXT) || !ch || mods & WEB_META) return 0;  // modifiers, dead keys, Meta chords
    if (mods & WEB_ALT) return letter ? word(k.scan, 0) : 0;        // Alt+letter: scan code only
    if (mods & WEB_CTRL) return letter ? word(k.scan, uint8_t(letter - 'a' + 1)) : 0;
    return word(k.scan, ch);
}

// The page keeps what the program types, but for the keys and chords that
// the browser's user reaches for: its function keys, Meta, and Ctrl or Alt
// chords other than the program's own.
uint8_t claimed(KeyEntry k, uint8_t ch, uint8_t mods) {
    if (k.flags & KEY_HOST || mods & (WEB_META | WEB_ALT)) return 0;
    if (mods & WEB_CTRL) {
        uint8_t letter = lower_letter(ch);
        return letter && kept(uint8_t(letter - 'a' + 1)) ? 1 : 0;
    }
    return 1;
}

}  // namespace

WebKeyPress web_key_press(const char* code, const char* key, uint8_t mods) {
    KeyEntry k = key_entry(code);
    uint8_t ch = key_char(key);
    if (k.scan == 0) {  // a key the PC did not have: its character alone
        uint16_t w = (mods & (WEB_CTRL | WEB_ALT | WEB_META)) ? 0 : ch;
        return {w, uint8_t(w ? 1 : 0)};
    }
    uint16_t w = typed_word(k, ch, mods);
    return {w, uint8_t(w ? claimed(k, ch, mods) : 0)};
}

void web_keep_chords(const KeyCode* chords) { kept_chords = chords ? chords : NO_CHORDS; }

int web_key_scan_bytes(const char* code, bool release, uint8_t bytes[2]) {
    KeyEntry k = key_entry(code);
    return set1_scan_bytes(k.scan, k.flags & KEY_E0, release, bytes);
}
