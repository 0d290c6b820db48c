// store.h: the icon set store and the icon set file.
#pragma once

#include "screen/image.h"
#include "system/system.h"

#include <cstdint>

// An icon set file's first 16 bytes: the 15 characters and their zero.
inline constexpr char ED_MAGIC[16] = "Tovrenk Icon___";
constexpr int16_t ED_MAX_ICONS = 42;             // icons a set can hold
constexpr uint8_t ED_ICON_SIZE = IMG_ICON_SIZE;  // width and height of an icon
constexpr uint16_t ED_ICON_PIXELS = 256;         // pixel bytes of an icon
constexpr uint8_t ED_HEADER_BYTES = 22;          // the icon set file's header
constexpr uint16_t ED_FILE_NAME_BYTES = 4096;    // file_name: a path as long as Linux takes, and its zero
constexpr uint8_t ED_BLANK_COLOUR = 255;         // cleared icons; the transparent colour

// One icon, an image block: width 16, height 16, then 256 pixels row by row
// from the top, so the image block operations draw it directly.
using IconSlot = ImageBlock16;

// The editor's model: the set, its file name and the three copy buffers.
struct IconSet {
    IconSlot slots[ED_MAX_ICONS];        // icon i is slot i; the set is slots 0 .. count - 1
    int16_t count;                       // icons in the set, 0 to 42
    int16_t selection;                   // the selected icon of the set screen
    uint8_t header[ED_HEADER_BYTES];     // the file header as saving writes it
    char file_name[ED_FILE_NAME_BYTES];  // zero-terminated, at most 4095 bytes
    IconSlot buffers[3];                 // the copy buffers (1 to 3 for the user)
};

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

// Reads the file named by file_name into the set; returns 1 when read, 0 when
// it is not an icon set file, cannot be opened or is not a regular file (a
// FIFO, a device or a directory, never waited on; the set unchanged). A count
// above 42 reads 42 icons; a file cut short fills the slots as far as it goes.
// Called by ed_open_set.
uint8_t ed_read_set_file();

// Writes the set to the file named by file_name (22 + 256 x count bytes),
// replacing the old file only once the new one is on the disk; with
// `expected`, only over that file (SYS_REPLACE_CHANGED when it is another).
// Returns 0 (ed_set_file then the file written), or a status of
// sys_replace_file with the old file and the set unchanged; `found`, when
// given, is what sys_replace_file found. Called by ed_save_to_file and the tests.
uint8_t ed_save_set(const FileIdentity* expected = nullptr, FileIdentity* found = nullptr);
