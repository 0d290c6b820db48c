// pictures.cpp: picture files and packed screens to PNG and back, and the
// palette sources that the commands accept.

#include "convert.h"

#include "picture/palette.h"
#include "picture/picture.h"
#include "screen/screen.h"

#include <cstring>

namespace {

// The picture count byte of a picture file, for messages.
int cv_picture_count(const std::string& path) {
    Bytes bytes = cv_read_file(path);
    return bytes.size() > 17 ? bytes[17] : 0;
}

std::string cv_picture_failure(const std::string& path, int number, uint8_t status) {
    std::string n = "picture " + std::to_string(number);
    switch (status) {
        case PIC_NO_FILE: return "cannot open";
        case PIC_NOT_PICTURE: return "not a picture file (it does not begin with \"Tovrenk Picture\" and a zero)";
        case PIC_NO_NUMBER:
            return "has no " + n + " (it holds " + std::to_string(cv_picture_count(path)) + ")";
        case PIC_BAD_RECORD: return "damaged: " + n + "'s record lies past the end of the file";
        case PIC_NO_MEMORY: return "out of memory";
        default: return "damaged: " + n + "'s pixel data does not give 320 x 200 pixels";
    }
}

// A screen as the library left it: the active page and the DAC.
struct Screen {
    Bytes pixels;
    Palette pal;
};

Screen cv_take_screen() {
    Screen s;
    const uint8_t* page = scr_page_address(scr_active_page);
    s.pixels.assign(page, page + SCR_PAGE_BYTES);
    pal_get_all(s.pal.rgb);
    return s;
}

// Picture `number` with the palette it brings, or the default palette.
Screen cv_load_picture(const std::string& path, int number, uint8_t* status_out = nullptr) {
    std::memset(scr_page_address(scr_active_page), 0, SCR_PAGE_BYTES);
    pal_set_all(pal_default_table);
    uint8_t status = pic_load(path.c_str(), uint16_t(number));
    if (status_out) *status_out = status;
    else if (status) throw CvError(path, cv_picture_failure(path, number, status));
    return cv_take_screen();
}

void cv_write_screen_png(const std::string& out, const Bytes& pixels, const Palette& pal, uint32_t scale) {
    Bytes big = cv_scale_up(pixels, SCR_WIDTH, SCR_HEIGHT, scale);
    cv_write_file(out, cv_encode_png(SCR_WIDTH * scale, SCR_HEIGHT * scale, big, pal, false));
}

// The name of picture n's PNG for --all: "out.png" gives out-00.png, out-01.png ...
std::string cv_numbered(const std::string& out, int n) {
    std::string stem = cv_extension(out) == "png" ? out.substr(0, out.size() - 4) : out;
    char num[8];
    std::snprintf(num, sizeof num, "-%02d", n);
    return stem + num + ".png";
}

// An indexed PNG's colour table as a palette; entries it lacks are black.
Palette cv_table_palette(const PngImage& img) {
    Palette pal{};
    for (size_t i = 0; i < img.table.size() / 4; i++)
        for (int k = 0; k < 3; k++) pal.rgb[i * 3 + k] = cv_narrow(img.table[i * 4 + k]);
    return pal;
}

// A 320 x 200 PNG as indexes with the palette they mean: an indexed PNG keeps
// its indexes and its own table unless --palette is given; anything else is
// mapped to the palette given or the default one.
Screen cv_screen_of_png(const std::string& path, const CvArgs& args) {
    PngImage img = cv_unscale(cv_read_png(path), uint32_t(cv_number(args, "--scale", 1, 1, 64)));
    if (img.width != SCR_WIDTH || img.height != SCR_HEIGHT)
        throw CvError(path, std::to_string(img.width) + " x " + std::to_string(img.height) +
                                " pixels; a screen is 320 x 200 (times --scale)");
    Screen s;
    if (img.indexed && !cv_has(args, "--palette")) {
        s.pal = cv_table_palette(img);
        s.pixels = img.pixels;
        return s;
    }
    s.pal = cv_palette_option(args);
    s.pixels = cv_map_image(img, s.pal, cv_has(args, "--dither"), SCR_WIDTH);
    return s;
}

Palette cv_png_palette(const std::string& path) {
    PngImage img = cv_read_png(path);
    if (!img.indexed) throw CvError(path, "is not an indexed PNG; it has no colour table to take");
    return cv_table_palette(img);
}

}  // namespace

Palette cv_load_palette(const std::string& source, int picture) {
    if (source == "default") return cv_default_palette();
    Bytes bytes = cv_read_file(source);
    if (cv_begins(bytes, {PIC_MAGIC, 16})) return cv_load_picture(source, picture).pal;
    if (cv_is_png(bytes)) return cv_png_palette(source);
    return cv_decode_palette(source, bytes);
}

int cv_picture_to_png(const CvArgs& args) {
    if (args.files.size() != 2) cv_usage_error("picture-to-png takes a picture file and a PNG name");
    const std::string &in = args.files[0], &out = args.files[1];
    uint32_t scale = uint32_t(cv_number(args, "--scale", 1, 1, 16));
    bool all = cv_has(args, "--all");
    int first = cv_number(args, "--picture", 0, 0, PIC_MAX_PICTURES - 1);
    if (all && cv_has(args, "--picture")) cv_usage_error("give --picture N or --all, not both");
    std::vector<Screen> shots;
    for (int n = first; n < (all ? PIC_MAX_PICTURES : first + 1); n++) {
        uint8_t status = 0;
        Screen s = cv_load_picture(in, n, &status);
        if (all && status == PIC_NO_NUMBER && n > 0) break;
        if (status) throw CvError(in, cv_picture_failure(in, n, status));
        if (cv_has(args, "--palette")) s.pal = cv_palette_option(args);
        shots.push_back(s);
    }
    for (size_t i = 0; i < shots.size(); i++) {
        std::string name = all ? cv_numbered(out, int(i)) : out;
        cv_check_not_input(name, {in});
        cv_write_screen_png(name, shots[i].pixels, shots[i].pal, scale);
    }
    return 0;
}

int cv_png_to_picture(const CvArgs& args) {
    if (args.files.size() < 2) cv_usage_error("png-to-picture takes one or more PNG files and a picture file name");
    const std::string& out = args.files.back();
    std::vector<std::string> inputs(args.files.begin(), args.files.end() - 1);
    if (inputs.size() > PIC_MAX_PICTURES) cv_usage_error("a picture file holds at most 64 pictures");
    cv_check_not_input(out, inputs);
    std::vector<Screen> screens;
    for (const std::string& in : inputs) screens.push_back(cv_screen_of_png(in, args));
    std::vector<PictureSource> sources;
    for (const Screen& s : screens)
        sources.push_back({s.pixels.data(), cv_has(args, "--no-palette") ? nullptr : s.pal.rgb,
                           uint8_t(cv_has(args, "--raw") ? 0 : 1)});
    uint8_t status = pic_write_file(out.c_str(), sources.data(), uint16_t(sources.size()));
    if (status) throw CvError(out, status == PIC_WRITE_NO_MEMORY ? "out of memory" : "cannot write the file");
    return 0;
}

int cv_packed_to_png(const CvArgs& args) {
    if (args.files.size() != 2) cv_usage_error("packed-to-png takes a packed screen file and a PNG name");
    const std::string &in = args.files[0], &out = args.files[1];
    uint32_t scale = uint32_t(cv_number(args, "--scale", 1, 1, 16));
    cv_check_not_input(out, {in});
    Palette pal = cv_palette_option(args);
    std::memset(scr_page_address(scr_active_page), 0, SCR_PAGE_BYTES);
    uint8_t status = pic_load_packed_screen(in.c_str());
    if (status == PIC_NO_FILE) cv_read_file(in);  // names the reason
    if (status == PIC_DATA_SHORT) throw CvError(in, "damaged: it does not decode to 320 x 200 pixels");
    if (status) throw CvError(in, status == PIC_NO_MEMORY ? "out of memory" : "cannot open");
    cv_write_screen_png(out, cv_take_screen().pixels, pal, scale);
    return 0;
}

int cv_png_to_packed(const CvArgs& args) {
    if (args.files.size() != 2) cv_usage_error("png-to-packed takes a PNG file and a packed screen file name");
    const std::string &in = args.files[0], &out = args.files[1];
    cv_check_not_input(out, {in});
    CvArgs mapped = args;
    if (!cv_has(args, "--palette")) mapped.options.push_back({"--palette", "default"});
    Screen s = cv_screen_of_png(in, mapped);
    uint8_t status = pic_write_packed_screen(out.c_str(), s.pixels.data());
    if (status) throw CvError(out, status == PIC_WRITE_NO_MEMORY ? "out of memory" : "cannot write the file");
    return 0;
}
