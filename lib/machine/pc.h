// pc.h: the PC that the library runs on, one service at a time.
//
// Every piece of hardware or firmware that the library touches is reached
// through these calls and through nothing else: the video BIOS, the BIOS
// wait, the keyboard BIOS and its data area, the keyboard interrupt vector,
// the mouse driver, the I/O ports and the display memory of page 0. The
// names follow the PC's own numbering (INT 10h, port 3C8h ...), and the
// arguments are the registers that the service is given.
//
// The machine behind these calls (machine.cpp) keeps the PC's state in
// portable code: display memory, the 6-bit DAC, the BIOS key ring and tick
// count, the mouse driver's position, ranges and event routine. A host
// backend (platform/sdl, platform/headless) installs a HostDriver (host.h)
// that only shows, translates and keeps time. The files and the program's
// own path (files.cpp) are the host's, through POSIX.
//
// Only the library's modules, the backends and the tests include this
// header; programs reach the PC through the library's operations.
#pragma once

#include "machine/file_part.h"

#include <cstdint>
#include <cstdio>

// ---- Display memory ------------------------------------------------------

constexpr uint16_t PC_SCREEN_WIDTH = 320;   // mode 13h pixels a row
constexpr uint16_t PC_SCREEN_HEIGHT = 200;  // mode 13h rows
constexpr uint32_t PC_PAGE_BYTES = 64000;   // one page, 320 x 200

// The display memory at A000h:0000, page 0. The machine shows it through the
// DAC whenever the program waits. Used by the page table (scr_page_segment).
extern uint8_t pc_display_memory[PC_PAGE_BYTES];  // 64-byte aligned in machine.cpp

// ---- Video BIOS, INT 10h ---------------------------------------------------

// INT 10h AH=00h, AL=mode: 13h is 320 x 200 x 256 (clears the display memory),
// 03h is 80 x 25 text. Called by sys_set_mode13h, sys_shutdown, sys_set_video_mode.
void pc_int10_set_mode(uint8_t mode);

// INT 10h AH=12h BL=36h, AL=0 refresh on, 1 refresh off (blank, memory kept).
// Called by sys_video_refresh.
void pc_int10_refresh(uint8_t al);

// ---- BIOS wait, INT 15h AH=86h -------------------------------------------

// Waits CX:DX microseconds; carry not reported. Called by sys_delay_ms.
void pc_int15_wait(uint16_t cx, uint16_t dx);

// ---- Keyboard BIOS, INT 16h, and the BIOS data area -------------------------

// Offsets in segment 0040h of the keyboard buffer's words.
constexpr uint16_t PC_KBD_BUFFER_START = 0x001E;  // first of 16 words
constexpr uint16_t PC_KBD_BUFFER_END = 0x003E;    // one past the last word

// The part of the BIOS data area (segment 0040h) that the library reads and
// writes. Head and tail are offsets in segment 0040h, as on the PC.
struct BiosDataArea {
    uint16_t kbd_head;        // 0040h:001Ah, offset of the next key to take
    uint16_t kbd_tail;        // 0040h:001Ch, offset where the next key goes
    uint16_t kbd_buffer[16];  // 0040h:001Eh, the key words (scan code high, character low)
    uint16_t tick_count;      // 0040h:006Ch, low word of the tick count (18.2 Hz)
};

// The BIOS data area. Keys are written into it by the BIOS keyboard handler
// (the machine) and by kbd_inject; taken from it by INT 16h.
extern BiosDataArea pc_bios_data;

// The buffer word at an offset of segment 0040h (001Eh ... 003Ch).
uint16_t& pc_bios_kbd_word(uint16_t offset);

// Reads 0040h:006Ch, the low word of the tick count, brought up to date with
// the clock first. Called by mou_event_handler.
uint16_t pc_bios_ticks();

// INT 16h AH=00h: waits for a key and removes it; returns AH = scan code,
// AL = character. While waiting the machine shows page 0 and delivers host
// events (keys, mouse). Called by kbd_get_key, kbd_flush_and_read, kbd_read_word.
uint16_t pc_int16_read_key();

// INT 16h AH=01h: 1 while a key waits (zero flag clear), nothing removed.
// Delivers pending host events first. Called by kbd_get_key, kbd_poll_key.
uint8_t pc_int16_key_ready();

// ---- Keyboard interrupt vector, INT 21h AX=3509h / 2509h -------------------

// An interrupt routine: takes and returns nothing (kbd_scan_handler).
using InterruptRoutine = void (*)();

// INT 21h AX=3509h: the routine that INT 9 now calls. Called by kbd_install_handler.
InterruptRoutine pc_int21_get_kbd_vector();

// INT 21h AX=2509h: makes INT 9 call the routine. Called by kbd_install_handler
// and kbd_remove_handler.
void pc_int21_set_kbd_vector(InterruptRoutine routine);

// ---- Mouse driver, INT 33h ---------------------------------------------------

// The driver's event routine: BX = buttons (bit 0 left, bit 1 right),
// CX = x times 2 (0-639), DX = y. Called by the driver (mou_event_handler).
using MouseEventRoutine = void (*)(uint16_t bx, uint16_t cx, uint16_t dx);

// Event mask bits of INT 33h AX=000Ch.
constexpr uint16_t PC_MOUSE_MOVED = 0x01;
constexpr uint16_t PC_MOUSE_LEFT_DOWN = 0x02;
constexpr uint16_t PC_MOUSE_LEFT_UP = 0x04;
constexpr uint16_t PC_MOUSE_RIGHT_DOWN = 0x08;
constexpr uint16_t PC_MOUSE_RIGHT_UP = 0x10;

// AX=0000h: resets the driver: cursor hidden, event routine dropped, ranges
// to the whole screen. Result not read. Called by mou_init, mou_reset.
void pc_int33_reset();

// AX=000Ch, CX = event mask, ES:DX = routine. Called by mou_init.
void pc_int33_set_event_routine(uint16_t cx, MouseEventRoutine routine);

// AX=0003h: returns BX = buttons; CX = x times 2 and DX = y through the pointers.
uint16_t pc_int33_get_state(uint16_t* cx, uint16_t* dx);

// AX=0004h, CX = x (driver units), DX = y: moves the pointer. Called by mou_set_position.
void pc_int33_set_position(uint16_t cx, uint16_t dx);

// AX=0007h, CX = least, DX = greatest horizontal (driver units). Called by mou_set_range.
void pc_int33_set_x_range(uint16_t cx, uint16_t dx);

// AX=0008h, CX = least, DX = greatest vertical. Called by mou_set_range.
void pc_int33_set_y_range(uint16_t cx, uint16_t dx);

// AX=000Fh, CX, DX = mickeys per 8 pixels across, down. Called by mou_set_ratio.
void pc_int33_set_ratio(uint16_t cx, uint16_t dx);

// AX=001Ah, BX across, CX down, DX double-speed threshold. Called by mou_set_sensitivity.
void pc_int33_set_sensitivity(uint16_t bx, uint16_t cx, uint16_t dx);

// 1 while the host says its pointer is a finger (host_pointer_hidden): the
// software cursor leaves its shape out. Read by the mouse module.
uint8_t pc_pointer_hidden();

// ---- I/O ports -------------------------------------------------------------

constexpr uint16_t PC_PORT_KBD_DATA = 0x60;    // in: scan code, bit 7 set on release
constexpr uint16_t PC_PORT_PIC = 0x20;         // out 20h: end of interrupt
constexpr uint16_t PC_PORT_TIMER0 = 0x40;      // in, 16 bits: differs from read to read
constexpr uint16_t PC_PORT_DAC_READ = 0x3C7;   // out: DAC read index
constexpr uint16_t PC_PORT_DAC_WRITE = 0x3C8;  // out: DAC write index
constexpr uint16_t PC_PORT_DAC_DATA = 0x3C9;   // in/out: 6-bit red, green, blue, index rising
constexpr uint16_t PC_PORT_STATUS = 0x3DA;     // in: bit 3 set during vertical retrace

// IN AL, DX. Called by kbd_scan_handler (60h), the palette (3C9h, 3DAh).
uint8_t pc_inp(uint16_t port);

// IN AX, DX on a 16-bit port (40h, read low then high byte). Called by gfx_noise_fill.
uint16_t pc_inpw(uint16_t port);

// OUT DX, AL. Called by kbd_scan_handler (20h) and the palette (3C7h-3C9h).
void pc_outp(uint16_t port, uint8_t value);

// ---- Far heap (DOS memory, INT 21h AH=48h / 49h) ----------------------------

// A block of at least `bytes` bytes (up to 64 KB and a little), or null when the
// heap is exhausted. Called by scr_alloc_pages, img_get (win_open's saved
// background among others), the picture readers and the picture writer.
void* pc_far_alloc(uint32_t bytes);

// Gives a block back; null is ignored. Never given the display memory.
void pc_far_free(void* block);

// ---- Files and the program's path (DOS file services, INT 21h) ----------------

// Statuses of pc_replace_file: why a save failed, one cause each.
constexpr uint8_t PC_REPLACE_NO_ROOM = 1;        // no room on the disk (or a file-size limit)
constexpr uint8_t PC_REPLACE_NO_PERMISSION = 2;  // the saver may not write there
constexpr uint8_t PC_REPLACE_READ_ONLY = 3;      // the file, or the disk, is read-only
constexpr uint8_t PC_REPLACE_NAME_TOO_LONG = 4;  // a name on the way is longer than the host takes
constexpr uint8_t PC_REPLACE_DIRECTORY = 5;      // a directory stands where the file would
constexpr uint8_t PC_REPLACE_LINK_REFUSED = 6;   // a link not to be followed, or too many links
constexpr uint8_t PC_REPLACE_IN_USE = 7;         // another program's save held the file too long
constexpr uint8_t PC_REPLACE_CHANGED = 8;        // the file is not the one `expected` names
constexpr uint8_t PC_REPLACE_NO_DIRECTORY = 9;   // a directory on the way is not there
constexpr uint8_t PC_REPLACE_NOT_A_FILE = 10;    // a FIFO, a device or such stands there
constexpr uint8_t PC_REPLACE_DISK_FAILED = 11;   // the disk failed otherwise
constexpr uint8_t PC_REPLACE_CAUSES = 12;        // one more than the last status

// Writes the parts, in order, as the whole new contents of `path`: into a
// temporary file in the same directory (a short name of its own, so every
// name the host takes can be saved), flushed to the disk, given the old
// file's mode and owner (a new file gets 0644 less the umask), then renamed
// over the old one. A file with other hard links, an owner the saver cannot
// give away or extended attributes is instead written in place, after a
// flushed copy of its old contents beside it, which goes once the new
// contents are on the disk (or back into the file when writing them failed).
// The path is walked one name at a time from directory descriptors, and every
// write is made in the last directory's, so nothing swapped in on the way is
// followed; a symbolic link met anywhere is followed, except one in a sticky
// world-writable directory made by neither the saver nor the directory's
// owner. The save holds a lock on the old file (flock) from before it looks
// at it to after the rename, so two saves never interleave; one that waits
// more than a second for another's gives PC_REPLACE_IN_USE. With `expected`,
// the old file must be that one (or none when its `exists` is 0), else
// nothing is written (PC_REPLACE_CHANGED). A read-only file is refused, also
// for root; so is anything but a regular file. A file-size limit makes the
// save fail rather than end the program. Returns 0 when done, with `found`
// (when given) the file as written; on a failure `found` is the old file as
// it was found (`exists` 0 when there was none), which keeps its contents,
// and no file is left beside it (only where the old contents could not be
// put back in place does their copy stay, a name of ".mw" and 8 letters,
// which pc_replace_kept_copy names). Called by sys_replace_file and the
// picture writer.
uint8_t pc_replace_file(const char* path, const FilePart* parts, uint16_t count, const FileIdentity* expected = nullptr,
                        FileIdentity* found = nullptr);

// Where the last save, when it was of `path`, kept the copy of the old
// contents that it could not put back into the file: the copy's path (in its
// directory as the host names it, else the copy's name alone); "" when that
// save kept none. Called by sys_replace_kept_copy.
const char* pc_replace_kept_copy(const char* path);

// The identity of an open file (`exists` 0 for a null stream or one that
// cannot be looked at). Called by sys_stream_identity.
void pc_stream_identity(std::FILE* f, FileIdentity* identity);

// Opens an existing regular file for reading as raw bytes; null for anything
// else (a FIFO, a device, a directory), which is looked at before it is read
// and opened without waiting, so it never blocks. Called by the picture and
// font loaders and sys_open_regular.
std::FILE* pc_open_regular(const char* path);

// Why the last pc_open_regular that gave null failed, when it was given
// `path`: as the host says it ("No such file or directory"), or "it is not a
// regular file"; "it could not be opened" when that open was of another path
// or the host gave no reason. Called by sys_open_fault.
const char* pc_open_fault(const char* path);

// 1 when something other than a directory is named `path` (a file that a
// find-first with the archive attribute finds), else 0. Called by
// sys_file_exists.
uint8_t pc_find_file(const char* path);

// The length of an open file, asked of the file system so that the stream's
// buffer stays as it is; -1 when the host cannot tell. Called by the picture
// loader.
long pc_file_length(std::FILE* f);

// Finds a file as DOS finds it, whatever the case of its letters: when nothing
// but a directory has exactly the name `path`, and the directory of `path`
// holds files (anything but directories) whose names differ from its last
// part only in the case of ASCII letters, the last part of `path` is
// rewritten in place to the first of them in byte order (same length) and 1
// is returned; otherwise `path` stays as it is and 0 is returned. Called by
// sys_match_case.
uint8_t pc_match_case(char* path);

// Puts the program's full path as the host knows it into `buffer` (`room`
// bytes with the zero) and returns 1; returns 0 when the host cannot tell or
// the path does not fit. Called by sys_program_path.
uint8_t pc_program_path(char* buffer, uint16_t room);

// ---- The window's title ---------------------------------------------------------

// Gives the backend the window's title (UTF-8) and whether what it names has
// changes not yet saved. Called by sys_set_title.
void pc_set_title(const char* text, uint8_t unsaved);

// ---- The window's close button ------------------------------------------------

// 1 once after each click of the window's close button (host_close), then 0
// until the next click. Called by sys_take_close_request.
uint8_t pc_take_close_request();

// 1 while a click of the close button waits for pc_take_close_request, which
// it leaves waiting. Called by sys_close_requested.
uint8_t pc_close_requested();
