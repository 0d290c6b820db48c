// history.h: undo and redo over the set, and whether the set differs from
// its file, which the window's title says.
//
// Each thing the user does to the set is one step: a plot, the cell that
// continuous plotting paints at one key, a click, a stroke from press to
// release, Ins, Del, "<" and a reload. A step keeps only what undoing it
// needs: the pixels of one icon that changed (each taken back and put back
// by exchanging them with the set's), the icon that Del took out or that
// Ins pushed off the end, or for a reload the whole set. The history keeps
// the last ED_HISTORY_STEPS steps (up to ED_HISTORY_SLACK more); a step takes
// its fixed part (40 bytes) and at most 256 bytes beside it (a plot 2), so
// the history holds at most about 4 MB, and the one reload it may begin with.
#pragma once

#include "store.h"

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr uint32_t ED_HISTORY_STEPS = 10000;  // the steps that are always kept
constexpr uint32_t ED_HISTORY_SLACK = 1000;   // older steps, given up a thousand at a time

// Kinds of step.
constexpr uint8_t ED_STEP_ICON = 0;    // pixels of icon `slot`: (place, colour) pairs, or all 256
constexpr uint8_t ED_STEP_INSERT = 1;  // Ins at `slot`; bytes: the slot the shift wrote over
constexpr uint8_t ED_STEP_DELETE = 2;  // Del at `slot`; bytes: the icon it took out
constexpr uint8_t ED_STEP_SET = 3;     // a reload: every slot, then the other count

// One step and what taking it back needs.
struct HistoryStep {
    uint8_t kind;
    int16_t slot;
    int16_t selection;           // the selection before a reload
    uint32_t visit;              // the edit screen's visit that made it; 0 for the set screen
    std::vector<uint8_t> bytes;  // exchanged with the set's on each undo and redo
};

// The set as its file holds it: the count and the pixels of every slot.
struct SetImage {
    int16_t count;
    uint8_t pixels[ED_MAX_ICONS][ED_ICON_PIXELS];
};

// The history's state but for its steps, put back by one assignment (ed_history_reset).
struct History {
    uint32_t done;                   // steps[0 .. done - 1] are done, the rest taken back
    uint32_t visit;                  // the edit screen's visit going on, 0 outside it
    uint32_t visits;                 // visits so far
    int16_t open_slot;               // the icon whose step is open, -1 for none
    uint8_t before[ED_ICON_PIXELS];  // its pixels when the step opened
    SetImage saved;                  // the set as last read or saved
    SetImage reload;                 // the set before a reload
    uint8_t title_unsaved;           // what the window's title last said
    char title[ED_FILE_NAME_BYTES + 16];
};

// The history; empty at start, nothing open, nothing saved.
extern History ed_history;

// The history's steps, oldest first; steps 0 .. ed_history.done - 1 are done.
extern std::vector<HistoryStep> ed_history_steps;

// Puts the history back to its start value. Called by ed_reset.
void ed_history_reset();

// Forgets every step: a new set's history begins. Called by Ctrl+N and the start-up.
void ed_history_clear();

// Notes that the set is as its file holds it (just read, saved or started).
// Called by ed_open_set and the saves.
void ed_history_mark_saved();

// 1 while the set differs from what its file held when last read or saved.
uint8_t ed_history_unsaved();

// 1 while a set is open (it has a file name) and differs from its file: what
// the title's mark says. Called by ed_show_title, ed_confirm_quit and ed_new_set.
uint8_t ed_set_unsaved();

// Opens a step on icon `slot`, closing the step that was open. Called by
// the edit screen before each key and at each press on its grid, and by "<".
void ed_history_open(int16_t slot);

// Closes the open step: kept when its icon changed. Called after each key
// of both screens, before an undo or redo and when the edit screen ends.
void ed_history_close();

// Records Ins at `index` just before it shifts the icons. Called by ed_insert_icon.
void ed_history_insert(int16_t index);

// Records Del of icon `index` just before it shifts the icons. Called by ed_delete_icon.
void ed_history_delete(int16_t index);

// Notes the whole set before a reload. Called by Ctrl+L.
void ed_history_before_reload();

// After a reload that read or started the set: a new history begins with
// the reload as its one step (when it changed anything). Called by Ctrl+L.
void ed_history_after_reload();

// The edit screen's visit begins and ends; while it goes on, undo and redo
// on that screen reach only its own steps. Called by the edit screen.
void ed_history_visit_begin();
void ed_history_visit_end();

// Takes back the last step done, or on the edit screen the last of this
// visit (`visit_only` 1); returns 1 when it took one back. The selection
// moves to the icon it changed. Called by Ctrl+Z on both screens.
uint8_t ed_undo(uint8_t visit_only);

// Puts back the last step taken back, on the edit screen only one of this
// visit; returns 1 when it put one back. Called by Ctrl+Y on both screens.
uint8_t ed_redo(uint8_t visit_only);

// The window's title: the file's name and "Marrowby", with "*" in front
// while the set differs from its file; handed on only when it changes.
// Called after each key and click of the screens.
void ed_show_title();

// The bytes that the history holds: its steps' fixed parts and their bytes.
// Called by the benchmarks and tests that report its size.
size_t ed_history_bytes();
