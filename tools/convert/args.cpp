// args.cpp: option values, scaling and the scratch directory shared by the commands.

#include "convert.h"

#include <cstdio>
#include <cstdlib>

// Turns the parsed option pairs into checked numbers, colours, a palette and mapping settings, and
// holds helpers for messages, whole-number scaling and loaders or writers that work on named
// files. The typed readers go through cv_has and cv_text, so a repeated option follows one rule
// everywhere. Values that do not parse go to cv_usage_error.
bool cv_has(const CvArgs& args, const std::string& name) {
    for (const auto& [n, v] : args.options)
        if (n == name) return true;
    return false;
}

std::string cv_text(const CvArgs& args, const std::string& name, const std::string& fallback) {
    for (auto it = args.options.rbegin(); it != args.options.rend(); ++it)
        if (it->first == name) return it->second;  // the last one given counts
    return fallback;
}

int cv_number(const CvArgs& args, const std::string& name, int fallback, int lo, int hi) {
    // The fallback is returned as it is, without the check against lo and hi.
    if (!cv_has(args, name)) return fallback;
    std::string text = cv_text(args, name, "");
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    // strtol reads an empty text as 0 and stops at the first odd character, so both need their own
    // test: "12x" leaves end at the x.
    if (text.empty() || *end || v < lo || v > hi)
        cv_usage_error(name + " takes a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                       ", not '" + text + "'");
    return int(v);
}

namespace {

// A colour named on the command line: #RRGGBB (or RRGGBB), or a palette index.
void cv_colour_option(const std::string& text, const Palette& pal, uint8_t* rgb) {
    std::string hex = !text.empty() && text[0] == '#' ? text.substr(1) : text;
    char* end = nullptr;
    unsigned long v = std::strtoul(hex.c_str(), &end, 16);
    // strtoul would take a leading blank or sign, which could pass for one of the six digits. The
    // length decides the form: "000255" is a colour, "255" falls through to the palette index.
    if (hex.size() == 6 && !*end && hex.find_first_of("+- ") == std::string::npos) {
        rgb[0] = uint8_t(v >> 16), rgb[1] = uint8_t(v >> 8), rgb[2] = uint8_t(v);
        return;
    }
    long k = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || text.size() > 3 || *end || k < 0 || k > 255)
        cv_usage_error("--background takes a colour #RRGGBB or a palette index 0-255, not '" + text + "'");
    for (int c = 0; c < 3; c++) rgb[c] = cv_widen(pal.rgb[k * 3 + c]);
}

}  // namespace

MapOptions cv_map_options(const CvArgs& args, const Palette& pal) {
    MapOptions opt;
    opt.dither = cv_has(args, "--dither");
    opt.threshold = uint8_t(cv_number(args, "--alpha-threshold", 128, 1, 255));
    // Entry 255 is the background unless --background replaces it below.
    for (int c = 0; c < 3; c++) opt.background[c] = cv_widen(pal.rgb[255 * 3 + c]);
    if (cv_has(args, "--background")) cv_colour_option(cv_text(args, "--background", ""), pal, opt.background);
    return opt;
}

Palette cv_palette_option(const CvArgs& args) {
    if (!cv_has(args, "--palette")) return cv_default_palette();
    return cv_load_palette(cv_text(args, "--palette", ""), cv_number(args, "--picture", 0, 0, 63));
}

void cv_warn(const CvArgs& args, const std::string& file, const std::string& text) {
    if (!cv_has(args, "--quiet"))
        std::fprintf(stderr, "marrowby-convert: %s: warning: %s\n", file.c_str(), text.c_str());
}

void cv_tell(const CvArgs& args, const std::string& text) {
    if (cv_has(args, "--verbose")) std::fprintf(stderr, "marrowby-convert: %s\n", text.c_str());
}

// Keeps the top left pixel of each factor x factor block and never averages, so palette indexes
// stay valid. With factor 3, output pixel (2, 1) comes from (6, 3). A remainder at the right or
// bottom is dropped: width 10 gives 3. The factor must not be 0.
PngImage cv_unscale(const PngImage& img, uint32_t factor) {
    if (factor == 1) return img;
    PngImage out = img;
    size_t bpp = img.indexed ? 1 : 4;
    out.width = img.width / factor;
    out.height = img.height / factor;
    out.pixels.assign(size_t(out.width) * out.height * bpp, 0);
    for (uint32_t y = 0; y < out.height; y++)
        for (uint32_t x = 0; x < out.width; x++)
            for (size_t k = 0; k < bpp; k++)
                out.pixels[(size_t(y) * out.width + x) * bpp + k] =
                    img.pixels[(size_t(y) * factor * img.width + x * factor) * bpp + k];
    return out;
}

// Takes one byte per pixel. With width 2 and factor 3, output columns 0-2 repeat column 0 and 3-5
// repeat column 1.
Bytes cv_scale_up(const Bytes& pixels, uint32_t width, uint32_t height, uint32_t factor) {
    if (factor == 1) return pixels;
    Bytes out(size_t(width) * height * factor * factor);
    uint32_t w = width * factor;
    for (uint32_t y = 0; y < height * factor; y++)
        for (uint32_t x = 0; x < w; x++) out[size_t(y) * w + x] = pixels[size_t(y / factor) * width + x / factor];
    return out;
}

uint8_t cv_with_path(const std::string& path, const std::function<uint8_t(const char*)>& load) {
    if (path != "-") return load(path.c_str());
    uint8_t status = 0;
    // The status leaves the callback through the captured variable.
    cv_in_scratch("STDIN", "-", [&] { status = load("STDIN"); });
    return status;
}

Bytes cv_bytes_written(const std::function<uint8_t(const char*)>& write, uint8_t& status) {
    Bytes bytes;
    cv_in_scratch("OUTPUT", "", [&] {
        status = write("OUTPUT");
        // After a failed write the result stays empty, so the caller has to look at status to tell
        // that from an empty file.
        if (!status) bytes = cv_read_file("OUTPUT", CV_MAX_ANY_FILE);
    });
    return bytes;
}
