// kinds.cpp: what kind of file a name or its bytes are, and the checks that
// keep an output from replacing an input or a file of another kind.

#include "convert.h"

#include "picture/picture.h"
#include "set_file.h"
#include "text/font.h"

#include <algorithm>
#include <cstdio>

namespace {

// File name extensions and the kind of file each names.
struct ExtensionKind {
    // Written without the dot and in the form cv_extension returns, because cv_kind_of_name
    // compares the two exactly.
    const char* extension;
    FileKind kind;
};

// The entries marked other are there on purpose: they make cv_kind_of_name answer true, so that an
// output called photo.jpg is refused. A name not listed, such as one ending in .scr, counts as no
// kind at all and is let through.
const ExtensionKind cv_extension_kinds[] = {
    {"png", FileKind::png},     {"ico", FileKind::set},     {"tvx", FileKind::picture}, {"gpl", FileKind::palette},
    {"pal", FileKind::palette}, {"act", FileKind::palette}, {"fnt", FileKind::font},    {"jpg", FileKind::other},
    {"jpeg", FileKind::other},  {"gif", FileKind::other},   {"bmp", FileKind::other},   {"tif", FileKind::other},
    {"tiff", FileKind::other},  {"webp", FileKind::other},  {"xcf", FileKind::other},   {"psd", FileKind::other},
    {"tga", FileKind::other},   {"pcx", FileKind::other},   {"ppm", FileKind::other},   {"pgm", FileKind::other},
    {"pnm", FileKind::other},   {"svg", FileKind::other},   {"ora", FileKind::other},   {"aseprite", FileKind::other},
};

// Stands in the order of FileKind's values, which cv_kind_name uses as the index; a new kind needs
// its name at the same place.
const char* const cv_kind_names[] = {"an icon set",     "a PNG",       "a picture file", "a palette file",
                                     "a packed screen", "a font file", "another format"};

// 256 colours of three 6-bit levels: one byte of 64 or more means the file is something else.
bool cv_is_raw_palette(const Bytes& b) {
    return b.size() == 768 && std::all_of(b.begin(), b.end(), [](uint8_t v) { return v <= 63; });
}

// A packed screen has no mark, so the proof is that it unpacks without error. The 64000 bytes are
// 320 x 200 pixels, thrown away afterwards. The size is tested first, so longer data never reaches
// the unpacker.
bool cv_is_packed_screen(const Bytes& b) {
    Bytes page(64000);
    return b.size() <= PIC_PACKED_SCREEN_MAX && pic_unpack_screen(b.data(), uint32_t(b.size()), page.data()) == 0;
}

// Both name and size must fit, as the content is not looked at.
bool cv_is_font(const std::string& path, size_t size) {
    return cv_extension(path) == "fnt" &&
           (size == FNT_HANGUL_FILE_BYTES || size == FNT_ENGLISH_BYTES || size == FNT_SPECIAL_BYTES);
}

// The message offers --force, so this is for refusals that --force does lift; the others throw
// CvError themselves.
[[noreturn]] void cv_refuse(const std::string& out, const std::string& why) {
    throw CvError(out, "not replaced: " + why + " (give another name, or --force)", CV_BAD_USAGE);
}

// Refuses an output that is one of the inputs (a link to one included).
void cv_check_not_input(const std::string& out, const CvPathFacts& o, const std::vector<std::string>& inputs) {
    for (const std::string& in : inputs) {
        const CvPathFacts i = in == "-" ? CvPathFacts{} : cv_path_facts(in);
        // Device and inode are compared instead of names, so another spelling of the same path is
        // caught too. Standard input has no path and gets blank facts.
        if (i.exists && i.device == o.device && i.inode == o.inode)
            throw CvError(out, "is also an input (" + in + "); inputs are never overwritten", CV_BAD_USAGE);
    }
}

// Refuses replacing an existing file that is not of the kind written.
void cv_check_existing(const std::string& out, const CvPathFacts& o, FileKind kind, bool force) {
    // Asked before the test for a plain file, which a directory would also fail, with a misleading
    // message about devices and pipes.
    if (o.directory) throw CvError(out, "is a directory", CV_BAD_USAGE);
    // A rename would put a plain file in place of a device or a pipe.
    if (!o.regular)
        throw CvError(out, "is not a plain file (a device or a pipe); \"-\" writes standard output", CV_BAD_USAGE);
    if (!o.writable) throw CvError(out, "is read-only; nothing was written");
    // Stands after the checks above, so --force does not lift those. An empty file holds nothing
    // that could be lost.
    if (force || o.empty) return;
    // One byte more than the largest packed screen is asked for, so that a longer file is not
    // taken for one by its beginning.
    FileKind held = cv_kind_of(out, cv_read_head(out, PIC_PACKED_SCREEN_MAX + 1));
    std::string want = cv_kind_name(kind);
    if (held == FileKind::other) cv_refuse(out, "it is not " + want);
    if (held != kind) cv_refuse(out, "it holds " + std::string(cv_kind_name(held)) + ", not " + want);
}

}  // namespace

const char* cv_kind_name(FileKind kind) { return cv_kind_names[uint8_t(kind)]; }

// The surest signs come first: magics, then text headers, then sizes joined with names. The packed
// screen is last because any bytes that happen to unpack would pass for one.
FileKind cv_kind_of(const std::string& path, const Bytes& b) {
    if (cv_is_png(b)) return FileKind::png;
    if (cv_begins(b, {ED_MAGIC, 16})) return FileKind::set;
    if (cv_begins(b, {PIC_MAGIC, 16})) return FileKind::picture;
    if (cv_begins(b, "GIMP Palette") || cv_begins(b, "JASC-PAL") || cv_is_raw_palette(b)) return FileKind::palette;
    // An .act file has no mark to go by, hence the name as well as the size.
    if ((b.size() == 768 || b.size() == 772) && cv_extension(path) == "act") return FileKind::palette;
    if (cv_is_font(path, b.size())) return FileKind::font;
    if (cv_is_packed_screen(b)) return FileKind::packed;
    return FileKind::other;
}

// Sets kind only when it returns true; otherwise the caller's variable is left untouched.
bool cv_kind_of_name(const std::string& path, FileKind& kind) {
    std::string ext = cv_extension(path);
    for (const ExtensionKind& e : cv_extension_kinds)
        if (ext == e.extension) return kind = e.kind, true;
    return false;
}

std::vector<std::string> cv_inputs(const std::vector<std::string>& files, const CvArgs& args) {
    std::vector<std::string> inputs = files;
    // A palette file is read like any input, so it joins the list and cannot be overwritten by the
    // output; "default" names no file.
    std::string source = cv_text(args, "--palette", "default");
    if (source != "default") inputs.push_back(source);
    return inputs;
}

// Throws at the first output that may not be written. It runs through the whole list before
// returning, so a caller that writes afterwards has written nothing when one is refused.
void cv_check_outputs(const std::vector<std::string>& outputs, FileKind kind, const std::vector<std::string>& inputs,
                      const CvArgs& args) {
    bool force = cv_has(args, "--force");
    std::vector<std::string> seen;
    for (const std::string& out : outputs) {
        // Compares the names as spelled, and stands before the test for "-", so standard output
        // cannot be given twice either.
        if (std::find(seen.begin(), seen.end(), out) != seen.end())
            throw CvError(out, "would be written twice (two inputs give the same output name)", CV_BAD_USAGE);
        seen.push_back(out);
        if (out == "-") {
            if (kind != FileKind::palette && cv_stdout_is_terminal())
                cv_usage_error("will not write " + std::string(cv_kind_name(kind)) +
                               " to a terminal; redirect standard output");
            continue;
        }
        FileKind named;
        // The order matters: named has no value until cv_kind_of_name has returned true.
        if (!force && cv_kind_of_name(out, named) && named != kind)
            cv_refuse(out,
                      "the name is that of " + std::string(cv_kind_name(named)) + ", not of " + cv_kind_name(kind));
        const CvPathFacts o = cv_path_facts(out);
        if (!o.exists) continue;
        // Called before cv_check_existing and without force, so --force cannot make an output
        // replace an input.
        cv_check_not_input(out, o, inputs);
        cv_check_existing(out, o, kind, force);
    }
}
