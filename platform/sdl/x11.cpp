// x11.cpp: what SDL does not tell about the X server the window is on.
//
// Whether a window manager runs (fullscreen.cpp needs to know), and a wait
// for the X server's next event that sends nothing itself: SDL's own
// SDL_WaitEventTimeout posts itself a wake-up message over a second
// connection for every event that comes while it waits, which costs a
// round of messages per mouse movement and, when such a message reaches
// the server after the window is gone, an X error that ends the program
// at its very last step with status 1.

#include "sdl_local.h"

#include <SDL_syswm.h>
#include <poll.h>

namespace {

#ifdef SDL_VIDEO_DRIVER_X11
Display* x_display = nullptr;  // the window's X connection, null when it is not on X

// The window's X connection, or null.
Display* display_of(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    return info.info.x11.display;
}
#endif

}  // namespace

#ifdef SDL_VIDEO_DRIVER_X11
void sdl_x11_attach(SDL_Window* window) { x_display = display_of(window); }

bool sdl_x11_window_manager(SDL_Window* window) {
    Display* d = display_of(window);
    if (!d) return true;  // not X: SDL's fullscreen is trusted
    Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type, &format, &n, &after, &data);
    if (data) XFree(data);
    return type == XA_WINDOW && n == 1;
}

bool sdl_x11_wait(int ms) {
    if (!x_display) return false;
    if (XEventsQueued(x_display, QueuedAfterFlush) > 0) return true;  // read already, while a frame synced
    pollfd p{ConnectionNumber(x_display), POLLIN, 0};
    poll(&p, 1, ms);
    return true;
}
#else
void sdl_x11_attach(SDL_Window*) {}
bool sdl_x11_window_manager(SDL_Window*) { return true; }
bool sdl_x11_wait(int) { return false; }
#endif
