// keys.cpp: host keys as the PC keyboard and its BIOS would give them.
//
// One table maps each SDL scancode onto the PC key in its place (its set-1
// code, pc_keys.h), which says how the BIOS types it. Printable keys wait for
// SDL's text input, so the character follows the host's layout ("<" and ">"
// wherever they are); the rest give their word at once.

#include "sdl_local.h"

#include "pc_keys.h"

#include <array>

namespace {

struct KeyName {
    SDL_Scancode code;
    uint16_t pc;  // the PC key's code
};

// clang-format off
constexpr KeyName KEY_NAMES[] = {
    {SDL_SCANCODE_ESCAPE, 0x01},
    {SDL_SCANCODE_1, 0x02}, {SDL_SCANCODE_2, 0x03},
    {SDL_SCANCODE_3, 0x04}, {SDL_SCANCODE_4, 0x05},
    {SDL_SCANCODE_5, 0x06}, {SDL_SCANCODE_6, 0x07},
    {SDL_SCANCODE_7, 0x08}, {SDL_SCANCODE_8, 0x09},
    {SDL_SCANCODE_9, 0x0A}, {SDL_SCANCODE_0, 0x0B},
    {SDL_SCANCODE_MINUS, 0x0C}, {SDL_SCANCODE_EQUALS, 0x0D},
    {SDL_SCANCODE_BACKSPACE, 0x0E}, {SDL_SCANCODE_TAB, 0x0F},
    {SDL_SCANCODE_Q, 0x10}, {SDL_SCANCODE_W, 0x11},
    {SDL_SCANCODE_E, 0x12}, {SDL_SCANCODE_R, 0x13},
    {SDL_SCANCODE_T, 0x14}, {SDL_SCANCODE_Y, 0x15},
    {SDL_SCANCODE_U, 0x16}, {SDL_SCANCODE_I, 0x17},
    {SDL_SCANCODE_O, 0x18}, {SDL_SCANCODE_P, 0x19},
    {SDL_SCANCODE_LEFTBRACKET, 0x1A}, {SDL_SCANCODE_RIGHTBRACKET, 0x1B},
    {SDL_SCANCODE_RETURN, 0x1C}, {SDL_SCANCODE_LCTRL, 0x1D},
    {SDL_SCANCODE_A, 0x1E}, {SDL_SCANCODE_S, 0x1F},
    {SDL_SCANCODE_D, 0x20}, {SDL_SCANCODE_F, 0x21},
    {SDL_SCANCODE_G, 0x22}, {SDL_SCANCODE_H, 0x23},
    {SDL_SCANCODE_J, 0x24}, {SDL_SCANCODE_K, 0x25},
    {SDL_SCANCODE_L, 0x26}, {SDL_SCANCODE_SEMICOLON, 0x27},
    {SDL_SCANCODE_APOSTROPHE, 0x28}, {SDL_SCANCODE_GRAVE, 0x29},
    {SDL_SCANCODE_LSHIFT, 0x2A}, {SDL_SCANCODE_BACKSLASH, 0x2B},
    {SDL_SCANCODE_Z, 0x2C}, {SDL_SCANCODE_X, 0x2D},
    {SDL_SCANCODE_C, 0x2E}, {SDL_SCANCODE_V, 0x2F},
    {SDL_SCANCODE_B, 0x30}, {SDL_SCANCODE_N, 0x31},
    {SDL_SCANCODE_M, 0x32}, {SDL_SCANCODE_COMMA, 0x33},
    {SDL_SCANCODE_PERIOD, 0x34}, {SDL_SCANCODE_SLASH, 0x35},
    {SDL_SCANCODE_RSHIFT, 0x36}, {SDL_SCANCODE_KP_MULTIPLY, 0x37},
    {SDL_SCANCODE_LALT, 0x38}, {SDL_SCANCODE_SPACE, 0x39},
    {SDL_SCANCODE_CAPSLOCK, 0x3A},
    {SDL_SCANCODE_F1, 0x3B},
    {SDL_SCANCODE_F2, 0x3C},
    {SDL_SCANCODE_F3, 0x3D},
    {SDL_SCANCODE_F4, 0x3E},
    {SDL_SCANCODE_F5, 0x3F},
    {SDL_SCANCODE_F6, 0x40},
    {SDL_SCANCODE_F7, 0x41},
    {SDL_SCANCODE_F8, 0x42},
    {SDL_SCANCODE_F9, 0x43},
    {SDL_SCANCODE_F10, 0x44},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45}, {SDL_SCANCODE_SCROLLLOCK, 0x46},
    {SDL_SCANCODE_KP_7, 0x47},
    {SDL_SCANCODE_KP_8, 0x48},
    {SDL_SCANCODE_KP_9, 0x49},
    {SDL_SCANCODE_KP_MINUS, 0x4A},
    {SDL_SCANCODE_KP_4, 0x4B},
    {SDL_SCANCODE_KP_5, 0x4C},
    {SDL_SCANCODE_KP_6, 0x4D},
    {SDL_SCANCODE_KP_PLUS, 0x4E},
    {SDL_SCANCODE_KP_1, 0x4F},
    {SDL_SCANCODE_KP_2, 0x50},
    {SDL_SCANCODE_KP_3, 0x51},
    {SDL_SCANCODE_KP_0, 0x52},
    {SDL_SCANCODE_KP_PERIOD, 0x53},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56},
    {SDL_SCANCODE_F11, 0x57},
    {SDL_SCANCODE_F12, 0x58},
    // The keys of the enhanced keyboard that the PC/XT did not have.
    {SDL_SCANCODE_KP_ENTER, 0xE01C}, {SDL_SCANCODE_RCTRL, 0xE01D},
    {SDL_SCANCODE_KP_DIVIDE, 0xE035}, {SDL_SCANCODE_RALT, 0xE038},
    {SDL_SCANCODE_HOME, 0xE047},
    {SDL_SCANCODE_UP, 0xE048},
    {SDL_SCANCODE_PAGEUP, 0xE049},
    {SDL_SCANCODE_LEFT, 0xE04B},
    {SDL_SCANCODE_RIGHT, 0xE04D},
    {SDL_SCANCODE_END, 0xE04F},
    {SDL_SCANCODE_DOWN, 0xE050},
    {SDL_SCANCODE_PAGEDOWN, 0xE051},
    {SDL_SCANCODE_INSERT, 0xE052},
    {SDL_SCANCODE_DELETE, 0xE053},
    {SDL_SCANCODE_LGUI, 0xE05B}, {SDL_SCANCODE_RGUI, 0xE05C},
    {SDL_SCANCODE_APPLICATION, 0xE05D},
};
// clang-format on

constexpr std::array<uint16_t, SDL_NUM_SCANCODES> make_key_table() {
    std::array<uint16_t, SDL_NUM_SCANCODES> table{};
    for (const KeyName& k : KEY_NAMES) table[k.code] = k.pc;
    return table;
}

constexpr std::array<uint16_t, SDL_NUM_SCANCODES> KEY_TABLE = make_key_table();

PcKey key_entry(SDL_Scancode code) { return pck_find(unsigned(code) < KEY_TABLE.size() ? KEY_TABLE[code] : 0); }

}  // namespace

SdlKeyPress sdl_key_press(SDL_Scancode code, SDL_Keycode key, uint16_t mods) {
    PcKey k = key_entry(code);
    if (k.code == 0) return {0, 1, 0};  // a key the PC did not have: its text alone
    uint8_t letter = key >= SDLK_a && key <= SDLK_z ? uint8_t(key) : 0;
    PckPress p = pck_press(
        k, letter,
        {bool(mods & KMOD_SHIFT), bool(mods & KMOD_CTRL), bool(mods & KMOD_ALT), bool(mods & KMOD_NUM), false});
    return {p.word, p.text, uint8_t(p.text ? k.code : 0)};
}

int sdl_key_scan_bytes(SDL_Scancode code, bool release, uint8_t bytes[2]) {
    return pck_scan_bytes(key_entry(code).code, release, bytes);
}

int sdl_text_words(const char* text, uint8_t scan, uint16_t* words, int room) {
    int n = 0;
    for (const char* p = text; *p && n < room; p++) {
        uint8_t ch = uint8_t(*p);
        if (ch < 0x20 || ch > 0x7E) continue;  // UTF-8 beyond ASCII: no BIOS character
        words[n++] = pck_word(scan, ch);
        scan = 0;
    }
    return n;
}
