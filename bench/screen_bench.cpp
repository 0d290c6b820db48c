// Pages, primitives and image blocks, read against the memset and memcpy
// baselines of the same run (baseline_bench.cpp): a full-page box against
// BM_Memset64000, a page copy against BM_Memcpy64000. The two *VsLib
// benchmarks also time the library call and its baseline in turn on the same
// memory and report baseline time / call time as "ratio", which the load of a
// busy machine sways far less.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>

#include "headless.h"
#include "machine/pc.h"
#include "screen/draw.h"
#include "screen/image.h"
#include "screen/screen.h"

namespace {

// A machine with one off-screen page, page 0 active.
void start() {
    static bool started = false;
    if (started) return;
    hl_start();
    scr_alloc_pages(1);
    started = true;
}

// A 16 x 16 block like a cursor: about a third of it transparent.
ImageBlock16 cursor_block() {
    ImageBlock16 b{{16, 16}, {}};
    for (int i = 0; i < 256; i++) b.pixels[i] = (i % 16) < (i / 16) / 2 + 5 ? uint8_t(i) : 255;
    return b;
}

void BM_GfxBoxFullPage(benchmark::State& state) {
    start();
    for (auto _ : state) {
        gfx_box(0, 0, 319, 199, uint16_t(state.iterations()));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_GfxBoxFullPage);

// Times baseline() and subject() in turn and reports their time ratio.
template <class Baseline, class Subject>
void ratio_of(benchmark::State& state, Baseline baseline, Subject subject) {
    using Clock = std::chrono::steady_clock;
    Clock::duration base{}, lib{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        baseline();
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        subject();
        benchmark::ClobberMemory();
        base += t1 - t0;
        lib += Clock::now() - t1;
    }
    state.counters["ratio"] = double(base.count()) / double(lib.count());
}

void BM_GfxBoxVsLibMemset(benchmark::State& state) {
    start();
    ratio_of(
        state, [] { std::memset(pc_display_memory, 3, SCR_PAGE_BYTES); }, [] { gfx_box(0, 0, 319, 199, 4); });
}
BENCHMARK(BM_GfxBoxVsLibMemset);

void BM_ScrCopyPageVsLibMemcpy(benchmark::State& state) {
    start();
    ratio_of(
        state, [] { std::memcpy(pc_display_memory, scr_page_address(1), SCR_PAGE_BYTES); },
        [] { scr_copy_page(1, 0); });
}
BENCHMARK(BM_ScrCopyPageVsLibMemcpy);

void BM_GfxBoxInset(benchmark::State& state) {  // rows that do not join: one run a row
    start();
    for (auto _ : state) {
        gfx_box(1, 1, 318, 198, uint16_t(state.iterations()));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_GfxBoxInset);

void BM_ScrCopyPage(benchmark::State& state) {
    start();
    for (auto _ : state) {
        scr_copy_page(1, 0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ScrCopyPage);

// A 16 x 16 put, opaque or sprite, moving along a row from call to call.
void BM_Put16(benchmark::State& state, void (*put)(int16_t, int16_t, const ImageBlock*)) {
    start();
    const ImageBlock16 block = cursor_block();
    int16_t x = 0;
    for (auto _ : state) {
        put(x, 100, &block);
        x = int16_t((x + 17) % 300);
        benchmark::ClobberMemory();
    }
}
BENCHMARK_CAPTURE(BM_Put16, img_put, img_put);
BENCHMARK_CAPTURE(BM_Put16, img_put_sprite, img_put_sprite);

void BM_ImgGetClippedInto16(benchmark::State& state) {  // the area under the cursor
    start();
    ImageBlock16 block;
    for (auto _ : state) {
        img_get_clipped_into(310, 100, 325, 115, &block);
        benchmark::DoNotOptimize(block);
    }
}
BENCHMARK(BM_ImgGetClippedInto16);

void BM_GfxLineAcross(benchmark::State& state) {
    start();
    for (auto _ : state) {
        gfx_line(0, 0, 319, 199, 15);
        gfx_line(319, 0, 0, 199, 15);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 2);  // lines
}
BENCHMARK(BM_GfxLineAcross);

}  // namespace
