// The window and the browser give the program the same keyboard: for every
// key both know, the same port-60h bytes, and for plain presses the same word.

#include "sdl_local.h"
#include "web.h"

#include <gtest/gtest.h>

namespace {

struct Pair {
    SDL_Scancode sdl;
    const char* code;
};

// SDL's name of each key of the PC keyboard beside the browser's.
// clang-format off
constexpr Pair PAIRS[] = {
    {SDL_SCANCODE_ESCAPE, "Escape"}, {SDL_SCANCODE_1, "Digit1"}, {SDL_SCANCODE_0, "Digit0"},
    {SDL_SCANCODE_MINUS, "Minus"}, {SDL_SCANCODE_EQUALS, "Equal"}, {SDL_SCANCODE_BACKSPACE, "Backspace"},
    {SDL_SCANCODE_TAB, "Tab"}, {SDL_SCANCODE_Q, "KeyQ"}, {SDL_SCANCODE_P, "KeyP"},
    {SDL_SCANCODE_LEFTBRACKET, "BracketLeft"}, {SDL_SCANCODE_RIGHTBRACKET, "BracketRight"},
    {SDL_SCANCODE_RETURN, "Enter"}, {SDL_SCANCODE_LCTRL, "ControlLeft"}, {SDL_SCANCODE_A, "KeyA"},
    {SDL_SCANCODE_L, "KeyL"}, {SDL_SCANCODE_SEMICOLON, "Semicolon"}, {SDL_SCANCODE_APOSTROPHE, "Quote"},
    {SDL_SCANCODE_GRAVE, "Backquote"}, {SDL_SCANCODE_LSHIFT, "ShiftLeft"}, {SDL_SCANCODE_BACKSLASH, "Backslash"},
    {SDL_SCANCODE_Z, "KeyZ"}, {SDL_SCANCODE_M, "KeyM"}, {SDL_SCANCODE_COMMA, "Comma"},
    {SDL_SCANCODE_PERIOD, "Period"}, {SDL_SCANCODE_SLASH, "Slash"}, {SDL_SCANCODE_RSHIFT, "ShiftRight"},
    {SDL_SCANCODE_KP_MULTIPLY, "NumpadMultiply"}, {SDL_SCANCODE_LALT, "AltLeft"}, {SDL_SCANCODE_SPACE, "Space"},
    {SDL_SCANCODE_CAPSLOCK, "CapsLock"}, {SDL_SCANCODE_F1, "F1"}, {SDL_SCANCODE_F10, "F10"},
    {SDL_SCANCODE_NUMLOCKCLEAR, "NumLock"}, {SDL_SCANCODE_SCROLLLOCK, "ScrollLock"},
    {SDL_SCANCODE_KP_7, "Numpad7"}, {SDL_SCANCODE_KP_MINUS, "NumpadSubtract"}, {SDL_SCANCODE_KP_5, "Numpad5"},
    {SDL_SCANCODE_KP_PLUS, "NumpadAdd"}, {SDL_SCANCODE_KP_0, "Numpad0"}, {SDL_SCANCODE_KP_PERIOD, "NumpadDecimal"},
    {SDL_SCANCODE_NONUSBACKSLASH, "IntlBackslash"}, {SDL_SCANCODE_F11, "F11"}, {SDL_SCANCODE_F12, "F12"},
    {SDL_SCANCODE_KP_ENTER, "NumpadEnter"}, {SDL_SCANCODE_RCTRL, "ControlRight"},
    {SDL_SCANCODE_KP_DIVIDE, "NumpadDivide"}, {SDL_SCANCODE_RALT, "AltRight"}, {SDL_SCANCODE_HOME, "Home"},
    {SDL_SCANCODE_UP, "ArrowUp"}, {SDL_SCANCODE_PAGEUP, "PageUp"}, {SDL_SCANCODE_LEFT, "ArrowLeft"},
    {SDL_SCANCODE_RIGHT, "ArrowRight"}, {SDL_SCANCODE_END, "End"}, {SDL_SCANCODE_DOWN, "ArrowDown"},
    {SDL_SCANCODE_PAGEDOWN, "PageDown"}, {SDL_SCANCODE_INSERT, "Insert"}, {SDL_SCANCODE_DELETE, "Delete"},
    {SDL_SCANCODE_LGUI, "MetaLeft"}, {SDL_SCANCODE_RGUI, "MetaRight"}, {SDL_SCANCODE_APPLICATION, "ContextMenu"},
};
// clang-format on

TEST(WebAgrees, SameScanBytesAsTheWindow) {
    for (const Pair& p : PAIRS)
        for (bool release : {false, true}) {
            uint8_t sdl[2] = {}, web[2] = {};
            int n = sdl_key_scan_bytes(p.sdl, release, sdl);
            ASSERT_EQ(web_key_scan_bytes(p.code, release, web), n) << p.code;
            for (int i = 0; i < n; i++) EXPECT_EQ(web[i], sdl[i]) << p.code << " byte " << i;
        }
}

// Keys that type no text give their word at the press in both; for keys that
// do, the window pairs the press's scan code with its text input.
TEST(WebAgrees, SameWordsAsTheWindow) {
    for (const Pair& p : PAIRS) {
        for (uint16_t mods : {0, int(KMOD_CTRL), int(KMOD_SHIFT)}) {
            SdlKeyPress s = sdl_key_press(p.sdl, SDL_GetKeyFromScancode(p.sdl), mods);
            uint8_t web_mods = (mods & KMOD_CTRL ? WEB_CTRL : 0) | (mods & KMOD_SHIFT ? WEB_SHIFT : 0);
            uint16_t sdl_word = s.word;
            if (s.text && !(mods & KMOD_CTRL)) {
                SDL_Keycode k = SDL_GetKeyFromScancode(p.sdl);
                uint8_t ch = k >= 0x20 && k < 0x7F ? uint8_t(k) : 0;
                if ((mods & KMOD_SHIFT) || !ch) continue;  // the shifted character is the layout's
                sdl_word = uint16_t(s.text_scan << 8 | ch);
            }
            const char key[2] = {char(SDL_GetKeyFromScancode(p.sdl) & 0x7F), 0};
            const char* name = key[0] >= 0x20 ? key : "Unidentified";
            EXPECT_EQ(web_key_press(p.code, name, web_mods).word, sdl_word) << p.code << " mods " << mods;
        }
    }
}

}  // namespace
