// set_file.h: the icon set and its file, for any set and any file name: the
// layer under the editor's store that the converter also stands on.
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

// Builds the set's header and makes its buffers 16 x 16. Called by
// ed_init_store and the converter.
void ed_init_set(IconSet& set);

// Makes all 42 slots of the set 16 x 16 of colour 255. Called by
// ed_clear_slots and the converter.
void ed_clear_set_slots(IconSet& set);

// Whether the argument, with ".ICO" appended when it holds no ".", fits a
// file_name of 4095 bytes. Called by ed_set_name and the command line's check.
bool ed_name_fits(const char* argument);

// Sets the set's file_name from the argument, appending ".ICO" when it holds
// no "."; returns 0, or 1 when the name would not fit (or the argument is
// null), leaving file_name as it was. Called by ed_name_from_argument.
uint8_t ed_set_name(IconSet& set, const char* argument);

// Reads the icon set file `name` into the set; returns 1 when read, 0 when it
// is not an icon set file, cannot be opened or is not a regular file (a FIFO,
// a device or a directory, never waited on; the set unchanged). A count above
// 42 reads 42 icons; a file cut short fills the slots as far as it goes.
// `icons_read`, when given, gets the icons read whole (count when none was
// cut short); `identity`, when given, the file opened (`exists` 0 when none
// could be). Called by ed_read_set_file and the converter.
uint8_t ed_read_set_from(IconSet& set, const char* name, int16_t* icons_read, FileIdentity* identity = nullptr);

// Writes the set to the file `name` (22 + 256 x count bytes, header byte 17
// the count), replacing the old file only once the new one is on the disk.
// With `expected`, only over that file (SYS_REPLACE_CHANGED when it is
// another). Returns 0 and keeps the count in the set's header, or a status of
// sys_replace_file with the old file and the set unchanged; `found`, when
// given, is the file written or, on a failure, the old file as found. Called
// by ed_save_set and the converter.
uint8_t ed_write_set_to(IconSet& set, const char* name, const FileIdentity* expected = nullptr,
                        FileIdentity* found = nullptr);
