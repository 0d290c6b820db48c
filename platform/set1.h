// set1.h: the PC keyboard's port-60h bytes (scan code set 1), shared by the backends.
#pragma once

#include <cstdint>

// The bytes of one press or release of the key whose set-1 code is `scan`:
// E0h first for the enhanced keyboard's extended keys, bit 7 set on release.
// Returns how many (0 when scan is 0, a key the PC did not have). Called by
// the backends' key translation (sdl_key_scan_bytes, web_key_scan_bytes).
inline int set1_scan_bytes(uint8_t scan, bool extended, bool release, uint8_t bytes[2]) {
    if (scan == 0) return 0;
    int n = 0;
    if (extended) bytes[n++] = 0xE0;
    bytes[n++] = uint8_t(scan | (release ? 0x80 : 0));
    return n;
}
