// handlers.h: the editor's mouse routines for the set screen, the quit
// question and the boxes, and the one place that follows the left button's
// press for every routine of the editor.
//
// They sit in the slots of mou_handlers and are called by mou_event_handler.
// The backends deliver mouse events only while a loop waits for a key, so a
// routine never runs in the middle of a loop's drawing; a routine reaches the
// waiting loop by injecting the key that the click stands for.
//
// A press that opens or leaves a screen (or closes a box) belongs to that
// screen alone: the routines of the next one ignore it, and its motion, until
// a new press; the second press of a double click that opened a screen is
// ignored as well. No routine runs at a release, so a new press is told from
// a held one by whether the left button was held before the event.
#pragma once

#include <cstdint>

// The left button's press as the editor's routines see it.
struct EditorPress {
    uint8_t fresh;     // the event under way began a new press: a stroke starts here
    uint8_t spent;     // the press held now opened or left a screen: the routines ignore it
    uint8_t seconded;  // the spent press's double-click second came, and was ignored too
    int16_t x, y;      // where the press held now began, screen pixels
    uint16_t tick;     // when it began, BIOS ticks
};

// The press; none at start. Kept by ed_take_press and ed_spend_press.
extern EditorPress ed_press;

// 1 while the pointer was last seen over an answer of the quit question; 0 at
// start. Set by ed_on_quit_move, read by ed_on_quit_click.
extern int16_t quit_hover;

// Puts ed_press and quit_hover back to their start values. Called by ed_reset.
void ed_handlers_reset();

// Looks at the event under way (a new press or the held one) and returns 1
// when the calling routine may act on it, 0 while the press belongs to a
// screen that has gone. Called first by every on_left routine of the editor.
uint8_t ed_take_press();

// Makes the press under way the screen's that it opened or left: the next
// screen ignores it. Called by the routines that inject a screen's key.
void ed_spend_press();

// The set screen's on_left routine: frames the icon under the pointer as the
// selection and injects Enter, so one click opens it. While a prompt is
// shown (the cursor hidden) it takes the driver's position and leaves the
// frame to the set screen. Called by mou_event_handler while the set screen
// (or a prompt over it) waits.
void ed_on_set_click();

// The quit question's on_move routine: injects Left over "네" and Right over
// "아니요", which chooses that answer. Called by mou_event_handler.
void ed_on_quit_move();

// The quit question's on_left routine: over an answer, injects Enter and
// waits 200 ms. Called by mou_event_handler.
void ed_on_quit_click();

// A box's on_left routine: injects Enter, so a click closes the box (or
// passes the bare picture at start-up).
void ed_inject_enter();
