// command_line.h: the program's command line: its options, its answers to
// --help and --version, and the icon set file it names.
#pragma once

// What ed_check_arguments returns when the program is to run on.
constexpr int ED_GO_ON = -1;

// The icon set file that the command line names: the first argument that is
// no option (every word beginning with "-" is one until "--", after which
// every word is a name), or null when it names none. Called by the start-up.
const char* ed_file_argument(int argc, const char* const* argv);

// Reads the options: with --help (-h) or --version prints the answer on
// standard output and returns 0; an unknown option, or a file name that
// cannot name a file, is said on standard error and returns ED_EXIT_USAGE;
// otherwise returns ED_GO_ON. Called by ed_main, and by main before the window opens.
int ed_check_arguments(int argc, const char* const* argv);
