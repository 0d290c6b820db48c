// driver.cpp: the SDL HostDriver, the clock and the backend's start and stop.

#include "sdl_local.h"

#include "machine/host.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

std::chrono::steady_clock::time_point start_time = std::chrono::steady_clock::now();

// The BIOS wait sleeps; a frame that falls due meanwhile is still shown on time.
void sleep_us(uint32_t us) {
    uint64_t until = sdl_clock_us() + us;
    sdl_video_settle();  // the refresh rate before the next frame is timed
    int64_t due = sdl_video_due_in_us();
    if (due >= 0 && uint64_t(due) < us) {
        std::this_thread::sleep_for(std::chrono::microseconds(due));
        sdl_video_show_due();
    }
    uint64_t now = sdl_clock_us();
    if (now < until) std::this_thread::sleep_for(std::chrono::microseconds(until - now));
}

// SDL falls back to its windowless video drivers when no display answers;
// they show nothing, so they count only when asked for by name.
bool windowless_fallback(const std::string& asked) {
    const char* name = SDL_GetCurrentVideoDriver();
    if (!name || (std::strcmp(name, "offscreen") != 0 && std::strcmp(name, "dummy") != 0)) return false;
    return asked.find(name) == std::string::npos;
}

// Whether libwayland could find a compositor: it needs a socket given by
// WAYLAND_SOCKET, an absolute WAYLAND_DISPLAY or the XDG_RUNTIME_DIR directory.
bool wayland_reachable() {
    const char* name = std::getenv("WAYLAND_DISPLAY");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat st;
    if (std::getenv("WAYLAND_SOCKET") || (name && name[0] == '/')) return true;
    return runtime && stat(runtime, &st) == 0 && S_ISDIR(st.st_mode);
}

// Unless the user names the video drivers, SDL tries all of them in its own
// order, but not Wayland where it cannot be reached: libwayland would only
// print "error: XDG_RUNTIME_DIR is invalid or not set" on the user's terminal
// on its way to failing. Returns the drivers the user named, or "".
std::string choose_drivers() {
    const char* named = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (named && *named) return named;
    if (wayland_reachable()) return "";
    std::string list;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); i++) {
        const char* d = SDL_GetVideoDriver(i);
        if (std::strcmp(d, "wayland") == 0) continue;
        list += (list.empty() ? "" : ",") + std::string(d);
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, list.c_str());
    return "";
}

const HostDriver driver = {sdl_video_set_mode, sdl_video_set_refresh, sdl_video_present, sdl_pump, sdl_clock_us,
                           sleep_us,           sdl_move_pointer,      nullptr,           nullptr,  nullptr,
                           sdl_video_set_title};

}  // namespace

uint64_t sdl_clock_us() {
    auto since = std::chrono::steady_clock::now() - start_time;
    return uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(since).count());
}

uint8_t sdl_start() {
    // Signals keep their usual meaning (Ctrl+C in the terminal ends the program);
    // only the window's close button is turned into a key.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The close button is one Esc: no SDL_QUIT on top of the window's close event.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    std::string named = choose_drivers();
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || windowless_fallback(named)) {
        const char* why = SDL_WasInit(SDL_INIT_VIDEO) ? "no window system answered" : SDL_GetError();
        std::fprintf(stderr, "marrowby: no display available (%s)\n", why);
        SDL_Quit();
        return 1;
    }
    if (sdl_video_open() != 0) {
        SDL_Quit();
        return 1;
    }
    start_time = std::chrono::steady_clock::now();
    sdl_events_reset();
    host_set_driver(&driver);
    host_machine_reset();
    return 0;
}

void sdl_stop() {
    sdl_video_close();
    SDL_Quit();
}
