// The icon edit screen under the headless PC, with the editor's own data
// files: opening it (to the first wait for a key, 256 plots), one cursor key,
// one plot by a click, and a visit that walks all 256 cells with continuous
// plotting. Read them against BM_Memset64000 of the same run: opening fills
// about 33,000 pixels in small boxes and lines, a key redraws two frames
// and the readout.

#include <benchmark/benchmark.h>

#include "edit_screen.h"
#include "editor.h"
#include "handlers.h"
#include "headless.h"
#include "tovrenk.h"

namespace {

constexpr int16_t ICON = 0;
constexpr int KEYS_PER_VISIT = 1000;

// The program as the edit screen finds it, with a patterned icon.
void start_editor() {
    hl_start();
    ed_edit_screen_reset();
    fnt_load(1, 1, MARROWBY_SOURCE_DIR "/data/");
    pic_load(MARROWBY_SOURCE_DIR "/data/QUILLMAP.TVX", 0);
    ed_init_store();
    mou_init();
    ed_clear_slots();
    for (int i = 0; i < 256; i++) ed_set.slots[ICON].pixels[i] = uint8_t(i * 7);
    ed_set.count = 1;
    mou_handlers.on_left = ed_on_set_click;
    mou_show();
}

// Runs the screen on what is queued: to Esc, or to a wait that finds nothing.
void run_screen() {
    try {
        ed_edit_icon(ICON);
    } catch (const HeadlessScriptEnded&) {
    }
}

// Entry to the first wait for a key and the throw that ends it; the preview window is
// closed again by the reset after it.
void BM_EditScreenOpen(benchmark::State& state) {
    start_editor();
    for (auto _ : state) {
        run_screen();
        ed_edit_screen_reset();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_EditScreenOpen)->Unit(benchmark::kMicrosecond);

// A visit of KEYS_PER_VISIT keys; the counter is the time of one key.
void visits_of(benchmark::State& state, void (*queue_one)(int)) {
    start_editor();
    for (auto _ : state) {
        for (int k = 0; k < KEYS_PER_VISIT; k++) queue_one(k);
        hl_queue_key(KEY_ESC);
        run_screen();
        benchmark::ClobberMemory();
    }
    state.counters["each"] = benchmark::Counter(
        double(KEYS_PER_VISIT), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Right, wrapping round row 0.
void BM_EditScreenCursorKey(benchmark::State& state) {
    visits_of(state, [](int) { hl_queue_key(KEY_RIGHT); });
}
BENCHMARK(BM_EditScreenCursorKey)->Unit(benchmark::kMillisecond);

// A click on cell (k mod 16, 5): the pointer moves there, presses, releases.
void BM_EditScreenClickPlot(benchmark::State& state) {
    visits_of(state, [](int k) {
        const int16_t x = int16_t(29 + 7 * (k % 16)), y = 63 + 7 * 5;
        hl_queue_mouse_px(1, x, y);
        hl_queue_mouse_px(0, x, y);
    });
}
BENCHMARK(BM_EditScreenClickPlot)->Unit(benchmark::kMillisecond);

// C, then down the rows, each row walked right or left: 255 moves, 256 plots.
void BM_EditScreenWalkAllCellsPlotting(benchmark::State& state) {
    start_editor();
    for (auto _ : state) {
        hl_queue_key('c');
        for (int row = 0; row < 16; row++) {
            for (int step = 0; step < 15; step++) hl_queue_key(row % 2 ? KEY_LEFT : KEY_RIGHT);
            if (row < 15) hl_queue_key(KEY_DOWN);
        }
        hl_queue_key(KEY_ESC);
        run_screen();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_EditScreenWalkAllCellsPlotting)->Unit(benchmark::kMicrosecond);

}  // namespace
