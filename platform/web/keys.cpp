// keys.cpp: the page's keys as the PC keyboard and its BIOS would give them.
//
// One table, looked up by KeyboardEvent.code (the key's place on the board,
// whatever the layout), maps each key onto the PC key in its place (its set-1
// code, pc_keys.h), which says how the BIOS types it. Printable keys type
// KeyboardEvent.key, so the character follows the user's layout ("<" and ">"
// wherever they are).

#include "web_core.h"

#include "pc_keys.h"

#include <cstring>

namespace {

struct KeyName {
    const char* code;
    uint16_t pc;       // the PC key's code
    uint8_t host = 0;  // 1: left to the browser (reload, find, full screen ...)
};

// clang-format off
constexpr KeyName KEYS[] = {
    {"Escape", 0x01},
    {"Digit1", 0x02}, {"Digit2", 0x03}, {"Digit3", 0x04},
    {"Digit4", 0x05}, {"Digit5", 0x06}, {"Digit6", 0x07},
    {"Digit7", 0x08}, {"Digit8", 0x09}, {"Digit9", 0x0A},
    {"Digit0", 0x0B}, {"Minus", 0x0C}, {"Equal", 0x0D},
    {"Backspace", 0x0E}, {"Tab", 0x0F},
    {"KeyQ", 0x10}, {"KeyW", 0x11}, {"KeyE", 0x12},
    {"KeyR", 0x13}, {"KeyT", 0x14}, {"KeyY", 0x15},
    {"KeyU", 0x16}, {"KeyI", 0x17}, {"KeyO", 0x18},
    {"KeyP", 0x19}, {"BracketLeft", 0x1A},
    {"BracketRight", 0x1B}, {"Enter", 0x1C},
    {"ControlLeft", 0x1D},
    {"KeyA", 0x1E}, {"KeyS", 0x1F}, {"KeyD", 0x20},
    {"KeyF", 0x21}, {"KeyG", 0x22}, {"KeyH", 0x23},
    {"KeyJ", 0x24}, {"KeyK", 0x25}, {"KeyL", 0x26},
    {"Semicolon", 0x27}, {"Quote", 0x28},
    {"Backquote", 0x29}, {"ShiftLeft", 0x2A}, {"Backslash", 0x2B},
    {"KeyZ", 0x2C}, {"KeyX", 0x2D}, {"KeyC", 0x2E},
    {"KeyV", 0x2F}, {"KeyB", 0x30}, {"KeyN", 0x31},
    {"KeyM", 0x32}, {"Comma", 0x33}, {"Period", 0x34},
    {"Slash", 0x35}, {"ShiftRight", 0x36},
    {"NumpadMultiply", 0x37}, {"AltLeft", 0x38}, {"Space", 0x39},
    {"CapsLock", 0x3A},
    {"F1", 0x3B}, {"F2", 0x3C, 1},
    {"F3", 0x3D, 1}, {"F4", 0x3E, 1},
    {"F5", 0x3F, 1}, {"F6", 0x40, 1},
    {"F7", 0x41, 1}, {"F8", 0x42, 1},
    {"F9", 0x43, 1}, {"F10", 0x44, 1},
    {"NumLock", 0x45}, {"ScrollLock", 0x46},
    {"Numpad7", 0x47}, {"Numpad8", 0x48}, {"Numpad9", 0x49},
    {"NumpadSubtract", 0x4A},
    {"Numpad4", 0x4B}, {"Numpad5", 0x4C}, {"Numpad6", 0x4D},
    {"NumpadAdd", 0x4E},
    {"Numpad1", 0x4F}, {"Numpad2", 0x50}, {"Numpad3", 0x51},
    {"Numpad0", 0x52}, {"NumpadDecimal", 0x53},
    {"IntlBackslash", 0x56},
    {"F11", 0x57, 1}, {"F12", 0x58, 1},
    // The keys of the enhanced keyboard that the PC/XT did not have.
    {"NumpadEnter", 0xE01C}, {"ControlRight", 0xE01D},
    {"NumpadDivide", 0xE035}, {"AltRight", 0xE038},
    {"Home", 0xE047}, {"ArrowUp", 0xE048},
    {"PageUp", 0xE049}, {"ArrowLeft", 0xE04B},
    {"ArrowRight", 0xE04D}, {"End", 0xE04F},
    {"ArrowDown", 0xE050}, {"PageDown", 0xE051},
    {"Insert", 0xE052}, {"Delete", 0xE053},
    {"MetaLeft", 0xE05B}, {"MetaRight", 0xE05C},
    {"ContextMenu", 0xE05D},
};
// clang-format on

const KeyCode NO_CHORDS[] = {0};
const KeyCode* kept_chords = NO_CHORDS;  // set by web_keep_chords

bool kept(uint8_t typed) {
    for (const KeyCode* c = kept_chords; *c; c++)
        if (*c == typed) return true;
    return false;
}

KeyName key_name(const char* code) {
    for (const KeyName& k : KEYS)
        if (std::strcmp(k.code, code) == 0) return k;
    return KeyName{code, 0};
}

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

uint16_t typed_word(const PcKey& k, uint8_t ch, uint8_t mods) {
    PckMods m = {bool(mods & WEB_SHIFT), bool(mods & WEB_CTRL), bool(mods & WEB_ALT), bool(mods & WEB_NUMLOCK),
                 bool(mods & WEB_META)};
    PckPress p = pck_press(k, lower_letter(ch), m);
    if (!p.text) return p.word;
    return ch && !m.ctrl ? pck_word(uint8_t(k.code), ch) : 0;  // no BIOS word for Ctrl with a non-letter
}

// The page keeps what the program types, but for the keys and chords that
// the browser's user reaches for: its function keys, Meta, and Ctrl or Alt
// chords other than the program's own.
uint8_t claimed(const KeyName& k, uint8_t ch, uint8_t mods) {
    if (k.host || mods & (WEB_META | WEB_ALT)) return 0;
    if (mods & WEB_CTRL) {
        uint8_t letter = lower_letter(ch);
        return letter && kept(uint8_t(letter - 'a' + 1)) ? 1 : 0;
    }
    return 1;
}

}  // namespace

WebKeyPress web_key_press(const char* code, const char* key, uint8_t mods) {
    KeyName name = key_name(code);
    PcKey k = pck_find(name.pc);
    uint8_t ch = key_char(key);
    if (k.code == 0) {  // a key the PC did not have: its character alone
        uint16_t w = (mods & (WEB_CTRL | WEB_ALT | WEB_META)) ? 0 : ch;
        return {w, uint8_t(w ? 1 : 0)};
    }
    uint16_t w = typed_word(k, ch, mods);
    return {w, uint8_t(w ? claimed(name, ch, mods) : 0)};
}

void web_keep_chords(const KeyCode* chords) { kept_chords = chords ? chords : NO_CHORDS; }

int web_key_scan_bytes(const char* code, bool release, uint8_t bytes[2]) {
    return pck_scan_bytes(pck_find(key_name(code).pc).code, release, bytes);
}
