// saving.h: saving the set to its file with the questions and the message
// that a save may need: whether to write over a file that another program
// changed, and why a save failed.
#pragma once

#include "system/system.h"

#include <cstdint>

// Texts of a failed save's causes in Korean (Johab bytes), one for each
// status of sys_replace_file, "" for 0; the English ones are sys_replace_cause's.
extern const char* const ed_save_causes[SYS_REPLACE_CAUSES];

// Saves the set to file_name. When the file there is not the one the set was
// read from or last saved to (ed_set_file), asks first whether to write over
// it ("no" chosen at first); a save that fails says why. Returns 0 when
// saved, else the status of the save (SYS_REPLACE_CHANGED also when the user
// said no). Called by Ctrl+S (ed_save_command) and by every other way of saving.
uint8_t ed_save_to_file();

// Says that the set was not saved and why (`status`, a status of
// sys_replace_file), and that the old file is kept when `had_file` is 1;
// where the save kept a copy of the old contents that it could not put back
// (`kept_copy`, as sys_replace_kept_copy gives it; "" for none), says so
// instead and names the copy. Called by ed_save_to_file.
void ed_show_save_failed(uint8_t status, uint8_t had_file, const char* kept_copy);

// Asks whether to write over a file that another program changed, "no"
// chosen at first; 1 for yes. Called by ed_save_to_file.
uint8_t ed_ask_write_over_changed();
