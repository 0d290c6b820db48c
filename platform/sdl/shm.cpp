// shm.cpp: frames put into the window through MIT-SHM without waiting for
// the X server.
//
// SDL's own window surface waits on the X server (XSync) after every put,
// a round trip a frame. Here the frame is drawn into a shared memory
// segment of the window's size, on a connection of our own to the same X
// server (SDL keeps the window and its events on its own), each put asks
// for a completion event, and the program waits for that event only before
// it writes into the segment again, by which time it has come. Where
// MIT-SHM is missing (a display over the network, an X server without the
// extension) or the window is not on X, nothing here is used and the window
// surface is.

#include "sdl_local.h"

#ifdef SDL_VIDEO_DRIVER_X11
#include <SDL_syswm.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstring>

namespace {

struct Shm {
    Display* display = nullptr;  // our own connection; null: not open
    ::Window window = 0;
    GC gc = nullptr;
    XImage* image = nullptr;  // the segment as an image of the window's size
    XShmSegmentInfo segment{};
    int completion = 0;   // the event type of a put's completion
    uint8_t pending = 0;  // a put has not completed yet
    uint8_t failed = 0;   // an X error while attaching
};

Shm shm;

int note_error(Display*, XErrorEvent*) {
    shm.failed = 1;
    return 0;
}

// Whether the X server is on this machine: only then can it share memory.
bool local_display(Display* d) {
    const char* name = DisplayString(d);
    return name && (name[0] == ':' || std::strncmp(name, "unix:", 5) == 0);
}

// Waits for the completion of the last put. Called before the segment is written or dropped.
void wait_put() {
    XEvent e;
    while (shm.pending) {
        XNextEvent(shm.display, &e);
        if (e.type == shm.completion) shm.pending = 0;
    }
}

void drop_image() {
    if (!shm.image) return;
    wait_put();
    XShmDetach(shm.display, &shm.segment);
    XSync(shm.display, False);
    XDestroyImage(shm.image);
    shmdt(shm.segment.shmaddr);
    shm.image = nullptr;
}

// A segment of w x h pixels of 32 bits in the window's visual, attached to
// the X server; false where it cannot be had.
bool make_image(int w, int h) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(shm.display, shm.window, &a)) return false;
    XImage* im = XShmCreateImage(shm.display, a.visual, unsigned(a.depth), ZPixmap, nullptr, &shm.segment, unsigned(w),
                                 unsigned(h));
    if (!im) return false;
    bool rgb =
        im->bits_per_pixel == 32 && im->red_mask == 0xFF0000 && im->green_mask == 0xFF00 && im->blue_mask == 0xFF;
    shm.segment.shmid = rgb ? shmget(IPC_PRIVATE, size_t(im->bytes_per_line) * h, IPC_CREAT | 0600) : -1;
    if (shm.segment.shmid < 0) return XDestroyImage(im), false;
    shm.segment.shmaddr = im->data = static_cast<char*>(shmat(shm.segment.shmid, nullptr, 0));
    shm.segment.readOnly = False;
    shm.failed = 0;
    int (*was)(Display*, XErrorEvent*) = XSetErrorHandler(note_error);
    if (shm.segment.shmaddr != reinterpret_cast<char*>(-1)) XShmAttach(shm.display, &shm.segment);
    XSync(shm.display, False);
    XSetErrorHandler(was);
    shmctl(shm.segment.shmid, IPC_RMID, nullptr);  // gone once both sides let go
    bool ok = shm.segment.shmaddr != reinterpret_cast<char*>(-1) && !shm.failed;
    if (!ok && shm.segment.shmaddr != reinterpret_cast<char*>(-1)) shmdt(shm.segment.shmaddr);
    if (!ok) return im->data = nullptr, XDestroyImage(im), false;
    shm.image = im;
    return true;
}

}  // namespace

bool sdl_shm_open(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* sdl_display = info.info.x11.display;
    if (!local_display(sdl_display) || !XShmQueryExtension(sdl_display)) return false;
    shm.display = XOpenDisplay(DisplayString(sdl_display));
    if (!shm.display) return false;
    shm.window = info.info.x11.window;
    shm.gc = XCreateGC(shm.display, shm.window, 0, nullptr);
    shm.completion = XShmGetEventBase(shm.display) + ShmCompletion;
    return true;
}

void sdl_shm_close() {
    if (!shm.display) return;
    drop_image();
    XFreeGC(shm.display, shm.gc);
    XCloseDisplay(shm.display);
    shm = Shm{};
}

bool sdl_shm_pixels(int w, int h, uint8_t** pixels, int* pitch) {
    if (!shm.display) return false;
    if (shm.image && (shm.image->width != w || shm.image->height != h)) drop_image();
    if (!shm.image && !make_image(w, h)) return false;
    wait_put();
    *pixels = reinterpret_cast<uint8_t*>(shm.image->data);
    *pitch = shm.image->bytes_per_line;
    return true;
}

void sdl_shm_put(const SDL_Rect* rects, int n) {
    for (int i = 0; i < n; i++) {
        const SDL_Rect& r = rects[i];
        XShmPutImage(shm.display, shm.window, shm.gc, shm.image, r.x, r.y, r.x, r.y, unsigned(r.w), unsigned(r.h),
                     i == n - 1);
    }
    shm.pending = n > 0;
    XFlush(shm.display);
}
#else
bool sdl_shm_open(SDL_Window*) { return false; }
void sdl_shm_close() {}
bool sdl_shm_pixels(int, int, uint8_t**, int*) { return false; }
void sdl_shm_put(const SDL_Rect*, int) {}
#endif
