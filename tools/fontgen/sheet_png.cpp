// sheet_png.cpp: the canvas and its PNG writer (libpng).
#include "sheet_png.h"

#include <png.h>

#include <cstdio>

Sheet sheet_new(int width, int height, uint32_t background) {
    return Sheet{width, height, std::vector<uint32_t>(size_t(width) * height, background)};
}

static void sheet_dot(Sheet& s, int x, int y, uint32_t colour, int scale) {
    for (int dy = 0; dy < scale; ++dy)
        for (int dx = 0; dx < scale; ++dx) {
            int px = x + dx, py = y + dy;
            if (px >= 0 && py >= 0 && px < s.width && py < s.height) s.rgb[size_t(py) * s.width + px] = colour;
        }
}

void sheet_cell(Sheet& s, int x, int y, const Cell& c, uint32_t colour, int scale) {
    for (int cy = 0; cy < 16; ++cy)
        for (int cx = 0; cx < 16; ++cx)
            if (cell_pixel(c, cx, cy)) sheet_dot(s, x + cx * scale, y + cy * scale, colour, scale);
}

void sheet_compare(Sheet& s, int x, int y, const Cell& source, const Cell& composed, int scale) {
    for (int cy = 0; cy < 16; ++cy)
        for (int cx = 0; cx < 16; ++cx) {
            bool a = cell_pixel(source, cx, cy), b = cell_pixel(composed, cx, cy);
            if (a || b) sheet_dot(s, x + cx * scale, y + cy * scale, a && b ? 0x000000 : a ? 0xE02020 : 0x2050F0, scale);
        }
}

bool sheet_write(const Sheet& s, const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, s.width, s.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(size_t(s.width) * 3);
    for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) {
            uint32_t c = s.rgb[size_t(y) * s.width + x];
            row[x * 3] = png_byte(c >> 16), row[x * 3 + 1] = png_byte(c >> 8), row[x * 3 + 2] = png_byte(c);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0;
}
