// fonts.cpp: a PNG sample sheet of Hangul, English and special font files.

#include "convert.h"

#include "text/font.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t CV_SPEC_WIDTH = 8 + 21 * 16 + 8;  // a margin, 21 glyphs of 16, a margin
constexpr uint8_t CV_PAPER = 15, CV_INK = 0, CV_LABEL = 1, CV_GUIDE = 7;

// Which font a file is, by its exact size (font files have no header).
enum class FontKind { hangul, english, special };

FontKind cv_font_kind(const std::string& path, size_t size) {
    if (size == FNT_HANGUL_FILE_BYTES) return FontKind::hangul;
    if (size == FNT_ENGLISH_BYTES) return FontKind::english;
    if (size == FNT_SPECIAL_BYTES) return FontKind::special;
    throw CvError(path, "not a font file: " + std::to_string(size) + " bytes (a Hangul font has " +
                            std::to_string(FNT_HANGUL_FILE_BYTES) + ", an English one " +
                            std::to_string(FNT_ENGLISH_BYTES) + ", the special font " +
                            std::to_string(FNT_SPECIAL_BYTES) + ")");
}

// The sheet's canvas, growing downwards as rows are added.
struct Canvas {
    Bytes pixels;
    uint32_t y = 8;
};

void cv_grow(Canvas& c, uint32_t rows) { c.pixels.resize(size_t(CV_SPEC_WIDTH) * (c.y + rows + 8), CV_PAPER); }

// Plots a glyph `bytes_a_row` (1 or 2) wide and 16 rows high; set bits are ink.
void cv_plot(Canvas& c, uint32_t x, uint32_t y, const uint8_t* glyph, int bytes_a_row, uint8_t colour) {
    for (int row = 0; row < 16; row++)
        for (int bit = 0; bit < 8 * bytes_a_row; bit++)
            if (glyph[row * bytes_a_row + bit / 8] & (0x80 >> (bit % 8)))
                c.pixels[size_t(y + row) * CV_SPEC_WIDTH + x + bit] = colour;
}

// The labels' glyphs: a copy of the first English font given, so that each
// section can load its own font; empty when no English font is given.
Bytes cv_label_font;

// Lines of at most `bytes` bytes (8 pixels each), broken at spaces where it
// can be and never inside a two-byte Johab code.
std::vector<std::string> cv_wrap(const std::string& text, size_t bytes) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = std::min(text.size(), at + bytes);
        if (end < text.size()) {
            size_t space = text.rfind(' ', end);
            if (space != std::string::npos && space > at) end = space;
            else
                for (size_t k = at; k < end; k += (uint8_t(text[k]) & 0x80) ? 2 : 1)
                    if (k + ((uint8_t(text[k]) & 0x80) ? 2 : 1) > end) end = k;
        }
        lines.push_back(text.substr(at, end - at));
        at = end;
        while (at < text.size() && text[at] == ' ') at++;
    }
    return lines;
}

constexpr size_t CV_LINE_BYTES = (CV_SPEC_WIDTH - 16) / 8;  // what fits between the margins

// Rows of ASCII text in the label font, wrapped to the sheet's width.
void cv_label(Canvas& c, const std::string& text) {
    for (const std::string& line : cv_wrap(text, CV_LINE_BYTES)) {
        cv_grow(c, 18);
        for (uint32_t i = 0; i < line.size(); i++) {
            uint8_t ch = uint8_t(line[i]);
            if (!cv_label_font.empty() && ch > 0x20 && ch < 0x7F)
                cv_plot(c, 8 + i * 8, c.y, &cv_label_font[(ch - 0x21) * 16], 1, CV_LABEL);
        }
        c.y += 18;
    }
}

// `count` glyphs of `size` bytes from `table`, `per_row` a row, on guide cells.
void cv_glyph_rows(Canvas& c, const uint8_t* table, int count, int per_row, int bytes_a_row) {
    int width = 8 * bytes_a_row;
    for (int i = 0; i < count; i += per_row) {
        cv_grow(c, 18);
        for (int k = i; k < count && k < i + per_row; k++) {
            uint32_t x = 8 + uint32_t(k - i) * uint32_t(width);
            for (int row = 0; row < 16; row++) c.pixels[size_t(c.y + row) * CV_SPEC_WIDTH + x] = CV_GUIDE;
            cv_plot(c, x, c.y, table + k * 16 * bytes_a_row, bytes_a_row, CV_INK);
        }
        c.y += 18;
    }
}

// A Johab text drawn the way the library composes it: each syllable is its
// present jamo glyphs plotted over one another; wrapped to the sheet's width.
void cv_johab_line(Canvas& c, const char* text) {
    for (const std::string& line : cv_wrap(text, CV_LINE_BYTES)) {
        cv_grow(c, 18);
        fnt_text_cursor = reinterpret_cast<const uint8_t*>(line.c_str());
        uint32_t x = 8;
        while (*fnt_text_cursor) {
            if (fnt_next_char()) {
                fnt_compose();
                if (fnt_initial) cv_plot(c, x, c.y, fnt_initial_glyph, 2, CV_INK);
                if (fnt_medial) cv_plot(c, x, c.y, fnt_medial_glyph, 2, CV_INK);
                if (fnt_final) cv_plot(c, x, c.y, fnt_final_glyph, 2, CV_INK);
                x += 16;
            } else {
                if (const uint8_t* g = fnt_ascii_glyph(uint8_t(fnt_ascii_index + 0x20)))
                    cv_plot(c, x, c.y, g, 1, CV_INK);
                x += 8;
            }
        }
        c.y += 18;
    }
}

// 다람쥐 헌 쳇바퀴에 타고파 (a sentence with most jamo), in Johab.
const char CV_HANGUL_SAMPLE[] =
    "\x94\x61\x9c\x71\xba\xe1 \xd0\xe5 \xc1\x55\xa4\x61\xc6\xe1\xb5\x41 \xc8\x61\x89\xa1\xcc\x61";
const char CV_ENGLISH_SAMPLE[] = "The quick brown fox jumps over the lazy dog 0123456789";

void cv_hangul_sheet(Canvas& c, const std::string& name) {
    cv_label(c, name + ": Hangul font");
    cv_label(c, "Initials, sets 0-5");
    cv_glyph_rows(c, fnt_initials, 6 * 19, 19, 2);
    cv_label(c, "Medials, sets 0-1");
    cv_glyph_rows(c, fnt_medials, 2 * 21, 21, 2);
    cv_label(c, "Finals");
    cv_glyph_rows(c, fnt_finals, 28, 14, 2);
    cv_johab_line(c, CV_HANGUL_SAMPLE);
}

void cv_english_sheet(Canvas& c, const std::string& name) {
    cv_label(c, name + ": English font, 21h-7Eh");
    cv_glyph_rows(c, fnt_english, 94, 42, 1);
    cv_johab_line(c, CV_ENGLISH_SAMPLE);
}

void cv_special_sheet(Canvas& c, const std::string& name) {
    cv_label(c, name + ": special font");
    cv_glyph_rows(c, fnt_special, FNT_SPECIAL_BYTES / 16, 42, 1);
}

// What each kind of font file draws.
using SectionDrawer = void (*)(Canvas&, const std::string&);
const SectionDrawer cv_section_drawers[] = {cv_hangul_sheet, cv_english_sheet, cv_special_sheet};

// Loads one font file into the library's tables, then draws its section
// labelled with the file's name, so that two fonts of a kind each show.
void cv_font_section(Canvas& c, const std::string& path, const Bytes& bytes, FontKind kind) {
    if (kind == FontKind::hangul) cv_with_path(path, fnt_load_hangul);
    if (kind == FontKind::english) std::memcpy(fnt_english, bytes.data(), FNT_ENGLISH_BYTES);
    if (kind == FontKind::special) std::memcpy(fnt_special, bytes.data(), FNT_SPECIAL_BYTES);
    std::string name = path.substr(path.rfind('/') + 1);
    cv_section_drawers[int(kind)](c, name == "-" ? "standard input" : name);
}

}  // namespace

int cv_font_to_png(const CvArgs& args) {
    if (args.files.size() < 2) cv_usage_error("font-to-png takes one or more font files and a PNG name");
    const std::string& out = args.files.back();
    std::vector<std::string> inputs(args.files.begin(), args.files.end() - 1);
    uint32_t scale = uint32_t(cv_number(args, "--scale", 1, 1, 16));
    cv_check_outputs({out}, FileKind::png, inputs, args);
    std::vector<Bytes> files;
    std::vector<FontKind> kinds;
    for (const std::string& in : inputs) {
        files.push_back(cv_read_file(in, CV_MAX_FONT_FILE));
        kinds.push_back(cv_font_kind(in, files.back().size()));
        if (kinds.back() == FontKind::english && cv_label_font.empty()) cv_label_font = files.back();
    }
    Canvas c;
    for (size_t i = 0; i < inputs.size(); i++) cv_font_section(c, inputs[i], files[i], kinds[i]);
    uint32_t height = uint32_t(c.pixels.size() / CV_SPEC_WIDTH);
    Bytes big = cv_scale_up(c.pixels, CV_SPEC_WIDTH, height, scale);
    cv_write_file(out, cv_encode_png(CV_SPEC_WIDTH * scale, height * scale, big, cv_default_palette(), false));
    cv_tell(args, "wrote " + out);
    return 0;
}
