// system.cpp: video mode, waits, byte order, the program's directory, number
// texts and replacing a file, on the machine's services.

#include "system/system.h"

#include "input/keyboard.h"
#include "input/mouse.h"
#include "machine/pc.h"
#include "picture/palette.h"

#include <charconv>
#include <cstring>

// Both text buffers start empty (all zeros), as sys_reset_state leaves them.
char sys_program_path_buffer[SYS_PATH_BYTES];
// The longest text, -32768, takes 6 characters and a closing zero, so a number never fills this
// buffer.
char sys_int_text_buffer[18];

// Clears the buffers in place, so pointers returned earlier stay valid but now read as empty
// texts.
void sys_reset_state() {
    std::memset(sys_program_path_buffer, 0, sizeof sys_program_path_buffer);
    std::memset(sys_int_text_buffer, 0, sizeof sys_int_text_buffer);
}

// ---- Video mode ------------------------------------------------------------

void sys_set_mode13h() {
    pc_int10_set_mode(0x13);
    // A BIOS mode set loads its own colours, so the palette has to come second.
    pal_set_default();
}

void sys_shutdown() {
    pc_int10_set_mode(0x03);
    // Each flag is tested on its own, so leaving before the mouse or the key handler was installed
    // undoes only what was set up.
    if (mou_installed == 1) mou_reset();
    if (kbd_handler_installed == 1) kbd_remove_handler();
}

void sys_set_video_mode(uint8_t mode) { pc_int10_set_mode(mode); }

void sys_video_refresh(uint8_t value) { pc_int10_refresh(value); }

void sys_delay_ms(uint16_t ms) {
    // Widened before multiplying, since the product outgrows 16 bits from 66 ms on: 1000 ms is
    // 1000000, or 0x000F4240, passed as 0x000F and 0x4240.
    const uint32_t us = uint32_t(ms) * 1000u;
    pc_int15_wait(uint16_t(us >> 16), uint16_t(us & 0xFFFF));
}

// The low word wraps about once an hour, so elapsed time needs a 16-bit unsigned difference: from
// 65535 to 2 is 3 ticks.
uint16_t sys_ticks() { return pc_bios_ticks(); }

// ---- Byte order ------------------------------------------------------------

uint16_t sys_get_be16(const uint8_t* bytes) { return uint16_t(bytes[0] << 8 | bytes[1]); }

uint32_t sys_get_be32(const uint8_t* bytes) {
    // Without the casts a byte would be shifted as a signed int, and a first byte of 0x80 or more
    // would reach the sign bit.
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
}

// The shift runs in int, and the cast drops the surplus top byte: 0x1234 gives 0x123412, then
// 0x3412.
uint16_t sys_swap16(uint16_t value) { return uint16_t(value << 8 | value >> 8); }

void sys_make_word(uint8_t high, uint8_t low, uint16_t* word) { *word = uint16_t(high << 8 | low); }

void sys_split_word(uint16_t value, uint8_t* high, uint8_t* low) {
    *low = uint8_t(value & 0xFF);
    *high = uint8_t(value >> 8);
}

// ---- The program's own path --------------------------------------------------

char* sys_program_path(const char* argv0) {
    if (pc_program_path(sys_program_path_buffer, SYS_PATH_BYTES)) return sys_program_path_buffer;
    // Emptied first, so that a null or overlong argv0 leaves an empty text and nothing of an
    // earlier one.
    sys_program_path_buffer[0] = 0;
    // Strictly less leaves a byte for the closing zero: 4095 characters fit, 4096 do not.
    if (argv0 && std::strlen(argv0) < SYS_PATH_BYTES) std::strcpy(sys_program_path_buffer, argv0);
    return sys_program_path_buffer;
}

void sys_program_dir(char* path) {
    size_t cut = 0;  // just after the last separator; 0 keeps nothing
    for (size_t i = 0; path[i]; i++) {
        // For C:\TOOLS\EDIT.EXE cut becomes 3, then 9. A colon is no separator, so C:EDIT.EXE ends
        // up empty.
        if (path[i] == '\\' || path[i] == '/') cut = i + 1;
    }
    // cut is at most the text's length, so this write stays inside it; a path that ends in a
    // separator is unchanged.
    path[cut] = 0;
}

// ---- Number text -------------------------------------------------------------

char* sys_int_text(int16_t value) {
    // to_chars writes no closing zero; it returns the end of the digits, where the zero is then
    // stored.
    char* const last = sys_int_text_buffer + sizeof sys_int_text_buffer - 1;  // room for the zero
    *std::to_chars(sys_int_text_buffer, last, value).ptr = 0;
    // Every call shares this buffer, so copy the first text before asking for a second.
    return sys_int_text_buffer;
}

// ---- Replacing a file ----------------------------------------------------------

static_assert(SYS_REPLACE_NO_ROOM == PC_REPLACE_NO_ROOM && SYS_REPLACE_NO_PERMISSION == PC_REPLACE_NO_PERMISSION &&
              SYS_REPLACE_READ_ONLY == PC_REPLACE_READ_ONLY && SYS_REPLACE_NAME_TOO_LONG == PC_REPLACE_NAME_TOO_LONG &&
              SYS_REPLACE_DIRECTORY == PC_REPLACE_DIRECTORY && SYS_REPLACE_LINK_REFUSED == PC_REPLACE_LINK_REFUSED &&
              SYS_REPLACE_IN_USE == PC_REPLACE_IN_USE && SYS_REPLACE_CHANGED == PC_REPLACE_CHANGED &&
              SYS_REPLACE_NO_DIRECTORY == PC_REPLACE_NO_DIRECTORY && SYS_REPLACE_NOT_A_FILE == PC_REPLACE_NOT_A_FILE &&
              SYS_REPLACE_DISK_FAILED == PC_REPLACE_DISK_FAILED && SYS_REPLACE_CAUSES == PC_REPLACE_CAUSES);

namespace {

// clang-format off
constexpr const char* REPLACE_CAUSES[SYS_REPLACE_CAUSES] = {
    "",
    "no room on the disk",
    "no permission",
    "the file is read-only",
    "the name is too long",
    "a directory is in the way",
    "a link was refused",
    "in use by another program",
    "changed by another program",
    "no such directory",
    "not an ordinary file",
    "the disk failed",
};
// clang-format on

}  // namespace

// The machine's status is returned as it is; the assertion above keeps both sets of numbers equal,
// so it can index REPLACE_CAUSES.
uint8_t sys_replace_file(const char* path, const FilePart* parts, uint16_t count, const FileIdentity* expected,
                         FileIdentity* found) {
    return pc_replace_file(path, parts, count, expected, found);
}

const char* sys_replace_cause(uint8_t status) {
    // Statuses of 12 and up lie past the table and read as a disk failure.
    return status < SYS_REPLACE_CAUSES ? REPLACE_CAUSES[status] : REPLACE_CAUSES[SYS_REPLACE_DISK_FAILED];
}

const char* sys_replace_kept_copy(const char* path) { return pc_replace_kept_copy(path); }

void sys_stream_identity(std::FILE* f, FileIdentity* identity) { pc_stream_identity(f, identity); }

// ---- The window's close button ----------------------------------------------

uint8_t sys_take_close_request() { return pc_take_close_request(); }

uint8_t sys_close_requested() { return pc_close_requested(); }

std::FILE* sys_open_regular(const char* path) { return pc_open_regular(path); }

const char* sys_open_fault(const char* path) { return pc_open_fault(path); }

uint8_t sys_file_exists(const char* path) { return pc_find_file(path); }

uint8_t sys_match_case(char* path) { return pc_match_case(path); }

void sys_set_title(const char* text, uint8_t unsaved) { pc_set_title(text, unsaved); }
