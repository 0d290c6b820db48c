// system.h: the system helpers of programs: video mode, waits, byte order,
// the program's directory, number texts, and replacing a file without losing
// the old one. They stand above the keyboard, the mouse and the palette,
// which sys_set_mode13h and sys_shutdown call, and reach the PC through the
// machine's services.
#pragma once

#include "machine/file_part.h"

#include <cstdint>
#include <cstdio>

// ---- Video mode ------------------------------------------------------------

// Mode 13h (the BIOS clears the screen), then the default palette. Called once
// by the program's start-up.
void sys_set_mode13h();

// Text mode 3, then mou_reset if the mouse is installed and
// kbd_remove_handler if the key-state handler is. Called just before exit.
void sys_shutdown();

// Any BIOS video mode (INT 10h AH=0). Called by programs that need another mode.
void sys_set_video_mode(uint8_t mode);

// Screen refresh: 0 on, 1 off (blank; display memory kept).
void sys_video_refresh(uint8_t value);

// Waits `ms` milliseconds through the BIOS wait (CX:DX = ms x 1000
// microseconds). Called by the slow text types and the editor's pauses.
void sys_delay_ms(uint16_t ms);

// The low word of the BIOS tick count, about 18.2 a second. Called by the
// editor's mouse routines, which time a double click.
uint16_t sys_ticks();

// ---- Byte order ------------------------------------------------------------

// Big-endian 16-bit read: byte 0 x 256 + byte 1. For the programs' file readers.
uint16_t sys_get_be16(const uint8_t* bytes);

// Big-endian 32-bit read, byte 0 the most significant. For the programs' file readers.
uint32_t sys_get_be32(const uint8_t* bytes);

// The value with its two bytes exchanged.
uint16_t sys_swap16(uint16_t value);

// Stores high x 256 + low through `word` (low byte first in memory).
void sys_make_word(uint8_t high, uint8_t low, uint16_t* word);

// Stores the high byte of `value` through `high` and the low byte through `low`.
void sys_split_word(uint16_t value, uint8_t* high, uint8_t* low);

// ---- The program's own path --------------------------------------------------

constexpr uint16_t SYS_PATH_BYTES = 4096;  // room of sys_program_path_buffer

// Holds the text that sys_program_path returns; overwritten by each call.
extern char sys_program_path_buffer[SYS_PATH_BYTES];

// The program's full path as the host knows it (/proc/self/exe), so that a
// program started through PATH or a symbolic link finds its data files; when
// the host cannot tell, `argv0` (or an empty text when it is null or too
// long). Returns sys_program_path_buffer, which the caller may change in place.
// Called by the program's start-up before sys_program_dir.
char* sys_program_path(const char* argv0);

// Cuts a path in place just after its last separator, a backslash or a slash:
// C:\TOOLS\EDIT.EXE becomes C:\TOOLS\ and /usr/bin/marrowby becomes /usr/bin/.
// A path without a separator becomes empty (the current directory); an empty
// path stays empty. Called by the start-up to find the data files.
void sys_program_dir(char* path);

// ---- The window's title --------------------------------------------------------

// Names what is open in the window's title (UTF-8 text) and says whether it
// has changes not yet saved, as pc_set_title does. Called by the editor
// whenever its file or its changes may have changed.
void sys_set_title(const char* text, uint8_t unsaved);

// ---- The window's close button ----------------------------------------------

// 1 once after each click of the window's close button (the click also types
// Esc), then 0 until the next click; a power-on machine has none. Called by
// the editor, which answers a click wherever the user is with its quit question.
uint8_t sys_take_close_request();

// 1 while a click of the close button waits for sys_take_close_request, which
// it leaves waiting. Called by the edit screen, which ends on it so that the
// set screen asks the quit question.
uint8_t sys_close_requested();

// ---- Number text -------------------------------------------------------------

// Holds the text that sys_int_text returns; overwritten by each call.
extern char sys_int_text_buffer[18];

// The value in decimal, with a minus sign when negative (-32768 ... 32767).
// Called by the editor's counter and coordinate readout.
char* sys_int_text(int16_t value);

// Empties sys_program_path_buffer and sys_int_text_buffer, as the program
// finds them when it is loaded. Called by the tests' fresh machine.
void sys_reset_state();

// ---- Replacing a file ----------------------------------------------------------

// Statuses of sys_replace_file: why a save failed, one cause each.
constexpr uint8_t SYS_REPLACE_NO_ROOM = 1;        // no room on the disk (or a file-size limit)
constexpr uint8_t SYS_REPLACE_NO_PERMISSION = 2;  // the saver may not write there
constexpr uint8_t SYS_REPLACE_READ_ONLY = 3;      // the file, or the disk, is read-only
constexpr uint8_t SYS_REPLACE_NAME_TOO_LONG = 4;  // a name on the way is longer than the host takes
constexpr uint8_t SYS_REPLACE_DIRECTORY = 5;      // a directory stands where the file would
constexpr uint8_t SYS_REPLACE_LINK_REFUSED = 6;   // a link not to be followed, or too many links
constexpr uint8_t SYS_REPLACE_IN_USE = 7;         // another program's save held the file too long
constexpr uint8_t SYS_REPLACE_CHANGED = 8;        // the file is not the one expected
constexpr uint8_t SYS_REPLACE_NO_DIRECTORY = 9;   // a directory on the way is not there
constexpr uint8_t SYS_REPLACE_NOT_A_FILE = 10;    // a FIFO, a device or such stands there
constexpr uint8_t SYS_REPLACE_DISK_FAILED = 11;   // the disk failed otherwise
constexpr uint8_t SYS_REPLACE_CAUSES = 12;        // one more than the last status

// Writes the parts, in order, as the whole new contents of `path`, as
// pc_replace_file does: a temporary file of a short name beside it, flushed,
// renamed over the old one (or written in place after a copy, keeping links,
// owner and attributes), a symbolic link followed where the kernel would
// follow it, under a lock that keeps another program's save out (waiting a
// second at most). With `expected`, only over that file (else
// SYS_REPLACE_CHANGED, nothing written). Returns 0 when done, with `found`
// the file as written; on a failure the old file is untouched (unless
// sys_replace_kept_copy names where its contents went) and `found` says what
// it was (`exists` 0: there was none). Called by ed_write_set_to (the
// editor's saves) and the converter.
uint8_t sys_replace_file(const char* path, const FilePart* parts, uint16_t count,
                         const FileIdentity* expected = nullptr, FileIdentity* found = nullptr);

// The cause of a failed save in a few English words ("no room on the disk"),
// for a status of sys_replace_file; "" for 0. Called by the converter and the
// editor's save messages.
const char* sys_replace_cause(uint8_t status);

// Where the last save, when it was of `path` and failed in a file written in
// place, kept the old contents that it could not put back (the file then
// holds what the failed writes left in it): the path of their copy beside
// it (a name of ".mw" and 8 letters), as pc_replace_kept_copy says; "" when
// it kept none. Called by the converter and ed_save_to_file.
const char* sys_replace_kept_copy(const char* path);

// The identity of the file that a stream reads (`exists` 0 for null), to
// tell at a later save whether another program changed it. Called by
// ed_read_set_from and the set commands.
void sys_stream_identity(std::FILE* f, FileIdentity* identity);

// Where no file has exactly the name `path`, rewrites its last part to the
// one file of its directory whose name differs only in letter case (the
// first in byte order when several do), as pc_match_case does; 1 when it
// did. Called by the editor before it opens or saves a set.
uint8_t sys_match_case(char* path);

// Opens an existing regular file for reading as raw bytes, as pc_open_regular
// does; null for a FIFO, a device or a directory, without ever waiting on
// one. Called by ed_read_set_from and the set commands.
std::FILE* sys_open_regular(const char* path);

// Why the last open for reading (of a loader or sys_open_regular) failed when
// it was of `path`, as pc_open_fault says it ("No such file or directory").
// Called by the editor when a data file was not read.
const char* sys_open_fault(const char* path);

// 1 when a file (anything but a directory) named `path` exists. Called by
// ed_open_set.
uint8_t sys_file_exists(const char* path);
