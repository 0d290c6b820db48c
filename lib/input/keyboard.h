// keyboard.h: keys from the BIOS keyboard buffer, key injection, and the
// optional key-state handler that replaces the keyboard interrupt.
#pragma once

#include <cstdint>

// A key as the program's loops see it: a non-zero character byte alone
// (Enter 000Dh, Esc 001Bh), or for an extended key the BIOS word with the
// scan code high and 0 low (Left 4B00h, F1 3B00h).
using KeyCode = uint16_t;

// The KeyCodes that the library and the programs tell apart, each named here
// only. Characters: Backspace, Enter, Esc, Space, the Ctrl letters (Ctrl+L 0Ch,
// Ctrl+N 0Eh, Ctrl+S 13h, Ctrl+Y 19h, Ctrl+Z 1Ah, Ctrl+A 01h) and the two angle brackets.
// Extended keys: F1 and the cursor keys, the grey ones and the keypad's alike.
// clang-format off
constexpr KeyCode KEY_BACKSPACE = 0x0008, KEY_ENTER = 0x000D, KEY_ESC = 0x001B, KEY_SPACE = 0x0020;
constexpr KeyCode KEY_CTRL_L = 0x000C, KEY_CTRL_N = 0x000E, KEY_CTRL_S = 0x0013;
constexpr KeyCode KEY_CTRL_Y = 0x0019, KEY_CTRL_Z = 0x001A, KEY_CTRL_A = 0x0001;
constexpr KeyCode KEY_LESS = 0x003C, KEY_GREATER = 0x003E;
constexpr KeyCode KEY_F1 = 0x3B00;
constexpr KeyCode KEY_HOME = 0x4700, KEY_UP = 0x4800, KEY_PGUP = 0x4900, KEY_LEFT = 0x4B00;
constexpr KeyCode KEY_RIGHT = 0x4D00, KEY_END = 0x4F00, KEY_DOWN = 0x5000, KEY_PGDN = 0x5100;
constexpr KeyCode KEY_INS = 0x5200, KEY_DEL = 0x5300;
// clang-format on

// The whole BIOS words (scan code high, character low) of the character keys
// that a backend or a scripted run types as the keyboard would: the close
// button's Esc, and the keys of the screenshot journeys.
// clang-format off
constexpr uint16_t KEY_WORD_ESC = 0x011B, KEY_WORD_ENTER = 0x1C0D, KEY_WORD_SPACE = 0x3920;
constexpr uint16_t KEY_WORD_CTRL_N = 0x310E, KEY_WORD_GREATER = 0x343E;
// clang-format on

// A keyboard interrupt routine, as the keyboard vector holds it.
using KbdRoutine = void (*)();

constexpr uint16_t KBD_SCAN_CODES = 128;  // entries of kbd_key_down

// 1 while the key of that scan code is held. Written by kbd_scan_handler,
// read by the program; cleared by kbd_install_handler.
extern uint8_t kbd_key_down[KBD_SCAN_CODES];

// How many entries of kbd_key_down are 1. Kept by kbd_scan_handler.
extern uint8_t kbd_keys_down;

// 1 while kbd_scan_handler holds the keyboard vector. Read by sys_shutdown.
extern uint8_t kbd_handler_installed;

// The keyboard routine that kbd_install_handler replaced; put back by
// kbd_remove_handler.
extern KbdRoutine kbd_saved_vector;

// Puts the globals above back to their start values (nothing held, no handler,
// no saved routine) without touching the vector. Called by the tests' fresh machine.
void kbd_reset_state();

// Discards every waiting key without waiting. Called by applications before
// a question that typed-ahead keys must not answer.
void kbd_flush();

// Leaves exactly this one key word in the BIOS buffer, whatever it held.
// Called by the editor's mouse routines to turn clicks into keys.
void kbd_inject(uint16_t word);

// Waits for a key and returns it as a KeyCode; keys typed ahead collapse
// into the last one. Called by every loop of the editor, the dialogs and the
// line input field.
KeyCode kbd_get_key();

// The KeyCode of the last waiting key (all waiting keys taken), or 0 at once
// when none waits. Called by loops that must not block.
KeyCode kbd_poll_key();

// Discards waiting keys, then waits for the next key and returns its whole
// BIOS word (scan code and character). Called by applications that tell
// keys apart by their scan code.
uint16_t kbd_flush_and_read();

// Waits for the next key and returns its whole BIOS word (scan code high,
// character low); keys typed ahead stay for the next call. Called by
// programs that show or tell apart every key.
uint16_t kbd_read_word();

// Makes kbd_scan_handler the keyboard interrupt routine, with a cleared key
// table; does nothing when it already is. Called by programs that read held keys.
void kbd_install_handler();

// Puts the replaced keyboard routine back; does nothing when not installed.
// Called by sys_shutdown.
void kbd_remove_handler();

// The keyboard interrupt routine: reads the scan byte at port 60h, keeps
// kbd_key_down and kbd_keys_down, acknowledges the interrupt. Called by the
// machine through the keyboard vector, never by the program.
void kbd_scan_handler();
