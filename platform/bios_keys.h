// bios_keys.h: the BIOS words of the PC's extended keys with Shift, Ctrl and Alt, shared by the backends.
#pragma once

#include <cstdint>

// The high byte of the BIOS word (its low byte is 0) of the extended key whose
// set-1 code is `scan`: F1-F12 and the cursor keys, grey (`grey`) or the
// keypad's with Num Lock off, alone or with Shift, Ctrl or Alt (F11 alone
// 85h, Shift+F1 54h, Ctrl+Left 73h, Alt+Left 9Bh). The BIOS looks at Alt
// first, then Ctrl, then Shift; Shift leaves the cursor keys alone, and Alt
// the keypad's. Any other key gives `scan`. Called by the backends' key
// translation (sdl_key_press, web_key_press).
inline uint8_t bios_ext_high(uint8_t scan, bool grey, bool shift, bool ctrl, bool alt) {
    if (scan >= 0x3B && scan <= 0x44)
        return uint8_t(alt ? scan + 0x2D : ctrl ? scan + 0x23 : shift ? scan + 0x19 : scan);
    if (scan == 0x57 || scan == 0x58) {
        uint8_t f = uint8_t(scan - 0x57);  // F11, F12
        return uint8_t((alt ? 0x8B : ctrl ? 0x89 : shift ? 0x87 : 0x85) + f);
    }
    // Ctrl with Home, Up, PgUp, -, Left, 5, Right, +, End, Down, PgDn, Ins, Del.
    constexpr uint8_t CTRL[] = {0x77, 0x8D, 0x84, 0, 0x73, 0, 0x74, 0, 0x75, 0x91, 0x76, 0x92, 0x93};
    if (scan < 0x47 || scan > 0x53) return scan;
    if (alt) return grey ? uint8_t(scan + 0x50) : scan;
    if (ctrl && CTRL[scan - 0x47]) return CTRL[scan - 0x47];
    return scan;
}
