// bitmap_sources.cpp: Unifont hex and PCF readers.
#include "bitmap_sources.h"

#include <cstdio>
#include <sstream>

// ---- Unifont hex ----------------------------------------------------------------

static bool parse_hex_line(const std::string& line, uint32_t& code, SourceGlyph& g) {
    // A glyph line is a hex code, a colon and the bitmap digits, 16 rows from the top down. Lines
    // of another shape return false and the reader skips them.
    size_t colon = line.find(':');
    if (colon == std::string::npos) return false;
    std::string digits = line.substr(colon + 1);
    while (!digits.empty() && (digits.back() == '\r' || digits.back() == ' ')) digits.pop_back();
    // Sixteen rows of two digits make an 8-pixel glyph and sixteen rows of four a 16-pixel one; no
    // other length is accepted.
    if (digits.size() != 32 && digits.size() != 64) return false;
    code = std::stoul(line.substr(0, colon), nullptr, 16);
    g.width = digits.size() == 32 ? 8 : 16;
    int per_row = g.width / 4;
    for (int y = 0; y < 16; ++y) {
        uint32_t row = std::stoul(digits.substr(y * per_row, per_row), nullptr, 16);
        // Narrow rows move to the high byte so that both widths begin at bit 15: 0x18 is stored as
        // 0x1800.
        g.cell.rows[y] = uint16_t(g.width == 8 ? row << 8 : row);
    }
    return true;
}

std::map<uint32_t, SourceGlyph> src_read_hex(const std::string& path) {
    std::map<uint32_t, SourceGlyph> glyphs;
    std::vector<uint8_t> bytes = src_read_file(path);
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    std::string line;
    while (std::getline(in, line)) {
        uint32_t code;
        SourceGlyph g;
        // When a code occurs twice, the later line replaces the earlier one.
        if (parse_hex_line(line, code, g)) glyphs[code] = g;
    }
    return glyphs;
}

// ---- PCF ---------------------------------------------------------------------------

namespace {

constexpr uint32_t PCF_ACCELERATORS = 1u << 1;
constexpr uint32_t PCF_METRICS = 1u << 2;
constexpr uint32_t PCF_BITMAPS = 1u << 3;
constexpr uint32_t PCF_BDF_ENCODINGS = 1u << 5;
constexpr uint32_t PCF_BDF_ACCELERATORS = 1u << 8;
// This is a flag in a table's format word, not a table type, although its value equals
// PCF_BDF_ACCELERATORS.
constexpr uint32_t PCF_COMPRESSED_METRICS = 0x100;

// A bounds-checked reader over one table; its format word picks the byte order.
struct PcfTable {
    const std::vector<uint8_t>* data = nullptr;
    size_t pos = 0, end = 0;
    uint32_t format = 0;
    // Once a read runs past `end` this stays false and the read yields 0. Callers can therefore
    // read a whole group of fields and test once afterwards.
    bool ok = true;

    bool msb() const { return format & 4; }
    uint32_t u8() {
        if (pos + 1 > end) {
            ok = false;
            return 0;
        }
        return (*data)[pos++];
    }
    uint32_t u16() {
        // The two reads are separate declarators, so they happen in file order. Bytes 12 34 (hex)
        // give 0x1234 with the high byte first and 0x3412 otherwise.
        uint32_t a = u8(), b = u8();
        return msb() ? (a << 8 | b) : (b << 8 | a);
    }
    uint32_t u32() {
        uint32_t a = u16(), b = u16();
        return msb() ? (a << 16 | b) : (b << 16 | a);
    }
    // The cast through int16_t restores the sign: 0xFFFE becomes -2.
    int32_t i16() { return int16_t(u16()); }
    int32_t i32() { return int32_t(u32()); }
};

// Bearings and extents are in pixels around the glyph origin. The bitmap is right - left wide and
// ascent + descent high, while `width` is the advance.
struct PcfMetric {
    int left = 0, right = 0, width = 0, ascent = 0, descent = 0;
};

// The file header, the directory and each format word are little-endian whatever order a table's
// contents use. The caller must make sure that four bytes exist at `at`.
uint32_t le32(const std::vector<uint8_t>& d, size_t at) {
    return d[at] | d[at + 1] << 8 | d[at + 2] << 16 | uint32_t(d[at + 3]) << 24;
}

// Opens the table of the given type, positioned after its format word.
bool pcf_table(const std::vector<uint8_t>& d, uint32_t type, PcfTable& t) {
    if (d.size() < 8 || le32(d, 0) != 0x70636601u) return false;
    uint32_t count = le32(d, 4);
    // The size test ends the walk at the last whole 16-byte entry, even if the count claims more.
    for (uint32_t i = 0; i < count && 8 + 16 * (i + 1) <= d.size(); ++i) {
        size_t e = 8 + 16 * i;
        if (le32(d, e) != type) continue;
        size_t offset = le32(d, e + 12), size = le32(d, e + 8);
        // A table must lie inside the file and have room for its own format word, which is read
        // next.
        if (offset + size > d.size() || size < 4) return false;
        t = PcfTable{&d, offset + 4, offset + size, le32(d, offset)};
        return true;
    }
    return false;
}

std::vector<PcfMetric> pcf_metrics(const std::vector<uint8_t>& d) {
    std::vector<PcfMetric> out;
    PcfTable t;
    if (!pcf_table(d, PCF_METRICS, t)) return out;
    bool compressed = t.format & PCF_COMPRESSED_METRICS;
    uint32_t count = compressed ? t.u16() : t.u32();
    for (uint32_t i = 0; i < count && t.ok; ++i) {
        PcfMetric m;
        if (compressed) {
            // Compressed metrics are single bytes with a bias of 0x80, so 0x85 means 5 and 0x7E
            // means -2.
            m.left = int(t.u8()) - 0x80, m.right = int(t.u8()) - 0x80;
            m.width = int(t.u8()) - 0x80, m.ascent = int(t.u8()) - 0x80;
            m.descent = int(t.u8()) - 0x80;
        } else {
            m.left = t.i16(), m.right = t.i16(), m.width = t.i16();
            m.ascent = t.i16(), m.descent = t.i16();
            // Skips the attributes field, which would otherwise be taken for the next glyph's left
            // bearing.
            t.u16();
        }
        out.push_back(m);
    }
    // A truncated table gives an empty list instead of a partial one.
    return t.ok ? out : std::vector<PcfMetric>{};
}

// Font ascent and descent from the accelerator table.
bool pcf_font_extent(const std::vector<uint8_t>& d, int& ascent, int& descent) {
    PcfTable t;
    if (!pcf_table(d, PCF_BDF_ACCELERATORS, t) && !pcf_table(d, PCF_ACCELERATORS, t)) return false;
    // Eight bytes of flags and padding come before the font ascent.
    for (int i = 0; i < 8; ++i) t.u8();
    ascent = t.i32();
    descent = t.i32();
    return t.ok;
}

// Swaps nibbles, then pairs, then neighbouring bits: 0x16 becomes 0x61, 0x94 and finally 0x68.
uint8_t reverse_bits(uint8_t b) {
    b = uint8_t((b & 0xF0) >> 4 | (b & 0x0F) << 4);
    b = uint8_t((b & 0xCC) >> 2 | (b & 0x33) << 2);
    return uint8_t((b & 0xAA) >> 1 | (b & 0x55) << 1);
}

// Draws one bitmap into a 16 x 16 cell with its baseline at row `top`. Pixels that fall outside
// the cell are dropped.
Cell pcf_glyph(PcfTable t, size_t start, const PcfMetric& m, int top) {
    int pad = 1 << (t.format & 3);
    int w = m.right - m.left, h = m.ascent + m.descent;
    // Rows are padded to a multiple of `pad` bytes: 9 pixels need 2 bytes, which take 4 when pad
    // is 4.
    int stride = ((w + 7) / 8 + pad - 1) / pad * pad;
    bool msbit = t.format & 8;
    // Bytes come in scan units of 1, 2 or 4; a unit whose byte order differs
    // from the bit order holds its bytes reversed.
    int unit = 1 << (t.format >> 4 & 3);
    bool swap = unit > 1 && t.msb() != msbit;
    Cell c;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int k = x / 8;
            // Mirrors the byte's place within its unit: with units of 4, byte 1 is fetched from
            // place 2 and byte 4 from place 7.
            if (swap) k = k / unit * unit + (unit - 1 - k % unit);
            size_t at = start + size_t(y) * stride + k;
            // A bitmap that runs past the table leaves the remaining pixels blank instead of
            // reading beyond it.
            if (at >= t.end) continue;
            uint8_t byte = (*t.data)[at];
            if (!msbit) byte = reverse_bits(byte);
            int cx = m.left + x, cy = top - m.ascent + y;
            if ((byte >> (7 - x % 8)) & 1 && cx >= 0 && cx < 16 && cy >= 0 && cy < 16) cell_set(c, cx, cy);
        }
    }
    return c;
}

std::vector<Cell> pcf_bitmaps(const std::vector<uint8_t>& d, const std::vector<PcfMetric>& metrics, int top) {
    std::vector<Cell> out;
    PcfTable t;
    if (!pcf_table(d, PCF_BITMAPS, t)) return out;
    uint32_t count = t.u32();
    // Metric i describes bitmap i, so lists of different lengths cannot be paired.
    if (count != metrics.size()) return out;
    std::vector<uint32_t> offsets(count);
    for (uint32_t& o : offsets) o = t.u32();
    // Skips the four total sizes, one for each row padding. `t.pos` then stands at the start of
    // the bitmap data, from which the offsets count.
    for (int i = 0; i < 4; ++i) t.u32();
    if (!t.ok) return out;
    for (uint32_t i = 0; i < count; ++i) out.push_back(pcf_glyph(t, t.pos + offsets[i], metrics[i], top));
    return out;
}

}  // namespace

std::map<uint32_t, SourceGlyph> src_read_pcf(const std::string& path, int baseline) {
    std::map<uint32_t, SourceGlyph> glyphs;
    std::vector<uint8_t> d = src_read_file(path);
    std::vector<PcfMetric> metrics = pcf_metrics(d);
    int ascent = 0, descent = 0;
    if (metrics.empty() || !pcf_font_extent(d, ascent, descent)) return glyphs;
    // A baseline of 0 or more is used as given. Otherwise a font 16 rows high puts it at its
    // ascent, and any other height is centred: ascent 10 and descent 2 leave 4 spare rows, so the
    // baseline is 12.
    int top = baseline >= 0 ? baseline : ascent + descent == 16 ? ascent : ascent + (16 - ascent - descent) / 2;
    std::vector<Cell> cells = pcf_bitmaps(d, metrics, top);
    PcfTable t;
    if (cells.empty() || !pcf_table(d, PCF_BDF_ENCODINGS, t)) return glyphs;
    // The limits of the low byte come first in the file, then those of the high byte.
    uint32_t min2 = t.u16(), max2 = t.u16(), min1 = t.u16(), max1 = t.u16();
    t.u16();  // default char
    for (uint32_t b1 = min1; b1 <= max1 && t.ok; ++b1) {
        for (uint32_t b2 = min2; b2 <= max2 && t.ok; ++b2) {
            uint32_t index = t.u16();
            // 0xFFFF marks a code without a glyph. Testing `t.ok` first matters because a read
            // past the end returns 0, which would pass for glyph 0. The key joins both bytes: 0x30
            // and 0x42 give 0x3042.
            if (t.ok && index != 0xFFFF && index < cells.size())
                glyphs[b1 << 8 | b2] = SourceGlyph{cells[index], metrics[index].width};
        }
    }
    return glyphs;
}
