// main.cpp: the program marrowby on the real machine (the SDL window).

#include "sdl.h"

#include "system/platform.h"

#include <cstdio>

namespace {

void on_mouse(uint16_t bx, uint16_t cx, uint16_t dx) {
    std::printf("mouse %u %u %u\n", bx, cx, dx);
    std::fflush(stdout);
}

void draw() {
    for (uint32_t i = 0; i < SYS_PAGE_BYTES; i++) sys_display_memory[i] = uint8_t(i % 320 * 16 / 320);
    sys_outp(SYS_PORT_DAC_WRITE, 0);
    for (int i = 0; i < 16; i++) {
        sys_outp(SYS_PORT_DAC_DATA, uint8_t(i * 4));
        sys_outp(SYS_PORT_DAC_DATA, uint8_t(63 - i * 4));
        sys_outp(SYS_PORT_DAC_DATA, 32);
    }
}

}  // namespace

int main() {
    if (sdl_start() != 0) return 1;
    sys_int10_set_mode(0x13);
    draw();
    sys_int33_set_event_routine(0x1F, on_mouse);
    for (;;) {
        uint16_t k = sys_int16_read_key();
        std::printf("key %04X\n", k);
        std::fflush(stdout);
        if (k == 0x011B) break;
    }
    sys_int10_set_mode(0x03);
    sdl_stop();
    return 0;
}
