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
    // A file too short to reach byte 17 counts as holding 0 pictures, so a message can still be
    // built for it.
    Bytes bytes = cv_read_file(path, CV_MAX_PICTURE_FILE);
    return bytes.size() > 17 ? bytes[17] : 0;
}

// Turns a pic_load status into the text of a CvError. Any status without a case of its own is
// reported as bad pixel data.
std::string cv_picture_failure(const std::string& path, int number, uint8_t status) {
    std::string n = "picture " + std::to_string(number);
    switch (status) {
    // The file is read again only for its errors: cv_read_file throws a message that names the
    // exact trouble. The plain "cannot open" is returned only when this second read succeeds.
    case PIC_NO_FILE: cv_read_file(path, CV_MAX_PICTURE_FILE); return "cannot open";
    case PIC_NOT_PICTURE: return "not a picture file (it does not begin with \"Tovrenk Picture\" and a zero)";
    case PIC_NO_NUMBER: return "has no " + n + " (it holds " + std::to_string(cv_picture_count(path)) + ")";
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

// Copies the shared active page and the DAC into a value of its own, so the caller's Screen
// survives the next load. Call it right after the load whose result is wanted.
Screen cv_take_screen() {
    Screen s;
    const uint8_t* page = scr_page_address(scr_active_page);
    s.pixels.assign(page, page + SCR_PAGE_BYTES);
    pal_get_all(s.pal.rgb);
    return s;
}

// Picture `number` with the palette it brings, or the default palette.
Screen cv_load_picture(const std::string& path, int number, uint8_t* status_out = nullptr) {
    // The page and the DAC still hold whatever was loaded before. Resetting both keeps old pixels
    // out of the result and gives a picture that brings no palette the default one.
    std::memset(scr_page_address(scr_active_page), 0, SCR_PAGE_BYTES);
    pal_set_all(pal_default_table);
    uint8_t status = cv_with_path(path, [&](const char* p) { return pic_load(p, uint16_t(number)); });
    // A caller that passes status_out gets no exception and must test the status itself before
    // using the returned Screen.
    if (status_out) *status_out = status;
    else if (status) throw CvError(path, cv_picture_failure(path, number, status));
    return cv_take_screen();
}

// The page size is fixed, so a scale of 3 gives a PNG of 960 x 600. The final false asks for an
// image without a transparent entry.
Bytes cv_screen_png(const Bytes& pixels, const Palette& pal, uint32_t scale) {
    Bytes big = cv_scale_up(pixels, SCR_WIDTH, SCR_HEIGHT, scale);
    return cv_encode_png(SCR_WIDTH * scale, SCR_HEIGHT * scale, big, pal, false);
}

// The name of picture n's PNG for --all: "out.png" gives out-00.png, out-01.png ...
std::string cv_numbered(const std::string& out, int n) {
    // Four characters are the dot and "png". A name with another extension or none is kept whole,
    // so "shots" gives shots-00.png.
    std::string stem = cv_extension(out) == "png" ? out.substr(0, out.size() - 4) : out;
    char num[16];
    std::snprintf(num, sizeof num, "-%02d", n);
    return stem + num + ".png";
}

// An indexed PNG's colour table as a palette; entries it lacks are black.
Palette cv_table_palette(const PngImage& img) {
    // The braces zero all 768 levels, which is what makes the missing entries black.
    Palette pal{};
    // The table has four bytes an entry and the palette three, so alpha is dropped: entry 2 goes
    // from bytes 8 to 10 to levels 6 to 8. cv_narrow brings each 8-bit sample down to a palette
    // level.
    for (size_t i = 0; i < img.table.size() / 4; i++)
        for (int k = 0; k < 3; k++) pal.rgb[i * 3 + k] = cv_narrow(img.table[i * 4 + k]);
    return pal;
}

// A 320 x 200 PNG as indexes with the palette they mean: an indexed PNG keeps
// its indexes and its own table unless --palette is given; anything else is
// mapped to the palette given or the default one.
Screen cv_screen_of_png(const std::string& path, const CvArgs& args) {
    uint32_t scale = uint32_t(cv_number(args, "--scale", 1, 1, 64));
    PngImage img =
        cv_unscale(cv_read_png(path,
                               [&](uint32_t w, uint32_t h) {
                                   // The reader calls this with the size from the header, before
                                   // any pixel is decoded. With --scale 2 only 640 x 400 passes,
                                   // and cv_unscale then brings it back to 320 x 200.
                                   if (w != SCR_WIDTH * scale || h != SCR_HEIGHT * scale)
                                       throw CvError(path, std::to_string(w) + " x " + std::to_string(h) +
                                                               " pixels; a screen is 320 x 200 (times --scale)");
                               }),
                   scale);
    Screen s;
    // With --palette even an indexed PNG goes on to the mapping below, because its indexes refer
    // to its own table and not to the palette asked for.
    if (img.indexed && !cv_has(args, "--palette")) {
        s.pal = cv_table_palette(img);
        s.pixels = img.pixels;
        return s;
    }
    // The palette that the pixels are mapped to is also the one returned, so indexes and colours
    // stay matched.
    s.pal = cv_palette_option(args);
    s.pixels = cv_map_image(img, s.pal, cv_map_options(args, s.pal), SCR_WIDTH);
    return s;
}

Palette cv_png_palette(const std::string& path) {
    PngImage img = cv_read_png(path);
    if (!img.indexed) throw CvError(path, "is not an indexed PNG; it has no colour table to take");
    return cv_table_palette(img);
}

}  // namespace

// The word "default" is tested first, then the file's content decides: a picture file, a PNG, or
// else whatever cv_decode_palette accepts. File names and extensions play no part. A picture file
// as source is loaded through the active page and the DAC and overwrites both, so a caller must
// have copied any screen it still needs.
Palette cv_load_palette(const std::string& source, int picture) {
    if (source == "default") return cv_default_palette();
    Bytes bytes = cv_read_file(source, CV_MAX_ANY_FILE);
    // Sixteen bytes are the 15 characters of "Tovrenk Picture" and the zero after them.
    if (cv_begins(bytes, {PIC_MAGIC, 16})) return cv_load_picture(source, picture).pal;
    if (cv_is_png(bytes)) return cv_png_palette(source);
    return cv_decode_palette(source, bytes);
}

namespace {

using NamedPngs = std::vector<std::pair<std::string, Bytes>>;

// The PNG of picture `first`, or with --all of every picture from 0 to the
// last the file holds, each named for its output.
NamedPngs cv_picture_pngs(const CvArgs& args, const std::string& in, const std::string& out, bool all) {
    uint32_t scale = uint32_t(cv_number(args, "--scale", 1, 1, 16));
    int first = cv_number(args, "--picture", 0, 0, PIC_MAX_PICTURES - 1);
    NamedPngs pngs;
    // With --all, `first` is 0 because cv_picture_to_png refuses --picture beside it. Without
    // --all the loop runs once.
    for (int n = first; n < (all ? PIC_MAX_PICTURES : first + 1); n++) {
        uint8_t status = 0;
        Screen s = cv_load_picture(in, n, &status);
        // The first number the file lacks marks its end: a file of three pictures stops at n = 3.
        // At n = 0 the same status is an error, so a file without pictures does not pass as a
        // success with no output.
        if (all && status == PIC_NO_NUMBER && n > 0) break;
        if (status) throw CvError(in, cv_picture_failure(in, n, status));
        // Reading this palette may itself load a picture over the active page, which does no harm
        // because `s` is already a copy. The pixel indexes stay as they are; only their colours
        // change.
        if (cv_has(args, "--palette")) s.pal = cv_palette_option(args);
        pngs.push_back({all ? cv_numbered(out, n) : out, cv_screen_png(s.pixels, s.pal, scale)});
    }
    return pngs;
}

}  // namespace

int cv_picture_to_png(const CvArgs& args) {
    if (args.files.size() != 2) cv_usage_error("picture-to-png takes a picture file and a PNG name");
    const std::string &in = args.files[0], &out = args.files[1];
    bool all = cv_has(args, "--all");
    if (all && cv_has(args, "--picture")) cv_usage_error("give --picture N or --all, not both");
    if (all && out == "-") cv_usage_error("--all writes several files; it cannot write standard output");
    // A single output name is known now and is checked before any decoding. With --all the names
    // depend on how many pictures the file holds, so their check waits until the PNGs are built,
    // still ahead of the first write.
    if (!all) cv_check_outputs({out}, FileKind::png, cv_inputs({in}, args), args);
    NamedPngs pngs = cv_picture_pngs(args, in, out, all);
    std::vector<std::string> names;
    for (const auto& p : pngs) names.push_back(p.first);
    if (all) cv_check_outputs(names, FileKind::png, cv_inputs({in}, args), args);
    cv_write_files(pngs);
    for (const auto& name : names) cv_tell(args, "wrote " + name);
    return 0;
}

int cv_png_to_picture(const CvArgs& args) {
    if (args.files.size() < 2) cv_usage_error("png-to-picture takes one or more PNG files and a picture file name");
    const std::string& out = args.files.back();
    std::vector<std::string> inputs(args.files.begin(), args.files.end() - 1);
    // This check also keeps the count within the uint16_t that pic_write_file is given below.
    if (inputs.size() > PIC_MAX_PICTURES) cv_usage_error("a picture file holds at most 64 pictures");
    cv_check_outputs({out}, FileKind::picture, cv_inputs(inputs, args), args);
    std::vector<Screen> screens;
    for (const std::string& in : inputs) screens.push_back(cv_screen_of_png(in, args));
    // Each source points into an element of `screens`, so that vector must be complete before this
    // loop and stay unchanged until pic_write_file has returned.
    std::vector<PictureSource> sources;
    for (const Screen& s : screens)
        sources.push_back({s.pixels.data(), cv_has(args, "--no-palette") ? nullptr : s.pal.rgb,
                           uint8_t(cv_has(args, "--raw") ? 0 : 1)});
    uint8_t status = 0;
    // The library writes to a path of cv_bytes_written's choosing and the bytes come back here.
    // The real output is written only after the status has been tested, so a failed encode does
    // not touch it.
    Bytes file = cv_bytes_written(
        [&](const char* p) { return pic_write_file(p, sources.data(), uint16_t(sources.size())); }, status);
    if (status) throw CvError(out, status == PIC_WRITE_NO_MEMORY ? "out of memory" : "cannot write the file");
    cv_write_file(out, file);
    cv_tell(args, "wrote " + out + " (" + std::to_string(screens.size()) + " pictures)");
    return 0;
}

int cv_packed_to_png(const CvArgs& args) {
    if (args.files.size() != 2) cv_usage_error("packed-to-png takes a packed screen file and a PNG name");
    const std::string &in = args.files[0], &out = args.files[1];
    uint32_t scale = uint32_t(cv_number(args, "--scale", 1, 1, 16));
    cv_check_outputs({out}, FileKind::png, cv_inputs({in}, args), args);
    // The palette has to come first: a picture file given as its source is loaded into the same
    // active page that the packed screen is about to fill.
    Palette pal = cv_palette_option(args);
    std::memset(scr_page_address(scr_active_page), 0, SCR_PAGE_BYTES);
    cv_read_file(in, PIC_PACKED_SCREEN_MAX);  // names a missing, unreadable or oversized file
    uint8_t status = cv_with_path(in, pic_load_packed_screen);
    if (status == PIC_DATA_SHORT) throw CvError(in, "damaged: it does not decode to 320 x 200 pixels");
    if (status) throw CvError(in, status == PIC_NO_MEMORY ? "out of memory" : "cannot open");
    // Only the pixels of the taken screen are used. The colours come from `pal`, not from the DAC.
    cv_write_file(out, cv_screen_png(cv_take_screen().pixels, pal, scale));
    cv_tell(args, "wrote " + out);
    return 0;
}

int cv_png_to_packed(const CvArgs& args) {
    if (args.files.size() != 2) cv_usage_error("png-to-packed takes a PNG file and a packed screen file name");
    const std::string &in = args.files[0], &out = args.files[1];
    cv_check_outputs({out}, FileKind::packed, cv_inputs({in}, args), args);
    CvArgs mapped = args;
    // Adding the option makes cv_screen_of_png map an indexed PNG by colour instead of keeping its
    // indexes. The packed writer is given pixels alone, so the PNG's own table would be lost and
    // its indexes would show other colours.
    if (!cv_has(args, "--palette")) mapped.options.push_back({"--palette", "default"});
    Screen s = cv_screen_of_png(in, mapped);
    uint8_t status = 0;
    Bytes file = cv_bytes_written([&](const char* p) { return pic_write_packed_screen(p, s.pixels.data()); }, status);
    if (status == PIC_WRITE_TOO_LARGE) {
        // The screen is packed a second time, into memory, only to learn the size for the message.
        Bytes packed(PIC_PACK_SCREEN_MAX);
        throw CvError(in, "packs to " + std::to_string(pic_pack_screen(s.pixels.data(), packed.data())) +
                              " bytes, more than the 65535 that a packed screen may have (png-to-picture "
                              "stores any screen)");
    }
    if (status) throw CvError(out, status == PIC_WRITE_NO_MEMORY ? "out of memory" : "cannot write the file");
    cv_write_file(out, file);
    cv_tell(args, "wrote " + out);
    return 0;
}
