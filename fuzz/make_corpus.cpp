// make_corpus.cpp: writes the fuzzers' seed corpora with the library's own
// writers, so that every seed is a small real file (or a real file cut short).
// Usage: fuzz_make_corpus <fuzz/corpus> <data>   (data: the font files)

#include "editor.h"
#include "headless.h"
#include "tovrenk.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

std::string root;

std::string seed_path(const char* target, const char* name) {
    fs::create_directories(root + "/" + target);
    return root + "/" + target + "/" + name;
}

void write_seed(const char* target, const char* name, const Bytes& bytes) {
    std::ofstream(seed_path(target, name), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

Bytes read_all(const std::string& path, size_t keep = SIZE_MAX) {
    std::ifstream in(path, std::ios::binary);
    Bytes b{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (b.size() > keep) b.resize(keep);
    return b;
}

// A picture of 16-pixel bands in a checked pattern; `shift` varies it.
Bytes banded(int shift) {
    Bytes p(SCR_PAGE_BYTES);
    for (uint32_t i = 0; i < SCR_PAGE_BYTES; i++) p[i] = uint8_t((((i % 320) / 16) ^ (i / 320 / 8)) * 3 + shift);
    return p;
}

Bytes ramp_palette() {
    Bytes pal(PAL_TABLE_BYTES);
    for (uint32_t i = 0; i < PAL_TABLE_BYTES; i++) pal[i] = uint8_t((i / 3 + i % 3 * 20) & 63);
    return pal;
}

// Pages for the writers, as colour and run pairs: one colour, short runs and
// single pixels mixed, and colours of C0h and above (two bytes each in a
// packed screen, which then passes 65535 bytes).
void picture_write_seeds() {
    write_seed("picture_write", "solid", {7, 0xFF});
    write_seed("picture_write", "runs", {0x23, 0x7F, 0x01, 0x7F, 0x0E, 0x10, 0xC3, 0x80, 0xC4, 0x80, 0x05, 0x20});
    Bytes mixed, high;
    for (int i = 0; i < 300; i++) {
        mixed.insert(mixed.end(), {uint8_t(i * 37), uint8_t(i % 5 ? 0x80 : i)});
        high.insert(high.end(), {uint8_t(0xC0 + i % 64), 0x80});
    }
    write_seed("picture_write", "mixed", mixed);
    write_seed("picture_write", "high", high);
}

void picture_seeds() {
    const Bytes a = banded(0), b = banded(200), pal = ramp_palette();
    const PictureSource one[] = {{a.data(), pal.data(), 1}};
    pic_write_file(seed_path("picture_load", "one-packed-palette.tvx").c_str(), one, 1);
    const PictureSource three[] = {{a.data(), nullptr, 1}, {b.data(), pal.data(), 1}, {a.data(), nullptr, 0}};
    const std::string three_path = seed_path("picture_load", "three-with-raw.tvx");
    pic_write_file(three_path.c_str(), three, 3);
    write_seed("picture_load", "three-with-raw-cut.tvx", read_all(three_path, 20000));
    Bytes packed(PIC_PACK_MAX);
    packed.resize(pic_pack(b.data(), packed.data()));
    write_seed("picture_unpack", "banded.rle", packed);
    packed.resize(packed.size() / 3);
    write_seed("picture_unpack", "banded-cut.rle", packed);
    pic_write_packed_screen(seed_path("packed_screen", "banded.pck").c_str(), b.data());
    write_seed("packed_screen", "banded-cut.pck", read_all(seed_path("packed_screen", "banded.pck"), 3000));
    picture_write_seeds();
    // A screen of single pixels from C0h up codes to 128000 bytes, past the
    // 65535 that a loader reads; the writer refuses it, the coder does not.
    Bytes high(SCR_PAGE_BYTES);
    for (uint32_t i = 0; i < SCR_PAGE_BYTES; i++) high[i] = uint8_t(0xC0 + i % 64);
    Bytes coded(PIC_PACK_SCREEN_MAX);
    coded.resize(pic_pack_screen(high.data(), coded.data()));
    write_seed("packed_screen", "past-65535.pck", coded);
}

void icon_set_seeds() {
    ed_init_store();
    ed_clear_slots();
    ed_set.count = 3;
    for (int i = 0; i < 3; i++)
        for (int p = 0; p < ED_ICON_PIXELS; p++) ed_set.slots[i].pixels[p] = uint8_t(p * (i + 1));
    const std::string path = seed_path("icon_set", "three.ico");
    std::strcpy(ed_set.file_name, "SEED.ICO");
    ed_save_set();
    fs::rename("SEED.ICO", path);
    Bytes cut = read_all(path, ED_HEADER_BYTES + 300);
    cut[17] = 200;  // announces more icons than any set holds
    write_seed("icon_set", "count-200-cut.ico", cut);
}

void font_seeds(const std::string& data) {
    const Bytes hangul = read_all(data + "/HAN_G16.FNT");
    write_seed("font_hangul", "han_g16.fnt", hangul);
    write_seed("font_hangul", "han_g16-cut.fnt", Bytes(hangul.begin(), hangul.begin() + 3700));
    const Bytes english = read_all(data + "/ENG_G16.FNT"), special = read_all(data + "/SPECIAL.FNT");
    write_seed("font_english", "eng_g16.fnt", english);
    write_seed("font_english", "eng_g16-cut.fnt", Bytes(english.begin(), english.begin() + 800));
    // Files longer than their tables: the bytes behind must not be read.
    Bytes longer = hangul;
    longer.insert(longer.end(), special.begin(), special.end());
    write_seed("font_hangul", "han_g16-long.fnt", longer);
    longer = english;
    longer.insert(longer.end(), special.begin(), special.end());
    write_seed("font_english", "eng_g16-long.fnt", longer);
    // Hangul set, English set, files present, directory growth; then a file.
    const uint8_t requests[][4] = {{1, 1, 7, 0}, {0, 0, 4, 0}, {3, 4, 3, 0},
                                   {1, 2, 5, 0}, {4, 1, 7, 0}, {1, 1, 7, 255}};
    for (const auto& r : requests) {
        Bytes seed(r, r + 4);
        seed.insert(seed.end(), special.begin(), special.end());
        char name[32];
        std::snprintf(name, sizeof name, "h%u-e%u-f%u-d%u", r[0], r[1], r[2], r[3]);
        write_seed("font_load", name, seed);
    }
}

Bytes le16(int v) { return {uint8_t(v), uint8_t(v >> 8)}; }

Bytes joined(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

Bytes text_of(const char* text) { return Bytes(text, text + std::strlen(text)); }

// A drawer (0 plain, 1 shadowed, 2 gradient; bit 7: x and y as they stand),
// x, y, colour, shadow offset and colour, then the text.
void text_draw_seeds() {
    const char* quit = "\xb8\xf7\xa0\x69 \xb9\xb7\x9e\x61\xd0\x61?";  // 정말 끝내시겠습니까? (shortened)
    write_seed("text_draw", "plain-ascii", joined({{0}, le16(50), le16(50), {15, 0, 0}, text_of("Marrowby 0.1")}));
    write_seed("text_draw", "shadowed-hangul", joined({{1}, le16(100), le16(80), {14, 1, 0}, text_of(quit)}));
    write_seed("text_draw", "gradient-lines-off-right",
               joined({{2}, le16(300 + 40), le16(180 + 40), {32, 0, 0}, text_of("AB\n\xb8\xf7x\nlast")}));
    write_seed("text_draw", "raw-off-left-top",
               joined({{0x81}, le16(-12), le16(-9), {9, 3, 8}, text_of("\x88\x61Z\x80")}));
}

// A field: x, y, colour, mode (0 'a', 1 'n', 2 'x'), maximum length; then key words.
void line_input_seeds() {
    auto keys = [](std::initializer_list<int> words) {
        Bytes b;
        for (int w : words) b.insert(b.end(), {uint8_t(w), uint8_t(w >> 8)});
        return b;
    };
    write_seed("line_input", "file-name",
               joined({le16(120), le16(90), {15, 2, 8}, keys({0x1769, 0x2E63, 0x186F, 0x316E, 0x1F73, 0x1C0D})}));
    write_seed("line_input", "count-backspace",
               joined({le16(150), le16(100), {15, 1, 2}, keys({0x0534, 0x0332, 0x0837, 0x0E08, 0x4B00, 0x1C0D})}));
    write_seed("line_input", "esc-near-right-edge",
               joined({le16(296), le16(184), {9, 0, 81}, keys({0x1E41, 0x1E61, 0x0E08, 0x011B})}));
}

// Events of 8 bytes: kind (0 key press, 1 release, 2 text, 3 motion, 4
// button press, 5 release, 6 window, 7 quit) and its fields.
void sdl_events_seeds() {
    auto event = [](std::initializer_list<int> bytes) {
        Bytes b(8, 0);
        int i = 0;
        for (int v : bytes) b[i++] = uint8_t(v);
        return b;
    };
    write_seed("sdl_events", "type-a-and-enter",
               joined({{0}, event({0x80, 4}), event({2, 'a'}), event({1, 4}), event({0x80, 40}), event({0x81, 40})}));
    write_seed("sdl_events", "ctrl-s-alt-x", joined({{0}, event({0x80, 22, 0, 0x40}), event({0x80, 27, 0, 0x00, 1})}));
    write_seed("sdl_events", "click-and-drag",
               joined({{1},
                       event({3, 100, 0, 80}),
                       event({4, 100, 0, 80, 0, 0}),
                       event({0x83, 0xF0, 1, 0x10, 1}),
                       event({0x85, 0, 0, 0, 0, 0})}));
    write_seed("sdl_events", "close-and-quit",
               joined({{0}, event({0x86, 0}), event({0x86, 2, 0x40, 1, 0xF0}), event({0x87})}));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: fuzz_make_corpus <corpus directory> <data directory>\n");
        return 2;
    }
    hl_start();
    root = argv[1];
    picture_seeds();
    icon_set_seeds();
    font_seeds(argv[2]);
    text_draw_seeds();
    line_input_seeds();
    sdl_events_seeds();
    return 0;
}
