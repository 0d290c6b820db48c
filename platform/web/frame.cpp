// frame.cpp: page 0 as canvas pixels, and canvas positions as screen pixels.

#include "web_core.h"

#include "machine/pc.h"
#include "picture/palette.h"

#include <cmath>
#include <cstring>

void web_page_to_rgba(const uint8_t* page, const uint8_t* dac, uint8_t* rgba) {
    uint8_t colours[256][4];
    for (int i = 0; i < 256; i++)
        for (int k = 0; k < 3; k++) colours[i][k] = pal_widen(dac[i * 3 + k] & 0x3F);
    for (int i = 0; i < 256; i++) colours[i][3] = 255;
    for (uint32_t i = 0; i < PC_PAGE_BYTES; i++) std::memcpy(rgba + i * 4, colours[page[i]], 4);
}

void web_box_to_screen(double w, double h, double px, double py, int32_t* x, int32_t* y) {
    if (w <= 0 || h <= 0) {
        *x = *y = 0;
        return;
    }
    *x = int32_t(std::floor(px * PC_SCREEN_WIDTH / w));
    *y = int32_t(std::floor(py * PC_SCREEN_HEIGHT / h));
}

uint16_t web_driver_buttons(int pointer_buttons) { return uint16_t(pointer_buttons & 3); }
