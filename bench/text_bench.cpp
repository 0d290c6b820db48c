// Text drawing: a 36-byte mixed line, and the nine shadowed lines of the
// icon set screen's help box. Read against BM_Memset64000 of the same run;
// the counters give the time per glyph plotted.

#include "headless.h"
#include "tovrenk.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

namespace {

// 아이콘 42개 - [Ctrl]+[S] 화일 저장.. (icons 42 - Ctrl+S save file)
const char MIXED_LINE[] = "\xB4\x61\xB7\xA1\xC5\xA5 42\x88\x81 - [Ctrl]+[S] \xD1\xC1\xB7\xA9 \xB8\xE1\xB8w..";
static_assert(sizeof MIXED_LINE - 1 == 36);

// The help box of the icon set screen, as the editor draws it.
// clang-format off
const char* const SET_HELP[] = {
    "\xCD\xA5\xCB\x61 \xAC\xE5\xC8\x82  - [ENTER]",         // 폰트 선택  - [ENTER]
    "\xAC\x81 \xD1\xC1\xB7\xA9    - [Ctrl]+[N]",            // 새 화일    - [Ctrl]+[N]
    "\xD1\xC1\xB7\xA9 \x9D\xA1\x97\x61  - [Ctrl]+[L]",      // 화일 로드  - [Ctrl]+[L]
    "\xD1\xC1\xB7\xA9 \xB8\xE1\xB8w  - [Ctrl]+[S]",         // 화일 저장  - [Ctrl]+[S]
    "\xCD\xA5\xCB\x61 \xACs\xB7\xB3  - [Ins]",              // 폰트 삽입  - [Ins]
    "\xCD\xA5\xCB\x61 \xAC\x62\xB9\x41  - [Del]",           // 폰트 삭제  - [Del]
    "\xA4\xE1\xCC\xE1\x9D\xA1..   - [>]",                   // 버퍼로..   - [>]
    "\xA4\xE1\xCC\xE1\xB5\x41\xAC\xE1.. - [<]",             // 버퍼에서.. - [<]
    "\xB9\xB7\x9E\x61       - [ESC]",                       // 종료       - [ESC]
};
// clang-format on

// The real fonts when they are there, else every glyph solid (more ink, slower).
void load_fonts() {
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    hl_start();
    if (fnt_load(1, 1, MARROWBY_SOURCE_DIR "/data/") == 0) return;
    std::memset(fnt_initials, 0xFF, sizeof fnt_initials);
    std::memset(fnt_medials, 0xFF, sizeof fnt_medials);
    std::memset(fnt_finals, 0xFF, sizeof fnt_finals);
    std::memset(&fnt_latin_store, 0xFF, sizeof fnt_latin_store);
}

// The glyphs that a text plots: one per ASCII glyph, one per present jamo.
int glyphs_of(const char* text) {
    int glyphs = 0;
    fnt_text_cursor = reinterpret_cast<const uint8_t*>(text);
    while (*fnt_text_cursor) {
        if (*fnt_text_cursor == '\n') {
            fnt_text_cursor++;
        } else if (fnt_next_char()) {
            fnt_compose();
            glyphs += (fnt_initial != 0) + (fnt_medial != 0) + (fnt_final != 0);
        } else {
            glyphs += fnt_ascii_index > 0;
        }
    }
    return glyphs;
}

void per_glyph(benchmark::State& state, int glyphs) {
    state.counters["glyphs"] = glyphs;
    state.counters["per_glyph"] =
        benchmark::Counter(glyphs, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_TxtDrawMixedLine(benchmark::State& state) {
    load_fonts();
    for (auto _ : state) {
        txt_draw(8, 100, MIXED_LINE, 15, 0);
        benchmark::ClobberMemory();
    }
    per_glyph(state, glyphs_of(MIXED_LINE));
}
BENCHMARK(BM_TxtDrawMixedLine);

// The whole box's text; each glyph is plotted twice (shadow and face).
void BM_TxtDrawShadowedSetHelp(benchmark::State& state) {
    load_fonts();
    for (auto _ : state) {
        for (int i = 0; i < 9; i++) txt_draw_shadowed(68, int16_t(20 + 18 * i), SET_HELP[i], 15, 0, 1);
        benchmark::ClobberMemory();
    }
    int glyphs = 0;
    for (const char* line : SET_HELP) glyphs += glyphs_of(line);
    per_glyph(state, glyphs);
}
BENCHMARK(BM_TxtDrawShadowedSetHelp);

}  // namespace
