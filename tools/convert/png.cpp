// png.cpp: PNG reading and writing through libpng.

#include "convert.h"

#include "png/png_writer.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace {

// libpng's error callback: keeps the message and leaves through the jump buffer.
struct PngFault {
    char message[200] = "damaged PNG data";
};

void cv_png_error(png_structp png, png_const_charp msg) {
    auto* fault = static_cast<PngFault*>(png_get_error_ptr(png));
    std::snprintf(fault->message, sizeof fault->message, "damaged PNG: %s", msg);
    png_longjmp(png, 1);
}

void cv_png_warning(png_structp, png_const_charp) {}

// Reads the bytes of a PNG held in memory, for png_set_read_fn.
struct PngSource {
    const Bytes* bytes;
    size_t at;
};

void cv_png_read_bytes(png_structp png, png_bytep out, size_t n) {
    auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
    if (src->bytes->size() - src->at < n) png_error(png, "file ends inside the image data");
    std::memcpy(out, src->bytes->data() + src->at, n);
    src->at += n;
}

// Asks libpng for RGBA8 rows whatever the file holds, or for one index byte
// a pixel when it is a palette image.
void cv_png_choose_output(png_structp png, png_infop info, PngImage& img) {
    img.indexed = png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE;
    if (img.indexed) {
        png_set_packing(png);
    } else {
        png_set_expand(png);
        png_set_scale_16(png);  // 16-bit samples rounded to 8 bits, not cut
        png_set_gray_to_rgb(png);
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
}

// The colour table of a palette image, RGBA, alpha from tRNS.
void cv_png_table(png_structp png, png_infop info, PngImage& img) {
    png_colorp plte = nullptr;
    int entries = 0;
    png_get_PLTE(png, info, &plte, &entries);
    png_bytep alpha = nullptr;
    int alphas = 0;
    png_get_tRNS(png, info, &alpha, &alphas, nullptr);
    img.table.assign(size_t(entries) * 4, 0xFF);
    for (int i = 0; i < entries; i++) {
        img.table[i * 4] = plte[i].red;
        img.table[i * 4 + 1] = plte[i].green;
        img.table[i * 4 + 2] = plte[i].blue;
        if (i < alphas) img.table[i * 4 + 3] = alpha[i];
    }
}

// `rows` belongs to the caller so that a libpng error jumping past this
// frame leaks nothing.
void cv_png_read_rows(png_structp png, png_infop info, PngImage& img, std::vector<png_bytep>& rows) {
    size_t stride = png_get_rowbytes(png, info);
    img.pixels.assign(stride * img.height, 0);
    rows.resize(img.height);
    for (uint32_t y = 0; y < img.height; y++) rows[y] = img.pixels.data() + y * stride;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
}

// Large enough for any sheet or picture the converter makes, small enough
// that a hostile header cannot ask for gigabytes.
constexpr uint32_t CV_PNG_MAX_SIDE = 8192;

uint32_t cv_be32(const Bytes& b, size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

// The CRC-32 of a chunk's type and data, as PNG stores it behind them.
uint32_t cv_crc32(const uint8_t* p, size_t n) {
    uint32_t crc = 0xFFFFFFFFu;
    while (n--) {
        crc ^= *p++;
        for (int k = 0; k < 8; k++) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// The size that the IHDR chunk announces, read (its CRC checked) before
// anything is decoded.
void cv_png_size(const std::string& path, const Bytes& bytes, uint32_t& width, uint32_t& height) {
    if (bytes.size() < 33 || cv_be32(bytes, 8) != 13 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
        throw CvError(path, "damaged PNG: it does not begin with its IHDR chunk");
    if (cv_crc32(bytes.data() + 12, 17) != cv_be32(bytes, 29))
        throw CvError(path, "damaged PNG: the CRC of its IHDR chunk does not hold");
    width = cv_be32(bytes, 16);
    height = cv_be32(bytes, 20);
    if (width > CV_PNG_MAX_SIDE || height > CV_PNG_MAX_SIDE)
        throw CvError(path, std::to_string(width) + " x " + std::to_string(height) +
                                " pixels; the converter reads PNGs of at most " + std::to_string(CV_PNG_MAX_SIDE) +
                                " pixels a side");
}

// Refuses, from the header alone, an image whose decoded pixels (four bytes
// each, as true colour is read) would pass the limit of whole-file reads.
void cv_png_decoded_size(const std::string& path, uint32_t width, uint32_t height) {
    const uint64_t bytes = uint64_t(width) * height * 4;
    if (bytes > CV_MAX_PNG_FILE)
        throw CvError(path, std::to_string(width) + " x " + std::to_string(height) + " pixels would take " +
                                std::to_string(bytes >> 20) + " MiB decoded; the converter decodes at most " +
                                std::to_string(CV_MAX_PNG_FILE >> 20) + " MiB");
}

// Reads the PNG's header chunks, and its pixels too when `pixels` is set.
PngImage cv_png_decode(const std::string& path, const PngCheck& check, bool pixels) {
    Bytes bytes = cv_read_file(path, CV_MAX_PNG_FILE);
    if (!cv_is_png(bytes)) throw CvError(path, "not a PNG file");
    uint32_t width = 0, height = 0;
    cv_png_size(path, bytes, width, height);
    if (check) check(width, height);
    if (pixels) cv_png_decoded_size(path, width, height);
    PngFault fault;
    PngSource src{&bytes, 0};
    PngImage img;
    std::vector<png_bytep> rows;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &fault, cv_png_error, cv_png_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) throw CvError(path, "out of memory");
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        throw CvError(path, fault.message);
    }
    png_set_read_fn(png, &src, cv_png_read_bytes);
    png_set_user_limits(png, CV_PNG_MAX_SIDE, CV_PNG_MAX_SIDE);
    png_read_info(png, info);
    img.width = png_get_image_width(png, info);
    img.height = png_get_image_height(png, info);
    cv_png_choose_output(png, info, img);
    if (img.indexed) cv_png_table(png, info, img);
    if (pixels) cv_png_read_rows(png, info, img, rows);
    png_destroy_read_struct(&png, &info, nullptr);
    return img;
}

}  // namespace

bool cv_is_png(const Bytes& bytes) { return bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0; }

PngImage cv_read_png(const std::string& path, const PngCheck& check) { return cv_png_decode(path, check, true); }

PngImage cv_read_png_header(const std::string& path) { return cv_png_decode(path, {}, false); }

Bytes cv_encode_png(uint32_t width, uint32_t height, const Bytes& pixels, const Palette& pal, bool transparent) {
    uint8_t table[768], alpha[256];
    for (int i = 0; i < 768; i++) table[i] = cv_widen(pal.rgb[i]);
    // A transparent blank takes its colour one step off any widened level, so a
    // program that keys transparency on a colour never takes white for blank.
    if (transparent) table[255 * 3 + 2] ^= 1;
    std::memset(alpha, 0xFF, sizeof alpha);
    alpha[255] = 0;
    PngwImage image;
    image.width = width, image.height = height;
    image.palette = table, image.entries = 256;
    image.alpha = transparent ? alpha : nullptr;
    image.pixels = pixels.data();
    Bytes out;
    std::string why;
    if (pngw_write_memory(out, image, &why) != 0) throw CvError("", "damaged PNG: " + why);
    return out;
}
