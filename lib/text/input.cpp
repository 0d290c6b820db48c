// input.cpp: the line input field.

#include "text/input.h"

#include "input/keyboard.h"
#include "screen/draw.h"
#include "screen/screen.h"
#include "text/font.h"
#include "text/text.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint8_t FIELD_FACE_COLOUR = 7;  // a window's face

// Whether the mode takes the byte; bytes 80h-FFh never pass.
bool mode_accepts(uint8_t mode, uint8_t k) {
    switch (mode) {
    case 'a': return (k >= 0x40 && k <= 0x5A) || k == 0x5F || (k >= 0x61 && k <= 0x7A);
    case 'n': return (k >= 0x30 && k <= 0x39) || k == 0x2B || k == 0x2D;
    case 'x': return k >= 0x10 && k <= 0x7F;
    default: return false;
    }
}

// Clears the cell of one character (8 x 16 from x, y) to the window face.
// The echo leaves out glyph pixels that fall off the page, so the cell is
// cut to the page as well: a field may reach the right edge or the bottom rows.
void erase_cell(int x, int y) {
    const int x2 = std::min(x + 7, SCR_WIDTH - 1), y2 = std::min(y + 15, SCR_HEIGHT - 1);
    x = std::max(x, 0), y = std::max(y, 0);
    if (x > x2 || y > y2) return;
    gfx_box(int16_t(x), int16_t(y), int16_t(x2), int16_t(y2), FIELD_FACE_COLOUR);
}

}  // namespace

uint8_t txt_input_line(int16_t x, int16_t y, char* buffer, uint16_t colour, uint16_t mode, uint16_t max_length) {
    char text[TXT_INPUT_MAX + 1] = {};
    uint8_t limit = uint8_t(max_length) > TXT_INPUT_MAX ? TXT_INPUT_MAX : uint8_t(max_length);
    uint8_t length = 0;
    int pen_x = x;
    uint8_t k = 0;
    while (k != KEY_ENTER && k != KEY_ESC) {
        k = uint8_t(kbd_get_key());
        if (k == KEY_BACKSPACE && length > 0) {
            text[--length] = 0;
            pen_x -= 8;
            erase_cell(pen_x, y);
        }
        if (length < limit && mode_accepts(uint8_t(mode), k)) {
            text[length++] = char(k);
            if (k > 0x20) txt_put_glyph8(int16_t(pen_x), y, fnt_ascii_glyph(k), colour);
            pen_x += 8;
        }
    }
    if (k == KEY_ENTER) std::memcpy(buffer, text, length + 1);
    return k;
}
