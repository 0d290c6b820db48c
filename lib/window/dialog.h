// dialog.h: message boxes and the yes/no choice dialogs.
//
// Each pop-up lives for one call: it opens a window (window.h), draws its
// texts shadowed, reads its answer as keys with kbd_get_key and closes the
// window again, so the screen is as before when it returns. A mouse drives
// them only through handlers that inject keys.
#pragma once

#include "input/keyboard.h"

#include <cstdint>

// The lines of a message box: an array of zero-terminated Johab texts.
using LineList = const char* const*;

// Limits of a message box: lines, and bytes in its longest line.
constexpr uint16_t DLG_MAX_LINES = 9;
constexpr uint16_t DLG_MAX_LINE_BYTES = 37;

// Statuses of dlg_message_box.
constexpr uint8_t DLG_OK = 0;
constexpr uint8_t DLG_TOO_MANY_LINES = 1;  // more than 9 lines
constexpr uint8_t DLG_LINE_TOO_LONG = 2;   // a line of more than 37 bytes
constexpr uint8_t DLG_NO_WINDOW = 3;       // the window could not be opened

// Answers of the choice dialogs.
constexpr uint8_t DLG_NO = 0;
constexpr uint8_t DLG_YES = 1;

// Shows `count` lines in a window centred on the screen (8 pixels a byte of
// the longest line plus 17 across, 18 a line plus 15 down), waits for one key
// and closes it. Nothing is drawn unless it returns DLG_OK. Does not touch the
// mouse cursor. Called by the editor's title and help boxes.
uint8_t dlg_message_box(LineList lines, uint16_t count);

// As dlg_message_box, but with the mouse cursor shown (when the mouse is
// installed) while it waits, and hidden again before the box closes; it
// returns with the cursor hidden. Called by the editor's messages.
uint8_t dlg_message_box_pointed(LineList lines, uint16_t count);

// As dlg_message_box, and puts the key that closed the box into `key` (0 when
// the box was not shown). Called by the editor's help, whose second page
// follows any key but Esc.
uint8_t dlg_message_box_key(LineList lines, uint16_t count, KeyCode* key);

// Asks whether to quit, "no" chosen at first; Left chooses yes, Right no,
// Enter ends it. Returns DLG_YES or DLG_NO. Called by the icon set screen.
uint8_t dlg_confirm_quit();

// Asks `question` (lines parted by line feeds, at most 4 of at most 28 bytes)
// above the choice bar of dlg_confirm_quit, "no" chosen at first. The window
// grows upwards and sideways, the choice bar and the two answer boxes stay
// where dlg_confirm_quit has them, so the same mouse routines point at them.
// Returns DLG_YES or DLG_NO. Called by the editor before it saves over a file.
uint8_t dlg_confirm(const char* question);

// The same choice bar without a question in a smaller window, "yes" chosen at
// first; Enter or Space ends it. Returns DLG_YES or DLG_NO.
uint8_t dlg_yes_no();
