// command_line.cpp: the options, the help and version answers, the file argument.

#include "editor.h"

#include <cstdio>
#include <cstring>

namespace {

const char HELP_TEXT[] = R"(usage: marrowby [FILE]
       marrowby -- FILE
Edits a set of up to 42 icons of 16 x 16 pixels in 256 colours, held in the
icon set file FILE (".ICO" is added to a name without a dot). A FILE that
does not exist is made when the set is first saved; without FILE the program
asks for the name. The set is written only when you save it (Ctrl+S, or
Ctrl+A to save as); with unsaved changes, quitting asks first.

  -h, --help     print this text and exit
      --version  print the version and exit
  --             what follows is FILE, even when it begins with "-"

In the window: F1 shows the keys of each screen, Alt+Enter switches to full
screen and back, Ctrl+F5 writes the screen as marrowbyNNN.png in the current
directory. The manual: man marrowby.
)";

// Whether a word is an option: it begins with "-" (a lone "-" too, as the
// program does not read standard input).
bool is_option(const char* word) { return word[0] == '-'; }

// The first option that the program does not know, or null.
const char* unknown_option(int argc, const char* const* argv) {
    for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; i++) {
        const char* w = argv[i];
        if (!is_option(w) || !std::strcmp(w, "-h") || !std::strcmp(w, "--help") || !std::strcmp(w, "--version"))
            continue;
        return w;
    }
    return nullptr;
}

// Whether one of the words before "--" is the option (or its short spelling).
bool has_option(int argc, const char* const* argv, const char* name, const char* short_name) {
    for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; i++)
        if (!std::strcmp(argv[i], name) || (short_name && !std::strcmp(argv[i], short_name))) return true;
    return false;
}

// Why an argument cannot name a file, or null when it can.
const char* argument_fault(const char* argument) {
    if (argument[0] == 0) return "the file name is empty";
    if (!ed_name_fits(argument)) return "the file name is longer than the system allows";
    return nullptr;
}

int refuse_option(const char* option) {
    std::fprintf(stderr,
                 "marrowby: unknown option \"%.60s\" (a file whose name begins with - goes after --)\n"
                 "Try 'marrowby --help'.\n",
                 option);
    return ED_EXIT_USAGE;
}

int refuse_file(const char* file) {
    const size_t length = std::strlen(file);
    std::fprintf(stderr, "marrowby: cannot open \"%.60s%s\" (%zu bytes): %s\n", file, length > 60 ? "..." : "", length,
                 argument_fault(file));
    return ED_EXIT_USAGE;
}

int answer(const char* text) {
    std::fputs(text, stdout);
    return std::fflush(stdout) == 0 ? ED_EXIT_OK : 1;
}

}  // namespace

const char* ed_file_argument(int argc, const char* const* argv) {
    bool names_only = false;
    for (int i = 1; i < argc; i++) {
        if (!names_only && !std::strcmp(argv[i], "--")) names_only = true;
        else if (names_only || !is_option(argv[i])) return argv[i];
    }
    return nullptr;
}

int ed_check_arguments(int argc, const char* const* argv) {
    if (const char* option = unknown_option(argc, argv)) return refuse_option(option);
    if (has_option(argc, argv, "--help", "-h")) return answer(HELP_TEXT);
    if (has_option(argc, argv, "--version", nullptr)) return answer("marrowby " MARROWBY_VERSION "\n");
    const char* file = ed_file_argument(argc, argv);
    return file && argument_fault(file) ? refuse_file(file) : ED_GO_ON;
}
