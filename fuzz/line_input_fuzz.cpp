// line_input_fuzz.cpp: txt_input_line fed any key words, for a field at any
// place on the page (it may run off the right edge or the bottom), in any
// mode and with any maximum length (a byte: above 81 it is held to 81).
//
// Input: x (0-319) and y (0-199) as 16-bit words taken modulo, the echo
// colour, the mode (bytes 0-2 choose 'a', 'n', 'x'; others stand), the
// maximum length, then key words (16-bit, little-endian); Esc ends the
// script. Built with the range checks on. Checked against a plain model of
// the field: the key that ended it, the caller's buffer (exactly the maximum
// length and its zero, so ASan sees a write past it) written only on Enter
// and then with the text the model typed, nothing drawn outside the field's
// cells, the DAC untouched.

#include "harness.h"

#include "headless.h"
#include "tovrenk.h"

#include <cstring>
#include <string>

namespace {

struct Field {
    int16_t x, y;
    uint8_t colour, mode, max_length;
};

constexpr size_t FIELD_BYTES = 7;
constexpr uint8_t BUFFER_FILL = 0xA5;  // what the caller's buffer holds before

Field field_of(const uint8_t* d) {
    const uint8_t modes[] = {'a', 'n', 'x'};
    const uint8_t mode = d[5] < 3 ? modes[d[5]] : d[5];
    return {int16_t((d[0] | d[1] << 8) % 320), int16_t((d[2] | d[3] << 8) % 200), d[4], mode, d[6]};
}

bool accepts(uint8_t mode, uint8_t k) {
    if (mode == 'a') return (k >= 0x40 && k <= 0x5A) || k == 0x5F || (k >= 0x61 && k <= 0x7A);
    if (mode == 'n') return (k >= 0x30 && k <= 0x39) || k == 0x2B || k == 0x2D;
    if (mode == 'x') return k >= 0x10 && k <= 0x7F;
    return false;
}

// The field as the user sees it work: the key that ends it and the text typed.
uint8_t model(const Field& f, const uint8_t* keys, size_t n, std::string& text) {
    const size_t limit = f.max_length > TXT_INPUT_MAX ? TXT_INPUT_MAX : f.max_length;
    for (size_t i = 0; i + 1 < n; i += 2) {
        const uint8_t k = keys[i];
        if (k == 8 && !text.empty()) text.pop_back();
        if (text.size() < limit && accepts(f.mode, k)) text.push_back(char(k));
        if (k == 13 || k == 27) return k;
    }
    return 27;  // the Esc that ends the script
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < FIELD_BYTES) return 0;
    const Field f = field_of(data);
    const uint8_t* page = fz_fresh_page();
    for (size_t i = FIELD_BYTES; i + 1 < size; i += 2) hl_queue_key(uint16_t(data[i] | data[i + 1] << 8));
    hl_queue_key(0x011B);
    const size_t room = size_t(f.max_length) + 1;
    uint8_t* buffer = new uint8_t[room];
    std::memset(buffer, BUFFER_FILL, room);
    std::string want;
    const uint8_t want_key = model(f, data + FIELD_BYTES, size - FIELD_BYTES, want);
    const uint8_t key = txt_input_line(f.x, f.y, reinterpret_cast<char*>(buffer), f.colour, f.mode, f.max_length);
    fz_check(key == want_key, "txt_input_line: ended by another key than the model");
    if (key == 13) {
        fz_check(std::memcmp(buffer, want.c_str(), want.size() + 1) == 0, "txt_input_line: the text differs");
        for (size_t i = want.size() + 1; i < room; i++)
            fz_check(buffer[i] == BUFFER_FILL, "txt_input_line: written past the text's zero");
    } else {
        for (size_t i = 0; i < room; i++) fz_check(buffer[i] == BUFFER_FILL, "txt_input_line: Esc wrote the buffer");
    }
    const size_t limit = f.max_length > TXT_INPUT_MAX ? TXT_INPUT_MAX : f.max_length;
    const uint8_t* pattern = fz_page_pattern();
    for (int y = 0; y < SCR_HEIGHT; y++)
        for (int x = 0; x < SCR_WIDTH; x++) {
            const bool in_field = x >= f.x && x < f.x + 8 * int(limit) && y >= f.y && y < f.y + 16;
            fz_check(in_field || page[y * SCR_WIDTH + x] == pattern[y * SCR_WIDTH + x],
                     "txt_input_line: drawn outside the field");
        }
    fz_check(fz_dac_untouched(), "txt_input_line: the DAC changed");
    delete[] buffer;
    return 0;
}
