// icons.cpp: icon sets to PNG sheets and back.

#include "convert.h"

#include "set_file.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <set>

namespace {

constexpr uint32_t CV_ICON = ED_ICON_SIZE;

// The icons of a sheet, cut row by row into 16 x 16 cells.
std::vector<Bytes> cv_cut_cells(const Bytes& pixels, uint32_t width, uint32_t height) {
    std::vector<Bytes> cells;
    // The order is left to right, then down, the same that cv_sheet lays out, so a sheet cut again
    // gives its icons in their old order. The divisions drop any partial cell, but
    // cv_check_sheet_size has already refused such sheets.
    for (uint32_t cy = 0; cy < height / CV_ICON; cy++)
        for (uint32_t cx = 0; cx < width / CV_ICON; cx++) {
            Bytes icon(ED_ICON_PIXELS);
            for (uint32_t y = 0; y < CV_ICON; y++)
                std::memcpy(&icon[y * CV_ICON], &pixels[size_t(cy * CV_ICON + y) * width + cx * CV_ICON], CV_ICON);
            cells.push_back(icon);
        }
    return cells;
}

bool cv_blank(const Bytes& icon) {
    for (uint8_t p : icon)
        if (p != ED_BLANK_COLOUR) return false;
    return true;
}

// How many source pixels and colours the palette held exactly.
struct MapStats {
    // One MapStats gathers the figures of all input files, so colours shared by two sheets count
    // once in the sets.
    size_t pixels = 0, transparent = 0, exact = 0;
    double distance = 0, worst = 0;  // OKLab distances summed, and the largest
    std::set<uint32_t> colours, exact_colours;
};

// `img` must be the unscaled image that `mapped` was made from, since index i is used for both.
void cv_count_exact(const PngImage& img, const Bytes& mapped, const Palette& pal, const MapOptions& opt, MapStats& st) {
    for (size_t i = 0; i < mapped.size(); i++) {
        uint8_t p[3];
        st.pixels++;
        // Blank pixels stay out of the colour and distance figures. For the others, p is the
        // colour after laying over the background, so a half-transparent pixel counts as its
        // blend.
        if (!cv_pixel_over(img, i, opt, p)) {
            st.transparent++;
            continue;
        }
        uint32_t rgb = uint32_t(p[0]) << 16 | p[1] << 8 | p[2];
        st.colours.insert(rgb);
        const uint8_t* c = pal.rgb + mapped[i] * 3;
        // The palette holds 6-bit levels and the source 8-bit ones, so the entry is widened before
        // the two are compared.
        const uint8_t shown[3] = {cv_widen(c[0]), cv_widen(c[1]), cv_widen(c[2])};
        double d = cv_oklab_distance(p, shown);
        st.distance += d;
        st.worst = std::max(st.worst, d);
        // A colour counts as exact once one of its pixels lands on an equal entry, even if
        // dithering sends others elsewhere.
        if (d == 0) st.exact++, st.exact_colours.insert(rgb);
    }
}

// The figures go to standard output, or to standard error when the set does.
void cv_print_stats(const std::string& out, size_t icons, const MapStats& st) {
    // This is 0 for a wholly transparent input, hence the guard on the average below.
    size_t opaque = st.pixels - st.transparent;
    std::fprintf(out == "-" ? stderr : stdout,
                 "%s: %zu icons; %zu pixels, %zu transparent; %zu of %zu opaque pixels and %zu of %zu colours "
                 "exactly in the palette, the rest mapped to the nearest (OKLab distance with a toe near black "
                 "%.3f on average, %.3f at most)\n",
                 out.c_str(), icons, st.pixels, st.transparent, st.exact, opaque, st.exact_colours.size(),
                 st.colours.size(), opaque ? st.distance / double(opaque) : 0.0, st.worst);
}

// The smallest enlargement N >= 2 under which a sheet of this size is whole
// cells holding at most 42 icons; 0 when there is none.
uint32_t cv_scale_that_fits(uint32_t width, uint32_t height) {
    for (uint32_t n = 2; n <= 64; n++) {
        uint32_t cell = CV_ICON * n;
        if (width % cell || height % cell) continue;
        uint32_t columns = width / cell;
        // The right side is 42 / columns rounded up. A 192 x 224 sheet at n = 2 has cells of 32,
        // so 6 columns and 7 rows; (42 + 5) / 6 = 7, and 2 is returned.
        if (height / cell <= (ED_MAX_ICONS + columns - 1) / columns) return n;
    }
    return 0;
}

// Refuses, from the PNG's header alone, a sheet that is no whole number of
// cells or has more rows than 42 icons fill, before decoding it.
void cv_check_sheet_size(const std::string& path, uint32_t width, uint32_t height, uint32_t cell) {
    std::string size = std::to_string(width) + " x " + std::to_string(height) + " pixels ";
    std::string cells = std::to_string(cell) + " x " + std::to_string(cell) + " cells";
    if (width % cell || height % cell) throw CvError(path, size + "is not a whole number of " + cells);
    // Whole rows are allowed even where they hold over 42 cells: 5 columns give a fill of 46 / 5 =
    // 9 rows, or 45 cells. The limit on icons themselves is applied in cv_png_to_set, after blank
    // padding is gone.
    uint32_t columns = width / cell, rows = height / cell, fill = (ED_MAX_ICONS + columns - 1) / columns;
    if (rows <= fill) return;
    // A scale is suggested only when the sheet was measured in plain 16-pixel cells. A 192 x 224
    // sheet then counts as 12 x 14 cells where 4 rows fill a set, and the message proposes --scale
    // 2.
    uint32_t n = cell == CV_ICON ? cv_scale_that_fits(width, height) : 0;
    throw CvError(
        path,
        size + "hold " + std::to_string(columns) + " x " + std::to_string(rows) + " " + cells +
            ", more rows than a set of at most 42 icons fills (" + std::to_string(fill) +
            (fill == 1 ? " row" : " rows") + " of " + std::to_string(columns) + ")" +
            (n ? "; if it was drawn with --scale " + std::to_string(n) + ", give --scale " + std::to_string(n) : ""));
}

// The largest N for which every N x N block of the image is one colour and
// the image is whole cells of 16N: a sheet drawn with --scale N.
uint32_t cv_enlargement(const PngImage& img) {
    size_t bpp = img.indexed ? 1 : 4;
    // Counts down because a sheet enlarged 4 times also passes for 2; the first match is the
    // largest.
    for (uint32_t n = 64; n >= 2; n--) {
        if (img.width % (CV_ICON * n) || img.height % (CV_ICON * n)) continue;
        bool uniform = true;
        // Each pixel is compared with the top-left one of its block: for n = 4, pixel (6, 5) with
        // (4, 4). The first difference ends both loops.
        for (uint32_t y = 0; y < img.height && uniform; y++)
            for (uint32_t x = 0; x < img.width && uniform; x++)
                uniform = std::memcmp(&img.pixels[(size_t(y) * img.width + x) * bpp],
                                      &img.pixels[(size_t(y - y % n) * img.width + x - x % n) * bpp], bpp) == 0;
        if (uniform) return n;
    }
    return 1;
}

// One input PNG as icons: unscaled, mapped to the palette, cut into cells; a
// sheet's trailing blank cells are its padding and are dropped.
std::vector<Bytes> cv_icons_of(const std::string& path, const CvArgs& args, const Palette& pal, const MapOptions& opt,
                               MapStats& st) {
    uint32_t scale = uint32_t(cv_number(args, "--scale", 1, 1, 64));
    uint32_t cell = CV_ICON * scale;
    // The size check runs as the reader's callback, so a sheet of the wrong shape is refused
    // before its pixels are decoded.
    PngImage img = cv_read_png(path, [&](uint32_t w, uint32_t h) { cv_check_sheet_size(path, w, h, cell); });
    // Any --scale given, even 1, turns the guess off. The guess only leads to a warning; the image
    // is still read at the scale in force.
    uint32_t n = cv_has(args, "--scale") || img.width * img.height == cell * cell ? 1 : cv_enlargement(img);
    if (n > 1)
        cv_warn(args, path,
                "looks enlarged " + std::to_string(n) + " times (every " + std::to_string(n) + " x " +
                    std::to_string(n) + " block is one colour); give --scale " + std::to_string(n) +
                    " to read it as drawn");
    // Shrinking comes before mapping, so that the 16 x 16 blocks which confine dithering errors
    // are the icons themselves.
    img = cv_unscale(img, scale);
    Bytes mapped = cv_map_image(img, pal, opt, CV_ICON);
    cv_count_exact(img, mapped, pal, opt, st);
    std::vector<Bytes> cells = cv_cut_cells(mapped, img.width, img.height);
    // Seven icons drawn 6 a row make 12 cells, of which the last 5 are padding. Blank cells before
    // the last drawn one stay, to keep icon numbers. A single-cell PNG is kept even when blank,
    // and --count keeps the blanks so that it can take them as icons.
    if (cells.size() > 1 && !cv_has(args, "--count"))
        while (!cells.empty() && cv_blank(cells.back())) cells.pop_back();
    return cells;
}

// The sheet's pixels: `columns` cells a row, unused cells blank.
Bytes cv_sheet(const std::vector<Bytes>& icons, uint32_t columns, uint32_t rows) {
    uint32_t width = columns * CV_ICON;
    Bytes sheet(size_t(width) * rows * CV_ICON, ED_BLANK_COLOUR);
    for (size_t i = 0; i < icons.size(); i++) {
        // Icon 7 with 6 columns goes to column 1, row 1, so x0 = 16 and y0 = 16.
        uint32_t x0 = uint32_t(i % columns) * CV_ICON, y0 = uint32_t(i / columns) * CV_ICON;
        for (uint32_t y = 0; y < CV_ICON; y++)
            std::memcpy(&sheet[size_t(y0 + y) * width + x0], &icons[i][y * CV_ICON], CV_ICON);
    }
    return sheet;
}

// Says on stderr where a set file holds less or more than the editor reads.
void cv_warn_set_shape(const CvArgs& args, const std::string& path, const Bytes& bytes) {
    SetShape shape = cv_set_shape(bytes);
    if (shape.count > ED_MAX_ICONS)
        cv_warn(args, path, "count " + std::to_string(shape.count) + ", only the first 42 icons are read");
    if (bytes.size() < shape.want)
        cv_warn(args, path, "the file ends inside icon " + std::to_string(shape.cut_icon) + "; the rest is blank");
}

}  // namespace

SetShape cv_set_shape(const Bytes& bytes) {
    // The count is the byte at offset 17, so it takes at least 18 bytes to have one.
    if (bytes.size() <= 17) return {-1, ED_HEADER_BYTES, 0};
    int count = bytes[17];
    // With the 22-byte header, count 3 wants 22 + 768 = 790 bytes. A file of 600 holds 578 past
    // the header, and 578 / 256 = 2 is the icon it ends inside, counted from 0.
    size_t want = ED_HEADER_BYTES + size_t(std::min(count, int(ED_MAX_ICONS))) * ED_ICON_PIXELS;
    // The test keeps the unsigned subtraction from wrapping round for a file that ends within the
    // header.
    size_t held = bytes.size() > ED_HEADER_BYTES ? bytes.size() - ED_HEADER_BYTES : 0;
    return {count, want, held / ED_ICON_PIXELS};
}

std::vector<Bytes> cv_read_set(const std::string& path, const CvArgs& args) {
    Bytes bytes = cv_read_file(path, CV_MAX_SET_FILE);  // names the file and the reason when it cannot be read
    auto set = std::make_unique<IconSet>();
    // Cleared before loading, so that slots a short file does not fill come out blank.
    ed_clear_set_slots(*set);
    // Here 0 means failure, the reverse of the writer's status in cv_write_set.
    if (!cv_with_path(path, [&](const char* name) { return ed_read_set_from(*set, name, nullptr); }))
        throw CvError(path, "not an icon set file (it does not begin with \"Tovrenk Icon___\" and a zero)");
    cv_warn_set_shape(args, path, bytes);
    std::vector<Bytes> icons;
    for (int i = 0; i < set->count; i++)
        icons.emplace_back(set->slots[i].pixels, set->slots[i].pixels + ED_ICON_PIXELS);
    return icons;
}

void cv_write_set(const std::string& path, const std::vector<Bytes>& icons) {
    auto set = std::make_unique<IconSet>();
    ed_init_set(*set);
    ed_clear_set_slots(*set);
    for (size_t i = 0; i < icons.size(); i++) std::memcpy(set->slots[i].pixels, icons[i].data(), ED_ICON_PIXELS);
    // The caller must pass at most 42 icons of 256 bytes each, as nothing is checked here;
    // cv_png_to_set stops before a 43rd.
    set->count = int16_t(icons.size());
    uint8_t status = 0;
    // The library writes into a scratch directory and the bytes are read back, so the real target
    // is touched only by the atomic write below.
    Bytes bytes = cv_bytes_written([&](const char* name) { return ed_write_set_to(*set, name); }, status);
    if (status != 0) throw CvError(path, "cannot write the set into the scratch directory");
    cv_write_file(path, bytes);
}

int cv_set_to_png(const CvArgs& args) {
    if (args.files.size() != 2) cv_usage_error("set-to-png takes a set file and a PNG name");
    const std::string &in = args.files[0], &out = args.files[1];
    uint32_t columns = uint32_t(cv_number(args, "--columns", 6, 1, ED_MAX_ICONS));
    uint32_t scale = uint32_t(cv_number(args, "--scale", 1, 1, 64));
    if (cv_has(args, "--opaque") && cv_has(args, "--transparent"))
        cv_usage_error("give --opaque or --transparent, not both");
    cv_check_outputs({out}, FileKind::png, cv_inputs({in}, args), args);
    Palette pal = cv_palette_option(args);
    std::vector<Bytes> icons = cv_read_set(in, args);
    if (icons.empty()) throw CvError(in, "holds no icons (count 0); there is nothing to draw");
    // Four icons with the default 6 columns give a sheet 4 wide, with no empty cells at its right.
    columns = std::min<uint32_t>(columns, uint32_t(icons.size()));
    // Rounds up: 7 icons in 6 columns need (7 + 5) / 6 = 2 rows.
    uint32_t rows = uint32_t((icons.size() + columns - 1) / columns);
    Bytes sheet = cv_scale_up(cv_sheet(icons, columns, rows), columns * CV_ICON, rows * CV_ICON, scale);
    Bytes png = cv_encode_png(columns * CV_ICON * scale, rows * CV_ICON * scale, sheet, pal, !cv_has(args, "--opaque"));
    cv_write_file(out, png);
    cv_tell(args, "wrote " + out + " (" + std::to_string(icons.size()) + " icons)");
    return 0;
}

int cv_png_to_set(const CvArgs& args) {
    if (args.files.size() < 2) cv_usage_error("png-to-set takes one or more PNG files and a set file name");
    const std::string& out = args.files.back();
    std::vector<std::string> inputs(args.files.begin(), args.files.end() - 1);
    // -1 stands for "not given", since 0 is a valid count that writes an empty set.
    int count = cv_number(args, "--count", -1, 0, ED_MAX_ICONS);
    cv_check_outputs({out}, FileKind::set, cv_inputs(inputs, args), args);
    Palette pal = cv_palette_option(args);
    MapOptions opt = cv_map_options(args, pal);
    std::vector<Bytes> icons;
    MapStats st;
    for (const std::string& in : inputs) {
        for (Bytes& icon : cv_icons_of(in, args, pal, opt, st)) {
            // Tested before the 42 limit, so --count 42 takes the first 42 of a larger input
            // without an error. The break leaves this sheet only; later inputs are still read and
            // checked, and the --stats figures include them.
            if (count >= 0 && int(icons.size()) == count) break;
            if (icons.size() == size_t(ED_MAX_ICONS))
                throw CvError(in, "brings the set to 43 icons; a set holds at most 42 (--count takes the first N)");
            icons.push_back(icon);
        }
    }
    if (count > int(icons.size()))
        throw CvError(inputs.back(),
                      "holds " + std::to_string(icons.size()) + " icons, fewer than --count " + std::to_string(count));
    cv_write_set(out, icons);
    cv_tell(args, "wrote " + out + " (" + std::to_string(icons.size()) + " icons)");
    if (cv_has(args, "--stats")) cv_print_stats(out, icons.size(), st);
    return 0;
}
