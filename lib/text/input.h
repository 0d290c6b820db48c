// input.h: the line input field, a short line of typed ASCII text.
#pragma once

#include <cstdint>

// Longest line the field takes; a longer maximum length is held to this.
constexpr uint8_t TXT_INPUT_MAX = 81;

// Reads keys until Enter or Esc, echoing accepted characters from (x, y) on
// with the 8 x 16 glyphs in the colour (low byte). The mode (low byte) is 'a'
// (@, A-Z, _, a-z), 'n' (digits, + and -) or 'x' (every byte 10h-7Fh, space
// included); any other mode accepts nothing. At most max_length (low byte)
// characters; Backspace takes the last one back and fills its cell with
// colour 7. Enter copies the text with its zero into `buffer` (max_length + 1
// bytes at least) and returns 13; Esc returns 27 and leaves `buffer` as it
// was. The field always starts empty. Called by the editor's prompts.
uint8_t txt_input_line(int16_t x, int16_t y, char* buffer, uint16_t colour, uint16_t mode, uint16_t max_length);
