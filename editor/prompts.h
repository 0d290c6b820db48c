// prompts.h: the editor's prompts, help boxes, messages and their texts.
//
// Every prompt and box opens its window, asks or shows, and closes it again
// before it returns, so the screen is as it was. They read keys only through
// kbd_get_key, so keys that the mouse routines inject act like typed ones.
#pragma once

#include "window/dialog.h"

#include <cstdint>

// The texts of the title and help boxes, Johab bytes: the title box is
// entries 0 to 4, the edit help 5 to 9, the set help 10 to 18. Help lines are
// padded so that every "-" stands 80 (edit) or 88 (set) pixels into its line.
constexpr uint16_t ED_TEXT_COUNT = 19;
extern const char* const ed_texts[ED_TEXT_COUNT];
constexpr uint16_t ED_TITLE_FIRST = 0, ED_TITLE_LINES = 5;
constexpr uint16_t ED_EDIT_HELP_FIRST = 5, ED_EDIT_HELP_LINES = 5;
constexpr uint16_t ED_SET_HELP_FIRST = 10, ED_SET_HELP_LINES = 9;

// The second pages of the help boxes, the keys added to the two screens
// (undo, redo, save as), Johab bytes. Shown after the first page by a key but Esc.
constexpr uint16_t ED_EDIT_MORE_LINES = 2, ED_SET_MORE_LINES = 3;
extern const char* const ed_edit_help_more[ED_EDIT_MORE_LINES];
extern const char* const ed_set_help_more[ED_SET_MORE_LINES];

// Answers of ed_ask_file_name.
constexpr uint8_t ED_ANSWERED = 0;   // file_name holds the typed name and ".ICO"
constexpr uint8_t ED_CANCELLED = 1;  // Esc: file_name as it was

// Buffer index that ed_ask_buffer returns for Esc.
constexpr int16_t ED_NO_BUFFER = -1;

// Asks for a file name of 1 to 8 characters (an empty one is asked again) and
// sets file_name to it with ".ICO" appended, relative to the current
// directory. Called by the start-up without an argument and by ed_new_set.
uint8_t ed_ask_file_name();

// Asks for a number of icons and returns it brought into 1 to 42; Esc gives
// the set's count, or 1 when it has none. Called by ed_open_set for a new file.
int16_t ed_ask_icon_count();

// Asks for a buffer number 1 to 3 until one is given and returns its index
// 0 to 2, or ED_NO_BUFFER for Esc. Called by the buffer commands.
int16_t ed_ask_buffer();

// Shows the set screen's help until a key or a left click. Called by F1 on the set screen.
void ed_show_set_help();

// Shows the edit screen's help until a key or a left click. Called by the edit screen's F1.
void ed_show_edit_help();

// Shows the lines in a message box until a key or a left click, the pointer
// shown while it waits, leaving the mouse cursor shown or hidden as it found
// it. Called by the title box and the messages below.
void ed_show_message(LineList lines, uint16_t count);

// Says that the named file is not an icon set. Called by ed_open_set.
void ed_show_not_a_set();

// Says that the file held only `read` of its `count` icons. Called by ed_open_set.
void ed_show_short_set(int16_t read, int16_t count);

// Asks the question (lines of at most 28 bytes, split by "\n") with "no"
// chosen at first; 1 for yes. The mouse chooses and clicks as in the quit
// dialog, and the cursor is left shown or hidden as it was found. Called by
// ed_ask_save_over, ed_ask_write_over_changed and the other questions here.
uint8_t ed_ask_question(const char* question);

// Asks whether to save over a file that is not an icon set, "no" chosen at
// first; 1 for yes. Leaves the mouse cursor shown or hidden as it found it.
// Called by ed_save_command.
uint8_t ed_ask_save_over();

// Asks whether to save over another icon set that has the name given to
// Save as, "no" chosen at first; 1 for yes. Called by ed_save_as_command.
uint8_t ed_ask_write_over_set();

// After a save that failed, asks whether to save under another name, "no"
// chosen at first; 1 for yes. Called by the saves.
uint8_t ed_ask_save_elsewhere();

// After "네" to the quit question while the set has unsaved changes, asks
// whether to quit without saving, "no" chosen at first; 1 for yes. Called by
// ed_confirm_quit.
uint8_t ed_ask_quit_unsaved();

// Before Ctrl+N's name prompt while the set has unsaved changes, asks whether
// to throw them away, "no" chosen at first; 1 for yes. Called by ed_new_set.
uint8_t ed_ask_discard_unsaved();
