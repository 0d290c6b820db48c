// Undo and redo through the screens' own key loops under the headless PC:
// Ctrl+Z and Ctrl+Y in turn, each taking back or putting back one step and
// drawing the result. On the edit screen the step is a plot and the redraw
// all 256 cells and the preview; on the set screen the step is Ins at the
// first of 41 icons (41 icons move) and the redraw the whole panel. Read the
// time of one step ("each") against BM_Memcpy64000 of the same run. The
// history's memory for 10,000 plots is reported beside it.

#include <benchmark/benchmark.h>

#include "editor.h"
#include "headless.h"
#include "tovrenk.h"

namespace {

constexpr int STEPS_PER_RUN = 1000;

// The program with a patterned set of `icons` icons, as the screens find it.
void start_editor(int16_t icons) {
    hl_start();
    ed_reset();
    fnt_load(1, 1, MARROWBY_SOURCE_DIR "/data/");
    pic_load(MARROWBY_SOURCE_DIR "/data/QUILLMAP.TVX", 0);
    ed_init_store();
    mou_init();
    ed_clear_slots();
    for (int16_t i = 0; i < icons; i++)
        for (int p = 0; p < 256; p++) ed_set.slots[i].pixels[p] = uint8_t(i * 5 + p * 7);
    ed_set.count = icons;
    std::snprintf(ed_set.file_name, sizeof ed_set.file_name, "BENCH.ICO");
    ed_history_mark_saved();
    mou_handlers.on_left = ed_on_set_click;
    mou_show();
}

// The set as it was before the run's first step, so that the next run's step
// changes it again; a new history.
void start_again() {
    while (ed_undo(0)) {
    }
    ed_history_clear();
}

void queue_undo_redo() {
    for (int k = 0; k < STEPS_PER_RUN; k++) hl_queue_key(k % 2 ? KEY_CTRL_Y : KEY_CTRL_Z);
}

void per_step(benchmark::State& state) {
    state.counters["each"] = benchmark::Counter(
        double(STEPS_PER_RUN), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// One plot of colour 200 over a patterned cell, then Ctrl+Z and Ctrl+Y in turn.
void BM_UndoEditScreen(benchmark::State& state) {
    start_editor(1);
    for (auto _ : state) {
        current_colour = 200;
        hl_queue_key(KEY_SPACE);
        queue_undo_redo();
        hl_queue_key(KEY_ESC);
        try {
            ed_edit_icon(0);
        } catch (const HeadlessScriptEnded&) {
        }
        start_again();
        benchmark::ClobberMemory();
    }
    per_step(state);
}
BENCHMARK(BM_UndoEditScreen)->Unit(benchmark::kMillisecond);

// Ins at icon 0 of 41, then Ctrl+Z and Ctrl+Y in turn; the script's end
// ends the screen.
void BM_UndoSetScreen(benchmark::State& state) {
    start_editor(41);
    for (auto _ : state) {
        hl_queue_key(KEY_INS);
        queue_undo_redo();
        try {
            ed_set_screen();
        } catch (const HeadlessScriptEnded&) {
        }
        start_again();
        benchmark::ClobberMemory();
    }
    per_step(state);
}
BENCHMARK(BM_UndoSetScreen)->Unit(benchmark::kMillisecond);

// 10,000 plots, each one step: the history's bytes, and those of one plot.
void BM_HistoryOf10000Plots(benchmark::State& state) {
    start_editor(1);
    for (auto _ : state) {
        ed_history_clear();
        for (int i = 0; i < 10000; i++) {
            ed_history_open(0);
            ed_set.slots[0].pixels[i % 256] ^= 0x55;
            ed_history_close();
        }
        benchmark::ClobberMemory();
    }
    state.counters["bytes"] = double(ed_history_bytes());
    state.counters["bytes_per_step"] = double(ed_history_bytes()) / double(ed_history_steps.size());
}
BENCHMARK(BM_HistoryOf10000Plots)->Unit(benchmark::kMillisecond);

}  // namespace
