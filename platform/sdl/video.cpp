// video.cpp: the window, and page 0 shown in it through the DAC.
//
// A frame is the page converted through the DAC (convert.cpp) into a
// streaming texture in the window's own pixel format, which SDL's software
// renderer scales into a 4:3 box in the window. Frames come at most once per display refresh and only when the
// page or the DAC differs from the last frame's copy of them.

#include "sdl_local.h"

#include "system/host.h"
#include "system/platform.h"

#include <cstdio>
#include <cstring>

namespace {

struct Video {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    uint8_t shown = 0;        // mode 13h is set: the window is on the screen
    uint8_t blanked = 0;      // the refresh switch is off
    uint8_t due = 0;          // a frame was asked for and not yet shown
    uint8_t filled = 0;       // the texture holds a whole frame
    uint8_t drawn = 0;        // a frame has been shown since the window opened
    uint64_t last_us = 0;     // when the last frame was shown
    uint64_t period_us = 16667;
    uint8_t page[SYS_PAGE_BYTES];  // what the last frame showed
    uint8_t dac[768];
    uint32_t colours[256];  // that DAC as pixels
    const uint8_t* want_page = nullptr;  // what the due frame should show
    const uint8_t* want_dac = nullptr;
};

Video v;

// The largest whole multiple of 320 x 240 that fits the desktop, at most 3.
int start_scale() {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 2;
    for (int s = 3; s > 1; s--)
        if (320 * s <= usable.w && 240 * s <= usable.h) return s;
    return 1;
}

// The window's own 32-bit format when it has one, so that SDL scales the
// frame without converting it again; our pixels (0xFFRRGGBB) suit both.
uint32_t texture_format() {
    uint32_t f = SDL_GetWindowPixelFormat(v.window);
    return f == SDL_PIXELFORMAT_ARGB8888 ? f : uint32_t(SDL_PIXELFORMAT_RGB888);
}

void read_refresh_period() {
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0)
        v.period_us = 1000000u / unsigned(mode.refresh_rate);
}

// Draws the texture (or black when blanked) into the window and shows it.
void draw_frame() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(v.renderer, &w, &h);
    SdlBox b = sdl_fit_box(w, h);
    SDL_Rect dest{b.x, b.y, b.w, b.h};
    if (b.w != w || b.h != h || v.blanked) {  // the bars (or all of it) black
        SDL_SetRenderDrawColor(v.renderer, 0, 0, 0, 255);
        SDL_RenderClear(v.renderer);
    }
    if (!v.blanked) SDL_RenderCopy(v.renderer, v.texture, nullptr, &dest);
    SDL_RenderPresent(v.renderer);
    v.last_us = sdl_clock_us();
    v.drawn = 1;
}

bool same_row(const uint8_t* page, int y) {
    uint32_t at = uint32_t(y) * SYS_SCREEN_WIDTH;
    return std::memcmp(v.page + at, page + at, SYS_SCREEN_WIDTH) == 0;
}

// Brings the texture and the copies up to the page and the DAC, converting
// only the rows from the first to the last that changed (all of them when the
// DAC did). False when nothing changed.
bool update_texture(const uint8_t* page, const uint8_t* dac) {
    int first = 0, last = SYS_SCREEN_HEIGHT - 1;
    if (!v.filled || std::memcmp(v.dac, dac, sizeof v.dac) != 0) {
        sdl_dac_to_argb(dac, v.colours);
    } else {
        while (first <= last && same_row(page, first)) first++;
        if (first > last) return false;
        while (same_row(page, last)) last--;
    }
    SDL_Rect rows{0, first, SYS_SCREEN_WIDTH, last - first + 1};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(v.texture, &rows, &pixels, &pitch) != 0) return false;
    sdl_convert_rows(page + first * SYS_SCREEN_WIDTH, v.colours, static_cast<uint32_t*>(pixels), pitch, rows.h);
    SDL_UnlockTexture(v.texture);
    uint32_t at = uint32_t(first) * SYS_SCREEN_WIDTH, bytes = uint32_t(rows.h) * SYS_SCREEN_WIDTH;
    std::memcpy(v.page + at, page + at, bytes);
    std::memcpy(v.dac, dac, sizeof v.dac);
    v.filled = 1;
    return true;
}

void show(const uint8_t* page, const uint8_t* dac) {
    v.due = 0;
    if (v.shown && update_texture(page, dac)) draw_frame();
}

}  // namespace

uint8_t sdl_video_open() {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    int s = start_scale();
    v.window = SDL_CreateWindow("Marrowby", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 320 * s,
                                240 * s, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (v.window) v.renderer = SDL_CreateRenderer(v.window, -1, 0);
    if (v.renderer)
        v.texture = SDL_CreateTexture(v.renderer, texture_format(), SDL_TEXTUREACCESS_STREAMING,
                                      SYS_SCREEN_WIDTH, SYS_SCREEN_HEIGHT);
    if (!v.texture) {
        std::fprintf(stderr, "marrowby: cannot open the window: %s\n", SDL_GetError());
        sdl_video_close();
        return 1;
    }
    SDL_SetWindowMinimumSize(v.window, 320, 240);
    read_refresh_period();
    v.want_page = sys_display_memory, v.want_dac = sys_machine_dac();
    return 0;
}

void sdl_video_close() {
    if (v.texture) SDL_DestroyTexture(v.texture);
    if (v.renderer) SDL_DestroyRenderer(v.renderer);
    if (v.window) SDL_DestroyWindow(v.window);
    v = Video{};
    sdl_fullscreen_reset();
}

void sdl_video_set_mode(uint8_t mode) {
    if (!v.window) return;
    v.shown = mode == 0x13;
    if (!v.shown) {
        SDL_HideWindow(v.window);
        return;
    }
    // The first frame comes with the program's first wait, not now: the page
    // is still empty, and a frame now would hold back the real one.
    SDL_ShowWindow(v.window);
    v.filled = 0;
}

void sdl_video_set_refresh(uint8_t off) {
    v.blanked = off;
    sdl_video_redraw();
}

void sdl_video_present(const uint8_t* page, const uint8_t* dac) {
    if (!v.shown) return;
    v.want_page = page, v.want_dac = dac;
    v.due = 1;
    if (!v.drawn || sdl_clock_us() - v.last_us >= v.period_us) show(page, dac);
}

int64_t sdl_video_due_in_us() {
    if (!v.due) return -1;
    if (!v.drawn) return 0;
    int64_t left = int64_t(v.last_us + v.period_us) - int64_t(sdl_clock_us());
    return left > 0 ? left : 0;
}

void sdl_video_show_due() {
    if (v.due && sdl_video_due_in_us() == 0) show(v.want_page, v.want_dac);
}

void sdl_video_redraw() {
    if (!v.shown) return;
    update_texture(v.want_page, v.want_dac);
    draw_frame();
}

void sdl_video_toggle_fullscreen() {
    sdl_fullscreen_toggle(v.window);
    sdl_video_redraw();
}

SdlBox sdl_video_window_box() {
    int w = 0, h = 0;
    if (v.window) SDL_GetWindowSize(v.window, &w, &h);
    return sdl_fit_box(w, h);
}

void sdl_video_warp(int x, int y) {
    if (!v.window || !(SDL_GetWindowFlags(v.window) & SDL_WINDOW_MOUSE_FOCUS)) return;
    int wx = 0, wy = 0;
    sdl_screen_to_box(sdl_video_window_box(), x, y, &wx, &wy);
    SDL_WarpMouseInWindow(v.window, wx, wy);
}

SDL_Window* sdl_video_window() { return v.window; }

void sdl_present_now(const uint8_t* page, const uint8_t* dac) {
    v.shown = 1;
    v.want_page = page, v.want_dac = dac;
    sdl_video_redraw();
}

void sdl_set_window_size(int w, int h) {
    if (v.window) SDL_SetWindowSize(v.window, w, h);
}
