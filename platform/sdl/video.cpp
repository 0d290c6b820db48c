// video.cpp: the window, and page 0 shown in it through the DAC.
//
// A frame takes the page rows that differ from the last frame's copy,
// converts them through the DAC and scales them in the same pass
// (convert.cpp) straight into the window surface, inside the picture box
// (layout.cpp), and sends only those rows' rectangles to the display. The
// black bars around the box are drawn when the surface is new (the window
// was resized), not per frame. Where the window surface cannot be had,
// which is settled once when the window opens, the same pixels go into a
// streaming texture of the window's size that SDL's software renderer copies
// to the window as it is. Frames come at most once per display refresh and
// only when the page or the DAC changed.

#include "sdl_local.h"

#include "machine/host.h"
#include "machine/pc.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int MAX_RUNS = 8;  // runs of changed rows sent apart; past that the last one grows

// One way of bringing the window up to the page and the DAC; `whole` sends
// the whole window even where nothing changed. False when nothing was sent.
using DrawFrame = bool (*)(const uint8_t* page, const uint8_t* dac, bool whole);

struct Video {
    SDL_Window* window = nullptr;
    DrawFrame draw = nullptr;          // through the window surface, or the renderer
    SDL_Surface* surface = nullptr;    // the window surface drawn into
    uint8_t stale = 1;                 // the next frame lays the window out anew
    int surface_w = 0, surface_h = 0;  // its size (or the texture's) when it was laid out
    SdlLayout layout;                  // page 0 in that surface
    uint32_t black = 0;                // black in its pixel format
    SDL_Renderer* renderer = nullptr;  // only where the window surface cannot be had
    SDL_Texture* texture = nullptr;    // the window's size, drawn as the surface would be
    uint8_t square = 0;                // square pixels in whole multiples (Ctrl+F6), for the run
    uint8_t shown = 0;                 // mode 13h is set: the window is on the screen
    uint8_t blanked = 0;               // the refresh switch is off
    uint8_t due = 0;                   // a frame was asked for and not yet shown
    uint8_t filled = 0;                // the window holds a whole frame of the copies below
    uint8_t drawn = 0;                 // a frame has been shown since the window opened
    uint8_t settled = 0;               // what waited for the first frame has been done
    uint8_t prefer = 0;                // the next window's path: 0 best, 1 renderer, 2 window surface
    uint64_t last_us = 0;              // when the last frame was shown
    uint64_t period_us = 16667;
    uint8_t page[PC_PAGE_BYTES];  // what the last frame showed
    uint8_t dac[768];
    uint32_t colours[256];               // that DAC in the window's pixel format
    const uint8_t* want_page = nullptr;  // what the due frame should show
    const uint8_t* want_dac = nullptr;
};

Video v;

// Room that panels and a title bar may take from a screen: on a screen this
// much larger than 960 x 720 the window fits without asking for the work area.
constexpr int PANEL_ROOM = 200;

// The largest whole multiple of 320 x 240 that fits the desktop, at most 3.
// The work area costs a round trip to the window system before the first
// frame, so it is asked only where the screen leaves 3x in doubt.
int start_scale() {
    SDL_Rect screen, usable;
    if (SDL_GetDisplayBounds(0, &screen) == 0 && screen.w >= 960 + PANEL_ROOM && screen.h >= 720 + PANEL_ROOM) return 3;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 2;
    for (int s = 3; s > 1; s--)
        if (320 * s <= usable.w && 240 * s <= usable.h) return s;
    return 1;
}

void read_refresh_period() {
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0)
        v.period_us = 1000000u / unsigned(mode.refresh_rate);
}

// The DAC as pixels of the surface's format, or of the texture's (0xFFRRGGBB).
void set_colours(const uint8_t* dac) {
    sdl_dac_to_argb(dac, v.colours);
    if (!v.surface) return;
    for (int i = 0; i < 256; i++)
        v.colours[i] = SDL_MapRGB(v.surface->format, uint8_t(v.colours[i] >> 16), uint8_t(v.colours[i] >> 8),
                                  uint8_t(v.colours[i]));
}

// The first and last page column where row y differs from the copy; false
// where it does not.
bool changed_columns(const uint8_t* page, int y, int* x1, int* x2) {
    const uint8_t* was = v.page + y * PC_SCREEN_WIDTH;
    const uint8_t* now = page + y * PC_SCREEN_WIDTH;
    if (std::memcmp(was, now, PC_SCREEN_WIDTH) == 0) return false;
    int a = 0, b = PC_SCREEN_WIDTH - 1;
    while (was[a] == now[a]) a++;
    while (was[b] == now[b]) b--;
    *x1 = a, *x2 = b;
    return true;
}

// Adds a changed row to the runs: to the last one when it is the row below
// it (or no run is left), widening it to the row's columns, else as a new one.
void add_row(SdlArea* runs, int* n, int y, int x1, int x2) {
    SdlArea* last = *n > 0 ? &runs[*n - 1] : nullptr;
    if (last && (last->y2 == y - 1 || *n == MAX_RUNS)) {
        last->y2 = y;
        if (x1 < last->x1) last->x1 = x1;
        if (x2 > last->x2) last->x2 = x2;
        return;
    }
    runs[(*n)++] = {x1, y, x2, y};
}

// What differs from the last frame's copy, as runs of rows each with the
// columns that changed in them (the whole page when the DAC changed or the
// window holds no whole frame), taken into the copy.
int changed_runs(const uint8_t* page, const uint8_t* dac, SdlArea* runs) {
    if (!v.filled || std::memcmp(v.dac, dac, sizeof v.dac) != 0) {
        set_colours(dac);
        std::memcpy(v.dac, dac, sizeof v.dac);
        std::memcpy(v.page, page, PC_PAGE_BYTES);
        v.filled = 1;
        runs[0] = {0, 0, PC_SCREEN_WIDTH - 1, PC_SCREEN_HEIGHT - 1};
        return 1;
    }
    int n = 0, x1 = 0, x2 = 0;
    for (int y = 0; y < PC_SCREEN_HEIGHT; y++) {
        if (!changed_columns(page, y, &x1, &x2)) continue;
        add_row(runs, &n, y, x1, x2);
        std::memcpy(v.page + y * PC_SCREEN_WIDTH + x1, page + y * PC_SCREEN_WIDTH + x1, size_t(x2 - x1 + 1));
    }
    return n;
}

// Black over a rectangle of a frame's pixels.
void fill_black(uint8_t* pixels, int pitch, const SdlBox& r) {
    for (int y = r.y; y < r.y + r.h; y++) {
        uint32_t* row = reinterpret_cast<uint32_t*>(pixels + int64_t(y) * pitch) + r.x;
        for (int x = 0; x < r.w; x++) row[x] = v.black;
    }
}

// A w x h frame is new: laid out again, the bars around the box black, the
// box drawn whole next (not blackened first: on a new surface each page of
// memory written costs its first touch).
void lay_out(uint8_t* pixels, int pitch, int w, int h) {
    v.surface_w = w, v.surface_h = h, v.stale = 0;
    sdl_layout(&v.layout, w, h, v.square);
    const SdlBox& b = v.layout.box;
    fill_black(pixels, pitch, {0, 0, w, b.y});
    fill_black(pixels, pitch, {0, b.y + b.h, w, h - b.y - b.h});
    fill_black(pixels, pitch, {0, b.y, b.x, b.h});
    fill_black(pixels, pitch, {b.x + b.w, b.y, w - b.x - b.w, b.h});
    v.filled = 0;
}

// Brings a frame's pixels up to the page and the DAC (black while the
// refresh is off); puts the rectangles changed into `rects`, returns how many.
int draw_pixels(uint8_t* pixels, int pitch, const uint8_t* page, const uint8_t* dac, SDL_Rect* rects) {
    if (v.blanked) {
        fill_black(pixels, pitch, v.layout.box);
        v.filled = 0;  // the page is drawn whole when the refresh is back on
        rects[0] = {v.layout.box.x, v.layout.box.y, v.layout.box.w, v.layout.box.h};
        return 1;
    }
    SdlArea runs[MAX_RUNS];
    int n = changed_runs(page, dac, runs);
    for (int i = 0; i < n; i++) {
        SdlBox r = sdl_scale_area(v.layout, page, v.colours, reinterpret_cast<uint32_t*>(pixels), pitch, runs[i]);
        rects[i] = {r.x, r.y, r.w, r.h};
    }
    return n;
}

// ---- Through the window surface ---------------------------------------------------------

// The window surface; when it is new (a resize made it) laid out again.
// Null where there is none.
SDL_Surface* window_surface(bool* fresh) {
    SDL_Surface* s = SDL_GetWindowSurface(v.window);
    *fresh = s && (v.stale || s != v.surface || s->w != v.surface_w || s->h != v.surface_h);
    if (*fresh) {
        v.surface = s, v.black = SDL_MapRGB(s->format, 0, 0, 0);
        lay_out(static_cast<uint8_t*>(s->pixels), s->pitch, s->w, s->h);
    }
    return s;
}

bool draw_surface(const uint8_t* page, const uint8_t* dac, bool whole) {
    bool fresh = false;
    SDL_Surface* s = window_surface(&fresh);
    if (!s) return false;
    SDL_Rect rects[MAX_RUNS];
    int n = draw_pixels(static_cast<uint8_t*>(s->pixels), s->pitch, page, dac, rects);
    if (whole || fresh) return SDL_UpdateWindowSurface(v.window) == 0;
    return n > 0 && SDL_UpdateWindowSurfaceRects(v.window, rects, n) == 0;
}

// ---- Through MIT-SHM, not waiting for the X server ------------------------------------------

bool draw_shm(const uint8_t* page, const uint8_t* dac, bool whole) {
    int w = 0, h = 0;
    uint8_t* pixels = nullptr;
    int pitch = 0;
    SDL_GetWindowSize(v.window, &w, &h);
    if (!sdl_shm_pixels(w, h, &pixels, &pitch)) {  // no segment of that size: the window surface from now on
        sdl_shm_close();
        v.draw = draw_surface, v.stale = 1;
        return draw_surface(page, dac, whole);
    }
    bool fresh = v.stale || w != v.surface_w || h != v.surface_h;
    if (fresh) v.black = 0, lay_out(pixels, pitch, w, h);
    SDL_Rect rects[MAX_RUNS];
    int n = draw_pixels(pixels, pitch, page, dac, rects);
    if (whole || fresh) rects[0] = {0, 0, w, h}, n = 1;
    if (n > 0) sdl_shm_put(rects, n);
    return n > 0;
}

// ---- Through the renderer, where there is no window surface -------------------------------

// The window's own 32-bit format when it has one, so that SDL copies the
// frame without converting it again; our pixels (0xFFRRGGBB) suit both.
uint32_t texture_format() {
    uint32_t f = SDL_GetWindowPixelFormat(v.window);
    return f == SDL_PIXELFORMAT_ARGB8888 ? f : uint32_t(SDL_PIXELFORMAT_RGB888);
}

// The texture, made anew (and laid out) when the window's size changed or a
// new layout was asked for; locked: its pixels and pitch. False where it cannot be had.
bool lock_texture(uint8_t** pixels, int* pitch, bool* fresh) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(v.renderer, &w, &h);
    *fresh = v.stale || !v.texture || w != v.surface_w || h != v.surface_h;
    if (*fresh) {
        if (v.texture) SDL_DestroyTexture(v.texture);
        v.texture = SDL_CreateTexture(v.renderer, texture_format(), SDL_TEXTUREACCESS_STREAMING, w, h);
        v.black = 0xFF000000u;
    }
    void* locked = nullptr;
    if (!v.texture || SDL_LockTexture(v.texture, nullptr, &locked, pitch) != 0) return false;
    *pixels = static_cast<uint8_t*>(locked);
    if (*fresh) lay_out(*pixels, *pitch, w, h);
    return true;
}

// The software renderer's texture keeps its pixels between locks, so only
// what changed is drawn; the whole texture is copied to the window.
bool draw_renderer(const uint8_t* page, const uint8_t* dac, bool whole) {
    uint8_t* pixels = nullptr;
    int pitch = 0;
    bool fresh = false;
    if (!lock_texture(&pixels, &pitch, &fresh)) return false;
    SDL_Rect rects[MAX_RUNS];
    int n = draw_pixels(pixels, pitch, page, dac, rects);
    SDL_UnlockTexture(v.texture);
    if (n == 0 && !whole && !fresh) return false;
    SDL_RenderCopy(v.renderer, v.texture, nullptr, nullptr);
    SDL_RenderPresent(v.renderer);
    return true;
}

// The renderer, for a window whose surface cannot be had.
bool open_renderer() {
    v.renderer = SDL_CreateRenderer(v.window, -1, 0);
    v.draw = draw_renderer;
    return v.renderer != nullptr;
}

// The second frame opens MIT-SHM and draws the segment whole; where it
// cannot be had, the window surface goes on.
bool draw_shm_first(const uint8_t* page, const uint8_t* dac, bool whole) {
    v.draw = draw_surface;
    if (!sdl_shm_open(v.window)) return draw_surface(page, dac, whole);
    v.draw = draw_shm, v.stale = 1;
    return draw_shm(page, dac, whole);
}

// The first frame through the window surface, so that opening MIT-SHM (a
// connection and a segment) does not hold it back; MIT-SHM from the next.
bool draw_before_shm(const uint8_t* page, const uint8_t* dac, bool whole) {
    bool sent = draw_surface(page, dac, whole);
    if (sent) v.draw = draw_shm_first;
    return sent;
}

// The window surface where it has 4 bytes a pixel (MIT-SHM after the first
// frame, where it can be had), else the renderer.
bool choose_path() {
    SDL_Surface* s = v.prefer == 1 ? nullptr : SDL_GetWindowSurface(v.window);
    if (s && s->format->BytesPerPixel == 4) {
        v.draw = v.prefer == 0 ? draw_before_shm : draw_surface;
        return true;
    }
    return open_renderer();
}

// What can wait until the window has shown its first frame: the refresh
// rate (which paces the frames after it), the smallest size, the hidden
// host pointer and text input.
void after_first_frame() {
    read_refresh_period();
    SDL_SetWindowMinimumSize(v.window, 320, 240);
    SDL_ShowCursor(SDL_DISABLE);
    SDL_StartTextInput();
}

// A frame was sent: the time of it.
void frame_sent() {
    v.last_us = sdl_clock_us();
    v.drawn = 1;
}

void show(const uint8_t* page, const uint8_t* dac) {
    v.due = 0;
    if (v.shown && v.draw(page, dac, false)) frame_sent();
}

}  // namespace

uint8_t sdl_video_open() {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    int s = start_scale();
    uint8_t prefer = v.prefer;
    v = Video{};
    v.prefer = prefer;
    v.window = SDL_CreateWindow("Marrowby", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 320 * s, 240 * s,
                                SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!v.window || !choose_path()) {
        std::fprintf(stderr, "marrowby: cannot open the window: %s\n", SDL_GetError());
        sdl_video_close();
        return 1;
    }
    sdl_x11_attach(v.window);
    v.want_page = pc_display_memory, v.want_dac = host_dac();
    return 0;
}

void sdl_video_close() {
    sdl_shm_close();
    if (v.texture) SDL_DestroyTexture(v.texture);
    if (v.renderer) SDL_DestroyRenderer(v.renderer);
    if (v.window) SDL_DestroyWindow(v.window);
    sdl_x11_attach(nullptr);
    uint8_t prefer = v.prefer;
    v = Video{};
    v.prefer = prefer;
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

void sdl_video_set_title(const char* text, uint8_t) {
    if (v.window) SDL_SetWindowTitle(v.window, text);
}

void sdl_video_set_refresh(uint8_t off) {
    v.blanked = off;
    sdl_video_redraw();
}

void sdl_video_settle() {
    if (v.drawn && !v.settled) after_first_frame();
    v.settled = v.drawn;
}

void sdl_video_present(const uint8_t* page, const uint8_t* dac) {
    sdl_video_settle();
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
    v.draw(v.want_page, v.want_dac, true);
    frame_sent();
}

void sdl_video_resized() {
    v.stale = 1;
    sdl_video_redraw();
}

void sdl_video_toggle_fullscreen() {
    sdl_fullscreen_toggle(v.window);
    sdl_video_resized();
}

void sdl_video_toggle_square() {
    v.square ^= 1;
    sdl_video_resized();
}

SdlBox sdl_video_window_box() {
    int w = 0, h = 0;
    if (v.window) SDL_GetWindowSize(v.window, &w, &h);
    return sdl_picture_box(w, h, v.square);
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
    if (v.draw(page, dac, false)) frame_sent();
}

void sdl_set_window_size(int w, int h) {
    if (!v.window) return;
    SDL_SetWindowSize(v.window, w, h);
    v.stale = 1;
}

void sdl_prefer_renderer(uint8_t on) { v.prefer = on ? 1 : 0; }

void sdl_prefer_window_surface(uint8_t on) { v.prefer = on ? 2 : 0; }
