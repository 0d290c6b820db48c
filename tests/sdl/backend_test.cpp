// backend_test.cpp: the SDL backend's pieces, without a display: pixels
// through the DAC, the 4:3 box and the mouse through it, key translation,
// screenshots, and events into the machine (SDL's offscreen video driver).

#include "sdl_local.h"

#include "machine/host.h"
#include "machine/pc.h"
#include "support/files.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// ---- Pixels through the DAC ---------------------------------------------------------

uint32_t pixel(uint8_t r, uint8_t g, uint8_t b) { return 0xFF000000u | r << 16 | g << 8 | b; }

// The call gets its pitch in bytes, while the checks index `out` in pixels: 1300 pixels per row
// are 5200 bytes. A converter that took the rows as packed would put row 1 at pixel 320 instead of
// 1300 and fail here.
TEST(SdlConvert, WidensTheDacAndKeepsThePitch) {
    std::vector<uint8_t> page(PC_PAGE_BYTES), dac(768);
    // 13 is odd, so the products run through all 256 page values and each DAC entry is looked up.
    for (uint32_t i = 0; i < PC_PAGE_BYTES; i++) page[i] = uint8_t(i * 13);
    for (int i = 0; i < 768; i++) dac[i] = uint8_t(i % 64);
    const int pitch = 1300 * 4;  // rows wider than the page: the padding stays as it was
    std::vector<uint32_t> out(1300 * PC_SCREEN_HEIGHT, 0x12345678u);
    sdl_page_to_argb(page.data(), dac.data(), out.data(), pitch);
    // Copies the top two bits of a six-bit level into the low end, so 32 becomes 128 | 2 = 130 and
    // 63 becomes 252 | 3 = 255. A bare shift would stop at 252.
    auto widen = [](uint8_t v) { return uint8_t(v << 2 | v >> 4); };
    for (int y = 0; y < PC_SCREEN_HEIGHT; y++) {
        for (int x = 0; x < PC_SCREEN_WIDTH; x++) {
            const uint8_t* c = &dac[page[y * 320 + x] * 3];
            ASSERT_EQ(out[y * 1300 + x], pixel(widen(c[0]), widen(c[1]), widen(c[2]))) << x << "," << y;
        }
        // Pixel 320 is the first one past the page's row, where a row written too long would show
        // first.
        ASSERT_EQ(out[y * 1300 + 320], 0x12345678u);
    }
}

TEST(SdlConvert, SixBitLevelsReachFullRange) {
    // clang-format off
    const struct { uint8_t six, eight; } levels[] = {{0, 0}, {1, 4}, {32, 130}, {62, 251}, {63, 255}};
    // clang-format on
    for (auto l : levels) {
        // A page of zeros uses DAC entry 0 alone, so setting the first three DAC bytes sets the
        // colour of the whole picture.
        std::vector<uint8_t> page(PC_PAGE_BYTES, 0), dac(768, 0);
        dac[0] = dac[1] = dac[2] = l.six;
        std::vector<uint32_t> out(PC_PAGE_BYTES);
        sdl_page_to_argb(page.data(), dac.data(), out.data(), 1280);
        EXPECT_EQ(out[0], pixel(l.eight, l.eight, l.eight)) << int(l.six);
    }
}

// Both calls pass the same pointers, and only the DAC's contents change between them. A colour
// table kept from the first call, or one renewed only when the pointer differs, would leave the
// picture black.
TEST(SdlConvert, ANewDacIsUsedAtOnce) {
    std::vector<uint8_t> page(PC_PAGE_BYTES, 5), dac(768, 0);
    std::vector<uint32_t> out(PC_PAGE_BYTES);
    sdl_page_to_argb(page.data(), dac.data(), out.data(), 1280);
    dac[15] = 63;  // entry 5, red
    sdl_page_to_argb(page.data(), dac.data(), out.data(), 1280);
    // The last pixel is checked, so the second conversion must have reached the end of the page.
    EXPECT_EQ(out[PC_PAGE_BYTES - 1], pixel(255, 0, 0));
}

// ---- The 4:3 box and the mouse through it --------------------------------------------

TEST(SdlBox, FitsFourByThreeCentred) {
    // clang-format off
    const struct { int w, h; SdlBox box; } cases[] = {
        {960, 720, {0, 0, 960, 720}},     // exact
        {1280, 720, {160, 0, 960, 720}},  // bars left and right
        {640, 720, {0, 120, 640, 480}},   // bars above and below
        {321, 240, {0, 0, 320, 240}},     // an odd pixel left over
        {0, 0, {0, 0, 0, 0}},             // minimised
    };
    // clang-format on
    for (auto c : cases) {
        // The smaller of the two fits decides. In 640 x 720 the full width gives 640 * 3 / 4 = 480
        // rows, and the 240 left over split into 120 above and 120 below. With 321 columns the
        // spare one halves to 0, so it falls on the right.
        SdlBox b = sdl_fit_box(c.w, c.h);
        EXPECT_EQ(b.x, c.box.x) << c.w << "x" << c.h;
        EXPECT_EQ(b.y, c.box.y) << c.w << "x" << c.h;
        EXPECT_EQ(b.w, c.box.w) << c.w << "x" << c.h;
        EXPECT_EQ(b.h, c.box.h) << c.w << "x" << c.h;
    }
}

TEST(SdlBox, WindowPositionsBecomeScreenPixels) {
    // The page has 320 x 200 pixels that are not square here: each covers 960 / 320 = 3 window
    // columns and 720 / 200 = 3.6 window rows.
    SdlBox b = sdl_fit_box(1280, 720);  // 960 x 720 from x 160
    // clang-format off
    const struct { int wx, wy; int32_t x, y; } cases[] = {
        {160, 0, 0, 0}, {1119, 719, 319, 199}, {640, 360, 160, 100},
        {159, 0, -1, 0},       // the bar left of the screen is off it, not pixel 0
        {100, -5, -20, -2},    // dragged past the window's corner
        {1200, 800, 346, 222}, // and past the other one
    };
    // clang-format on
    for (auto c : cases) {
        int32_t x = 0, y = 0;
        // The division must round down, not towards zero: -1 / 3 gives -1 and -5 / 3.6 gives -2.
        // Results are not held to the page here, so a caller has to expect values below 0 or past
        // 319 and 199.
        sdl_box_to_screen(b, c.wx, c.wy, &x, &y);
        EXPECT_EQ(x, c.x) << c.wx << "," << c.wy;
        EXPECT_EQ(y, c.y) << c.wx << "," << c.wy;
    }
}

// Sending the pointer to a page pixel and reading it back must give the same pixel, or the program
// would see the mouse drift. In a box 333 wide, column 1 starts at 333 / 320 = 1.04. Window column
// 1 still maps back to page column 0, so the way out has to round up to 2, which maps back to 1.
TEST(SdlBox, WarpedPointerLandsOnThePixelItWasSentTo) {
    for (SdlBox b : {sdl_fit_box(960, 720), sdl_fit_box(1000, 701), sdl_fit_box(333, 250)}) {
        for (int y = 0; y < PC_SCREEN_HEIGHT; y++)
            for (int x = 0; x < PC_SCREEN_WIDTH; x++) {
                int wx = 0, wy = 0;
                int32_t bx = 0, by = 0;
                sdl_screen_to_box(b, x, y, &wx, &wy);
                sdl_box_to_screen(b, wx, wy, &bx, &by);
                ASSERT_EQ(bx, x) << b.w << "x" << b.h << " at " << x << "," << y;
                ASSERT_EQ(by, y) << b.w << "x" << b.h << " at " << x << "," << y;
            }
    }
}

TEST(SdlBox, TheFourByThreeBoxOrSquarePixelsInWholeMultiples) {
    // clang-format off
    const struct { int w, h; uint8_t square; SdlBox box; int factor; } cases[] = {
        {960, 720, 0, {0, 0, 960, 720}, 3},        // rows 3.6 high
        {1024, 768, 0, {0, 0, 1024, 768}, 0},      // the whole window, 3.2 across
        {1280, 1024, 0, {0, 32, 1280, 960}, 4},    // full screen on 5:4
        {1600, 1200, 0, {0, 0, 1600, 1200}, 5},    // exact: 5 x 6 blocks
        {1000, 700, 0, {33, 0, 933, 700}, 0},
        {320, 240, 0, {0, 0, 320, 240}, 1},
        {960, 720, 1, {0, 60, 960, 600}, 3},       // square: 3 x 3
        {1280, 1024, 1, {0, 112, 1280, 800}, 4},
        {1000, 700, 1, {20, 50, 960, 600}, 3},
        {320, 240, 1, {0, 20, 320, 200}, 1},
        {300, 190, 1, {23, 0, 253, 190}, 0},       // not even 1x fits: the 4:3 box
    };
    // clang-format on
    for (auto c : cases) {
        SdlLayout l;
        sdl_layout(&l, c.w, c.h, c.square);
        EXPECT_EQ(l.box.x, c.box.x) << c.w << "x" << c.h << " " << int(c.square);
        EXPECT_EQ(l.box.y, c.box.y) << c.w << "x" << c.h << " " << int(c.square);
        EXPECT_EQ(l.box.w, c.box.w) << c.w << "x" << c.h << " " << int(c.square);
        EXPECT_EQ(l.box.h, c.box.h) << c.w << "x" << c.h << " " << int(c.square);
        EXPECT_EQ(l.factor, c.factor) << c.w << "x" << c.h << " " << int(c.square);
    }
}

// A window's pixels, padded past its width, every one first set to `fill`.
struct WindowPixels {
    // w and h count pixels and pitch counts bytes, with three extra pixels at the end of each row.
    int w, h, pitch;
    std::vector<uint32_t> pixels;
    WindowPixels(int w_, int h_, uint32_t fill)
        : w(w_), h(h_), pitch((w_ + 3) * 4), pixels(size_t(w_ + 3) * h_, fill) {}
    // Takes x up to w + 2, so that a test can look into the padding. There is no range check.
    uint32_t at(int x, int y) const { return pixels[size_t(y) * (w + 3) + x]; }
};

// The page pixels (one, two or four) that a box pixel shows by its taps.
struct Shows {
    int x1, x2, y1, y2;
};
Shows shows(const SdlLayout& l, int bx, int by) {
    EvenTap c = l.columns[size_t(bx)], r = l.rows[size_t(by)];
    return {c.pixel, c.pixel + (c.next != 0), r.pixel, r.pixel + (r.next != 0)};
}

// Whether each channel of `p` lies between the least and the most of that
// channel among the page pixels it shows, and whether they are all one colour.
bool within(uint32_t p, const Shows& s, const std::vector<uint8_t>& page, const uint32_t* lut, bool* one) {
    uint32_t first = lut[page[s.y1 * 320 + s.x1]];
    *one = true;
    for (int shift = 0; shift < 32; shift += 8) {
        int lo = 255, hi = 0, c = int(p >> shift & 255);
        for (int y = s.y1; y <= s.y2; y++)
            for (int x = s.x1; x <= s.x2; x++) {
                int v = int(lut[page[y * 320 + x]] >> shift & 255);
                lo = std::min(lo, v), hi = std::max(hi, v);
                *one = *one && lut[page[y * 320 + x]] == first;
            }
        if (c < lo || c > hi) return false;
    }
    return true;
}

// Every box pixel off the seams shows the page pixel that the mouse finds
// under it; on a seam, a blend of the page pixels it meets (the colour
// itself where they agree); the bars stay as they were. At 1600 x 1200 and in
// square pixels there are no seams at all.
TEST(SdlScale, EveryWindowPixelShowsItsPagePixelOrOnASeamTheirBlend) {
    std::vector<uint8_t> page(PC_PAGE_BYTES);
    for (uint32_t i = 0; i < PC_PAGE_BYTES; i++) page[i] = uint8_t(i / 320 % 3 ? i * 7 + i / 320 * 3 : i / 5);
    uint32_t lut[256];
    for (int i = 0; i < 256; i++) lut[i] = 0xFF000000u | uint32_t(i) << 16 | uint32_t(255 - i) << 8 | uint32_t(i / 2);
    // clang-format off
    const struct { int w, h; uint8_t square; bool seams; } sizes[] = {
        {320, 240, 0, true}, {640, 480, 0, true}, {960, 720, 0, true}, {1024, 768, 0, true},
        {1000, 700, 0, true}, {500, 375, 0, true}, {333, 250, 0, true}, {1280, 1024, 0, true},
        {1600, 1200, 0, false}, {1920, 1440, 0, true}, {3200, 2400, 0, false}, {1000, 700, 1, false},
        {1400, 1050, 0, true},
    };
    // clang-format on
    for (auto [w, h, square, seams] : sizes) {
        SdlLayout l;
        sdl_layout(&l, w, h, square);
        WindowPixels win(w, h, 0xDEADBEEF);
        SdlBox r = sdl_scale_area(l, page.data(), lut, win.pixels.data(), win.pitch, {0, 0, 319, 199});
        EXPECT_TRUE(r.x == l.box.x && r.y == l.box.y && r.w == l.box.w && r.h == l.box.h) << w << "x" << h;
        int blended = 0;
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w + 3; x++) {
                bool inside = x >= l.box.x && x < l.box.x + l.box.w && y >= l.box.y && y < l.box.y + l.box.h;
                if (!inside) {
                    ASSERT_EQ(win.at(x, y), 0xDEADBEEF) << w << "x" << h << " at " << x << "," << y;
                    continue;
                }
                Shows s = shows(l, x - l.box.x, y - l.box.y);
                int32_t px = 0, py = 0;
                sdl_box_to_screen(l.box, x, y, &px, &py);
                bool one = false;
                uint32_t want = lut[page[py * 320 + px]];
                bool sharp = s.x1 == s.x2 && s.y1 == s.y2;
                ASSERT_TRUE(within(win.at(x, y), s, page, lut, &one)) << w << "x" << h << " at " << x << "," << y;
                ASSERT_TRUE(!(sharp || one) || win.at(x, y) == want) << w << "x" << h << " at " << x << "," << y;
                blended += s.x1 != s.x2 || s.y1 != s.y2;
            }
        EXPECT_EQ(blended > 0, seams) << w << "x" << h;
    }
}

TEST(SdlScale, AnAreaTouchesOnlyTheWindowPixelsThatShowItsPagePixels) {
    std::vector<uint8_t> page(PC_PAGE_BYTES, 1);
    uint32_t lut[256] = {};
    lut[1] = 0xFF0000FFu;
    for (auto [w, h] : {std::pair{960, 720}, {1000, 700}, {1024, 768}}) {
        SdlLayout l;
        sdl_layout(&l, w, h, 0);
        WindowPixels win(w, h, 0);
        // Columns 150-165 widen to 148-167, whole groups of four.
        SdlBox r = sdl_scale_area(l, page.data(), lut, win.pixels.data(), win.pitch, {150, 100, 165, 115});
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                bool in_box = x >= l.box.x && x < l.box.x + l.box.w;
                Shows s = in_box ? shows(l, x - l.box.x, y - l.box.y) : Shows{-9, -9, -9, -9};
                bool in_area = s.x2 >= 148 && s.x1 <= 167 && s.y2 >= 100 && s.y1 <= 115;
                bool in_rect = x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
                ASSERT_EQ(in_area, in_rect) << w << "x" << h << " at " << x << "," << y;
                ASSERT_EQ(win.at(x, y), in_area ? 0xFF0000FFu : 0u) << w << "x" << h << " at " << x << "," << y;
            }
    }
}

// An area scaled on its own leaves every window pixel it writes as the whole
// frame has it: the page pixels past its edges that its seams take are looked
// up, and the runs at its ends are neither cut short nor spilled. The seams
// blended with SSE2 alone come out the same as with AVX2.
TEST(SdlScale, AnAreaDrawsWhatTheWholeFrameDrawsThere) {
    std::vector<uint8_t> page(PC_PAGE_BYTES);
    for (uint32_t i = 0; i < PC_PAGE_BYTES; i++) page[i] = uint8_t(i * 37 + i / 320 * 11);
    uint32_t lut[256];
    for (int i = 0; i < 256; i++) lut[i] = 0xFF000000u | uint32_t(i) << 16 | uint32_t(i * 3) << 8 | uint32_t(255 - i);
    const SdlArea areas[] = {
        {0, 0, 3, 3}, {150, 100, 165, 115}, {316, 196, 319, 199}, {4, 7, 314, 9}, {0, 0, 319, 199}};
    for (auto [w, h] : {std::pair{1000, 700}, {1024, 768}, {333, 250}, {960, 720}, {1400, 1050}, {300, 220}}) {
        SdlLayout l;
        sdl_layout(&l, w, h, 0);
        WindowPixels whole(w, h, 0), narrow(w, h, 0);
        sdl_scale_area(l, page.data(), lut, whole.pixels.data(), whole.pitch, {0, 0, 319, 199});
        sdl_scale_avx2 = 0;
        sdl_scale_area(l, page.data(), lut, narrow.pixels.data(), narrow.pitch, {0, 0, 319, 199});
        sdl_scale_avx2 = 1;
        ASSERT_TRUE(narrow.pixels == whole.pixels) << w << "x" << h;
        for (SdlArea a : areas) {
            WindowPixels part(w, h, 0);
            SdlBox r = sdl_scale_area(l, page.data(), lut, part.pixels.data(), part.pitch, a);
            for (int y = 0; y < h; y++)
                for (int x = 0; x < w; x++) {
                    bool in_rect = x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
                    ASSERT_EQ(part.at(x, y), in_rect ? whole.at(x, y) : 0u)
                        << w << "x" << h << " area from " << a.x1 << "," << a.y1 << " at " << x << "," << y;
                }
        }
    }
}

// ---- Keys -------------------------------------------------------------------------------

TEST(SdlKeys, PressesGiveBiosWords) {
    // clang-format off
    const struct { SDL_Scancode code; SDL_Keycode key; uint16_t mods, word; uint8_t text, text_scan; } cases[] = {
        {SDL_SCANCODE_A, SDLK_a, 0, 0, 1, 0x1E},                // the character comes as text
        {SDL_SCANCODE_COMMA, SDLK_COMMA, KMOD_LSHIFT, 0, 1, 0x33},
        {SDL_SCANCODE_L, SDLK_l, KMOD_LCTRL, 0x260C, 0, 0},
        {SDL_SCANCODE_N, SDLK_n, KMOD_RCTRL, 0x310E, 0, 0},
        {SDL_SCANCODE_S, SDLK_s, KMOD_LCTRL, 0x1F13, 0, 0},
        {SDL_SCANCODE_Q, SDLK_a, KMOD_LCTRL, 0x1001, 0, 0},     // the layout's letter, the key's scan code
        {SDL_SCANCODE_X, SDLK_x, KMOD_LALT, 0x2D00, 0, 0},
        {SDL_SCANCODE_RETURN, SDLK_RETURN, 0, 0x1C0D, 0, 0},
        {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 0, 0x1C0D, 0, 0},
        {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0, 0x011B, 0, 0},
        {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 0, 0x0E08, 0, 0},
        {SDL_SCANCODE_TAB, SDLK_TAB, 0, 0x0F09, 0, 0},
        {SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LSHIFT, 0x0F00, 0, 0},
        {SDL_SCANCODE_LEFT, SDLK_LEFT, 0, 0x4B00, 0, 0},
        {SDL_SCANCODE_HOME, SDLK_HOME, 0, 0x4700, 0, 0},
        {SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, 0, 0x5100, 0, 0},
        {SDL_SCANCODE_INSERT, SDLK_INSERT, 0, 0x5200, 0, 0},
        {SDL_SCANCODE_DELETE, SDLK_DELETE, 0, 0x5300, 0, 0},
        {SDL_SCANCODE_F1, SDLK_F1, 0, 0x3B00, 0, 0},
        {SDL_SCANCODE_F10, SDLK_F10, 0, 0x4400, 0, 0},
        {SDL_SCANCODE_KP_4, SDLK_KP_4, 0, 0x4B00, 0, 0},        // Num Lock off: an arrow
        {SDL_SCANCODE_KP_4, SDLK_KP_4, KMOD_NUM, 0, 1, 0x4B},   // on: the digit, as text
        {SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, 0, 0x5300, 0, 0},
        {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, 0, 0, 0, 0},
        {SDL_SCANCODE_INTERNATIONAL3, SDLK_UNKNOWN, 0, 0, 1, 0},  // not on the PC: its text alone
    };
    // clang-format on
    for (auto c : cases) {
        // A word holds the scan code in its high byte and the character in its low byte. Ctrl+L is
        // 26h and 0Ch, L being the twelfth letter. A key that gives text returns word 0 with text
        // set, and leaves its scan code in text_scan for the text event that follows. Word 0 with
        // text clear, as for Shift, types nothing.
        SdlKeyPress p = sdl_key_press(c.code, c.key, c.mods);
        EXPECT_EQ(p.word, c.word) << SDL_GetScancodeName(c.code) << " mods " << c.mods;
        EXPECT_EQ(p.text, c.text) << SDL_GetScancodeName(c.code) << " mods " << c.mods;
        EXPECT_EQ(p.text_scan, c.text_scan) << SDL_GetScancodeName(c.code) << " mods " << c.mods;
    }
}

// When several modifiers are held, one decides: Alt goes before Ctrl, and Ctrl before Shift. F1
// with Ctrl and Alt gives 6800h, the Alt word.
TEST(SdlKeys, ModifiersGiveTheBiosWordsOfTheExtendedKeys) {
    // clang-format off
    const struct { SDL_Scancode code; uint16_t mods, word; } cases[] = {
        {SDL_SCANCODE_LEFT, KMOD_LCTRL, 0x7300},   {SDL_SCANCODE_RIGHT, KMOD_RCTRL, 0x7400},
        {SDL_SCANCODE_UP, KMOD_LCTRL, 0x8D00},     {SDL_SCANCODE_DOWN, KMOD_LCTRL, 0x9100},
        {SDL_SCANCODE_HOME, KMOD_LCTRL, 0x7700},   {SDL_SCANCODE_END, KMOD_LCTRL, 0x7500},
        {SDL_SCANCODE_PAGEUP, KMOD_LCTRL, 0x8400}, {SDL_SCANCODE_PAGEDOWN, KMOD_LCTRL, 0x7600},
        {SDL_SCANCODE_LEFT, KMOD_LALT, 0x9B00},    {SDL_SCANCODE_PAGEDOWN, KMOD_RALT, 0xA100},
        {SDL_SCANCODE_LEFT, KMOD_LSHIFT, 0x4B00},  // Shift leaves the grey keys as they are
        {SDL_SCANCODE_KP_4, KMOD_LCTRL, 0x7300},   // the keypad's arrows too, Num Lock off
        {SDL_SCANCODE_F11, 0, 0x8500},             {SDL_SCANCODE_F12, 0, 0x8600},
        {SDL_SCANCODE_F1, KMOD_LSHIFT, 0x5400},    {SDL_SCANCODE_F10, KMOD_LCTRL, 0x6700},
        {SDL_SCANCODE_F2, KMOD_LALT, 0x6900},      {SDL_SCANCODE_F11, KMOD_RSHIFT, 0x8700},
        {SDL_SCANCODE_F12, KMOD_LCTRL, 0x8A00},    {SDL_SCANCODE_F12, KMOD_LALT, 0x8C00},
        {SDL_SCANCODE_F1, KMOD_LCTRL | KMOD_LALT, 0x6800},     // Alt before Ctrl
        {SDL_SCANCODE_LEFT, KMOD_LCTRL | KMOD_LSHIFT, 0x7300},  // Ctrl before Shift
    };
    // clang-format on
    for (auto c : cases) {
        SdlKeyPress p = sdl_key_press(c.code, SDL_GetKeyFromScancode(c.code), c.mods);
        EXPECT_EQ(p.word, c.word) << SDL_GetScancodeName(c.code) << " mods " << c.mods;
        // None of these keys may wait for text, since no text event would come to complete them.
        EXPECT_EQ(p.text, 0) << SDL_GetScancodeName(c.code) << " mods " << c.mods;
    }
}

// A release is the press code with bit 7 set: 1Eh becomes 9Eh. The E0h prefix sets the arrow key
// apart from keypad 4, which shares code 4Bh, and it comes before the release code as well.
TEST(SdlKeys, ScanBytesCarryE0AndTheReleaseBit) {
    // clang-format off
    const struct { SDL_Scancode code; bool release; std::vector<uint8_t> bytes; } cases[] = {
        {SDL_SCANCODE_A, false, {0x1E}},           {SDL_SCANCODE_A, true, {0x9E}},
        {SDL_SCANCODE_LEFT, false, {0xE0, 0x4B}},  {SDL_SCANCODE_LEFT, true, {0xE0, 0xCB}},
        {SDL_SCANCODE_KP_4, false, {0x4B}},        {SDL_SCANCODE_RCTRL, true, {0xE0, 0x9D}},
        {SDL_SCANCODE_KP_ENTER, false, {0xE0, 0x1C}}, {SDL_SCANCODE_AUDIOPLAY, false, {}},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Two bytes are enough for the prefix and the code. A key without a PC code gives n = 0,
        // which makes an empty vector.
        uint8_t bytes[2];
        int n = sdl_key_scan_bytes(c.code, c.release, bytes);
        EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + n), c.bytes) << SDL_GetScancodeName(c.code);
    }
}

// Only the first character is paired with the scan code, and later ones get scan code 0: "ab"
// gives 1E61h and 0062h. Characters beyond ASCII are dropped as a whole and the text after them
// goes on, so the x and y around the euro sign both arrive.
TEST(SdlKeys, TextBecomesAsciiWords) {
    // clang-format off
    const struct { const char* text; uint8_t scan; std::vector<uint16_t> words; } cases[] = {
        {"<", 0x33, {0x333C}},
        {"ab", 0x1E, {0x1E61, 0x0062}},         // only the first is the key's own
        {"\xC3\xA9", 0x12, {}},                  // beyond ASCII: no BIOS character
        {"x\xE2\x82\xACy", 0x2D, {0x2D78, 0x0079}},
    };
    // clang-format on
    for (const auto& c : cases) {
        uint16_t words[8];
        int n = sdl_text_words(c.text, c.scan, words, 8);
        EXPECT_EQ(std::vector<uint16_t>(words, words + n), c.words) << c.text;
    }
    uint16_t one[1];
    // The last argument is the room in words, and the result counts what was stored, not what the
    // text held.
    EXPECT_EQ(sdl_text_words("abc", 0, one, 1), 1);  // room is kept
}

// ---- Screenshots ----------------------------------------------------------------------

struct ShotDir : ::testing::Test {
    // Must stay before `dir`: members are initialised in the order of declaration, and `dir` reads
    // tmp.path.
    TempDir tmp;
    std::filesystem::path dir{tmp.path};
};

TEST_F(ShotDir, NeverWritesOverAnEarlierFile) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // screenshot looks for a free name.
    std::ofstream(dir / "marrowby000.png") << "keep";
    std::vector<uint8_t> page(PC_PAGE_BYTES), dac(768);
    for (uint32_t i = 0; i < PC_PAGE_BYTES; i++) page[i] = uint8_t(i / 320 + i);
    for (int i = 0; i < 768; i++) dac[i] = uint8_t((i * 7) % 64);
    // Exactly enough: "marrowby001.png" has 15 characters and its terminating zero is the
    // sixteenth.
    char name[16];
    ASSERT_EQ(sdl_write_screenshot(dir.c_str(), page.data(), dac.data(), name), 0);
    EXPECT_STREQ(name, "marrowby001.png");
    std::string kept;
    std::ifstream(dir / "marrowby000.png") >> kept;
    EXPECT_EQ(kept, "keep");

    png_image image{};
    // libpng's simplified API wants the struct zeroed and the version set before reading begins.
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, (dir / name).c_str()));
    // The size is asserted before the pixels are compared, because the loop below indexes `rgb` by
    // the page's size.
    ASSERT_EQ(image.width, 320u);
    ASSERT_EQ(image.height, 200u);
    // Has to be set after the header is read and before the next line, as PNG_IMAGE_SIZE works out
    // the buffer from format, width and height. It also tells libpng to deliver plain RGB,
    // whatever the file stores.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    // A row stride of 0 asks for packed rows, which is what the index i * 3 + k relies on.
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
    for (uint32_t i = 0; i < PC_PAGE_BYTES; i++)
        for (int k = 0; k < 3; k++) {
            uint8_t v = dac[page[i] * 3 + k];
            ASSERT_EQ(rgb[i * 3 + k], uint8_t(v << 2 | v >> 4)) << "pixel " << i;
        }
}

TEST_F(ShotDir, ReportsADirectoryItCannotWriteIn) {
    std::vector<uint8_t> page(PC_PAGE_BYTES), dac(768);
    char name[16];
    // The directory does not exist, and the call must report that with 1 rather than create it.
    EXPECT_EQ(sdl_write_screenshot((dir / "missing").c_str(), page.data(), dac.data(), name), 1);
}

// ---- Events into the machine (offscreen video driver) ----------------------------------

struct SdlEvents : ::testing::Test {
    void SetUp() override {
        // The hint is read when SDL's video starts, so it has to come before sdl_start.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (sdl_start() != 0) GTEST_SKIP() << "SDL's offscreen video driver is not available";
        pc_int10_set_mode(0x13);
        // Fixes the scale that the mouse test counts on: 3 window columns and 3.6 window rows to a
        // page pixel, with no bars.
        sdl_set_window_size(960, 720);
        // Starting and resizing leave window events of their own. Pumping brings them into the
        // queue and flushing then empties it, so a test sees only what it pushes.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    // googletest runs this after a skip in SetUp too, so sdl_stop is also called when sdl_start
    // has failed.
    void TearDown() override { sdl_stop(); }

    // Only queues the event. SDL copies it, so the local may go, and nothing reaches the machine
    // until typed() asks for keys.
    static void key(SDL_Scancode code, SDL_Keycode sym, uint16_t mods, bool down = true) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym = {code, sym, mods, 0};
        SDL_PushEvent(&e);
    }
    static void text(const char* t) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::snprintf(e.text.text, sizeof e.text.text, "%s", t);
        SDL_PushEvent(&e);
    }
    static void push(uint32_t type, uint8_t window_event = 0) {
        SDL_Event e{};
        e.type = type;
        e.window.event = window_event;
        SDL_PushEvent(&e);
    }
    static void mouse(uint32_t type, int x, int y, uint8_t button = 0) {
        SDL_Event e{};
        e.type = type;
        // Motion and button events keep their position in different members of the SDL_Event
        // union, so the type decides which to fill.
        if (type == SDL_MOUSEMOTION) e.motion.x = x, e.motion.y = y;
        else e.button.x = x, e.button.y = y, e.button.button = button;
        SDL_PushEvent(&e);
    }
    // Every key word that the pending events typed.
    static std::vector<uint16_t> typed() {
        // Asking whether a key is ready also makes the backend handle the queued SDL events. Tests
        // call this to deliver mouse and scan events as well, even when they expect no words.
        std::vector<uint16_t> words;
        while (pc_int16_key_ready()) words.push_back(pc_int16_read_key());
        return words;
    }
};

// Nine events make five words. A and the comma wait for their text, Ctrl+S, Alt+X and Left type at
// the press, the x after Alt+X is dropped, and the release of Left adds nothing.
TEST_F(SdlEvents, KeysAndTheirTextArriveAsOneWordEach) {
    key(SDL_SCANCODE_A, SDLK_a, 0);
    text("a");
    key(SDL_SCANCODE_COMMA, SDLK_COMMA, KMOD_LSHIFT);
    text("<");
    key(SDL_SCANCODE_S, SDLK_s, KMOD_LCTRL);
    key(SDL_SCANCODE_X, SDLK_x, KMOD_LALT);
    text("x");  // X11 sends the letter along with Alt: the press has typed 2D00h already
    key(SDL_SCANCODE_LEFT, SDLK_LEFT, 0);
    key(SDL_SCANCODE_LEFT, SDLK_LEFT, 0, false);
    EXPECT_EQ(typed(), (std::vector<uint16_t>{0x1E61, 0x333C, 0x1F13, 0x2D00, 0x4B00}));
}

TEST_F(SdlEvents, WindowKeysStayWithTheWindow) {
    key(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT);  // fullscreen, not Enter
    EXPECT_TRUE(typed().empty());
}

TEST_F(SdlEvents, TheCloseButtonTypesEsc) {
    push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_CLOSE);
    // Emptying the keys between the two pushes shows that the close button and SDL's quit each
    // type one Esc.
    EXPECT_EQ(typed(), (std::vector<uint16_t>{0x011B}));
    push(SDL_QUIT);
    EXPECT_EQ(typed(), (std::vector<uint16_t>{0x011B}));
}

// Kept outside the test because the keyboard routine is a plain function pointer and carries no
// data of its own.
std::vector<uint8_t> scan_log;
// Called once per byte, so a key with a prefix calls it twice, and each call reads its byte from
// the data port.
void log_scan() { scan_log.push_back(pc_inp(PC_PORT_KBD_DATA)); }

TEST_F(SdlEvents, AKeyStateRoutineGetsScanBytesAndTheRingNothing) {
    scan_log.clear();
    // Installed before typed() delivers the events. From then on keys go to the routine as scan
    // bytes, and the text event has no effect.
    pc_int21_set_kbd_vector(log_scan);
    key(SDL_SCANCODE_LEFT, SDLK_LEFT, 0);
    key(SDL_SCANCODE_LEFT, SDLK_LEFT, 0, false);
    key(SDL_SCANCODE_A, SDLK_a, 0);
    text("a");
    push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_CLOSE);
    EXPECT_TRUE(typed().empty());
    // Left gives its prefix and code for press and release, and A only its press, as no release
    // was pushed. The close button arrives as a full Esc stroke, 01h then 81h.
    EXPECT_EQ(scan_log, (std::vector<uint8_t>{0xE0, 0x4B, 0xE0, 0xCB, 0x1E, 0x01, 0x81}));
    // Taken out again, or later tests would find their keys going to the routine and no words. The
    // checks above are EXPECTs, so a failure still reaches this line.
    pc_int21_set_kbd_vector(nullptr);
}

struct DriverEvent {
    // bx holds the buttons down (1 left, 2 right), cx the column in 0 to 639 and dx the row in 0
    // to 199.
    uint16_t bx, cx, dx;
    bool operator==(const DriverEvent&) const = default;
};
std::vector<DriverEvent> driver_events;
void log_mouse(uint16_t bx, uint16_t cx, uint16_t dx) { driver_events.push_back({bx, cx, dx}); }

// Columns are doubled for the driver: window 96 is page column 32 and becomes 64, while window row
// 72 / 3.6 stays 20. A point outside is held to the edges, so (2000, -40) becomes (639, 0). The
// middle button adds no entry, not even for its new position.
TEST_F(SdlEvents, TheMouseArrivesInDriverUnits) {
    driver_events.clear();
    pc_int33_set_event_routine(0x1F, log_mouse);
    mouse(SDL_MOUSEMOTION, 96, 72);
    mouse(SDL_MOUSEBUTTONDOWN, 480, 360, SDL_BUTTON_LEFT);
    mouse(SDL_MOUSEBUTTONDOWN, 480, 360, SDL_BUTTON_RIGHT);
    mouse(SDL_MOUSEMOTION, 2000, -40);  // dragged out of the window: kept in range
    mouse(SDL_MOUSEBUTTONUP, 2000, -40, SDL_BUTTON_LEFT);
    mouse(SDL_MOUSEBUTTONUP, 2000, -40, SDL_BUTTON_RIGHT);
    mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_MIDDLE);  // no such button on this mouse
    // Called for its side effect: it handles the queued mouse events, and the words it returns do
    // not matter.
    typed();
    EXPECT_EQ(driver_events, (std::vector<DriverEvent>{
                                 {0, 64, 20}, {1, 320, 100}, {3, 320, 100}, {3, 639, 0}, {2, 639, 0}, {0, 639, 0}}));
    pc_int33_reset();
}

// Ctrl+F6 shows square pixels in whole multiples, and the mouse finds the
// page pixels in that box; again, the 4:3 box.
TEST_F(SdlEvents, SquarePixelsAndBack) {
    driver_events.clear();
    pc_int33_set_event_routine(0x1F, log_mouse);
    sdl_set_window_size(1000, 700);
    key(SDL_SCANCODE_F6, SDLK_F6, KMOD_LCTRL);
    mouse(SDL_MOUSEMOTION, 20 + 3 * 100 + 1, 50 + 3 * 150 + 2);  // (100, 150) of the 960 x 600 box
    EXPECT_TRUE(typed().empty());
    SdlBox b = sdl_video_window_box();
    EXPECT_TRUE(b.x == 20 && b.y == 50 && b.w == 960 && b.h == 600) << b.x << "," << b.y << " " << b.w << "x" << b.h;
    key(SDL_SCANCODE_F6, SDLK_F6, KMOD_LCTRL);
    mouse(SDL_MOUSEMOTION, 33 + 933 / 2, 350);  // the middle of the 933 x 700 box
    typed();
    b = sdl_video_window_box();
    EXPECT_TRUE(b.x == 33 && b.y == 0 && b.w == 933 && b.h == 700) << b.x << "," << b.y << " " << b.w << "x" << b.h;
    EXPECT_EQ(driver_events, (std::vector<DriverEvent>{{0, 200, 150}, {0, 320, 100}}));
    pc_int33_reset();
}

// The window's own pixels (the software renderer draws into its surface).
uint32_t window_pixel(int x, int y) {
    SDL_Surface* s = SDL_GetWindowSurface(sdl_video_window());
    // The marker has bits above the low 24, which the normal return masks off, so it can match no
    // expected colour. x and y must not be negative.
    if (!s || x >= s->w || y >= s->h) return 0xDEADBEEF;
    uint32_t p;
    // The row offset is in bytes, as the surface's pitch may exceed its width, and four bytes per
    // pixel are assumed.
    std::memcpy(&p, static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4, 4);
    return p & 0xFFFFFF;
}

// Page 0 in a 1280 x 720 window (a 960 x 720 box from x 160, black bars);
// then a cursor-sized change, which only its own window pixels show; then the
// refresh switch, off and on.
void shows_page_zero_and_blanks() {
    sdl_set_window_size(1280, 720);
    SDL_PumpEvents();
    pc_outp(PC_PORT_DAC_WRITE, 1);
    for (uint8_t v : {63, 32, 0, 0, 0, 63}) pc_outp(PC_PORT_DAC_DATA, v);  // 1 orange, 2 blue
    std::memset(pc_display_memory, 1, PC_PAGE_BYTES);
    pc_int15_wait(0, 0);  // a wait presents
    EXPECT_EQ(window_pixel(640, 360), 0xFF8200u);
    EXPECT_EQ(window_pixel(160, 0), 0xFF8200u);
    EXPECT_EQ(window_pixel(159, 360), 0u);
    for (int y = 100; y < 116; y++) std::memset(pc_display_memory + y * 320 + 150, 2, 16);
    // The frame after the next display refresh.
    pc_int15_wait(0, 40000);
    EXPECT_EQ(window_pixel(160 + 150 * 3, 360), 0x0000FFu);      // pixel (150, 100)
    EXPECT_EQ(window_pixel(160 + 166 * 3, 360), 0xFF8200u);      // (166, 100)
    EXPECT_EQ(window_pixel(160 + 150 * 3, 359), 0xFF8200u);      // (150, 99)
    EXPECT_EQ(window_pixel(160 + 165 * 3 + 2, 416), 0x0000FFu);  // (165, 115); 417 is its seam with 116
    pc_int10_refresh(1);
    EXPECT_EQ(window_pixel(800, 360), 0u);
    pc_int10_refresh(0);
    EXPECT_EQ(window_pixel(800, 360), 0xFF8200u);
    EXPECT_EQ(window_pixel(160 + 150 * 3, 360), 0x0000FFu);
}

TEST_F(SdlEvents, TheWindowShowsPageZeroAndTheRefreshSwitchBlanksIt) { shows_page_zero_and_blanks(); }

// The same through SDL's renderer, as where no window surface can be had.
struct SdlRendererEvents : SdlEvents {
    void SetUp() override {
        // Set before the base SetUp, which starts SDL and creates the window that the choice
        // applies to.
        sdl_prefer_renderer(1);
        SdlEvents::SetUp();
    }
    void TearDown() override {
        SdlEvents::TearDown();
        // Put back after SDL has stopped, so that later tests start with the window surface again.
        sdl_prefer_renderer(0);
    }
};

// The expected pixels are those of the surface test, so both ways of drawing have to agree on
// colours, box and partial redraw.
TEST_F(SdlRendererEvents, TheRendererShowsTheSame) { shows_page_zero_and_blanks(); }

// The whole window as the path in use draws it at 1000 x 700 (even seams
// both ways): a page of every colour through a DAC of ramps. Empty where
// SDL's offscreen driver is missing.
std::vector<uint32_t> drawn_window(uint8_t renderer) {
    sdl_prefer_renderer(renderer);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    std::vector<uint32_t> out;
    if (sdl_start() == 0) {
        pc_int10_set_mode(0x13);
        sdl_set_window_size(1000, 700);
        SDL_PumpEvents();
        pc_outp(PC_PORT_DAC_WRITE, 0);
        for (int i = 0; i < 768; i++) pc_outp(PC_PORT_DAC_DATA, uint8_t(i * 5 % 64));
        for (uint32_t i = 0; i < PC_PAGE_BYTES; i++) pc_display_memory[i] = uint8_t(i * 7 + i / 320);
        sdl_present_now(pc_display_memory, host_dac());
        for (int y = 0; y < 700; y++)
            for (int x = 0; x < 1000; x++) out.push_back(window_pixel(x, y));
        sdl_stop();
    }
    sdl_prefer_renderer(0);
    return out;
}

TEST(SdlPaths, TheRendererDrawsTheSamePictureAsTheWindowSurface) {
    std::vector<uint32_t> surface = drawn_window(0), renderer = drawn_window(1);
    if (surface.empty()) GTEST_SKIP() << "SDL's offscreen video driver is not available";
    ASSERT_EQ(surface.size(), renderer.size());
    size_t differ = 0;
    for (size_t i = 0; i < surface.size(); i++) differ += surface[i] != renderer[i];
    EXPECT_EQ(differ, 0u);
    EXPECT_NE(surface[350 * 1000 + 500], surface[350 * 1000 + 503]);  // a picture, not black
}

}  // namespace
