// sdl_bench.cpp: what one frame of the SDL backend costs, against baselines
// of the same run: SDL's own blit from an INDEX8 surface, memcpy of the
// bytes a frame is, and SDL's renderer path. The presents need a display
// (run under Xvfb with a screen of at least 1920 x 1440); without one they
// are skipped.

#include "sdl_local.h"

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

// Which way a benchmark's window draws: the best there is (MIT-SHM puts on
// a local X server), SDL's window surface (as over a network), SDL's renderer.
enum Path { BEST, SURFACE, RENDERER };

// A shown window of w x h for one benchmark, drawn the way `path` says.
struct Window {
    bool open = false;
    Window(benchmark::State& state, int w, int h, Path path = BEST) {
        sdl_prefer_renderer(path == RENDERER);
        if (path == SURFACE) sdl_prefer_window_surface(1);
        if (sdl_start() != 0) {
            state.SkipWithError("no display: run under Xvfb");
            return;
        }
        pc_int10_set_mode(0x13);
        sdl_set_window_size(w, h);
        SDL_PumpEvents();
        open = true;
    }
    ~Window() {
        if (open) sdl_stop();
        sdl_prefer_renderer(0);
        sdl_prefer_window_surface(0);
    }
};

// Frames into a w x h window drawn by `path`, each after `change` altered the
// page or the DAC; with a `gap`, frames come that many ms apart, as the
// display's refresh paces them, the gap itself not timed: what a present
// costs the program when the X server has had time to finish the last one.
template <class Change>
void present(benchmark::State& state, int w, int h, Path path, int gap, Change change) {
    Window window(state, w, h, path);
    if (!window.open) return;
    Sample frame;
    sdl_present_now(frame.page, frame.dac);
    for (auto _ : state) {
        if (gap) {
            state.PauseTiming();
            SDL_Delay(uint32_t(gap));
            state.ResumeTiming();
        }
        change(frame);
        sdl_present_now(frame.page, frame.dac);
    }
}

// Whole frames (each with a new DAC, so all of the page is converted):
// conversion, scaling and the window system's copy. Counted in window
// pixels, so that sizes compare by their cost per pixel.
void present_whole(benchmark::State& state, int w, int h, Path path, int gap = 0) {
    present(state, w, h, path, gap, [](Sample& f) { f.dac[0] ^= 1; });
    state.SetItemsProcessed(int64_t(state.iterations()) * w * h);
}

// The baseline: a plain SDL program's present at 3x, each frame the page
// through the DAC (a plain loop) into a 320 x 200 streaming texture that
// SDL's software renderer scales into the 960 x 720 window.
void BM_PlainSdlRenderer3x(benchmark::State& state) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no display: run under Xvfb");
        return;
    }
    SDL_Window* w = SDL_CreateWindow("plain", 0, 0, 960, 720, 0);
    SDL_Renderer* r = SDL_CreateRenderer(w, -1, 0);
    SDL_Texture* t =
        SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, PC_SCREEN_WIDTH, PC_SCREEN_HEIGHT);
    Sample frame;
    std::vector<uint32_t> pixels(PC_PAGE_BYTES);
    uint32_t lut[256];
    for (auto _ : state) {
        frame.dac[0] ^= 1;
        sdl_dac_to_argb(frame.dac, lut);
        for (uint32_t i = 0; i < PC_PAGE_BYTES; i++) pixels[i] = lut[frame.page[i]];
        SDL_UpdateTexture(t, nullptr, pixels.data(), PC_SCREEN_WIDTH * 4);
        SDL_RenderCopy(r, t, nullptr, nullptr);
        SDL_RenderPresent(r);
    }
    SDL_DestroyTexture(t);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    SDL_Quit();
}
BENCHMARK(BM_PlainSdlRenderer3x)->Unit(benchmark::kMicrosecond);

// The fallback where no window surface can be had: the same pixels into a
// window-sized texture, copied by SDL's software renderer. Read against BM_PlainSdlRenderer3x.
void BM_PresentRenderer3x(benchmark::State& state) { present_whole(state, 960, 720, RENDERER); }
BENCHMARK(BM_PresentRenderer3x)->Unit(benchmark::kMicrosecond);

// Read against BM_PlainSdlRenderer3x: the fused convert-and-scale into the
// window, by MIT-SHM puts (path 0) or SDL's window surface (1), frames back
// to back (gap 0) or 5 ms apart.
void BM_PresentWindow3x(benchmark::State& state) {
    present_whole(state, 960, 720, state.range(0) ? SURFACE : BEST, int(state.range(1)));
}
BENCHMARK(BM_PresentWindow3x)
    ->ArgsProduct({{0, 1}, {0, 5}})
    ->ArgNames({"surface", "gap"})
    ->Unit(benchmark::kMicrosecond);

// 1x, 2x, 3x, 4x and 1920 x 1440 (6x): read items per second as window pixels.
void BM_PresentWindowSize(benchmark::State& state) {
    present_whole(state, int(state.range(0)), int(state.range(1)), BEST);
}
BENCHMARK(BM_PresentWindowSize)
    ->Args({320, 240})
    ->Args({640, 480})
    ->Args({960, 720})
    ->Args({1280, 960})
    ->Args({1920, 1440})
    ->Args({1000, 700})   // between whole factors: mapped columns, seams both ways
    ->Args({1600, 1200})  // exact: blocks of 5 x 6
    ->Unit(benchmark::kMicrosecond);

// The cursor: 16 rows change each frame. Read against BM_PresentWindow3x
// of the same path and gap.
void BM_PresentCursorRows3x(benchmark::State& state) {
    present(state, 960, 720, state.range(0) ? SURFACE : BEST, int(state.range(1)), [](Sample& f) {
        for (int y = 100; y < 116; y++) f.page[y * PC_SCREEN_WIDTH + 150] ^= 1;
    });
}
BENCHMARK(BM_PresentCursorRows3x)
    ->ArgsProduct({{0, 1}, {0, 5}})
    ->ArgNames({"surface", "gap"})
    ->Unit(benchmark::kMicrosecond);

// Nothing changed: what finding that out costs (page 0 against the copy of
// the last frame, row by row), the most a row mask kept by the drawing could
// save a frame. Read against BM_PresentCursorRows3x and BM_Memcpy256000.
void BM_PresentUnchanged(benchmark::State& state) {
    Window window(state, 960, 720);
    if (!window.open) return;
    Sample frame;
    sdl_present_now(frame.page, frame.dac);
    for (auto _ : state) sdl_present_now(frame.page, frame.dac);
}
BENCHMARK(BM_PresentUnchanged);

// A whole page scaled into memory by a layout, no display needed; items are window pixels.
void scale_whole(benchmark::State& state, SdlLayout& layout, int w, int h) {
    uint32_t lut[256];
    sdl_dac_to_argb(sample.dac, lut);
    std::vector<uint32_t> out(size_t(w) * h);
    for (auto _ : state) {
        sdl_scale_area(layout, sample.page, lut, out.data(), w * 4, {0, 0, 319, 199});
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * w * h * 4);
    state.SetItemsProcessed(int64_t(state.iterations()) * w * h);
}

// The fused convert-and-scale of a whole page at 3x (rows 3.6 high, seams
// blended). Read against BM_Memcpy3xFrame, a copy of the 2764800 bytes it writes.
void BM_ScaleRows3x(benchmark::State& state) {
    SdlLayout layout;
    sdl_layout(&layout, 960, 720, 0);
    scale_whole(state, layout, 960, 720);
}
BENCHMARK(BM_ScaleRows3x);

// The even scale of a whole page into a w x h window.
void BM_ScaleEven(benchmark::State& state) {
    int w = int(state.range(0)), h = int(state.range(1));
    SdlLayout layout;
    sdl_layout(&layout, w, h, 0);
    scale_whole(state, layout, w, h);
}

// The first box pixel of each page pixel after its taps have changed.
template <size_t N>
void renumber(int (&start)[N], const std::vector<EvenTap>& taps) {
    for (size_t d = taps.size(); d-- > 0;) start[taps[d].pixel] = int(d);
    start[N - 1] = int(taps.size());
}

// The nearest scale at the same size, read against BM_ScaleEven: every seam
// shows the page pixel under its centre instead of the blend, and a page row
// is spread across with no blending at all.
void BM_ScaleNearest(benchmark::State& state) {
    int w = int(state.range(0)), h = int(state.range(1));
    SdlLayout layout;
    sdl_layout(&layout, w, h, 0);
    for (auto* taps : {&layout.columns, &layout.rows})
        for (EvenTap& t : *taps) t = {uint16_t(t.pixel + (t.next >= 128)), 0};
    renumber(layout.column_start, layout.columns);
    renumber(layout.row_start, layout.rows);
    layout.seams.clear();  // a nearest run is at most one column longer: the even layout's stores reach that far
    scale_whole(state, layout, w, h);
}
// The even scale with SSE2 alone, as a processor without AVX2 runs it.
void BM_ScaleEvenSse2(benchmark::State& state) {
    sdl_scale_avx2 = 0;
    BM_ScaleEven(state);
    sdl_scale_avx2 = 1;
}

BENCHMARK(BM_ScaleEven)->Args({960, 720})->Args({1000, 700})->Args({1280, 960})->Args({1920, 1440});
BENCHMARK(BM_ScaleNearest)->Args({960, 720})->Args({1000, 700})->Args({1280, 960})->Args({1920, 1440});
BENCHMARK(BM_ScaleEvenSse2)->Args({960, 720})->Args({1000, 700});

void BM_Memcpy3xFrame(benchmark::State& state) {
    std::vector<uint32_t> a(960 * 720, 1), b(960 * 720);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), a.size() * 4);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 960 * 720 * 4);
}
BENCHMARK(BM_Memcpy3xFrame);

}  // namespace

BENCHMARK_MAIN();
