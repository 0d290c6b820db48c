// convert_support.cpp: the scratch directory, running programs, fixtures.

#include "convert_support.h"

#include "picture/palette.h"

#include <fcntl.h>
#include <png.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

// The directory iterator gives entries in no set order, so the sort is what lets two listings be
// compared with ==, as the tests do to find files left behind. Only the top level is listed.
std::vector<std::string> Scratch::names() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir.path)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> in_scratch(const Scratch& s, const std::vector<std::string>& args) {
    std::vector<std::string> out;
    for (const std::string& a : args) out.push_back(a.size() > 1 && a[0] == '@' ? s.path(a.substr(1)) : a);
    return out;
}

std::map<std::string, Bytes> snapshot(const Scratch& s) {
    std::map<std::string, Bytes> files;
    for (const std::string& name : s.names()) files[name] = read_file(s.path(name));
    return files;
}

namespace {

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs argv[0] (searched on PATH) with stdin from a file and stdout and stderr sent to files.
Outcome spawn(const std::vector<std::string>& args, const std::string& input = "/dev/null") {
    // The logs get a scratch directory of their own, so that they do not show up in a listing of
    // the caller's. It is removed on return, after both files have been read into the result.
    Scratch logs;
    std::string out = logs.path("out"), err = logs.path("err");
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid;
    // posix_spawnp returns the error number itself, 0 when the program started; there is a child
    // to wait for only then, so `rc` is checked before the wait.
    int rc = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    int status = 0;
    if (rc != 0) return {127, "", "cannot start " + args[0]};
    waitpid(pid, &status, 0);
    // A program ended by a signal gives 128 plus the signal's number, 139 for a segmentation fault
    // (11), so a crash is not taken for the exit status 1 or 2 that the error tests expect.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), slurp(out), slurp(err)};
}

}  // namespace

Outcome run_convert(const std::vector<std::string>& args, const std::string& input) {
    std::vector<std::string> all{CONVERT_PROGRAM};
    all.insert(all.end(), args.begin(), args.end());
    return spawn(all, input);
}

bool have_tool(const std::string& name) {
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

Outcome run_tool(const std::vector<std::string>& args) { return spawn(args); }

// The header is 22 bytes: 16 that end in a zero, a 1, the count, and four more. The count need not
// match the icons: two icons with `count` 3 give 22 + 512 bytes that claim a third. It is kept in
// one byte, so 256 would be written as 0.
Bytes set_file_bytes(const std::vector<Bytes>& icons, int count) {
    Bytes b = {'T', 'o', 'v', 'r', 'e', 'n', 'k', ' ', 'I',
               'c', 'o', 'n', '_', '_', '_', 0,   1,   uint8_t(count < 0 ? icons.size() : size_t(count)),
               16,  0,   16,  0};
    for (const Bytes& icon : icons) b.insert(b.end(), icon.begin(), icon.end());
    return b;
}

void write_png(const std::string& path, uint32_t w, uint32_t h, uint32_t format, const Bytes& pixels,
               const Bytes& colormap, uint32_t colormap_entries) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    img.width = w;
    img.height = h;
    img.format = format;
    img.colormap_entries = colormap_entries;
    if (!png_image_write_to_file(&img, path.c_str(), 0, pixels.data(), 0, colormap.empty() ? nullptr : colormap.data()))
        throw std::runtime_error("cannot write fixture " + path);
}

void write_png16(const std::string& path, uint32_t w, uint32_t h, const std::vector<uint16_t>& samples) {
    FILE* f = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // The order of the tests matters: png_jmpbuf needs a valid `png`, and a non-null `info` proves
    // it. A libpng error in a later call jumps back here and becomes the exception.
    if (!f || !info || setjmp(png_jmpbuf(png))) throw std::runtime_error("cannot write fixture " + path);
    png_init_io(png, f);
    png_set_IHDR(png, info, w, h, 16, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<uint8_t> row(size_t(w) * 6);
    for (uint32_t y = 0; y < h; y++) {
        for (size_t i = 0; i < size_t(w) * 3; i++) {
            const uint16_t v = samples[size_t(y) * w * 3 + i];
            // PNG stores the high byte first: 0x1234 becomes 0x12, 0x34, whatever the machine's
            // own order.
            row[2 * i] = uint8_t(v >> 8), row[2 * i + 1] = uint8_t(v);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

Bytes read_png_rgba(const std::string& path, uint32_t* w, uint32_t* h) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) return {};
    // The format is set between the two calls: libpng converts to it, and PNG_IMAGE_SIZE depends
    // on it, four bytes a pixel here. A failure returns no bytes and leaves `w` and `h` untouched.
    img.format = PNG_FORMAT_RGBA;
    Bytes out(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, out.data(), 0, nullptr)) return {};
    *w = img.width;
    *h = img.height;
    return out;
}

Bytes default_rgb() {
    Bytes out(768);
    // The top two of the six bits are repeated at the bottom, so that 0 stays 0 and 63 becomes 252
    // | 3 = 255; the shift alone would stop at 252.
    for (int i = 0; i < 768; i++) out[i] = uint8_t((pal_default_table[i] << 2) | (pal_default_table[i] >> 4));
    return out;
}

Bytes pattern_icon(int seed, int step) {
    Bytes icon(256);
    for (int i = 0; i < 256; i++) icon[i] = uint8_t((seed + i * step) % 256);
    return icon;
}
