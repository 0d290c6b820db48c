// Picture decoding, read against BM_Memcpy64000 of the same run
// (baseline_bench.cpp): pic_unpack of a drawn screen's data, a plain decoder
// that copies each group with memcpy or memset for comparison, and pic_unpack
// and pic_load of the editor's background picture when data/QUILLMAP.TVX is there.

#include "headless.h"
#include "machine/pc.h"
#include "picture/picture.h"
#include "screen/screen.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

void start() {
    static bool started = false;
    if (started) return;
    hl_start();
    started = true;
}

// A screen like the editor's: a face of colour 7, bevelled panels, rows of
// small glyph-like marks, and a palette grid of 16 x 16 cells of 8 pixels.
std::vector<uint8_t> drawn_screen() {
    std::vector<uint8_t> p(PC_PAGE_BYTES, 7);
    auto at = [&](int x, int y) -> uint8_t& { return p[y * 320 + x]; };
    for (int y = 16; y < 180; y++)
        for (int x = 16; x < 148; x++) at(x, y) = y == 16 || x == 16 ? 15 : y == 179 || x == 147 ? 8 : 0;
    for (int y = 4; y < 12; y++)
        for (int x = 8; x < 312; x++) at(x, y) = (x * 7 + y * 3) % 5 == 0 ? 15 : 7;  // a label
    for (int c = 0; c < 256; c++)
        for (int y = 0; y < 7; y++)
            for (int x = 0; x < 7; x++) at(175 + (c / 16) * 8 + x, 56 + (c % 16) * 8 + y) = uint8_t(c);
    for (int y = 182; y < 197; y++)
        for (int x = 58; x < 106; x++) at(x, y) = (x + y) % 3 ? 7 : 0;  // a readout
    return p;
}

std::vector<uint8_t> packed(const std::vector<uint8_t>& pixels) {
    std::vector<uint8_t> out(PIC_PACK_MAX);
    out.resize(pic_pack(pixels.data(), out.data()));
    return out;
}

// The straightforward decoder: one memcpy or memset for every group.
void plain_unpack(const uint8_t* in, uint8_t* out) {
    for (uint32_t done = 0; done < PC_PAGE_BYTES;) {
        const uint8_t b = *in++;
        const uint32_t n = b <= 128 ? b + 1u : 257u - b;
        if (b <= 128) std::memcpy(out + done, in, n), in += n;
        else std::memset(out + done, *in++, n);
        done += n;
    }
}

// Times pic_unpack of the data into page 0.
void unpack_loop(benchmark::State& state, const std::vector<uint8_t>& data) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(pic_unpack(data.data(), uint32_t(data.size()), 0));
        benchmark::ClobberMemory();
    }
    state.counters["data_bytes"] = double(data.size());
}

void BM_PicUnpackDrawnScreen(benchmark::State& state) {
    start();
    unpack_loop(state, packed(drawn_screen()));
}
BENCHMARK(BM_PicUnpackDrawnScreen);

void BM_PlainUnpackDrawnScreen(benchmark::State& state) {
    start();
    const std::vector<uint8_t> data = packed(drawn_screen());
    for (auto _ : state) {
        plain_unpack(data.data(), pc_display_memory);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainUnpackDrawnScreen);

const std::string quillmap = MARROWBY_SOURCE_DIR "/data/QUILLMAP.TVX";

// The run-length data of picture 0 of QUILLMAP.TVX, or nothing.
std::vector<uint8_t> quillmap_data() {
    std::vector<uint8_t> file;
    if (std::FILE* f = std::fopen(quillmap.c_str(), "rb")) {
        for (int c; (c = std::fgetc(f)) != EOF;) file.push_back(uint8_t(c));
        std::fclose(f);
    }
    if (file.size() < PIC_HEADER_BYTES) return {};
    const uint32_t at = file[18] | file[19] << 8 | file[20] << 16 | uint32_t(file[21]) << 24;
    if (at + PIC_RECORD_HEAD_BYTES > file.size() || !file[at + 2]) return {};
    const uint32_t begin = at + PIC_RECORD_HEAD_BYTES + (file[at + 3] ? 768 : 0);
    const uint32_t length = file[at] | file[at + 1] << 8;
    if (begin + length > file.size()) return {};
    return std::vector<uint8_t>(file.begin() + begin, file.begin() + begin + length);
}

void BM_PicUnpackQuillmap(benchmark::State& state) {
    start();
    const std::vector<uint8_t> data = quillmap_data();
    if (data.empty()) {
        state.SkipWithError("data/QUILLMAP.TVX is not there or not compressed");
        return;
    }
    unpack_loop(state, data);
}
BENCHMARK(BM_PicUnpackQuillmap);

// The same picture as pic_pack codes it today, which the file will hold once
// it is written again.
void BM_PicUnpackQuillmapRecoded(benchmark::State& state) {
    start();
    const std::vector<uint8_t> data = quillmap_data();
    if (data.empty() || pic_unpack(data.data(), uint32_t(data.size()), 0) != 0) {
        state.SkipWithError("data/QUILLMAP.TVX is not there or not compressed");
        return;
    }
    unpack_loop(state, packed(std::vector<uint8_t>(pc_display_memory, pc_display_memory + PC_PAGE_BYTES)));
}
BENCHMARK(BM_PicUnpackQuillmapRecoded);

void BM_PicLoadQuillmap(benchmark::State& state) {
    start();
    if (pic_load(quillmap.c_str(), 0) != 0) {
        state.SkipWithError("data/QUILLMAP.TVX is not there or does not load");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(pic_load(quillmap.c_str(), 0));
        hl_clear_calls();  // the headless record of the 768 palette port writes
    }
}
BENCHMARK(BM_PicLoadQuillmap);

}  // namespace
