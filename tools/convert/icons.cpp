// icons.cpp: icon sets to PNG sheets and back.

#include "convert.h"

#include "editor.h"

#include <cstdio>
#include <cstring>
#include <set>

namespace {

constexpr uint32_t CV_ICON = ED_ICON_SIZE;
constexpr char CV_SCRATCH_SET[] = "SET.ICO";

// The icons of a sheet, cut row by row into 16 x 16 cells.
std::vector<Bytes> cv_cut_cells(const Bytes& pixels, uint32_t width, uint32_t height) {
    std::vector<Bytes> cells;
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
    size_t pixels = 0, transparent = 0, exact = 0;
    double distance = 0, worst = 0;  // OKLab distances summed, and the largest
    std::set<uint32_t> colours, exact_colours;
};

void cv_count_exact(const PngImage& img, const Bytes& mapped, const Palette& pal, MapStats& st) {
    for (size_t i = 0; i < mapped.size(); i++) {
        const uint8_t* p = cv_pixel_rgba(img, i);
        st.pixels++;
        if (p[3] < 128) {
            st.transparent++;
            continue;
        }
        uint32_t rgb = uint32_t(p[0]) << 16 | p[1] << 8 | p[2];
        st.colours.insert(rgb);
        const uint8_t* c = pal.rgb + mapped[i] * 3;
        const uint8_t shown[3] = {cv_widen(c[0]), cv_widen(c[1]), cv_widen(c[2])};
        double d = cv_oklab_distance(p, shown);
        st.distance += d;
        st.worst = std::max(st.worst, d);
        if (d == 0) st.exact++, st.exact_colours.insert(rgb);
    }
}

void cv_print_stats(const std::string& out, size_t icons, const MapStats& st) {
    size_t opaque = st.pixels - st.transparent;
    std::printf("%s: %zu icons; %zu pixels, %zu transparent; %zu of %zu opaque pixels and %zu of %zu colours "
                "exactly in the palette, the rest mapped to the nearest (OKLab distance %.3f on average, "
                "%.3f at most)\n",
                out.c_str(), icons, st.pixels, st.transparent, st.exact, opaque, st.exact_colours.size(),
                st.colours.size(), opaque ? st.distance / double(opaque) : 0.0, st.worst);
}

// One input PNG as icons: unscaled, mapped to the palette, cut into cells; a
// sheet's trailing blank cells are its padding and are dropped.
std::vector<Bytes> cv_icons_of(const std::string& path, const CvArgs& args, const Palette& pal, MapStats& st) {
    uint32_t scale = uint32_t(cv_number(args, "--scale", 1, 1, 64));
    PngImage img = cv_read_png(path);
    uint32_t cell = CV_ICON * scale;
    if (img.width % cell || img.height % cell)
        throw CvError(path, std::to_string(img.width) + " x " + std::to_string(img.height) +
                                " pixels is not a whole number of " + std::to_string(cell) + " x " +
                                std::to_string(cell) + " cells");
    img = cv_unscale(img, scale);
    Bytes mapped = cv_map_image(img, pal, cv_has(args, "--dither"), CV_ICON);
    cv_count_exact(img, mapped, pal, st);
    std::vector<Bytes> cells = cv_cut_cells(mapped, img.width, img.height);
    if (cells.size() > 1 && !cv_has(args, "--count"))
        while (!cells.empty() && cv_blank(cells.back())) cells.pop_back();
    return cells;
}

// The sheet's pixels: `columns` cells a row, unused cells blank.
Bytes cv_sheet(const std::vector<Bytes>& icons, uint32_t columns, uint32_t rows) {
    uint32_t width = columns * CV_ICON;
    Bytes sheet(size_t(width) * rows * CV_ICON, ED_BLANK_COLOUR);
    for (size_t i = 0; i < icons.size(); i++) {
        uint32_t x0 = uint32_t(i % columns) * CV_ICON, y0 = uint32_t(i / columns) * CV_ICON;
        for (uint32_t y = 0; y < CV_ICON; y++)
            std::memcpy(&sheet[size_t(y0 + y) * width + x0], &icons[i][y * CV_ICON], CV_ICON);
    }
    return sheet;
}

// Says on stderr where a set file holds less or more than the editor reads.
void cv_warn_set_shape(const std::string& path, const Bytes& bytes) {
    SetShape shape = cv_set_shape(bytes);
    if (shape.count > ED_MAX_ICONS)
        std::fprintf(stderr, "marrowby-convert: %s: warning: count %d, only the first 42 icons are read\n",
                     path.c_str(), shape.count);
    if (bytes.size() < shape.want)
        std::fprintf(stderr, "marrowby-convert: %s: warning: the file ends inside icon %zu; the rest is blank\n",
                     path.c_str(), shape.cut_icon);
}

}  // namespace

SetShape cv_set_shape(const Bytes& bytes) {
    if (bytes.size() <= 17) return {-1, ED_HEADER_BYTES, 0};
    int count = bytes[17];
    size_t want = ED_HEADER_BYTES + size_t(std::min(count, int(ED_MAX_ICONS))) * ED_ICON_PIXELS;
    size_t held = bytes.size() > ED_HEADER_BYTES ? bytes.size() - ED_HEADER_BYTES : 0;
    return {count, want, held / ED_ICON_PIXELS};
}

std::vector<Bytes> cv_read_set(const std::string& path) {
    Bytes bytes = cv_read_file(path);  // names the file and the reason when it cannot be read
    uint8_t read = 0;
    cv_in_scratch(CV_SCRATCH_SET, path, [&] {
        ed_clear_slots();
        ed_set.count = 0;
        std::strcpy(ed_set.file_name, CV_SCRATCH_SET);
        read = ed_read_set_file();
    });
    if (!read) throw CvError(path, "not an icon set file (it does not begin with \"Tovrenk Icon___\" and a zero)");
    cv_warn_set_shape(path, bytes);
    std::vector<Bytes> icons;
    for (int i = 0; i < ed_set.count; i++)
        icons.emplace_back(ed_set.slots[i].pixels, ed_set.slots[i].pixels + ED_ICON_PIXELS);
    return icons;
}

void cv_write_set(const std::string& path, const std::vector<Bytes>& icons) {
    Bytes bytes;
    cv_in_scratch(CV_SCRATCH_SET, "", [&] {
        ed_init_store();
        ed_clear_slots();
        for (size_t i = 0; i < icons.size(); i++)
            std::memcpy(ed_set.slots[i].pixels, icons[i].data(), ED_ICON_PIXELS);
        ed_set.count = int16_t(icons.size());
        std::strcpy(ed_set.file_name, CV_SCRATCH_SET);
        if (ed_save_set() != 0) throw CvError(path, "cannot write the set into the scratch directory");
        bytes = cv_read_file(CV_SCRATCH_SET);
    });
    cv_write_file(path, bytes);
}

int cv_set_to_png(const CvArgs& args) {
    if (args.files.size() != 2) cv_usage_error("set-to-png takes a set file and a PNG name");
    const std::string &in = args.files[0], &out = args.files[1];
    uint32_t columns = uint32_t(cv_number(args, "--columns", 6, 1, ED_MAX_ICONS));
    uint32_t scale = uint32_t(cv_number(args, "--scale", 1, 1, 64));
    cv_check_not_input(out, {in});
    Palette pal = cv_palette_option(args);
    std::vector<Bytes> icons = cv_read_set(in);
    if (icons.empty()) throw CvError(in, "holds no icons (count 0); there is nothing to draw");
    columns = std::min<uint32_t>(columns, uint32_t(icons.size()));
    uint32_t rows = uint32_t((icons.size() + columns - 1) / columns);
    Bytes sheet = cv_scale_up(cv_sheet(icons, columns, rows), columns * CV_ICON, rows * CV_ICON, scale);
    Bytes png = cv_encode_png(columns * CV_ICON * scale, rows * CV_ICON * scale, sheet, pal,
                              cv_has(args, "--transparent"));
    cv_write_file(out, png);
    return 0;
}

int cv_png_to_set(const CvArgs& args) {
    if (args.files.size() < 2) cv_usage_error("png-to-set takes one or more PNG files and a set file name");
    const std::string& out = args.files.back();
    std::vector<std::string> inputs(args.files.begin(), args.files.end() - 1);
    int count = cv_number(args, "--count", -1, 0, ED_MAX_ICONS);
    cv_check_not_input(out, inputs);
    Palette pal = cv_palette_option(args);
    std::vector<Bytes> icons;
    MapStats st;
    for (const std::string& in : inputs) {
        for (Bytes& icon : cv_icons_of(in, args, pal, st)) {
            if (count >= 0 && int(icons.size()) == count) break;
            if (icons.size() == size_t(ED_MAX_ICONS))
                throw CvError(in, "brings the set to 43 icons; a set holds at most 42 (--count takes the first N)");
            icons.push_back(icon);
        }
    }
    if (count > int(icons.size()))
        throw CvError(inputs.back(), "holds " + std::to_string(icons.size()) + " icons, fewer than --count " +
                                         std::to_string(count));
    cv_write_set(out, icons);
    if (cv_has(args, "--stats")) cv_print_stats(out, icons.size(), st);
    return 0;
}
