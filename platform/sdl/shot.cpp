// shot.cpp: Ctrl+F5, page 0 through the DAC into a numbered PNG file.
//
// The file is an indexed PNG whose palette is the DAC widened to 8 bits, so
// it holds exactly the page's bytes. Its name is taken with O_EXCL: an
// existing screenshot is never written over, even by a second program.

#include "sdl_pieces.h"

#include "machine/pc.h"
#include "picture/palette.h"
#include "png/png_writer.h"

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
    uint8_t palette[768];
    for (int i = 0; i < 768; i++) palette[i] = pal_widen(dac[i]);
    PngwImage image;
    image.width = PC_SCREEN_WIDTH, image.height = PC_SCREEN_HEIGHT;
    image.palette = palette, image.entries = 256;
    image.pixels = page;
    return pngw_write_stream(f, image) == 0;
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
