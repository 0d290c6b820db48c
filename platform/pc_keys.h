// pc_keys.h: the PC keyboard's keys, as its BIOS types them and as port 60h
// sends them, shared by the backends.
//
// One table holds every key of the enhanced PC keyboard by its set-1 code
// (with E0h in the high byte for the keys that send E0h first) and how the
// BIOS types it. Each backend maps its own key identifiers (SDL scancodes,
// KeyboardEvent.code) onto these codes once, and asks pck_press for the word.
#pragma once

#include <array>
#include <cstdint>

// How the BIOS types a key.
enum : uint8_t {
    PCK_EXT = 1,   // a word with 0 low (arrows, F1-F12 ...), by pck_ext_high
    PCK_CHAR = 2,  // the fixed character `ch` (Enter, Esc ...)
    PCK_TEXT = 4,  // the character that the host's layout gives the key
    PCK_PAD = 8,   // keypad digit: text with Num Lock, else PCK_EXT
};

constexpr uint16_t PCK_E0 = 0xE000;  // in a code: the key sends E0h before its scan byte

// One key of the PC: its code (set-1 scan byte low, PCK_E0 for the extended
// keys; 0 for a key the PC did not have), how the BIOS types it, and the
// character of a PCK_CHAR key.
struct PcKey {
    uint16_t code;
    uint8_t flags, ch;
};

// clang-format off
constexpr PcKey PCK_KEYS[] = {
    {0x01, PCK_CHAR, 0x1B},                                    // Esc
    {0x02, PCK_TEXT, 0}, {0x03, PCK_TEXT, 0}, {0x04, PCK_TEXT, 0}, {0x05, PCK_TEXT, 0},  // 1-4
    {0x06, PCK_TEXT, 0}, {0x07, PCK_TEXT, 0}, {0x08, PCK_TEXT, 0}, {0x09, PCK_TEXT, 0},  // 5-8
    {0x0A, PCK_TEXT, 0}, {0x0B, PCK_TEXT, 0}, {0x0C, PCK_TEXT, 0}, {0x0D, PCK_TEXT, 0},  // 9 0 - =
    {0x0E, PCK_CHAR, 0x08}, {0x0F, PCK_CHAR, 0x09},            // Backspace, Tab
    {0x10, PCK_TEXT, 0}, {0x11, PCK_TEXT, 0}, {0x12, PCK_TEXT, 0}, {0x13, PCK_TEXT, 0},  // Q W E R
    {0x14, PCK_TEXT, 0}, {0x15, PCK_TEXT, 0}, {0x16, PCK_TEXT, 0}, {0x17, PCK_TEXT, 0},  // T Y U I
    {0x18, PCK_TEXT, 0}, {0x19, PCK_TEXT, 0}, {0x1A, PCK_TEXT, 0}, {0x1B, PCK_TEXT, 0},  // O P [ ]
    {0x1C, PCK_CHAR, 0x0D}, {0x1D, 0, 0},                      // Enter, left Ctrl
    {0x1E, PCK_TEXT, 0}, {0x1F, PCK_TEXT, 0}, {0x20, PCK_TEXT, 0}, {0x21, PCK_TEXT, 0},  // A S D F
    {0x22, PCK_TEXT, 0}, {0x23, PCK_TEXT, 0}, {0x24, PCK_TEXT, 0}, {0x25, PCK_TEXT, 0},  // G H J K
    {0x26, PCK_TEXT, 0}, {0x27, PCK_TEXT, 0}, {0x28, PCK_TEXT, 0}, {0x29, PCK_TEXT, 0},  // L ; ' `
    {0x2A, 0, 0}, {0x2B, PCK_TEXT, 0},                         // left Shift, backslash
    {0x2C, PCK_TEXT, 0}, {0x2D, PCK_TEXT, 0}, {0x2E, PCK_TEXT, 0}, {0x2F, PCK_TEXT, 0},  // Z X C V
    {0x30, PCK_TEXT, 0}, {0x31, PCK_TEXT, 0}, {0x32, PCK_TEXT, 0}, {0x33, PCK_TEXT, 0},  // B N M ,
    {0x34, PCK_TEXT, 0}, {0x35, PCK_TEXT, 0}, {0x36, 0, 0},    // . / right Shift
    {0x37, PCK_TEXT, 0}, {0x38, 0, 0}, {0x39, PCK_TEXT, 0},    // keypad *, left Alt, Space
    {0x3A, 0, 0},                                              // Caps Lock
    {0x3B, PCK_EXT, 0}, {0x3C, PCK_EXT, 0}, {0x3D, PCK_EXT, 0}, {0x3E, PCK_EXT, 0},  // F1-F4
    {0x3F, PCK_EXT, 0}, {0x40, PCK_EXT, 0}, {0x41, PCK_EXT, 0}, {0x42, PCK_EXT, 0},  // F5-F8
    {0x43, PCK_EXT, 0}, {0x44, PCK_EXT, 0},                    // F9, F10
    {0x45, 0, 0}, {0x46, 0, 0},                                // Num Lock, Scroll Lock
    {0x47, PCK_PAD, 0}, {0x48, PCK_PAD, 0}, {0x49, PCK_PAD, 0}, {0x4A, PCK_TEXT, 0},  // keypad 7 8 9 -
    {0x4B, PCK_PAD, 0}, {0x4C, PCK_PAD, 0}, {0x4D, PCK_PAD, 0}, {0x4E, PCK_TEXT, 0},  // keypad 4 5 6 +
    {0x4F, PCK_PAD, 0}, {0x50, PCK_PAD, 0}, {0x51, PCK_PAD, 0},                       // keypad 1 2 3
    {0x52, PCK_PAD, 0}, {0x53, PCK_PAD, 0},                    // keypad 0 .
    {0x56, PCK_TEXT, 0},                                       // the key left of Z on 102-key boards
    {0x57, PCK_EXT, 0}, {0x58, PCK_EXT, 0},                    // F11, F12
    // The keys of the enhanced keyboard that the PC/XT did not have.
    {0xE01C, PCK_CHAR, 0x0D}, {0xE01D, 0, 0},                  // keypad Enter, right Ctrl
    {0xE035, PCK_TEXT, 0}, {0xE038, 0, 0},                     // keypad /, right Alt
    {0xE047, PCK_EXT, 0}, {0xE048, PCK_EXT, 0}, {0xE049, PCK_EXT, 0},  // Home, Up, PgUp
    {0xE04B, PCK_EXT, 0}, {0xE04D, PCK_EXT, 0},                // Left, Right
    {0xE04F, PCK_EXT, 0}, {0xE050, PCK_EXT, 0}, {0xE051, PCK_EXT, 0},  // End, Down, PgDn
    {0xE052, PCK_EXT, 0}, {0xE053, PCK_EXT, 0},                // Ins, Del
    {0xE05B, 0, 0}, {0xE05C, 0, 0}, {0xE05D, 0, 0},            // left and right Windows, Menu
};
// clang-format on

// PCK_KEYS by scan byte, the plain keys in the first 128, the extended ones after.
constexpr std::array<PcKey, 256> pck_index() {
    std::array<PcKey, 256> index{};
    for (const PcKey& k : PCK_KEYS) index[(k.code & 0x7F) | (k.code & PCK_E0 ? 0x80 : 0)] = k;
    return index;
}

constexpr std::array<PcKey, 256> PCK_INDEX = pck_index();

// The key of that code; a PcKey with code 0 for a code that no key has.
// Called by the backends' key translation.
constexpr PcKey pck_find(uint16_t code) {
    const PcKey& k = PCK_INDEX[(code & 0x7F) | (code & PCK_E0 ? 0x80 : 0)];
    return k.code == code ? k : PcKey{};
}

// The BIOS word of a scan code and a character.
constexpr uint16_t pck_word(uint8_t scan, uint8_t ch) { return uint16_t(scan << 8 | ch); }

// The modifier that decides a key's word: the BIOS looks at Alt first, then
// Ctrl, then Shift. 0 none, 1 Shift, 2 Ctrl, 3 Alt.
constexpr int pck_modifier(bool shift, bool ctrl, bool alt) { return alt ? 3 : ctrl ? 2 : shift ? 1 : 0; }

// The high byte of the BIOS word of F1-F12 (set-1 code `scan`) alone or with
// Shift, Ctrl or Alt: F1 3Bh, Shift+F1 54h, F11 alone 85h.
constexpr uint8_t pck_function_high(uint8_t scan, int modifier) {
    constexpr uint8_t F1_F10[] = {0, 0x19, 0x23, 0x2D};  // added to the scan code
    constexpr uint8_t F11[] = {0x85, 0x87, 0x89, 0x8B};  // F12 is one more
    return uint8_t(scan <= 0x44 ? scan + F1_F10[modifier] : F11[modifier] + scan - 0x57);
}

// The high byte of the BIOS word of a cursor key (Home to Del, set-1 code
// `scan`), grey (`grey`) or the keypad's with Num Lock off: Shift leaves them
// alone, Ctrl gives its own codes (Ctrl+Left 73h), Alt the grey ones' plus 50h
// (Alt+Left 9Bh) and leaves the keypad's alone.
constexpr uint8_t pck_cursor_high(uint8_t scan, bool grey, int modifier) {
    // Ctrl with Home, Up, PgUp, -, Left, 5, Right, +, End, Down, PgDn, Ins, Del.
    constexpr uint8_t CTRL[] = {0x77, 0x8D, 0x84, 0, 0x73, 0, 0x74, 0, 0x75, 0x91, 0x76, 0x92, 0x93};
    if (modifier == 3) return grey ? uint8_t(scan + 0x50) : scan;
    if (modifier == 2 && CTRL[scan - 0x47]) return CTRL[scan - 0x47];
    return scan;
}

// The high byte of the BIOS word (its low byte is 0) of the extended key whose
// set-1 code is `scan`: F1-F12 and the cursor keys, grey (`grey`) or the
// keypad's with Num Lock off, alone or with Shift, Ctrl or Alt. Any other key
// gives `scan`. Called by pck_press.
constexpr uint8_t pck_ext_high(uint8_t scan, bool grey, bool shift, bool ctrl, bool alt) {
    const int modifier = pck_modifier(shift, ctrl, alt);
    if ((scan >= 0x3B && scan <= 0x44) || scan == 0x57 || scan == 0x58) return pck_function_high(scan, modifier);
    if (scan >= 0x47 && scan <= 0x53) return pck_cursor_high(scan, grey, modifier);
    return scan;
}

// The host's modifiers at a press. `meta` is a host's own command key (the
// browser's Meta): with it, a key that types text types nothing.
struct PckMods {
    bool shift, ctrl, alt, numlock, meta;
};

// What a press of a PC key gives the BIOS: a word at once, or (text 1) the
// character that the host's layout gives the key, paired with its scan code.
struct PckPress {
    uint16_t word;  // 0 when the press gives no word by itself
    uint8_t text;   // 1: the key types the host's character
};

// Translates one press of `key`, `letter` being the lower-case letter 'a'-'z'
// that the host's layout gives it (0 for any other character). A Ctrl or Alt
// letter gives its own word; Alt with any other text key, nothing. Called by
// the backends' key translation (sdl_key_press, web_key_press).
constexpr PckPress pck_press(const PcKey& key, uint8_t letter, PckMods mods) {
    const uint8_t scan = uint8_t(key.code);
    uint8_t flags = key.flags;
    if (flags & PCK_PAD) flags = mods.numlock ? PCK_TEXT : PCK_EXT;
    if (flags & PCK_EXT)
        return {pck_word(pck_ext_high(scan, key.code & PCK_E0, mods.shift, mods.ctrl, mods.alt), 0), 0};
    if (flags & PCK_CHAR) return {pck_word(scan, scan == 0x0F && mods.shift ? 0 : key.ch), 0};  // Shift+Tab, back tab
    if (!(flags & PCK_TEXT) || mods.meta) return {0, 0};  // Shift, Ctrl, Alt, locks; the host's command chords
    if (mods.alt) return {letter ? pck_word(scan, 0) : uint16_t(0), 0};  // Alt+letter: scan code only
    if (mods.ctrl && letter) return {pck_word(scan, uint8_t(letter - 'a' + 1)), 0};
    return {0, 1};
}

// The port-60h bytes of one press or release of the key of that code: E0h
// first for the extended keys, bit 7 set on release. Returns how many (0 for
// code 0, a key the PC did not have). Called by the backends' key translation.
constexpr int pck_scan_bytes(uint16_t code, bool release, uint8_t bytes[2]) {
    if (code == 0) return 0;
    int n = 0;
    if (code & PCK_E0) bytes[n++] = 0xE0;
    bytes[n++] = uint8_t((code & 0x7F) | (release ? 0x80 : 0));
    return n;
}
