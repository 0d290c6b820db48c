// Opening and closing the largest window (319 x 199): the background saved
// into a heap block, the frame drawn, the block put back and freed. Read it
// against BM_Memcpy64000 of the same run: the work is two copies of about a
// page and one fill.

#include "headless.h"
#include "tovrenk.h"

#include <benchmark/benchmark.h>

namespace {

void BM_WinOpenCloseLargest(benchmark::State& state) {
    hl_start();
    for (auto _ : state) {
        ImageBlock* block = nullptr;
        win_open(0, 0, 318, 198, &block);
        win_close(0, 0, block);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_WinOpenCloseLargest);

}  // namespace
