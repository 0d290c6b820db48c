// palettes.cpp: the palette file formats of other paint programs (GIMP .gpl,
// JASC .pal, Photoshop .act) and the raw 768-byte 6-bit DAC dump.

#include "convert.h"

#include "picture/palette.h"

#include <cstdio>
#include <cstring>
#include <sstream>

namespace {

// Turns palettes between the 768 6-bit levels that a Palette holds and four file formats.
// cv_decode_palette picks a decoder by the opening words, then by size and name; both text formats
// end in cv_parse_colour_lines, and 8-bit colours pass through cv_from_8bit, which narrows them.
// cv_encode_palette goes the other way and widens the levels again, except for the raw format,
// which holds them as they are. cv_palette ties the two together as a command, settling the format
// and checking the output before it loads anything. Bad content is reported by throwing a CvError
// that names the file.
Palette cv_from_8bit(const uint8_t* rgb, size_t entries) {
    // Starts from zeros, so a table of fewer than 256 entries leaves the rest black. More than 256
    // would run past the array; callers keep to that.
    Palette pal{};
    for (size_t i = 0; i < entries * 3; i++) pal.rgb[i] = cv_narrow(rgb[i]);
    return pal;
}

// Text lines without their line ends (LF or CR LF).
std::vector<std::string> cv_lines(const Bytes& bytes) {
    std::vector<std::string> lines;
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    for (std::string line; std::getline(in, line);) {
        // Without this the "0100" of a JASC file with CR LF ends would not compare equal.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// A whole number from lo to hi written in decimal digits alone; false for
// anything else, so that no value wraps around.
bool cv_whole(const std::string& word, int lo, int hi, int& v) {
    // Signs and blanks are refused along with letters. Nine digits reach 999999999, which fits an
    // int, so stoi below cannot throw.
    if (word.empty() || word.size() > 9 || word.find_first_not_of("0123456789") != std::string::npos) return false;
    v = std::stoi(word);
    return v >= lo && v <= hi;
}

// Reads "R G B" at the start of a line into three 8-bit values; the words
// after them (a colour's name) are not read.
bool cv_parse_rgb(const std::string& line, uint8_t* out, std::string& bad) {
    std::istringstream words(line);
    for (int k = 0; k < 3; k++) {
        std::string w;
        int v = 0;
        // If the line ends early w is still empty, so bad comes back empty and the caller leaves
        // the quoted word out of its message.
        if (!(words >> w) || !cv_whole(w, 0, 255, v)) return bad = w, false;
        out[k] = uint8_t(v);
    }
    return true;
}

// Colour lines from `first` on; blank lines and comments are skipped.
Palette cv_parse_colour_lines(const std::string& path, const std::vector<std::string>& lines, size_t first) {
    uint8_t rgb[768] = {};
    size_t n = 0;
    for (size_t i = first; i < lines.size(); i++) {
        // The blank test comes first, so an empty line is skipped before its first character is
        // looked at. A "#" counts as a comment just in the first column.
        if (lines[i].find_first_not_of(" \t") == std::string::npos || lines[i][0] == '#') continue;
        // Tested before the line is parsed, because a 257th colour would be written past the end
        // of rgb.
        if (n == 256) throw CvError(path, "holds more than 256 colours");
        std::string bad;
        if (!cv_parse_rgb(lines[i], rgb + n * 3, bad))
            throw CvError(path, "line " + std::to_string(i + 1) + " is not a colour (three levels 0-255)" +
                                    (bad.empty() ? "" : ": '" + bad + "'"));
        n++;
    }
    // Passes all 256 entries however many were read: a file of 16 colours leaves 16 to 255 black.
    return cv_from_8bit(rgb, 256);
}

Palette cv_decode_gpl(const std::string& path, const std::vector<std::string>& lines) {
    size_t i = 1;
    while (i < lines.size() && (lines[i].rfind("Name:", 0) == 0 || lines[i].rfind("Columns:", 0) == 0)) i++;
    return cv_parse_colour_lines(path, lines, i);
}

Palette cv_decode_jasc(const std::string& path, const std::vector<std::string>& lines) {
    int count = 0;
    if (lines.size() < 3 || lines[1] != "0100")
        throw CvError(path, "damaged JASC palette header (expected JASC-PAL, 0100, a count 1-256)");
    if (!cv_whole(lines[2], 1, 256, count))
        throw CvError(path, "line 3: the colour count '" + lines[2] + "' is not a number from 1 to 256");
    if (lines.size() < size_t(3 + count))
        throw CvError(path, "JASC palette announces " + std::to_string(count) + " colours but holds fewer");
    // Cuts the list after the announced colours, so lines behind them are not read. The three
    // header lines stay in it to keep the line numbers in error messages those of the file.
    return cv_parse_colour_lines(path, std::vector<std::string>(lines.begin(), lines.begin() + 3 + count), 3);
}

Palette cv_decode_raw(const std::string& path, const Bytes& bytes) {
    // Expects exactly 768 bytes, which cv_decode_palette has checked. A higher level is refused
    // and not scaled, as it shows that the file holds 8-bit colours.
    for (size_t i = 0; i < 768; i++)
        if (bytes[i] > 63)
            throw CvError(path, "byte " + std::to_string(i) + " is " + std::to_string(bytes[i]) +
                                    ", above 63: not a 6-bit palette (an 8-bit one would be named .act)");
    Palette pal;
    std::memcpy(pal.rgb, bytes.data(), 768);
    return pal;
}

std::string cv_encode_gpl(const Palette& pal, const std::string& title) {
    std::string out = "GIMP Palette\nName: " + title + "\nColumns: 16\n#\n";
    char line[64];
    for (int i = 0; i < 256; i++) {
        const uint8_t* c = pal.rgb + i * 3;
        // The longest line, "255 255 255", a tab, "Index 255" and the line end, takes 22
        // characters, well inside the buffer.
        std::snprintf(line, sizeof line, "%3d %3d %3d\tIndex %d\n", cv_widen(c[0]), cv_widen(c[1]), cv_widen(c[2]), i);
        out += line;
    }
    return out;
}

std::string cv_encode_jasc(const Palette& pal) {
    // Writes the full 256 colours, so the count in the header is fixed.
    std::string out = "JASC-PAL\r\n0100\r\n256\r\n";
    char line[32];
    for (int i = 0; i < 256; i++) {
        const uint8_t* c = pal.rgb + i * 3;
        std::snprintf(line, sizeof line, "%d %d %d\r\n", cv_widen(c[0]), cv_widen(c[1]), cv_widen(c[2]));
        out += line;
    }
    return out;
}

}  // namespace

Palette cv_default_palette() {
    Palette pal;
    std::memcpy(pal.rgb, pal_default_table, 768);
    return pal;
}

PalFormat cv_palette_format(const std::string& path, const std::string& name) {
    // A format given by name wins over the extension; the extension is used when there is none.
    std::string f = name.empty() ? cv_extension(path) : name;
    if (f == "gpl") return PalFormat::gpl;
    // As an extension pal means JASC, so a raw dump to a .pal file must be asked for with "raw".
    // As a format name "pal" is not accepted.
    if (f == "jasc" || (name.empty() && f == "pal")) return PalFormat::jasc;
    if (f == "raw") return PalFormat::raw;
    if (f == "act") return PalFormat::act;
    if (name.empty()) cv_usage_error(path + ": cannot tell the palette format from the name; give --format");
    cv_usage_error("unknown palette format '" + name + "' (gpl, jasc, raw, act)");
}

Bytes cv_encode_palette(const Palette& pal, PalFormat format, const std::string& title) {
    std::string text;
    if (format == PalFormat::gpl) text = cv_encode_gpl(pal, title);
    if (format == PalFormat::jasc) text = cv_encode_jasc(pal);
    // Both text formats begin with a header and cannot be empty, so getting past this line means
    // raw or act.
    if (!text.empty()) return Bytes(text.begin(), text.end());
    Bytes out(pal.rgb, pal.rgb + 768);
    if (format == PalFormat::act)
        for (uint8_t& v : out) v = cv_widen(v);
    return out;
}

Palette cv_decode_palette(const std::string& path, const Bytes& bytes) {
    if (cv_begins(bytes, "GIMP Palette")) return cv_decode_gpl(path, cv_lines(bytes));
    if (cv_begins(bytes, "JASC-PAL")) return cv_decode_jasc(path, cv_lines(bytes));
    bool act_size = bytes.size() == 768 || bytes.size() == 772;
    // Must come before the raw test: an 8-bit .act and a 6-bit dump can both be 768 bytes, and the
    // name is what tells them apart.
    if (act_size && cv_extension(path) == "act") {
        // Bytes 768 and 769 hold the number of colours, high byte first: 00 10 means 16, and the
        // entries after those become black.
        size_t n = bytes.size() == 772 ? size_t(bytes[768] << 8 | bytes[769]) : 256;
        // A count of 0 or above 256 is read as a full table, which also keeps cv_from_8bit inside
        // its arrays.
        if (n == 0 || n > 256) n = 256;
        return cv_from_8bit(bytes.data(), n);
    }
    if (bytes.size() == 768) return cv_decode_raw(path, bytes);
    throw CvError(path, "not a palette file (GIMP .gpl, JASC .pal, 768-byte 6-bit .pal or .act)");
}

int cv_palette(const CvArgs& args) {
    if (args.files.size() != 2) cv_usage_error("palette takes a palette source and a palette file name");
    const std::string &in = args.files[0], &out = args.files[1];
    // "-" has no extension to tell the format from.
    if (out == "-" && !cv_has(args, "--format")) cv_usage_error("writing standard output needs --format");
    PalFormat format = cv_palette_format(out, cv_text(args, "--format", ""));
    // "default" is a built-in palette and not a file, so it is not listed as an input to protect.
    cv_check_outputs({out}, FileKind::palette, in == "default" ? std::vector<std::string>{} : std::vector{in}, args);
    Palette pal = cv_load_palette(in, cv_number(args, "--picture", 0, 0, 63));
    // Without --name the title is the source as it was typed; of the four formats gpl is the one
    // that stores it.
    std::string title = cv_text(args, "--name", in == "default" ? "Marrowby default" : in);
    cv_write_file(out, cv_encode_palette(pal, format, title));
    cv_tell(args, "wrote " + out);
    return 0;
}
