// The editor through its real entry under the headless backend: from the
// start to the first wait for a key (mode, fonts, picture, title box), one key
// of the icon set screen (frame off, selection moved, counter and frame drawn
// again), and Del with Ins on a full set of 42 (every icon behind the
// selection moved and drawn, twice). The clock is read at looks that the
// script reaches while the program waits, so only the program's own work is
// timed; each runs the program 30 times (a run per iteration). Read them
// against BM_Memcpy64000 of the same run.

#include "editor.h"
#include "headless.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint16_t SPACE = 0x3920, ENTER = 0x1C0D, ESC = 0x011B, LEFT = 0x4B00, RIGHT = 0x4D00;
constexpr uint16_t INS = 0x5200, DEL = 0x5300;
constexpr int KEYS = 200;  // keys timed in one run of the program

const char* const ARGS[] = {MARROWBY_SOURCE_DIR "/data/marrowby", MARROWBY_SOURCE_DIR "/samples/tango.ico", nullptr};

void mark(Clock::time_point& at) {
    hl_queue_call([&at] { at = Clock::now(); });
}

void quit() {
    for (uint16_t k : {ESC, LEFT, ENTER}) hl_queue_key(k);
}

// Runs the program from a power-on machine through the queued script.
void run_program() { ed_main(2, ARGS); }

void BM_EditorStartToFirstKeyWait(benchmark::State& state) {
    for (auto _ : state) {
        hl_start();
        ed_reset();
        Clock::time_point waiting;
        mark(waiting);
        for (uint16_t k : {SPACE, SPACE}) hl_queue_key(k);
        quit();
        const Clock::time_point started = Clock::now();
        run_program();
        state.SetIterationTime(std::chrono::duration<double>(waiting - started).count());
    }
}
BENCHMARK(BM_EditorStartToFirstKeyWait)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(30);

// Times `pairs` pairs of keys on the set screen of the sample (42 icons).
void time_key_pairs(benchmark::State& state, uint16_t first, uint16_t second) {
    for (auto _ : state) {
        hl_start();
        ed_reset();
        Clock::time_point from, to;
        for (uint16_t k : {SPACE, SPACE}) hl_queue_key(k);
        mark(from);
        for (int i = 0; i < KEYS / 2; i++) hl_queue_key(first), hl_queue_key(second);
        mark(to);
        quit();
        run_program();
        state.SetIterationTime(std::chrono::duration<double>(to - from).count() / KEYS);
    }
}

void BM_EditorSetScreenKey(benchmark::State& state) { time_key_pairs(state, RIGHT, LEFT); }
BENCHMARK(BM_EditorSetScreenKey)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(30);

void BM_EditorDelInsFullSet(benchmark::State& state) { time_key_pairs(state, DEL, INS); }
BENCHMARK(BM_EditorDelInsFullSet)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(30);

}  // namespace
