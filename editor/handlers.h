// handlers.h: the editor's mouse routines for the set screen, the quit
// question and the help boxes.
//
// They sit in the slots of mou_handlers and are called by mou_event_handler.
// The backends deliver mouse events only while a loop waits for a key, so a
// routine never runs in the middle of a loop's drawing; a routine reaches the
// waiting loop by injecting the key that the click stands for.
#pragma once

#include <cstdint>

// 1 while the pointer was last seen over an answer of the quit question; 0 at
// start. Set by ed_on_quit_move, read by ed_on_quit_click.
extern int16_t quit_hover;

// Puts quit_hover back to 0. Called by ed_reset.
void ed_handlers_reset();

// The set screen's on_left routine: frames the icon under the pointer as the
// selection and injects Enter, so one click opens it. Called by
// mou_event_handler while the set screen (or a prompt over it) waits.
void ed_on_set_click();

// The quit question's on_move routine: injects Left over "네" and Right over
// "아니요", which chooses that answer. Called by mou_event_handler.
void ed_on_quit_move();

// The quit question's on_left routine: over an answer, injects Enter and
// waits 200 ms. Called by mou_event_handler.
void ed_on_quit_click();

// A help box's on_left routine: injects Enter, so a click closes the box.
void ed_inject_enter();
