// sheet_png.h: an RGB canvas for glyph sheets, written as PNG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cell.h"

struct Sheet {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;  // 0xRRGGBB, row by row
};

Sheet sheet_new(int width, int height, uint32_t background);

// Draws the cell's set pixels at (x, y), each as a scale x scale square.
void sheet_cell(Sheet& s, int x, int y, const Cell& c, uint32_t colour, int scale);

// Draws composed against source: common ink black, ink only in the source
// red, ink only in the composition blue.
void sheet_compare(Sheet& s, int x, int y, const Cell& source, const Cell& composed, int scale);

// Writes the sheet as an 8-bit RGB PNG; false if the file cannot be written.
bool sheet_write(const Sheet& s, const std::string& path);
