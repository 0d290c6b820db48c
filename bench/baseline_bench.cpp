// Baselines that the other benchmarks are read against, in the same run.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>

namespace {

// Times one fill and two copies over a shared pair of 64-byte-aligned static buffers, which start
// zeroed.
alignas(64) uint8_t src[256000], dst[256000];

void BM_Memset64000(benchmark::State& state) {
    for (auto _ : state) {
        std::memset(dst, uint8_t(state.iterations()), 64000);
        // A compiler barrier: pending writes to global memory count as observed here.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Memset64000);

void BM_Memcpy64000(benchmark::State& state) {
    for (auto _ : state) {
        std::memcpy(dst, src, 64000);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Memcpy64000);

void BM_Memcpy256000(benchmark::State& state) {
    for (auto _ : state) {
        // Exactly fills both arrays, four times the 64000-byte copy; a larger count needs larger
        // arrays.
        std::memcpy(dst, src, 256000);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Memcpy256000);

}  // namespace
