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
    return 0;
}
