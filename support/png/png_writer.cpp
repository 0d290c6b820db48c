// png_writer.cpp: the PNG writer, on libpng.

#include "png/png_writer.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstring>

namespace {

// libpng's error callback: keeps the reason and leaves through the jump buffer.
void fault(png_structp png, png_const_charp message) {
    auto* why = static_cast<std::string*>(png_get_error_ptr(png));
    *why = message;
    // libpng does not allow an error callback to return; this jump resumes at the setjmp in write.
    png_longjmp(png, 1);
}

// Without a callback here libpng would print its warnings to stderr.
void no_warning(png_structp, png_const_charp) {}

void to_memory(png_structp png, png_bytep data, size_t n) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}

void to_stream(png_structp png, png_bytep data, size_t n) {
    // A short write goes through png_error to fault, so it ends the whole image like any other
    // libpng error.
    if (std::fwrite(data, 1, n, static_cast<FILE*>(png_get_io_ptr(png))) != n) png_error(png, "write failed");
}

// Passed explicitly because libpng replaces a null flush with its own, which would treat the sink
// as a FILE even when it is a vector.
void no_flush(png_structp) {}

int colour_type(uint8_t channels) {
    if (channels == 3) return PNG_COLOR_TYPE_RGB;
    if (channels == 4) return PNG_COLOR_TYPE_RGBA;
    return PNG_COLOR_TYPE_PALETTE;
}

void set_palette(png_structp png, png_infop info, const PngwImage& image) {
    png_color colours[256];
    // `colours` has 256 places, so a larger count is cut before the loop fills it.
    const int entries = image.entries > 256 ? 256 : image.entries;
    for (int i = 0; i < entries; i++) {
        const uint8_t* c = image.palette + i * 3;
        colours[i] = {c[0], c[1], c[2]};
    }
    png_set_PLTE(png, info, colours, entries);
    if (image.alpha) png_set_tRNS(png, info, image.alpha, entries, nullptr);
}

// The rows, taken from the block or made one by one into `row`, which the
// caller owns so that a jump out of libpng leaks nothing.
void write_rows(png_structp png, const PngwImage& image, std::vector<uint8_t>& row) {
    // Widened before multiplying, so the row length and the offset y * stride are computed in
    // size_t.
    const size_t stride = size_t(image.width) * image.channels;
    if (!image.pixels) row.resize(stride);
    for (uint32_t y = 0; y < image.height; y++) {
        if (image.pixels) {
            png_write_row(png, image.pixels + y * stride);
            continue;
        }
        image.row(image.source, y, row.data());
        png_write_row(png, row.data());
    }
}

uint8_t write(const PngwImage& image, void* sink, png_rw_ptr put, std::string* why) {
    // This text stands when a create call returns null without fault having run.
    std::string reason = "out of memory";
    std::vector<uint8_t> row;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &reason, fault, no_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // setjmp is reached only when both structs exist, and returns 0 the first time. An error in a
    // later libpng call comes back here with a nonzero value and takes the cleanup branch.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        if (why) *why = reason;
        return 1;
    }
    png_set_write_fn(png, sink, put, no_flush);
    png_set_IHDR(png, info, image.width, image.height, 8, colour_type(image.channels), PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (image.channels == 1) set_palette(png, info, image);
    png_write_info(png, info);
    write_rows(png, image, row);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return 0;
}

}  // namespace

uint8_t pngw_write_stream(FILE* file, const PngwImage& image, std::string* why) {
    return write(image, file, to_stream, why);
}

uint8_t pngw_write_file(const char* path, const PngwImage& image, std::string* why) {
    FILE* file = std::fopen(path, "wb");
    if (!file) {
        if (why) *why = std::strerror(errno);
        return 1;
    }
    uint8_t status = pngw_write_stream(file, image, why);
    // Buffered bytes may reach the disk only in fclose, so its failure counts too; an earlier
    // failure keeps its own reason.
    if (std::fclose(file) != 0 && status == 0) {
        if (why) *why = "write failed";
        status = 1;
    }
    // Removal waits until the stream is closed, and covers both a failed image and a failed close.
    if (status != 0) std::remove(path);
    return status;
}

uint8_t pngw_write_memory(std::vector<uint8_t>& out, const PngwImage& image, std::string* why) {
    return write(image, &out, to_memory, why);
}
