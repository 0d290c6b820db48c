// data_files.h: the fonts and the background picture that come with the
// program, read from its directory, and the one line on standard error for
// each that cannot be read (the program goes on without it).
#pragma once

// Loads the first Hangul and the first English font and the special font
// from `directory` (ending in a separator). Where a file cannot be opened
// (the loading stops there, its glyphs and those after it blank) says
// "marrowby: cannot read PATH: REASON" on standard error. Called by ed_init_screen.
void ed_load_fonts(const char* directory);

// Loads picture 0 of QUILLMAP.TVX from `directory` as the screen, with its
// palette; where it cannot be (the screen stays black, or keeps what was
// decoded of a picture cut short) says so on standard error as
// ed_load_fonts does. Called by ed_init_screen.
void ed_load_picture(const char* directory);
