// info.cpp: what a file holds, and whether it is damaged.

#include "convert.h"

#include "picture/picture.h"
#include "set_file.h"
#include "text/font.h"

#include <cstdio>

namespace {

// Low byte first: the bytes 12h 01h 00h 00h give 274. The caller must have made sure that at + 3
// lies within b, as nothing here tests it. Each byte is widened before its shift, so a top byte of
// 80h or more does not run into a sign bit.
uint32_t cv_le32(const Bytes& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// What was found; `verdict` is "sound" unless a fault (or a file that cannot
// be read) made it "DAMAGED", "MISSING" or "UNREADABLE".
struct Verdict {
    // cv_info compares this text with "sound" to choose the exit status, so the wording counts for
    // more than the printout.
    std::string verdict = "sound";
    std::vector<std::string> lines;
};

void cv_say(Verdict& v, const std::string& line) { v.lines.push_back(line); }
// Adds to what was already found, so several faults can gather in one report. It returns nothing,
// which lets callers write "return cv_fault(...)" to stop at once.
void cv_fault(Verdict& v, const std::string& line) {
    v.verdict = "DAMAGED";
    v.lines.push_back("damaged: " + line);
}

// An icon set's header fields and whether the icons it announces are all there.
void cv_info_set(const Bytes& b, Verdict& v) {
    SetShape shape = cv_set_shape(b);
    cv_say(v, "icon set file, magic \"Tovrenk Icon___\", " + std::to_string(b.size()) + " bytes");
    // Without a count the checks below have nothing to measure against, so the report ends here.
    if (shape.count < 0) return cv_fault(v, "the file ends before the icon count");
    cv_say(v, "icon count " + std::to_string(shape.count) +
                  (shape.count > ED_MAX_ICONS ? ", above 42: not damage, the editor reads the first 42 icons" : ""));
    // The size is tested first because the bytes after it are indexed directly. Odd values here
    // are only noted and leave the verdict as it is.
    if (b.size() >= ED_HEADER_BYTES && (b[16] != 1 || b[18] != 16 || b[19] || b[20] != 16 || b[21]))
        cv_say(v, "header bytes 16-21 are not 1, 16, 16 (not read; the next save writes them anew)");
    if (b.size() < shape.want)
        return cv_fault(v, "the file ends inside icon " + std::to_string(shape.cut_icon) + " (" +
                               std::to_string(b.size()) + " of " + std::to_string(shape.want) + " bytes)");
    if (b.size() > shape.want)
        cv_say(v, std::to_string(b.size() - shape.want) + " bytes behind the last icon, never read");
}

// A picture file: its count, and each picture's record as the loader finds it.
void cv_info_picture(const std::string& path, const Bytes& b, Verdict& v) {
    cv_say(v, "picture file, magic \"Tovrenk Picture\", " + std::to_string(b.size()) + " bytes");
    // Must come before the count and the offsets are read: 64 offsets of 4 bytes from byte 18 end
    // exactly at 274, so past this test the loop stays within the file.
    if (b.size() < PIC_HEADER_BYTES) return cv_fault(v, "the file ends inside the 274-byte header");
    int count = b[17];
    cv_say(v,
           "picture count " + std::to_string(count) + (count > PIC_MAX_PICTURES ? ", of which 64 have an offset" : ""));
    // The count is one byte and can reach 255, but the header has room for 64 offsets; a count of
    // 200 lists pictures 0 to 63.
    for (int n = 0; n < std::min(count, int(PIC_MAX_PICTURES)); n++) {
        // Picture 2, for example, has its offset in bytes 26 to 29.
        uint32_t at = cv_le32(b, 18 + size_t(n) * 4);
        std::string head = "picture " + std::to_string(n) + " at " + std::to_string(at) + ": ";
        // The sum is made in 64 bits; in 32 bits an offset near FFFFFFFFh would wrap round to a
        // small number and pass. A bad record does not end the loop, so the pictures after it are
        // still reported.
        if (uint64_t(at) + PIC_RECORD_HEAD_BYTES > b.size()) {
            cv_fault(v, head + "the record lies past the end of the file");
            continue;
        }
        uint16_t length = uint16_t(b[at] | b[at + 1] << 8);
        std::string kind = b[at + 2] ? "run-length coded, " + std::to_string(length) + " bytes" : "raw";
        cv_say(v, head + "320 x 200, " + kind + (b[at + 3] ? ", with palette" : ", no palette"));
        // The pixels are tested by the loader itself, which works from the path; the bytes in b
        // serve only for the description above.
        uint8_t status = cv_with_path(path, [&](const char* p) { return pic_load(p, uint16_t(n)); });
        if (status == PIC_BAD_RECORD) cv_fault(v, head + "the palette or the pixels run past the end of the file");
        if (status == PIC_DATA_SHORT) cv_fault(v, head + "the pixel data does not give 320 x 200 pixels");
    }
}

void cv_info_png(const std::string& path, Verdict& v) {
    PngImage img = cv_read_png_header(path);
    // The table has four bytes a colour, so 1024 bytes are 256 colours.
    std::string kind = img.indexed ? "indexed, " + std::to_string(img.table.size() / 4) + " colours" : "true colour";
    cv_say(v, "PNG, " + std::to_string(img.width) + " x " + std::to_string(img.height) + ", " + kind);
    if (img.indexed && cv_table_matches(img, cv_default_palette()))
        cv_say(v, "its colour table is the default palette (indexes are kept on import)");
    // A sheet of 96 x 112 gives 6 x 7 = 42 cells; if either side is no multiple of 16 the line is
    // left out.
    if (img.width % 16 == 0 && img.height % 16 == 0)
        cv_say(v, std::to_string((img.width / 16) * (img.height / 16)) + " cells of 16 x 16");
}

// The size alone tells the fonts apart. At 16 bytes a glyph, 94 glyphs make 1504 and 14 make 224;
// the Hangul file has 114 + 42 + 28 = 184 shapes of 32 bytes, which make 5888.
void cv_info_font(size_t size, Verdict& v) {
    if (size == FNT_HANGUL_FILE_BYTES) return cv_say(v, "Hangul font: 6 x 19 initials, 2 x 21 medials, 28 finals");
    if (size == FNT_ENGLISH_BYTES) return cv_say(v, "English font: 94 glyphs of 8 x 16, 21h-7Eh");
    if (size == FNT_SPECIAL_BYTES) return cv_say(v, "special font: 224 bytes, 14 glyphs of 8 x 16");
    cv_fault(v, "a font file of " + std::to_string(size) + " bytes; a font holds 5888, 1504 or 224");
}

// A palette file told by its content (a raw 6-bit dump has no header), or
// an .act file by its name.
bool cv_info_palette(const std::string& path, const Bytes& b, FileKind kind, Verdict& v) {
    std::string ext = cv_extension(path);
    if (kind != FileKind::palette && ext != "gpl" && ext != "pal" && ext != "act") return false;
    // The colours are not kept. A CvError thrown here passes through cv_examine and becomes a
    // fault in cv_info.
    cv_decode_palette(path, b);
    cv_say(v, "palette file, 256 entries as read");
    return true;
}

void cv_info_other(const std::string& path, const Bytes& b, Verdict& v) {
    // Cannot be a PNG, an icon set or a picture here, since cv_examine has already taken those by
    // the same tests.
    const FileKind kind = cv_kind_of(path, b);
    if (cv_info_palette(path, b, kind, v)) return;
    // Goes by the name, not by kind: cv_kind_of says font only when the size fits, and a .fnt file
    // of a wrong size should be reported as a bad font.
    if (cv_extension(path) == "fnt") return cv_info_font(b.size(), v);
    if (kind == FileKind::packed)
        return cv_say(v, "packed screen: no header, " + std::to_string(b.size()) + " bytes giving 320 x 200 pixels");
    if (b.size() <= PIC_PACKED_SCREEN_MAX)
        return cv_fault(v, "not a file this system knows (nor a packed screen: it does not give 320 x 200 pixels)");
    cv_fault(v, "not a file this system knows");
}

// Reads the file once and picks the report by its first bytes. Each 16-byte test takes in the zero
// that ends the magic and must stand before its 15-byte twin, which would match whole files as
// well and call them damaged.
Verdict cv_examine(const std::string& path) {
    Verdict v;
    Bytes b;
    try {
        b = cv_read_file(path, CV_MAX_ANY_FILE);
    } catch (const CvError& e) {
        // Depends on the exact message of the read error; with other wording a missing file would
        // be shown as UNREADABLE.
        v.verdict = std::string(e.what()) == "no such file" ? "MISSING" : "UNREADABLE";
        v.lines.push_back(e.what());
        return v;
    }
    if (cv_begins(b, {ED_MAGIC, 16})) cv_info_set(b, v);
    else if (cv_begins(b, {ED_MAGIC, 15}))
        cv_fault(v, "begins like an icon set file, but byte 15 is not the magic's zero");
    else if (cv_begins(b, {PIC_MAGIC, 16})) cv_info_picture(path, b, v);
    else if (cv_begins(b, {PIC_MAGIC, 15}))
        cv_fault(v, "begins like a picture file, but byte 15 is not the magic's zero");
    else if (cv_is_png(b)) cv_info_png(path, v);
    else cv_info_other(path, b, v);
    return v;
}

}  // namespace

int cv_info(const CvArgs& args) {
    if (args.files.empty()) cv_usage_error("info takes one or more files");
    int status = 0;
    for (const std::string& path : args.files) {
        Verdict v;
        try {
            // If this throws, v keeps its starting value, so the lines gathered inside cv_examine
            // are lost and the report holds just the fault added below.
            v = cv_examine(path);
        } catch (const CvError& e) {
            cv_fault(v, e.what());
        }
        std::printf("%s:\n", path.c_str());
        for (const std::string& line : v.lines) std::printf("  %s\n", line.c_str());
        std::printf("  verdict: %s\n", v.verdict.c_str());
        if (v.verdict != "sound") {
            std::fprintf(stderr, "marrowby-convert: %s: %s\n", path.c_str(), v.lines.back().c_str());
            // One file that is not sound settles the exit status, but the files after it are still
            // examined.
            status = CV_BAD_INPUT;
        }
    }
    return status;
}
