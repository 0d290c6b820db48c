// The browser backend's pieces that need no browser: its key table, the
// canvas box as screen pixels, and the queue that hands events to key waits.

#include "headless.h"
#include "input/keyboard.h"
#include "machine/pc.h"
#include "support/fresh.h"
#include "web_core.h"

#include <gtest/gtest.h>

namespace {

TEST(WebKeys, PressesBecomeBiosWordsAndClaims) {
    struct Case {
        const char* code;
        const char* key;
        uint8_t mods;
        uint16_t word;
        uint8_t claim;
    };
    const Case cases[] = {
        {"KeyA", "a", 0, 0x1E61, 1},
        {"KeyA", "A", WEB_SHIFT, 0x1E41, 1},
        {"KeyQ", "a", 0, 0x1061, 1},           // an AZERTY board: the place gives the scan code
        {"Comma", "<", WEB_SHIFT, 0x333C, 1},  // the character follows the layout
        {"IntlBackslash", "<", 0, 0x563C, 1},
        {"KeyS", "s", WEB_CTRL, 0x1F13, 1},  // the program's own chords
        {"KeyN", "n", WEB_CTRL, 0x310E, 1},
        {"KeyL", "L", WEB_CTRL | WEB_SHIFT, 0x260C, 1},
        {"KeyW", "w", WEB_CTRL, 0x1117, 0},  // typed, but the browser keeps its shortcut
        {"KeyX", "x", WEB_ALT, 0x2D00, 0},
        {"KeyR", "r", WEB_META, 0, 0},
        {"Digit1", "1", WEB_CTRL, 0, 0},  // no BIOS word for Ctrl+1
        {"Enter", "Enter", 0, 0x1C0D, 1},
        {"NumpadEnter", "Enter", 0, 0x1C0D, 1},
        {"Escape", "Escape", 0, 0x011B, 1},
        {"Backspace", "Backspace", 0, 0x0E08, 1},
        {"Tab", "Tab", WEB_SHIFT, 0x0F00, 1},  // back tab
        {"ArrowLeft", "ArrowLeft", 0, 0x4B00, 1},
        {"Delete", "Delete", 0, 0x5300, 1},
        {"F1", "F1", 0, 0x3B00, 1},
        {"F5", "F5", 0, 0x3F00, 0},    // reload stays the browser's
        {"F12", "F12", 0, 0x8600, 0},  // as the BIOS types it; the developer tools stay the browser's
        {"Numpad7", "Home", 0, 0x4700, 1},
        {"Numpad7", "7", WEB_NUMLOCK, 0x4737, 1},
        {"Quote", "Dead", 0, 0, 0},     // a dead key types when its letter comes
        {"KeyE", "\xC3\xA9", 0, 0, 0},  // beyond ASCII: no BIOS character
        {"ShiftLeft", "Shift", WEB_SHIFT, 0, 0},
        {"Lang1", "x", 0, 0x0078, 1},  // a key the PC did not have: its character alone
    };
    const KeyCode program_chords[] = {KEY_CTRL_S, KEY_CTRL_N, KEY_CTRL_L, 0};
    web_keep_chords(program_chords);
    for (const Case& c : cases) {
        WebKeyPress p = web_key_press(c.code, c.key, c.mods);
        EXPECT_EQ(p.word, c.word) << c.code << " " << c.key;
        EXPECT_EQ(p.claim, c.claim) << c.code << " " << c.key;
    }
}

TEST(WebKeys, ScanBytesOfPressesAndReleases) {
    struct Case {
        const char* code;
        bool release;
        int n;
        uint8_t bytes[2];
    };
    const Case cases[] = {
        {"KeyA", false, 1, {0x1E}},
        {"KeyA", true, 1, {0x9E}},
        {"ArrowUp", false, 2, {0xE0, 0x48}},
        {"ArrowUp", true, 2, {0xE0, 0xC8}},
        {"ControlRight", false, 2, {0xE0, 0x1D}},
        {"ShiftLeft", true, 1, {0xAA}},
        {"Lang1", false, 0, {}},
    };
    for (const Case& c : cases) {
        uint8_t bytes[2] = {};
        ASSERT_EQ(web_key_scan_bytes(c.code, c.release, bytes), c.n) << c.code;
        for (int i = 0; i < c.n; i++) EXPECT_EQ(bytes[i], c.bytes[i]) << c.code << " byte " << i;
    }
}

TEST(WebFrame, CanvasBoxPositionsBecomeScreenPixels) {
    struct Case {
        double w, h, px, py;
        int32_t x, y;
    };
    const Case cases[] = {
        {640, 480, 0, 0, 0, 0},
        {640, 480, 1.99, 2.39, 0, 0},  // still the first pixel: 2 x 2.4 CSS pixels each
        {640, 480, 639.9, 479.9, 319, 199},
        {960, 720, 481.5, 361, 160, 100},
        {640, 480, -3, 500, -2, 208},  // captured outside: off the screen, for the driver to clamp
        {0, 0, 10, 10, 0, 0},          // a canvas not laid out yet
    };
    for (const Case& c : cases) {
        int32_t x = -99, y = -99;
        web_box_to_screen(c.w, c.h, c.px, c.py, &x, &y);
        EXPECT_EQ(x, c.x) << c.px << "," << c.py << " in " << c.w << "x" << c.h;
        EXPECT_EQ(y, c.y) << c.px << "," << c.py << " in " << c.w << "x" << c.h;
    }
}

// At 320 x 200 each canvas pixel is its page pixel; at 800 x 500 (2.5 a page
// pixel) canvas column 2 and row 2 lie on the seams, half of each neighbour.
TEST(WebFrame, PageShowsThroughTheDacAsOpaqueRgbaEvenlyScaled) {
    static uint8_t page[64000];
    uint8_t dac[768] = {};
    dac[5 * 3 + 0] = 63, dac[5 * 3 + 1] = 32, dac[5 * 3 + 2] = 1;
    page[0] = 5, page[63999] = 5;
    web_canvas_resize(320, 200);
    const uint8_t* rgba = web_page_to_canvas(page, dac);
    const uint8_t lit[4] = {255, 130, 4, 255}, dark[4] = {0, 0, 0, 255};
    for (int k = 0; k < 4; k++) {
        EXPECT_EQ(rgba[k], lit[k]);
        EXPECT_EQ(rgba[4 + k], dark[k]);
        EXPECT_EQ(rgba[63999 * 4 + k], lit[k]);
    }
    web_canvas_resize(800, 500);
    rgba = web_page_to_canvas(page, dac);
    EXPECT_EQ(web_canvas_width * web_canvas_height, 400000);
    EXPECT_EQ(rgba[(0 * 800 + 1) * 4], 255);             // inside page pixel (0, 0)
    EXPECT_EQ(rgba[(0 * 800 + 2) * 4], 128);             // half of it, half of (1, 0)
    EXPECT_EQ(rgba[(2 * 800 + 2) * 4], 64);              // a quarter: on both seams
    EXPECT_EQ(rgba[(499 * 800 + 799) * 4 + 1], lit[1]);  // the last pixel
    EXPECT_EQ(rgba[(2 * 800 + 2) * 4 + 3], 255);
    web_canvas_resize(320, 200);
}

// Two keys and a click, all queued before the program waits: each wait gets
// one key, as on the PC, where the next event comes after the program took
// the last key; the click comes with the wait after the second key.
TEST(WebQueue, EventsReachTheMachineOneKeyAtATime) {
    fresh_machine();
    web_queue_reset();
    EXPECT_EQ(web_queue_key("KeyA", "a", 0, true), 1);
    EXPECT_EQ(web_queue_key("KeyA", "a", 0, false), 0);
    web_queue_key("KeyB", "b", 0, true);
    web_queue_pointer(1, 20, 30, 640, 480, 0);
    EXPECT_EQ(web_queued(), 6);
    EXPECT_EQ(web_deliver_queued(), 2);  // make code and word
    EXPECT_EQ(kbd_get_key(), 0x0061);
    EXPECT_EQ(web_deliver_queued(), 3);  // break code, make code and word
    EXPECT_EQ(kbd_get_key(), 0x0062);
    EXPECT_EQ(web_deliver_queued(), 1);
    uint16_t x2 = 0, y = 0;
    EXPECT_EQ(pc_int33_get_state(&x2, &y), 1);
    EXPECT_EQ(x2, 20);
    EXPECT_EQ(y, 12);
    EXPECT_EQ(web_queued(), 0);
}

}  // namespace
