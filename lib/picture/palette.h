// palette.h: the VGA colour table (DAC) and the built-in default palette.
//
// A palette entry is three 6-bit bytes, red, green, blue (0-63); a full
// palette is 256 entries, 768 bytes, entry 0 first. Everything here goes
// through the DAC ports 3C7h (read index), 3C8h (write index), 3C9h (data)
// and the status port 3DAh.
#pragma once

#include <cstdint>

constexpr uint16_t PAL_ENTRIES = 256;      // entries in the DAC
constexpr uint16_t PAL_TABLE_BYTES = 768;  // bytes of a full palette

// A 6-bit DAC level as the 8-bit level that a display shows: the six bits
// moved up and their top two repeated below, so 0 stays 0 and 63 becomes 255.
// Called by the backends' frames and screenshots and by the tools' PNGs.
constexpr uint8_t pal_widen(uint8_t level) { return uint8_t(level << 2 | level >> 4); }

// The built-in palette: text colours, greys, ramps of every hue, skin tones,
// muted hues and white at 255. Loaded by pal_set_default (sys_set_mode13h).
extern const uint8_t pal_default_table[PAL_TABLE_BYTES];

// The entry last read by pal_get_color, red, green, blue; overwritten by each call.
extern uint8_t pal_color_buffer[3];

// Puts pal_color_buffer back to its start value (zeros). Called by the tests'
// fresh machine.
void pal_reset_state();

// Reads one DAC entry into pal_color_buffer and returns it. No retrace wait.
// Called by programs that look at the colour table (the colour picker).
uint8_t* pal_get_color(uint8_t index);

// 1 when the DAC shows entries a and b so alike (red, green and blue each
// within 9 of 63 of the other's) that an edge between them is lost. No
// retrace wait. Called by the editor's grid, which marks a cell that is as
// light as the grid lines.
uint8_t pal_alike(uint8_t a, uint8_t b);

// Reads the whole DAC, 768 6-bit bytes from entry 0, into `table`. No retrace
// wait. Called by programs that keep the palette a picture brought (the converter).
void pal_get_all(uint8_t* table);

// Writes one DAC entry (6-bit values). No retrace wait. For programs that
// change one colour.
void pal_set_color(uint8_t index, uint8_t red, uint8_t green, uint8_t blue);

// Loads pal_default_table as the whole palette. Called by sys_set_mode13h.
void pal_set_default();

// Loads a 768-byte palette from entry 0. Called by pic_load for a picture's palette.
void pal_set_all(const uint8_t* table);

// Loads `count` entries (count x 3 bytes of `table`) from entry `start` on; the
// DAC index wraps from 255 to 0. A count of 0 writes nothing, not even the
// index; a count above 256 is cut to 256, one full turn of the DAC.
void pal_set_range(const uint8_t* table, uint8_t start, uint16_t count);
