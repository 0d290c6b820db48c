// main.cpp: marrowby-convert, the command line: a command and its arguments.

#include "convert.h"

#include "headless.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// One command: its name, what it takes, the options it knows (those ending
// in '=' take a value), and the routine that does it.
struct Command {
    const char* name;
    const char* synopsis;
    std::vector<std::string> options;
    int (*run)(const CvArgs&);
};

// clang-format off
const std::vector<Command> cv_commands = {
    {"set-to-png", "SET.ICO OUT.png [--columns N] [--scale N] [--palette SRC] [--transparent]",
     {"--columns=", "--scale=", "--palette=", "--picture=", "--transparent"}, cv_set_to_png},
    {"png-to-set", "IN.png... OUT.ICO [--palette SRC] [--dither] [--scale N] [--count N] [--stats]",
     {"--palette=", "--picture=", "--dither", "--scale=", "--count=", "--stats"}, cv_png_to_set},
    {"picture-to-png", "PIC.TVX OUT.png [--picture N | --all] [--scale N] [--palette SRC]",
     {"--picture=", "--all", "--scale=", "--palette="}, cv_picture_to_png},
    {"png-to-picture", "IN.png... OUT.TVX [--palette SRC] [--dither] [--scale N] [--raw] [--no-palette]",
     {"--palette=", "--picture=", "--dither", "--scale=", "--raw", "--no-palette"}, cv_png_to_picture},
    {"packed-to-png", "SCREEN OUT.png [--palette SRC] [--scale N]", {"--palette=", "--picture=", "--scale="},
     cv_packed_to_png},
    {"png-to-packed", "IN.png SCREEN [--palette SRC] [--dither] [--scale N]",
     {"--palette=", "--picture=", "--dither", "--scale="}, cv_png_to_packed},
    {"palette", "SRC OUT [--format gpl|jasc|raw|act] [--picture N] [--name TITLE]",
     {"--format=", "--picture=", "--name="}, cv_palette},
    {"font-to-png", "FONT.FNT... OUT.png [--scale N]", {"--scale="}, cv_font_to_png},
    {"info", "FILE...", {}, cv_info},
};
// clang-format on

const char cv_help_text[] = R"(
Converts Marrowby's icon sets, picture files, packed screens, palettes and
font files to and from PNG and the palette files of other paint programs.

Commands:
  set-to-png      an icon set as a PNG sheet, six icons a row (or --columns N),
                  8-bit indexed with the default palette (or --palette SRC);
                  --transparent writes colour 255 as transparent
  png-to-set      a PNG sheet cut into 16 x 16 cells row by row, or several
                  16 x 16 PNGs in order, as an icon set of at most 42 icons; a
                  sheet's trailing cells wholly of colour 255 are dropped unless
                  --count N says how many icons to take. Indexed PNGs whose
                  colour table is the palette keep their indexes; all others are
                  mapped to the nearest palette colour in OKLab (--dither for
                  Floyd-Steinberg); pixels with alpha below 128 become 255.
                  --stats prints how many pixels and colours were exact
  picture-to-png  picture N (default 0) of a picture file, or --all of them as
                  OUT-00.png, OUT-01.png ..., with the picture's own palette
  png-to-picture  320 x 200 PNGs as the pictures of a picture file, run-length
                  coded (--raw stores them raw), each with its palette (an
                  indexed PNG's own table, else SRC or the default) unless
                  --no-palette
  packed-to-png   a headerless packed screen file as a PNG
  png-to-packed   a 320 x 200 PNG as a packed screen file
  palette         a palette as a GIMP .gpl, JASC .pal, raw 768-byte 6-bit DAC
                  dump (--format raw) or Photoshop .act file
  font-to-png     a sample sheet of Hangul (5888 bytes), English (1504) and special
                  (224) font files
  info            what each file holds, and a verdict on whether it is damaged

A palette source SRC is "default", a .gpl, .pal or .act file, a picture file
(its picture --picture N) or an indexed PNG. Every palette option and file
takes 8-bit colours and stores the 6-bit levels the VGA has.
--scale N enlarges what is written, and on reading takes one pixel of every
N x N block. Outputs are replaced only once wholly written; inputs are never
changed.

Exit status: 0 done, 1 a bad or damaged input (or info found one), 2 a bad
command line.
)";

void cv_print_help(FILE* to) {
    std::fprintf(to, "usage: marrowby-convert COMMAND ARGUMENTS\n\n");
    for (const Command& c : cv_commands) std::fprintf(to, "  marrowby-convert %s %s\n", c.name, c.synopsis);
    std::fputs(cv_help_text, to);
}

// The option as the command knows it: "--x=" for one with a value, "--x" for a flag.
const std::string* cv_known(const Command& cmd, const std::string& name) {
    for (const std::string& o : cmd.options)
        if (o == name || o == name + "=") return &o;
    return nullptr;
}

// Splits the words after the command into files and options.
CvArgs cv_parse(const Command& cmd, int argc, char** argv) {
    CvArgs args;
    bool only_files = false;
    for (int i = 2; i < argc; i++) {
        std::string word = argv[i];
        if (only_files || word.size() < 2 || word.compare(0, 2, "--") != 0) {
            args.files.push_back(word);
            continue;
        }
        if (word == "--") { only_files = true; continue; }
        if (word == "--help") {
            std::printf("usage: marrowby-convert %s %s\n(marrowby-convert --help tells more)\n", cmd.name, cmd.synopsis);
            std::exit(0);
        }
        std::string name = word.substr(0, word.find('=')), value;
        const std::string* known = cv_known(cmd, name);
        if (!known) cv_usage_error(std::string(cmd.name) + " has no option " + name);
        if (known->back() == '=') {
            if (word.find('=') != std::string::npos) value = word.substr(word.find('=') + 1);
            else if (i + 1 < argc) value = argv[++i];
            else cv_usage_error(name + " needs a value");
        }
        args.options.push_back({name, value});
    }
    return args;
}

int cv_main(int argc, char** argv) {
    if (argc < 2) cv_usage_error("no command given (try --help)");
    std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        cv_print_help(stdout);
        return 0;
    }
    for (const Command& c : cv_commands)
        if (name == c.name) return c.run(cv_parse(c, argc, argv));
    cv_usage_error("unknown command '" + name + "' (try --help)");
}

}  // namespace

int main(int argc, char** argv) {
    hl_start();
    try {
        return cv_main(argc, argv);
    } catch (const CvError& e) {
        if (e.file.empty()) std::fprintf(stderr, "marrowby-convert: %s\n", e.what());
        else std::fprintf(stderr, "marrowby-convert: %s: %s\n", e.file.c_str(), e.what());
        if (e.status == CV_BAD_USAGE) std::fprintf(stderr, "(marrowby-convert --help lists the commands)\n");
        return e.status;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "marrowby-convert: %s\n", e.what());
        return CV_BAD_INPUT;
    }
}
