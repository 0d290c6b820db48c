// mouse.h: the mouse driver, the software cursor on page 0 and the six
// handler slots that the driver's events reach.
#pragma once

#include "screen/image.h"

#include <cstdint>

// A routine in a handler slot: takes and returns nothing; null is skipped.
using MouseRoutine = void (*)();

// The six handler slots, in this order. mou_event_handler calls them; the
// applications fill them after mou_init and may save and restore a slot.
struct MouseHandlers {
    MouseRoutine on_move;          // the pointer moved while the cursor is shown
    MouseRoutine on_left;          // every event with the left button alone held
    MouseRoutine on_right;         // every event with the right button alone held
    MouseRoutine on_both;          // every event with both buttons held
    MouseRoutine on_double_click;  // right after on_left, for a second quick press
    MouseRoutine on_drag;          // a movement with the left button alone held
};

// The module's state lives in one struct of mouse.cpp with a constexpr start
// value; the globals below are references to its fields.

// The handler slots, all empty at start; emptied by mou_init.
extern MouseHandlers& mou_handlers;

// Where the cursor was last drawn (its top-left pixel), screen pixels.
// Changed only while the cursor is shown; read by the slot routines.
extern int16_t& mou_x;
extern int16_t& mou_y;

// 1 from mou_init until mou_reset. Read by the dialogs and sys_shutdown.
extern uint8_t& mou_installed;

// 1 while the cursor is drawn on page 0. Switched by mou_show and mou_hide.
extern uint8_t& mou_visible;

// The double-click interval in BIOS ticks, 3 at start (about 165 ms).
extern int16_t& mou_click_ticks;

// Low word of the tick count at the last release that counts for a double click.
extern uint16_t& mou_release_tick;

// 1 after a left-only event, 0 after any movement: a release may arm a double click.
extern uint16_t& mou_click_armed;

// Button flags kept by mou_event_handler: left alone, right or both held.
extern uint8_t& mou_left_down;
extern uint8_t& mou_right_down;

// 1 from a recognised double click until the next movement or release.
extern uint8_t& mou_double_clicked;

// 1 while the pointer moves with the left button alone held.
extern uint8_t& mou_dragging;

// 1 when the current event's position differs from (mou_x, mou_y).
extern uint8_t& mou_moved;

// The page-0 pixels under the drawn cursor, an image block of at most 16 x 16
// (less where the clip window cuts it).
extern ImageBlock16& mou_background;

// The cursor's 16 x 16 shape; pixels of the transparent colour are not drawn.
// The library's arrow at start; replaced by mou_set_cursor.
extern ImageBlock16& mou_cursor_image;

// The library's arrow, 16 x 16, colour 255 transparent: mou_cursor_image's start value.
extern const ImageBlock16 mou_arrow_image;

// Puts every global above back to its start value (no slot, not installed,
// hidden, the arrow as the cursor) without calling the driver. Called by the
// tests' fresh machine.
void mou_reset_state();

// Empties the slots, resets the driver and makes it call mou_event_handler on
// every movement, press and release. The cursor stays hidden. Called by the
// editor's start-up.
void mou_init();

// Takes a 16 x 16 image block (260 bytes) as the cursor's shape, redrawing a
// shown cursor. Called by the editor's start-up, from the main program only.
void mou_set_cursor(const ImageBlock* image);

// Draws the cursor at the driver's position, unless it is already shown.
// Called before every wait for input, also by slot routines.
void mou_show();

// Puts the pixels under the cursor back, unless it is hidden. Called before
// every drawing on page 0, also by slot routines.
void mou_hide();

// Resets the driver (its events stop), hides the cursor, clears
// mou_installed; the slots keep their routines. Called by sys_shutdown.
void mou_reset();

// Keeps the pointer inside the rectangle, cut to the clip window (pixels).
void mou_set_range(int16_t left, int16_t top, int16_t right, int16_t bottom);

// The driver's position in pixels through x and y, and its buttons (bit 0
// left, bit 1 right) as the result; mou_x and mou_y are not touched.
uint16_t mou_get_state(int16_t* x, int16_t* y);

// 1 when every button of the mask is held (a mask of 0 always gives 1).
uint8_t mou_buttons_down(uint16_t mask);

// Moves the pointer; x is in the driver's units, twice the screen pixel.
void mou_set_position(int16_t x, int16_t y);

// Mickeys per 8 pixels, the vertical ratio first.
void mou_set_ratio(uint16_t vertical, uint16_t horizontal);

// The driver's speeds across and down and its double-speed threshold.
void mou_set_sensitivity(uint16_t horizontal, uint16_t vertical, uint16_t threshold);

// 1 when mou_left_down was set as the event being handled began (the left
// button alone held at an earlier event, and no release since); the same in
// every slot of one event, whatever the handler has updated before calling
// it. Called by the editor's click routines (ed_take_press).
uint8_t mou_left_held_before();

// 1 when (mou_x, mou_y) lies in the rectangle, corners included. For the
// programs' slot routines (the editor's own test their areas themselves).
uint8_t mou_in_rect(int16_t left, int16_t top, int16_t right, int16_t bottom);

// The driver's event routine: buttons, x in driver units, y. Moves the
// cursor, keeps the flags and calls the slots. Called by the driver only
// (while the program waits for input), never by the program.
void mou_event_handler(uint16_t buttons, uint16_t x2, uint16_t y);
