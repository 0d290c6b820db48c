// The mouse handler for one movement with the cursor shown, read against
// the bare copies it has to make: three 16 x 16 blocks between page 0 and
// a buffer, row by row.

#include "headless.h"
#include "input/mouse.h"
#include "machine/pc.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

void BM_MouseMoveShown(benchmark::State& state) {
    hl_start();
    mou_init();
    mou_show();
    uint16_t x2 = 200;
    for (auto _ : state) {
        x2 = x2 == 200 ? 202 : 200;  // one pixel right, then back
        mou_event_handler(0, x2, 100);
        benchmark::ClobberMemory();
    }
    mou_hide();
}
BENCHMARK(BM_MouseMoveShown);

// Put back, save, draw: 48 rows of 16 bytes.
void BM_ThreeBlockRowCopies(benchmark::State& state) {
    static uint8_t block[3][256];
    for (auto _ : state) {
        uint8_t* corner = pc_display_memory + 100 * PC_SCREEN_WIDTH + 100;
        for (int row = 0; row < 16; row++) {
            uint8_t* line = corner + row * PC_SCREEN_WIDTH;
            std::memcpy(line, block[0] + row * 16, 16);
            std::memcpy(block[1] + row * 16, line + 1, 16);
            std::memcpy(line + 1, block[2] + row * 16, 16);
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ThreeBlockRowCopies);

}  // namespace
