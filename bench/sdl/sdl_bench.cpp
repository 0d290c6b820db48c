// sdl_bench.cpp: what one frame of the SDL backend costs, against baselines
// of the same run: SDL's own blit from an INDEX8 surface and memcpy of the
// 256000 bytes that a converted frame is. The whole present needs a display
// (run under Xvfb); without one it is skipped.

#include "sdl.h"

#include "machine/host.h"
#include "machine/pc.h"
#include "picture/palette.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr int FRAME_BYTES = PC_PAGE_BYTES * 4;

// A page of every colour and a DAC of 6-bit ramps, as a busy screen would be.
struct Sample {
    uint8_t page[PC_PAGE_BYTES];
    uint8_t dac[768];
    Sample() {
        for (uint32_t i = 0; i < PC_PAGE_BYTES; i++) page[i] = uint8_t(i * 7 + i / 320);
        for (int i = 0; i < 768; i++) dac[i] = uint8_t((i * 5) & 63);
    }
};

const Sample sample;

void BM_PageToArgb(benchmark::State& state) {
    std::vector<uint32_t> out(PC_PAGE_BYTES);
    for (auto _ : state) {
        sdl_page_to_argb(sample.page, sample.dac, out.data(), PC_SCREEN_WIDTH * 4);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * PC_PAGE_BYTES);
}
BENCHMARK(BM_PageToArgb);

SDL_Surface* indexed_sample() {
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, PC_SCREEN_WIDTH, PC_SCREEN_HEIGHT, 8, SDL_PIXELFORMAT_INDEX8);
    for (int y = 0; y < PC_SCREEN_HEIGHT; y++)
        std::memcpy(static_cast<uint8_t*>(src->pixels) + y * src->pitch, sample.page + y * PC_SCREEN_WIDTH,
                    PC_SCREEN_WIDTH);
    return src;
}

void set_palette(SDL_Surface* src) {
    SDL_Color colours[256];
    for (int i = 0; i < 256; i++) {
        const uint8_t* c = sample.dac + i * 3;
        colours[i] = {pal_widen(c[0]), pal_widen(c[1]), pal_widen(c[2]), 255};
    }
    SDL_SetPaletteColors(src->format->palette, colours, 0, 256);
}

// SDL's blit from INDEX8 to ARGB8888; with `new_palette` the DAC is loaded
// into the surface's palette each frame, as a present would have to.
void sdl_blit(benchmark::State& state, bool new_palette) {
    SDL_Surface* src = indexed_sample();
    SDL_Surface* dst =
        SDL_CreateRGBSurfaceWithFormat(0, PC_SCREEN_WIDTH, PC_SCREEN_HEIGHT, 32, SDL_PIXELFORMAT_ARGB8888);
    set_palette(src);
    for (auto _ : state) {
        if (new_palette) set_palette(src);
        SDL_BlitSurface(src, nullptr, dst, nullptr);
        benchmark::DoNotOptimize(dst->pixels);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * PC_PAGE_BYTES);
    SDL_FreeSurface(dst);
    SDL_FreeSurface(src);
}

void BM_SdlBlitIndex8(benchmark::State& state) { sdl_blit(state, false); }
BENCHMARK(BM_SdlBlitIndex8);

void BM_SdlBlitIndex8NewPalette(benchmark::State& state) { sdl_blit(state, true); }
BENCHMARK(BM_SdlBlitIndex8NewPalette);

void BM_Memcpy256000(benchmark::State& state) {
    std::vector<uint8_t> a(FRAME_BYTES, 1), b(FRAME_BYTES);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), FRAME_BYTES);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * FRAME_BYTES);
}
BENCHMARK(BM_Memcpy256000);

// One whole frame into a 960 x 720 window: conversion, texture, scaling and
// the window system's copy. Each frame has a new DAC, so all of it is converted.
void BM_PresentWindow3x(benchmark::State& state) {
    if (sdl_start() != 0) {
        state.SkipWithError("no display: run under Xvfb");
        return;
    }
    pc_int10_set_mode(0x13);
    sdl_set_window_size(960, 720);
    Sample frame;
    sdl_present_now(frame.page, frame.dac);
    for (auto _ : state) {
        frame.dac[0] ^= 1;
        sdl_present_now(frame.page, frame.dac);
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
    sdl_stop();
}
BENCHMARK(BM_PresentWindow3x)->Unit(benchmark::kMillisecond);

// From nothing to the first frame on the screen: the display opened, the
// window made and shown, one frame presented (the program's start without
// loading and linking it).
void BM_StartToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        if (sdl_start() != 0) {
            state.SkipWithError("no display: run under Xvfb");
            return;
        }
        pc_int10_set_mode(0x13);
        sdl_present_now(sample.page, sample.dac);
        state.PauseTiming();
        sdl_stop();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
