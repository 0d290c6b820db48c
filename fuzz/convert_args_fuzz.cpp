// convert_args_fuzz.cpp: marrowby-convert's whole command line, words of any
// bytes, run in a scratch directory that holds one file of every kind the
// converter reads (an icon set, a picture file, a packed screen, a PNG, the
// palette formats, the three kinds of font file).
//
// Input: the words, separated by zero bytes (at most 12 of 64 bytes). Words
// holding a '/' are left out, so that every file the run names lies in the
// scratch directory; so are --help and -h, which end the program by design,
// and "-", standard input or output.
// The scratch directory is laid anew before every run. Checked: the program
// returns 0, 1 or 2 and throws nothing past its own main.

#include "harness.h"

#include "convert.h"
#include "editor.h"
#include "headless.h"
#include "tovrenk.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// The converter's main, renamed for this program (its source is built with -Dmain=cv_program_main).
int cv_program_main(int argc, char** argv);

namespace {

struct Seed {
    std::string name;
    Bytes bytes;
};

std::vector<Seed> seeds;

Bytes read_back(const char* name) {
    Bytes b;
    if (std::FILE* f = std::fopen(name, "rb")) {
        for (int c; (c = std::fgetc(f)) != EOF;) b.push_back(uint8_t(c));
        std::fclose(f);
    }
    return b;
}

// Writes one file of every kind with the library's and the converter's own
// writers and keeps their bytes.
void make_seeds() {
    hl_start();
    Bytes page(SCR_PAGE_BYTES);
    for (uint32_t i = 0; i < SCR_PAGE_BYTES; i++) page[i] = uint8_t(i % 320 / 20 + i / 320 / 25 * 16);
    const Palette pal = cv_default_palette();
    std::vector<Bytes> icons(3, Bytes(256));
    for (size_t i = 0; i < 3 * 256; i++) icons[i / 256][i % 256] = uint8_t(i * 7);
    cv_write_set("SET.ICO", icons);
    const PictureSource pictures[] = {{page.data(), pal.rgb, 1}, {page.data(), nullptr, 0}};
    pic_write_file("PIC.TVX", pictures, 2);
    pic_write_packed_screen("SCREEN", page.data());
    cv_write_file("in.png", cv_encode_png(320, 200, page, pal, false));
    cv_write_file("icon.png", cv_encode_png(16, 16, icons[1], pal, true));
    cv_write_file("pal.gpl", cv_encode_palette(pal, PalFormat::gpl, "seed"));
    cv_write_file("pal.pal", cv_encode_palette(pal, PalFormat::jasc, "seed"));
    cv_write_file("raw.pal", cv_encode_palette(pal, PalFormat::raw, "seed"));
    cv_write_file("pal.act", cv_encode_palette(pal, PalFormat::act, "seed"));
    cv_write_file("HAN.FNT", Bytes(FNT_HANGUL_FILE_BYTES, 0x18));
    cv_write_file("ENG.FNT", Bytes(FNT_ENGLISH_BYTES, 0x3C));
    cv_write_file("SPECIAL.FNT", Bytes(FNT_SPECIAL_BYTES, 0x81));
    for (const char* name : {"SET.ICO", "PIC.TVX", "SCREEN", "in.png", "icon.png", "pal.gpl", "pal.pal", "raw.pal",
                             "pal.act", "HAN.FNT", "ENG.FNT", "SPECIAL.FNT"})
        seeds.push_back({name, read_back(name)});
}

// Empties the scratch directory.
void empty_scratch() {
    const std::string dir = fz_scratch_dir();
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                unlink((dir + "/" + e->d_name).c_str());
        closedir(d);
    }
}

// Empties the scratch directory and writes the seeds again.
void lay_scratch() {
    empty_scratch();
    for (const Seed& s : seeds) {
        std::FILE* f = std::fopen(s.name.c_str(), "wb");
        fz_check(f && std::fwrite(s.bytes.data(), 1, s.bytes.size(), f) == s.bytes.size(),
                 "harness: cannot lay a seed");
        std::fclose(f);
    }
}

// --help, --help=..., -h: the program prints its help and ends, by design.
bool asks_for_help(const std::string& word) {
    return word == "-h" || word == "--help" || word.rfind("--help=", 0) == 0;
}

std::vector<std::string> words_of(const uint8_t* data, size_t size) {
    std::vector<std::string> words;
    std::string word;
    for (size_t i = 0; i <= size && words.size() < 12; i++) {
        if (i < size && data[i] != 0) {
            if (word.size() < 64) word.push_back(char(data[i]));
            continue;
        }
        if (word.find('/') == std::string::npos && !asks_for_help(word) && word != "-") words.push_back(word);
        word.clear();
    }
    return words;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int back = open(".", O_RDONLY | O_DIRECTORY);
    fz_check(back >= 0 && chdir(fz_scratch_dir()) == 0, "harness: cannot enter the scratch directory");
    static const bool ready = [] {
        make_seeds();
        std::atexit(empty_scratch);
        return true;
    }();
    (void)ready;
    lay_scratch();
    std::vector<std::string> words = words_of(data, size);
    std::vector<char*> argv = {const_cast<char*>("marrowby-convert")};
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    const int status = cv_program_main(int(argv.size() - 1), argv.data());
    fz_check(status >= 0 && status <= 2, "marrowby-convert: an exit status other than 0, 1, 2");
    fz_check(fchdir(back) == 0, "harness: cannot return from the scratch directory");
    close(back);
    return 0;
}
