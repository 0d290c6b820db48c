// fullscreen.cpp: Alt+Enter, the window over the whole display and back.
//
// Where a window manager runs, SDL asks it for fullscreen and it resizes the
// window. A bare X server (kiosks, Xvfb, some remote sessions) has none to
// ask: SDL would then draw for the display's size into a window that kept
// its own, zoomed and cropped. There the window is moved and sized over the
// display by hand, which an X server without a window manager does at once,
// and put back where it was and as large as it was on the way back.
// Whether a window manager runs is asked of the X server (x11.cpp).

#include "sdl_local.h"

namespace {

struct Fullscreen {
    uint8_t by_hand = 0;  // the window covers the display by our own move and resize
    SDL_Rect windowed{};  // where it was and how large before that
};

Fullscreen fs;

void cover_display(SDL_Window* window) {
    SDL_Rect display;
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &display) != 0) return;
    SDL_GetWindowPosition(window, &fs.windowed.x, &fs.windowed.y);
    SDL_GetWindowSize(window, &fs.windowed.w, &fs.windowed.h);
    SDL_SetWindowPosition(window, display.x, display.y);
    SDL_SetWindowSize(window, display.w, display.h);
    SDL_RaiseWindow(window);
    fs.by_hand = 1;
}

void uncover_display(SDL_Window* window) {
    SDL_SetWindowSize(window, fs.windowed.w, fs.windowed.h);
    SDL_SetWindowPosition(window, fs.windowed.x, fs.windowed.y);
    fs.by_hand = 0;
}

}  // namespace

void sdl_fullscreen_toggle(SDL_Window* window) {
    if (fs.by_hand) return uncover_display(window);
    if (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) {
        SDL_SetWindowFullscreen(window, 0);
    } else if (sdl_x11_window_manager(window)) {
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        cover_display(window);
    }
}

void sdl_fullscreen_reset() { fs = Fullscreen{}; }
