// store.h: the editor's one icon set and the operations on its file.
#pragma once

#include "set_file.h"

#include <cstdint>

// The one set of the run; count 0, selection 0, file_name empty, all zero at start.
extern IconSet ed_set;

// The file named by file_name as the set was last read from it or saved to it
// (`exists` 0 for a set that no file held yet), so that a save sees whether
// another program changed it since; zero at start. Set by ed_read_set_file,
// ed_save_set and ed_open_set for a new file.
extern FileIdentity ed_set_file;

// Puts ed_set and ed_set_file back to their start values, all zero. Called by ed_reset.
void ed_store_reset();

// Builds the header and makes the buffers 16 x 16. Once, at start-up.
void ed_init_store();

// Makes all 42 slots 16 x 16 of colour 255. At start-up and by ed_new_set.
void ed_clear_slots();

// Sets file_name from the command-line argument, appending ".ICO" when it holds
// no "."; returns 0, or 1 when the name would not fit in 4095 bytes (or the
// argument is null), leaving file_name as it was. Called by the start-up.
uint8_t ed_name_from_argument(const char* argument);

// Reads the file named by file_name into the set, as ed_read_set_from does;
// returns 1 when read, 0 when it is not an icon set file (the set unchanged).
// `icons_read`, when given, gets the icons read whole. Called by ed_open_set.
uint8_t ed_read_set_file(int16_t* icons_read = nullptr);

// The pixels that a deletion leaves in the slot it vacates behind the set
// (the slot itself stays: an open of a new count shows it again as it is).
constexpr uint8_t ED_VACATED_COLOUR = 7;

// Ins in the model: slots index .. count - 1 move one on (the slot at count
// is written over), slot index becomes blank (255), count grows by one. The
// caller makes sure the set holds fewer than 42. Called by ed_insert_icon and undo.
void ed_insert_blank(int16_t index);

// Del in the model: count drops by one, the slots after index move one back
// and the freed slot at the new count gets ED_VACATED_COLOUR. The caller
// makes sure the set holds more than one. Called by ed_delete_icon and undo.
void ed_remove_icon(int16_t index);

// Writes the set to the file named by file_name, as ed_write_set_to does;
// with `expected`, only over that file (SYS_REPLACE_CHANGED when it is
// another). Returns 0 (ed_set_file then the file written), or a status of
// sys_replace_file with the old file and the set unchanged; `found`, when
// given, is what sys_replace_file found. Called by ed_save_to_file and the tests.
uint8_t ed_save_set(const FileIdentity* expected = nullptr, FileIdentity* found = nullptr);
