// shot.cpp: Ctrl+F5, page 0 through the DAC into a numbered PNG file.
//
// The file is an indexed PNG whose palette is the DAC widened to 8 bits, so
// it holds exactly the page's bytes. Its name is taken with O_EXCL: an
// existing screenshot is never written over, even by a second program.

#include "sdl.h"

#include "machine/pc.h"

#include <png.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace {

constexpr int MAX_SHOTS = 1000;  // marrowby000.png ... marrowby999.png

// Creates the first free numbered file; the stream, or null when none is free.
FILE* create_numbered(const char* dir, char* name, std::string* path) {
    for (int i = 0; i < MAX_SHOTS; i++) {
        std::snprintf(name, 16, "marrowby%03d.png", i);
        *path = std::string(dir) + "/" + name;
        int fd = open(path->c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd >= 0) return fdopen(fd, "wb");
        if (errno != EEXIST) return nullptr;
    }
    return nullptr;
}

bool write_png(FILE* f, const uint8_t* page, const uint8_t* dac) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_color palette[256];
    for (int i = 0; i < 256; i++) {
        const uint8_t* c = dac + i * 3;
        palette[i] = {sdl_dac_level(c[0]), sdl_dac_level(c[1]), sdl_dac_level(c[2])};
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, PC_SCREEN_WIDTH, PC_SCREEN_HEIGHT, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, palette, 256);
    png_write_info(png, info);
    for (int y = 0; y < PC_SCREEN_HEIGHT; y++) png_write_row(png, page + y * PC_SCREEN_WIDTH);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

uint8_t sdl_write_screenshot(const char* dir, const uint8_t* page, const uint8_t* dac, char* name) {
    std::string path;
    FILE* f = create_numbered(dir, name, &path);
    if (!f) return 1;
    bool ok = write_png(f, page, dac);
    if (std::fclose(f) != 0) ok = false;
    if (!ok) std::remove(path.c_str());
    return ok ? 0 : 1;
}
