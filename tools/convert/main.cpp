// main.cpp: marrowby-convert, the command line: a command and its arguments.

#include "convert.h"

#include "headless.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// One command: its name, what it takes, the options it knows (those ending
// in '=' take a value), the kind of file it writes and the extension that
// --out-dir gives its outputs ("" for none), and the routine that does it.
struct Command {
    const char* name;
    const char* synopsis;
    std::vector<std::string> options;
    // Returns the exit status, or throws CvError, which main or cv_run_batch reports.
    int (*run)(const CvArgs&);
    FileKind writes;
    // Null marks a command that writes no file, and cv_known then refuses it --force and
    // --out-dir. An empty text is different: the palette command writes, but takes its extension
    // from --format.
    const char* extension;
};

// Must stand before cv_commands, which copies it through cv_join while the program starts; objects
// in one file are set up in the order they are written.
const std::vector<std::string> cv_map_flags = {"--palette=", "--picture=",    "--dither",
                                               "--scale=",   "--background=", "--alpha-threshold="};

// The first list is taken by value, so adding to it leaves the shared cv_map_flags as it was.
std::vector<std::string> cv_join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// clang-format off
const std::vector<Command> cv_commands = {
    {"set-to-png", "SET.ICO OUT.png [--columns N] [--scale N] [--palette SRC] [--opaque]",
     {"--columns=", "--scale=", "--palette=", "--picture=", "--transparent", "--opaque"}, cv_set_to_png,
     FileKind::png, "png"},
    {"png-to-set", "IN.png... OUT.ICO [--palette SRC] [--dither] [--scale N] [--count N] [--background C] "
                   "[--alpha-threshold A] [--stats]",
     cv_join(cv_map_flags, {"--count=", "--stats"}), cv_png_to_set, FileKind::set, "ico"},
    {"picture-to-png", "PIC.TVX OUT.png [--picture N | --all] [--scale N] [--palette SRC]",
     {"--picture=", "--all", "--scale=", "--palette="}, cv_picture_to_png, FileKind::png, "png"},
    {"png-to-picture", "IN.png... OUT.TVX [--palette SRC] [--dither] [--scale N] [--raw] [--no-palette]",
     cv_join(cv_map_flags, {"--raw", "--no-palette"}), cv_png_to_picture, FileKind::picture, "tvx"},
    {"packed-to-png", "SCREEN OUT.png [--palette SRC] [--scale N]", {"--palette=", "--picture=", "--scale="},
     cv_packed_to_png, FileKind::png, "png"},
    {"png-to-packed", "IN.png SCREEN [--palette SRC] [--dither] [--scale N]", cv_map_flags, cv_png_to_packed,
     FileKind::packed, "scr"},
    {"palette", "SRC OUT [--format gpl|jasc|raw|act] [--picture N] [--name TITLE]",
     {"--format=", "--picture=", "--name="}, cv_palette, FileKind::palette, ""},
    {"font-to-png", "FONT.FNT... OUT.png [--scale N]", {"--scale="}, cv_font_to_png, FileKind::png, "png"},
    {"info", "FILE...", {}, cv_info, FileKind::other, nullptr},
};
// clang-format on

// Options every command takes, and those of every command that writes.
const std::vector<std::string> cv_common_options = {"--quiet", "--verbose"};
const std::vector<std::string> cv_writer_options = {"--force", "--out-dir="};

// One-letter spellings of the flags.
const std::pair<const char*, const char*> cv_short_options[] = {
    {"-d", "--dither"}, {"-f", "--force"}, {"-q", "--quiet"}, {"-v", "--verbose"}, {"-h", "--help"}};

// Starts with a line break, which sets a blank line after the usage list printed before it. It
// goes out through fputs, so a percent sign in it needs no doubling.
const char cv_help_text[] = R"(
Converts Marrowby's icon sets, picture files, packed screens, palettes and
font files to and from PNG and the palette files of other paint programs.

Commands:
  set-to-png      an icon set as a PNG sheet, six icons a row (or --columns N),
                  8-bit indexed with the default palette (or --palette SRC);
                  colour 255, the blank, is transparent (--opaque keeps it an
                  opaque colour)
  png-to-set      a PNG sheet cut into 16 x 16 cells row by row, or several
                  16 x 16 PNGs in order, as an icon set of at most 42 icons; a
                  sheet's trailing cells wholly blank are dropped unless
                  --count N says how many icons to take. Indexed PNGs whose
                  colour table is the palette keep their indexes; all others are
                  mapped to the nearest palette colour in OKLab, with a toe near
                  black (--dither for Floyd-Steinberg). Wholly transparent
                  pixels, and pixels with alpha below --alpha-threshold A
                  (default 128), become 255, the blank; other pixels that are
                  not opaque are laid over --background C (#RRGGBB or a palette
                  index; default the blank's colour) first.
                  --stats prints how many pixels and colours were exact
  picture-to-png  picture N (default 0) of a picture file, or --all of them as
                  OUT-00.png, OUT-01.png ..., with the picture's own palette
  png-to-picture  320 x 200 PNGs as the pictures of a picture file, run-length
                  coded (--raw stores them raw), each with its palette (an
                  indexed PNG's own table, else SRC or the default) unless
                  --no-palette
  packed-to-png   a headerless packed screen file as a PNG
  png-to-packed   a 320 x 200 PNG as a packed screen file (at most 65535 bytes)
  palette         a palette as a GIMP .gpl, JASC .pal, raw 768-byte 6-bit DAC
                  dump (--format raw) or Photoshop .act file
  font-to-png     a sample sheet of Hangul (5888 bytes), English (1504) and special
                  (224) font files, a section for each file, labelled with its name
  info            what each file holds, and a verdict: sound, DAMAGED, MISSING
                  or UNREADABLE

A palette source SRC is "default", a .gpl, .pal or .act file, a picture file
(its picture --picture N) or an indexed PNG. Every palette option and file
takes 8-bit colours and stores the 6-bit levels the VGA has.
--scale N enlarges what is written, and on reading takes one pixel of every
N x N block.

Options of every command that writes:
  --out-dir DIR   every file named is an input; each gives its own output in
                  DIR, named after it (icons.png gives DIR/icons.ico)
  --force, -f     replace an output that holds another kind of file, or whose
                  name is that of another kind (.png for a set, .ico or .jpg
                  for a PNG); an input is never replaced
  --quiet, -q     no warnings        --verbose, -v   say what was written
A file name "-" is standard input or standard output. Outputs are replaced
only once wholly written; inputs are never changed.

Examples:
  marrowby-convert set-to-png samples/tango.ico tango.png --scale 2
  marrowby-convert png-to-set sheet.png ICONS.ICO --stats
  marrowby-convert png-to-set a.png b.png c.png ICONS.ICO
  marrowby-convert png-to-set *.png --out-dir sets
  marrowby-convert picture-to-png QUILLMAP.TVX - | display -
  marrowby-convert palette default icons.gpl --name "Marrowby"
  marrowby-convert info samples/*.ico

Exit status: 0 done, 1 a bad or damaged input, or an output that cannot be
written (or info found a file not sound), 2 a bad command line or an output
refused.
)";

void cv_print_help(FILE* to) {
    std::fprintf(to, "usage: marrowby-convert COMMAND ARGUMENTS\n\n");
    // These lines come from cv_commands, while the descriptions in cv_help_text are written by
    // hand; a new command needs an entry in both.
    for (const Command& c : cv_commands) std::fprintf(to, "  marrowby-convert %s %s\n", c.name, c.synopsis);
    std::fputs(cv_help_text, to);
}

// The option as the command knows it: "--x=" for one with a value, "--x" for a flag.
const std::string* cv_known(const Command& cmd, const std::string& name) {
    // The pointer returned is into one of these lists, which last as long as the program, so the
    // caller may keep it.
    for (const auto* list : {&cmd.options, &cv_common_options, &cv_writer_options}) {
        // A command without an extension writes nothing, so --force and --out-dir are unknown to
        // it.
        if (list == &cv_writer_options && !cmd.extension) continue;
        for (const std::string& o : *list)
            if (o == name || o == name + "=") return &o;
    }
    return nullptr;
}

// The option a word names: "--name", "--name=value" or a one-letter flag
// ("" for a one-letter word that is none).
std::string cv_long_name(const std::string& word) {
    // The whole word must match, so flags cannot be run together: "-qf" is no option.
    for (const auto& [short_name, long_name] : cv_short_options)
        if (word == short_name) return long_name;
    // "--scale=2" gives "--scale"; with no equals sign substr takes the whole word.
    return word.compare(0, 2, "--") == 0 ? word.substr(0, word.find('=')) : "";
}

// Splits the words after the command into files and options; every word
// that begins with "-" (other than "-" itself and after "--") is an option.
CvArgs cv_parse(const Command& cmd, int argc, char** argv) {
    CvArgs args;
    bool only_files = false;
    // Word 0 is the program and word 1 the command, already used by cv_main.
    for (int i = 2; i < argc; i++) {
        std::string word = argv[i];
        // The length test lets "-" through as a file and also covers an empty word, for which
        // there would be no first letter to look at.
        if (only_files || word.size() < 2 || word[0] != '-') {
            args.files.push_back(word);
            continue;
        }
        if (word == "--") {
            only_files = true;
            continue;
        }
        std::string name = cv_long_name(word), value;
        // Asked before cv_known, as --help is in none of the option lists. The program ends here
        // with status 0, whatever words follow.
        if (name == "--help") {
            std::printf("usage: marrowby-convert %s %s\n(marrowby-convert --help tells more)\n", cmd.name,
                        cmd.synopsis);
            std::exit(0);
        }
        const std::string* known = cv_known(cmd, name);
        // Relies on cv_usage_error not returning, since known is followed as a pointer just below.
        // The message leaves out any value typed after the equals sign.
        if (!known) cv_usage_error(std::string(cmd.name) + " has no option " + word.substr(0, word.find('=')));
        // The final '=' in the list entry says that a value is due: "--scale=2" and "--scale 2"
        // both store "--scale" with "2".
        if (known->back() == '=') {
            // Cut at the first equals sign, so "--name=a=b" keeps "a=b" as its value.
            if (word.find('=') != std::string::npos) value = word.substr(word.find('=') + 1);
            else if (i + 1 < argc) value = argv[++i];
            else cv_usage_error(name + " needs a value");
        }
        args.options.push_back({name, value});
    }
    return args;
}

void cv_report(const CvError& e) {
    // Some errors belong to no file, and for those the name and its colon are left out.
    if (e.file.empty()) std::fprintf(stderr, "marrowby-convert: %s\n", e.what());
    else std::fprintf(stderr, "marrowby-convert: %s: %s\n", e.file.c_str(), e.what());
    if (e.status == CV_BAD_USAGE) std::fprintf(stderr, "(marrowby-convert --help lists the commands and options)\n");
}

// The output that --out-dir gives an input: its name in the directory, with
// the command's extension, in capitals when the input's extension is.
std::string cv_batch_output(const std::string& dir, const std::string& in, const std::string& extension) {
    // Without a slash rfind gives npos, and adding 1 wraps it to 0, so the whole text is the name.
    std::string name = in.substr(in.rfind('/') + 1);
    size_t dot = name.rfind('.');
    // Only the last dot counts: "a.b.png" has the stem "a.b". A name whose only dot is its first
    // letter, such as ".icons", is kept whole.
    std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
    std::string ext = extension;
    // True when no small letter follows the dot. With the extension "png" and the directory "out",
    // "samples/TANGO.ICO" becomes "out/TANGO.PNG" and "tango.ico" becomes "out/tango.png".
    bool capitals = dot != std::string::npos && dot > 0 &&
                    name.find_first_of("abcdefghijklmnopqrstuvwxyz", dot) == std::string::npos;
    if (capitals)
        for (char& ch : ext) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    // dir must not be empty for back(); cv_run_batch has made sure of that. A slash already at its
    // end is not doubled.
    return dir + (dir.back() == '/' ? "" : "/") + stem + "." + ext;
}

// The extension of a palette that --out-dir writes, from --format.
std::string cv_batch_extension(const Command& cmd, const CvArgs& args) {
    // For other commands the table's extension is used. It cannot be null here, because cv_known
    // refuses --out-dir to a command that has none.
    if (cmd.writes != FileKind::palette) return cmd.extension;
    std::string format = cv_text(args, "--format", "");
    if (format.empty()) cv_usage_error("palette with --out-dir needs --format");
    // Two formats share one extension: jasc and raw both give .pal, while gpl and act serve as
    // their own.
    return format == "jasc" || format == "raw" ? "pal" : format;
}

// Each file named is an input with an output of its own in --out-dir. All
// outputs are checked before any is written; an input that fails is
// reported and the others are still done.
int cv_run_batch(const Command& cmd, const CvArgs& args) {
    std::string dir = cv_text(args, "--out-dir", "");
    // The directory is not made here; it has to exist already.
    if (dir.empty() || !cv_path_facts(dir).directory)
        throw CvError(dir, "is not a directory (--out-dir names one that exists)", CV_BAD_USAGE);
    if (args.files.empty()) cv_usage_error(std::string(cmd.name) + " --out-dir takes one or more input files");
    std::string extension = cv_batch_extension(cmd, args);
    std::vector<std::string> outputs;
    for (const std::string& in : args.files) {
        if (in == "-") cv_usage_error("--out-dir names its outputs after the inputs; \"-\" has no name");
        // Keeps outputs in step with args.files: the loop below pairs them by index.
        outputs.push_back(cv_batch_output(dir, in, extension));
    }
    // All inputs are handed over, so an output that falls on another file of the batch is refused
    // too. So are x/a.png and y/a.png together, which would both be written to the same name in
    // the directory.
    cv_check_outputs(outputs, cmd.writes, cv_inputs(args.files, args), args);
    int status = 0;
    for (size_t i = 0; i < args.files.size(); i++) {
        CvArgs one = args;
        // The command sees one input and one output, as if typed by hand. The --out-dir option is
        // still among its options, but cmd.run is called directly and does not come back to this
        // function.
        one.files = {args.files[i], outputs[i]};
        try {
            status = std::max(status, cmd.run(one));
        } catch (const CvError& e) {
            cv_report(e);
            // The highest status wins, so one failed input shows in the exit status even when
            // later ones succeed. Exceptions other than CvError are not caught here and end the
            // batch.
            status = std::max(status, e.status);
        }
    }
    return status;
}

// Finds the command by its exact name, parses the words by that command's own option list, and
// either runs it once or, with --out-dir, once for each input. The help and version words are
// looked for first, as they are not in cv_commands.
int cv_main(int argc, char** argv) {
    if (argc < 2) cv_usage_error("no command given");
    std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        cv_print_help(stdout);
        return 0;
    }
    if (name == "--version") {
        std::printf("marrowby-convert %s\n", MARROWBY_VERSION);
        return 0;
    }
    for (const Command& c : cv_commands)
        if (name == c.name) {
            CvArgs args = cv_parse(c, argc, argv);
            return cv_has(args, "--out-dir") ? cv_run_batch(c, args) : c.run(args);
        }
    // Reached when no command matched. There is no return after it, so cv_usage_error must not
    // come back.
    cv_usage_error("unknown command '" + name + "'");
}

}  // namespace

int main(int argc, char** argv) {
    hl_start();
    try {
        // Errors thrown anywhere in a command end up here, except those cv_run_batch has already
        // reported for a single input.
        return cv_main(argc, argv);
    } catch (const CvError& e) {
        // CvError is caught ahead of the general case because it carries the file name and its own
        // exit status. Anything else, such as running out of memory, has just a message and ends
        // with CV_BAD_INPUT.
        cv_report(e);
        return e.status;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "marrowby-convert: %s\n", e.what());
        return CV_BAD_INPUT;
    }
}
