// convert_support.h: running marrowby-convert in a scratch directory, and
// small fixtures (icon sets, PNGs) written without the converter.
#pragma once

#include "support/files.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// What one run of the converter gave.
struct Outcome {
    int status;
    std::string out, err;
};

// A fresh directory for one test, removed with everything in it at the end.
struct Scratch {
    TempDir dir;
    std::string path(const std::string& name) const { return dir.file(name); }
    std::vector<std::string> names() const;  // the files in it, sorted
};

// The arguments with every word "@name" turned into the path of `name` in the scratch directory.
std::vector<std::string> in_scratch(const Scratch& s, const std::vector<std::string>& args);

// Every file in the directory (links as the bytes they lead to), by name.
std::map<std::string, Bytes> snapshot(const Scratch& s);

// Runs the converter with these arguments (no shell), standard input read
// from the file `input`, capturing its output.
Outcome run_convert(const std::vector<std::string>& args, const std::string& input = "/dev/null");

// Runs any program found on PATH; false when it is not there.
bool have_tool(const std::string& name);
Outcome run_tool(const std::vector<std::string>& args);

// An icon set file of these 256-byte icons, count byte `count` (the icons'
// number when negative).
Bytes set_file_bytes(const std::vector<Bytes>& icons, int count = -1);

// PNGs through libpng's simplified interface: `format` a PNG_FORMAT_* value,
// `colormap` its entries for the colour-mapped formats.
void write_png(const std::string& path, uint32_t w, uint32_t h, uint32_t format, const Bytes& pixels,
               const Bytes& colormap = {}, uint32_t colormap_entries = 0);

// A 16-bit RGB PNG of `samples` (three a pixel, row by row), through libpng's
// full interface, which the simplified one would put through a gamma curve.
void write_png16(const std::string& path, uint32_t w, uint32_t h, const std::vector<uint16_t>& samples);

// A PNG read back as RGBA through libpng, width and height through the pointers.
Bytes read_png_rgba(const std::string& path, uint32_t* w, uint32_t* h);

// The default palette widened to 8 bits, RGB.
Bytes default_rgb();

// An icon whose pixel i is (seed + i * step) % 256.
Bytes pattern_icon(int seed, int step = 1);
