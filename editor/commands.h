// commands.h: the set commands: opening and starting sets, inserting and
// deleting icons, the copy buffers, and saving with its question and message.
#pragma once

#include <cstdint>

// 1 while file_name names a file that exists but is not an icon set, from
// the moment it was found so until a set is read from or saved under that
// name; 0 at start. Set and cleared by ed_open_set and ed_save_command.
extern uint8_t ed_name_not_a_set;

// Puts ed_name_not_a_set back to 0. Called by ed_reset.
void ed_commands_reset();

// Reads the file named by file_name, or asks for a count when no such file
// exists; where no file has exactly that name, the one whose name differs
// only in letter case is taken, and file_name becomes its name. Then notes
// the set as its file holds it and clears the icon panel; returns 1. A file
// that is not an icon set changes nothing, is said so and returns 0; a file
// of fewer icons than its count is said so. Called by the start-up, Ctrl+L
// and ed_new_set.
uint8_t ed_open_set();

// While the set has unsaved changes, asks first whether to throw them away
// ("no" changes nothing). Asks for a file name, clears the slots, opens the
// set, selects icon 0 and draws the set; Esc in the prompt changes nothing.
// Called by Ctrl+N.
void ed_new_set(int16_t& selection);

// Inserts a blank icon (colour 255) at `index` in a set of fewer than 42.
// Called by Ins.
void ed_insert_icon(int16_t index);

// Deletes the selected icon of a set of more than one; the slot freed at the
// end gets ED_VACATED_COLOUR and its place is erased. Called by Del.
void ed_delete_icon(int16_t& selection);

// Asks for a buffer and copies icon `index` into it, showing it. Called by ">".
void ed_copy_to_buffer(int16_t index);

// Asks for a buffer and copies it into icon `index`, showing it. Called by "<".
void ed_copy_from_buffer(int16_t index);

// Saves the set; over a file that is not an icon set only after the user
// said yes; a save that fails is said so, and saving under another name is
// offered. Called by Ctrl+S.
void ed_save_command();

// Save as: asks for a name (the file name prompt; a file whose name differs
// only in letter case is found) and saves the set there, asking before it
// writes over another file; once saved, that file is the set's. A save that
// fails is said so and offered again. Called by Ctrl+A.
void ed_save_as_command();
