// start.h: the program's entry, the screen's set-up, the editor's cursor and
// the reset of every editor module.
#pragma once

#include "screen/image.h"
#include "system/system.h"

#include <cstdint>

// Exit statuses of ed_main.
constexpr int ED_EXIT_OK = 0;     // the user quit
constexpr int ED_EXIT_USAGE = 2;  // an unknown option, or an argument that cannot name a file

// The program's directory: argument 0 cut just after its last separator, so
// that it ends in one. The fonts and the picture are read from there. Set by ed_main.
extern char program_dir[SYS_PATH_BYTES];

// The editor's mouse cursor, 16 x 16, hot spot top left, colour 255 not drawn.
extern const ImageBlock16 ed_cursor_image;

// Empties program_dir, every byte. Called by ed_reset.
void ed_start_reset();

// Puts the globals of every editor module back to their start values, as if
// the program had just been loaded. Called by the tests after fresh_machine.
void ed_reset();

// Mode 13h, the fonts and the background picture from program_dir, the
// mouse with the editor's cursor (not shown), then the title box until a key
// or a click. Called by ed_main.
void ed_init_screen();

// Makes ed_cursor_image the mouse cursor and shows it. Called by ed_main.
void ed_install_cursor();

// The program: argument 0 is the program's full path, the arguments after it
// the options and the icon set file (ed_file_argument; asked for when
// missing; further file names are ignored). Runs the
// icon set screen until the user quits, then returns to text mode; the set is
// not saved. Returns the exit status. Needs a backend set up (sdl_start,
// hl_start); called by main and by the tests.
int ed_main(int argc, const char* const* argv);
