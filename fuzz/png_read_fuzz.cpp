// png_read_fuzz.cpp: the converter's PNG reader on any bytes taken as a PNG
// file, and the colour mapping that every PNG it reads goes through.
//
// Input: byte 0 (bit 0: dither; bits 1-2: cell 16, 32, 64 or the whole
// image; bits 4-7: the alpha threshold's high bits), the rest is the file. Checked: a refusal is a CvError; an image
// read has as many pixel bytes as its size says (one an index, four in RGBA)
// and a colour table of whole entries, no more than 256; mapped to the
// default palette it gives one index a pixel.

#include "harness.h"

#include "convert.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const char* path = fz_write_file("in.png", data + 1, size - 1);
    PngImage img;
    try {
        img = cv_read_png(path);
    } catch (const CvError&) {
        return 0;
    }
    const uint64_t pixels = uint64_t(img.width) * img.height;
    fz_check(img.pixels.size() == pixels * (img.indexed ? 1 : 4), "cv_read_png: pixel bytes differ from the size");
    fz_check(img.table.size() % 4 == 0 && img.table.size() <= 1024, "cv_read_png: a damaged colour table");
    fz_check(img.indexed || img.table.empty(), "cv_read_png: a colour table on a true-colour image");
    const uint32_t cells[] = {16, 32, 64, 0};
    const uint32_t cell = cells[data[0] >> 1 & 3] ? cells[data[0] >> 1 & 3] : std::max(img.width, img.height);
    MapOptions options;
    options.dither = data[0] & 1;
    options.threshold = uint8_t(data[0] & 0xF0);
    const Bytes mapped = cv_map_image(img, cv_default_palette(), options, cell);
    fz_check(mapped.size() == pixels, "cv_map_image: not one index a pixel");
    return 0;
}
