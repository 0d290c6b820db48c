// sheet_png.cpp: the canvas, written through the shared PNG writer.
#include "sheet_png.h"

#include "png/png_writer.h"

// Pixels live in one row-major vector that sheet_new sizes once. The cell functions enlarge 16 x
// 16 cells into it through sheet_dot, and sheet_write hands the PNG writer a row callback instead
// of a converted copy.
Sheet sheet_new(int width, int height, uint32_t background) {
    return Sheet{width, height, std::vector<uint32_t>(size_t(width) * height, background)};
}

static void sheet_dot(Sheet& s, int x, int y, uint32_t colour, int scale) {
    for (int dy = 0; dy < scale; ++dy)
        for (int dx = 0; dx < scale; ++dx) {
            int px = x + dx, py = y + dy;
            // Clips pixel by pixel, so a cell hanging over an edge is drawn in part. Without the x
            // test, px = -1 on row 1 would colour the last pixel of row 0.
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
            // Pixels blank in both cells are skipped and keep the background.
            if (a || b)
                sheet_dot(s, x + cx * scale, y + cy * scale, a && b ? 0x000000 : a ? 0xE02020 : 0x2050F0, scale);
        }
}

namespace {

// Row y of the sheet as RGB bytes.
void sheet_row(const void* source, uint32_t y, uint8_t* out) {
    const Sheet& s = *static_cast<const Sheet*>(source);
    for (int x = 0; x < s.width; ++x) {
        uint32_t c = s.rgb[size_t(y) * s.width + x];
        *out++ = uint8_t(c >> 16), *out++ = uint8_t(c >> 8), *out++ = uint8_t(c);
    }
}

}  // namespace

bool sheet_write(const Sheet& s, const std::string& path) {
    PngwImage image;
    image.width = uint32_t(s.width), image.height = uint32_t(s.height);
    image.channels = 3;
    image.row = sheet_row;
    // Borrowed, not copied: sheet_row casts this pointer back to a Sheet, so it must point to one.
    image.source = &s;
    return pngw_write_file(path.c_str(), image) == 0;
}
