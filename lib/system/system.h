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

// ---- Byte order ------------------------------------------------------------

// Big-endian 16-bit read: byte 0 x 256 + byte 1. Called by file readers.
uint16_t sys_get_be16(const uint8_t* bytes);

// Big-endian 32-bit read, byte 0 the most significant. Called by file readers.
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

// Statuses of sys_replace_file.
constexpr uint8_t SYS_REPLACE_NO_TEMP = 1;    // no temporary file could be made beside it
constexpr uint8_t SYS_REPLACE_NO_WRITE = 2;   // writing or flushing it to the disk failed
constexpr uint8_t SYS_REPLACE_NO_RENAME = 3;  // it could not be put in the file's place

// Writes the parts, in order, as the whole new contents of `path`, as
// pc_replace_file does: a temporary file beside it, flushed, renamed over the
// old one (or written in place after a copy, keeping links, owner and
// attributes), a symbolic link followed where the kernel would follow it.
// Returns 0 when done; on any failure the old file is untouched. Called by
// ed_save_set and the converter.
uint8_t sys_replace_file(const char* path, const FilePart* parts, uint16_t count);

// Where no file has exactly the name `path`, rewrites its last part to the
// one file of its directory whose name differs only in letter case (the
// first in byte order when several do), as pc_match_case does; 1 when it
// did. Called by the editor before it opens or saves a set.
uint8_t sys_match_case(char* path);

// Opens an existing regular file for reading as raw bytes, as pc_open_regular
// does; null for a FIFO, a device or a directory, without ever waiting on
// one. Called by ed_read_set_file.
std::FILE* sys_open_regular(const char* path);
