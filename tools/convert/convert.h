// convert.h: the companion converter between Marrowby's files and PNG and
// the palette formats of other paint programs.
//
// Every command reads its inputs whole, builds its output in memory and
// writes it through cv_write_file, which goes through a temporary file in the
// target's directory and a rename, so a failed run leaves no output behind.
// Failures are thrown as CvError and reported by main with the file's name.
#pragma once

#include "picture/palette.h"

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Exit statuses: a bad input file, and a command line that makes no sense.
constexpr int CV_BAD_INPUT = 1;
constexpr int CV_BAD_USAGE = 2;

// A failure: the file it concerns (may be empty), the reason, the exit status.
struct CvError : std::runtime_error {
    std::string file;
    int status;
    CvError(std::string f, const std::string& why, int st = CV_BAD_INPUT)
        : std::runtime_error(why), file(std::move(f)), status(st) {}
};

// Throws a usage error (exit 2).
[[noreturn]] void cv_usage_error(const std::string& why);

// ---- Files ---------------------------------------------------------------

using Bytes = std::vector<uint8_t>;
struct CvArgs;

// The largest file of each kind that the converter reads whole.
constexpr size_t CV_MAX_SET_FILE = 22 + 255 * 256;                    // the header and 255 icons
constexpr size_t CV_MAX_PICTURE_FILE = 274 + 64 * (4 + 768 + 64000);  // 64 raw pictures with palettes
constexpr size_t CV_MAX_PALETTE_FILE = 1 << 20;                       // a text palette with long names
constexpr size_t CV_MAX_FONT_FILE = 5888;                             // a Hangul font
constexpr size_t CV_MAX_PNG_FILE = size_t(64) << 20;
constexpr size_t CV_MAX_ANY_FILE = CV_MAX_PNG_FILE;

// The whole file ("-" is standard input); throws naming it when it cannot be
// read or is larger than `limit`.
Bytes cv_read_file(const std::string& path, size_t limit);

// The first `n` bytes of a file (fewer when it is shorter; none when it
// cannot be opened), enough to tell its kind. Called by the output checks.
Bytes cv_read_head(const std::string& path, size_t n);

// Writes the bytes atomically: a temporary file beside `path`, then a
// rename; "-" writes standard output.
void cv_write_file(const std::string& path, const Bytes& bytes);

// Writes several files, all or none: when one fails, those already written
// get their old contents back (or are removed when they were new).
void cv_write_files(const std::vector<std::pair<std::string, Bytes>>& files);

// What the file system says of a path, symbolic links followed; all false
// when nothing is there (or it cannot be looked at).
struct CvPathFacts {
    bool exists = false, directory = false, regular = false;
    bool writable = false;  // its mode has a write bit and this user may write it
    bool empty = false;     // 0 bytes long
    uint64_t device = 0, inode = 0;
};

// The facts of `path`. Called by the output checks and --out-dir.
CvPathFacts cv_path_facts(const std::string& path);

// True when standard output is a terminal. Called by the output checks.
bool cv_stdout_is_terminal();

// The kinds of file the converter reads and writes.
enum class FileKind : uint8_t { set, png, picture, palette, packed, font, other };

// "an icon set", "a PNG" ..., for messages.
const char* cv_kind_name(FileKind kind);

// The kind of file these bytes (the whole file, or its first 64 KB) are.
FileKind cv_kind_of(const std::string& path, const Bytes& bytes);

// The kind that the name's extension stands for; false for an extension of no known kind.
bool cv_kind_of_name(const std::string& path, FileKind& kind);

// The files a command reads: its input files and the --palette source.
std::vector<std::string> cv_inputs(const std::vector<std::string>& files, const CvArgs& args);

// Refuses, before any work, outputs that would overwrite an input (links
// followed), a directory, a read-only file, or (unless --force) a file of
// another kind or a name whose extension says another kind. Called by every
// command that writes.
void cv_check_outputs(const std::vector<std::string>& outputs, FileKind kind, const std::vector<std::string>& inputs,
                      const CvArgs& args);

// The name's extension in lower case, without the dot ("" when none).
std::string cv_extension(const std::string& path);

// True when the bytes begin with `magic` (a file's signature).
bool cv_begins(const Bytes& bytes, std::string_view magic);

// ---- Palettes --------------------------------------------------------------

// 256 entries of red, green, blue, 6-bit values as the DAC holds them.
struct Palette {
    uint8_t rgb[768];
};

// 6-bit DAC level to 8 bits (the same widening the display uses) and back.
inline uint8_t cv_widen(uint8_t v6) { return pal_widen(v6); }
inline uint8_t cv_narrow(uint8_t v8) { return uint8_t((v8 * 63 + 127) / 255); }

// The built-in default palette.
Palette cv_default_palette();

// A palette from a source named on the command line: "default", a palette
// file (.gpl, JASC or raw 6-bit .pal, .act), a picture file (its picture
// `picture`, or the default palette when that picture has none) or an
// indexed PNG (its colour table).
Palette cv_load_palette(const std::string& source, int picture);

// Palette file formats.
enum class PalFormat { gpl, jasc, raw, act };

// The format for writing `path`: `name` when given ("gpl", "jasc", "raw",
// "act"), else from the extension (.gpl, .pal as JASC, .act).
PalFormat cv_palette_format(const std::string& path, const std::string& name);

// A palette file's bytes; `title` names a GIMP palette.
Bytes cv_encode_palette(const Palette& pal, PalFormat format, const std::string& title);

// Reads any of the palette file formats, told apart by their content (and
// .act by its extension). Throws naming `path` for anything else.
Palette cv_decode_palette(const std::string& path, const Bytes& bytes);

// ---- PNG -------------------------------------------------------------------

// A PNG as read: either indexed (index bytes, the file's colour table widened
// to RGBA) or true colour (RGBA bytes). Transparency comes as alpha.
struct PngImage {
    uint32_t width = 0, height = 0;
    bool indexed = false;
    Bytes pixels;                // indexed: one index a pixel; else RGBA
    std::vector<uint8_t> table;  // indexed: entries x RGBA
};

// True when the bytes begin with the PNG signature.
bool cv_is_png(const Bytes& bytes);

// Called with a PNG's width and height before it is decoded; throws to refuse it.
using PngCheck = std::function<void(uint32_t width, uint32_t height)>;

// Reads a PNG ("-" for standard input) through libpng, 16-bit samples
// rounded to 8 bits; throws naming the file on anything damaged, on more than
// 8192 pixels a side or 64 MiB of decoded pixels (told from the header, before
// any decoding), or when `check` refuses its size.
PngImage cv_read_png(const std::string& path, const PngCheck& check = {});

// The PNG's size, kind and colour table from its header chunks, no pixel
// decoded (`pixels` stays empty). Called by info.
PngImage cv_read_png_header(const std::string& path);

// An 8-bit indexed PNG of `pixels` with the palette widened to 8 bits;
// colour 255 gets alpha 0 through tRNS when `transparent` is set, and a
// colour that no widened entry has (its blue one step off).
Bytes cv_encode_png(uint32_t width, uint32_t height, const Bytes& pixels, const Palette& pal, bool transparent);

// ---- Colour mapping ----------------------------------------------------------

// How pixels become palette indexes: dithered or not; alpha below `threshold`
// (and alpha 0 always) gives colour 255, the blank; other pixels that are not
// wholly opaque are laid over `background` (8-bit RGB) first.
struct MapOptions {
    bool dither = false;
    uint8_t threshold = 128;
    uint8_t background[3] = {255, 255, 255};
};

// The options that --dither, --alpha-threshold and --background give; the
// background is the palette's blank colour (entry 255) unless named.
MapOptions cv_map_options(const CvArgs& args, const Palette& pal);

// Pixel i laid over the background as 8-bit RGB; false when it is blank.
bool cv_pixel_over(const PngImage& img, size_t i, const MapOptions& opt, uint8_t* rgb);

// Turns a PNG into palette indexes, `cell` x `cell` blocks at a time (Floyd-
// Steinberg errors stay inside a block). Indexed images whose colour table
// agrees with `pal` keep their indexes; all others are mapped to the nearest
// colour in OKLab with a toe near black (ties to the lower index).
Bytes cv_map_image(const PngImage& img, const Palette& pal, const MapOptions& opt, uint32_t cell);

// Pixel i of an image as RGBA; an index outside the colour table reads as
// transparent.
const uint8_t* cv_pixel_rgba(const PngImage& img, size_t i);

// The distance the mapping minimises between two 8-bit RGB colours: OKLab
// with a toe near black (0 for the same colour, about 0.86 from black to white).
float cv_oklab_distance(const uint8_t* rgb, const uint8_t* other);

// True when every entry of an indexed PNG's table equals the same entry of
// `pal`, widened (the PNG's indexes then mean the same colours); a wholly
// transparent entry matches whatever its colour.
bool cv_table_matches(const PngImage& img, const Palette& pal);

// ---- Command lines -----------------------------------------------------------

// A command's arguments: file names in order and the options given.
struct CvArgs {
    std::vector<std::string> files;
    std::vector<std::pair<std::string, std::string>> options;  // name, value ("" for flags)
};

// True when the flag or option was given.
bool cv_has(const CvArgs& args, const std::string& name);

// An option's text, or `fallback` when it was not given.
std::string cv_text(const CvArgs& args, const std::string& name, const std::string& fallback);

// An option's whole number within lo..hi, or `fallback`; anything else is a usage error.
int cv_number(const CvArgs& args, const std::string& name, int fallback, int lo, int hi);

// The palette that --palette names (and --picture selects in a picture file),
// else the default palette.
Palette cv_palette_option(const CvArgs& args);

// A warning on standard error naming the file, unless --quiet.
void cv_warn(const CvArgs& args, const std::string& file, const std::string& text);

// A line on standard error saying what was done, with --verbose.
void cv_tell(const CvArgs& args, const std::string& text);

// Shrinks an image by an integer factor, keeping the top-left pixel of each
// factor x factor block (undoes --scale).
PngImage cv_unscale(const PngImage& img, uint32_t factor);

// Widens an indexed image by an integer factor in both directions.
Bytes cv_scale_up(const Bytes& pixels, uint32_t width, uint32_t height, uint32_t factor);

// Runs `work` inside a private scratch directory that holds `name`, a link to
// `target` (when not empty); the directory is removed afterwards. Lets the
// library's short 8.3 file names reach files anywhere.
void cv_in_scratch(const std::string& name, const std::string& target, const std::function<void()>& work);

// Runs a library loader on `path`, or for "-" on standard input put into a
// scratch file; returns the loader's status.
uint8_t cv_with_path(const std::string& path, const std::function<uint8_t(const char*)>& load);

// The file that a library writer makes, written in a scratch directory and
// read back (empty when `status`, the writer's, is not 0).
Bytes cv_bytes_written(const std::function<uint8_t(const char*)>& write, uint8_t& status);

// The commands, each given its arguments; they return the exit status.
int cv_set_to_png(const CvArgs& args);
int cv_png_to_set(const CvArgs& args);
int cv_picture_to_png(const CvArgs& args);
int cv_png_to_picture(const CvArgs& args);
int cv_packed_to_png(const CvArgs& args);
int cv_png_to_packed(const CvArgs& args);
int cv_palette(const CvArgs& args);
int cv_font_to_png(const CvArgs& args);
int cv_info(const CvArgs& args);

// What a set file's count byte announces against what the file holds.
struct SetShape {
    int count;        // the count byte, -1 when the file ends before it
    size_t want;      // bytes the editor reads: header and min(count, 42) icons
    size_t cut_icon;  // when the file is shorter: the icon it ends inside
};
SetShape cv_set_shape(const Bytes& bytes);

// Icon sets as 256-byte icons, through the icon set file of set_file.h.
std::vector<Bytes> cv_read_set(const std::string& path, const CvArgs& args);
void cv_write_set(const std::string& path, const std::vector<Bytes>& icons);
