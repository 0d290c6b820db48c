// first_frame.cpp: start to first frame as a whole process, for a paired
// timing against a plain SDL program (see README.md):
//   first_frame ours    the backend started, mode 13h set, one frame of a busy page shown
//   first_frame plain   a shown 960 x 720 window, its surface filled and sent; the
//                       surface in shared memory as ours is (SDL's default would
//                       put an OpenGL renderer behind it, five times slower to start)
// Each exits as soon as its frame is out (status 1 without a display).

#include "sdl.h"
#include "sdl_pieces.h"

#include "machine/host.h"
#include "machine/pc.h"

#include <SDL.h>

#include <cstring>

namespace {

int ours() {
    if (sdl_start() != 0) return 1;
    pc_int10_set_mode(0x13);
    for (uint32_t i = 0; i < PC_PAGE_BYTES; i++) pc_display_memory[i] = uint8_t(i * 7 + i / 320);
    sdl_present_now(pc_display_memory, host_dac());
    sdl_stop();
    return 0;
}

int plain() {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* w = SDL_CreateWindow("plain", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960, 720, 0);
    SDL_Surface* s = w ? SDL_GetWindowSurface(w) : nullptr;
    if (!s) return 1;
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));
    SDL_UpdateWindowSurface(w);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "ours") == 0) return ours();
    if (argc == 2 && std::strcmp(argv[1], "plain") == 0) return plain();
    return 2;
}
